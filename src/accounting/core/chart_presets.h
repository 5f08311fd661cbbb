#pragma once
// The preset chart of accounts: cspz.ini at the data root, section 配置. First-run setup copies it
// from the templates and fills the default unit's chart from it; the settings window reads it as
// the list of built-in accounts, which cannot be deleted or changed.

#include <array>
#include <string>
#include <vector>

namespace accounting {

inline constexpr const char* kPresetFile = "cspz.ini";
inline constexpr const char* kPresetSection = "配置";
inline constexpr const char* kPresetFirstLevelKey = "一级";
inline constexpr const char* kPresetDetailKey = "明细";

// The bytes of the shipped cspz.ini.
std::string presetFileText();

// Rows of three texts: 总账科目, 方向, 快捷方式 for a first-level entry; 总账科目, 明细科目, 方向
// for a detail entry.
using PresetRow = std::array<std::string, 3>;

struct BuiltInAccounts {
    std::vector<PresetRow> firstLevel;
    std::vector<PresetRow> detail;
};

// Reads the two keys of the preset file at presetPath (a missing file or key gives an empty list).
// Entries are split at "/", items at ","; missing items are empty, extra items are dropped.
BuiltInAccounts loadBuiltInAccounts(const std::string& presetPath);

// The preset file of the data root.
std::string presetFilePath();

bool isBuiltInFirstLevelAccount(const BuiltInAccounts& builtIn, const std::string& name);
bool isBuiltInDetailAccount(const BuiltInAccounts& builtIn, const std::string& firstLevel,
                            const std::string& detail);

}  // namespace accounting
