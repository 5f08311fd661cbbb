#pragma once
// What the settings keys that hold a name, a title or a list refuse to store: the same rule as a
// table's text fields (TextRule, storedTextRefusal's words), declared once for a key by its owner
// and run by the ini layer on every write of the key, whichever window or rule writes it, for the
// plain settings files and the protected one alike. A refused value is never stored, and neither
// is the rest of that save.

#include <optional>
#include <string>
#include <vector>

#include "common/core/table_def.h"

namespace common {

struct SettingTextRule {
    std::string file;     // file name, in any folder: "dycc.ini"; "" for every file
    std::string section;  // "" for every section (a key kept in sections its callers name)
    std::string key;
    // The field is the label the refusal names; the separators are those of the line or list the
    // value is later joined into.
    TextRule text;
    // A list: its items are joined by this, and each item is checked on its own, against the
    // rule and this separator too.
    std::string itemSeparator = {};
    // The label of each item by position, for a list whose items are different values (a shop
    // header); items past them, and every item when empty, are named by the rule's field.
    std::vector<std::string> itemLabels = {};
};

// Declares the rule to the ini layer (rt::declareIniKeyCheck) and keeps it for
// declaredSettingTexts. Returns the rule. A later rule for the same key takes its place.
SettingTextRule declareSettingText(SettingTextRule rule);
// Every rule declared so far, in the order first declared.
std::vector<SettingTextRule> declaredSettingTexts();

// The refusal of a whole stored value of the rule's key (a list split at its separator first).
std::optional<std::string> settingTextRefusal(const SettingTextRule& rule, const std::string& value);
// The refusal of the items a writer is about to join into the key of a file at `path`: the first
// item holding a character the key refuses, the list's separator among them, named by its label.
// nullopt when no rule is declared for the key or every item may be stored.
std::optional<std::string> settingItemsRefusal(const std::string& path, const std::string& section,
                                               const std::string& key, const std::vector<std::string>& items);

}  // namespace common
