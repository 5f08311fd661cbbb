#pragma once
// What the general settings window reads and writes: the shop settings file's save groups, the
// currency lists, and the warehouses it offers.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/setting_entry.h"

namespace app {

// Writes key/value pairs of one save group in order. Stops at the first write that fails and
// says so, so a save never reports success over a lost value. Empty values are skipped: the
// settings file keeps what it had for them.
struct IniWrite {
    std::string section, key, value;
};
bool writeSettingsGroup(const std::string& iniPath, const std::string& password, const std::vector<IniWrite>& writes);

// The first cell of the currency rows (name, ratio) the lists would not read back: a name is an
// item of the "|" list, given and unique; a ratio a ratio of 0 or more, given. Row is the index
// into `rows`.
std::optional<common::CellRefusal> currencyRefusal(const std::vector<std::pair<std::string, std::string>>& rows);

// The refusal of a name of the warehouse grid's across (horizontal) or down parameter: it heads a
// column of the bill print, whose titles are one "&" list, so it refuses "&", "|" and a control
// character, as its settings key does on every write.
std::optional<std::string> parameterTitleRefusal(bool horizontal, const std::string& title);

// The two currency lists from the grid's data rows; an empty grid gives "元" and "1".
std::pair<std::string, std::string> currencyLists(const std::vector<std::pair<std::string, std::string>>& rows);

// The warehouses of the data root's goods folder in table order, name and code as text; empty
// when there is no warehouse table, or when it is there but cannot be read, with *error (when
// given) saying so then; else *error is cleared.
struct WarehouseChoice {
    std::string name, code;
};
std::vector<WarehouseChoice> listWarehouseChoices(const std::string& tablePassword, std::string* error = nullptr);
// The name a fixed warehouse of the settings goes by: the name of the warehouse its code names, as
// the bills take it (stock moves by the code), so a renamed warehouse or a settings file without
// the name shows the warehouse's own name; the stored name only for a code no warehouse carries.
std::string fixedWarehouseName(const std::vector<WarehouseChoice>& warehouses, const std::string& code,
                               const std::string& storedName);

}  // namespace app
