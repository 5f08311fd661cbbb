#include "app/core/shop_settings.h"

#include "common/core/ini_keys.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/data/text_helpers.h"

namespace app {

bool writeSettingsGroup(const std::string& iniPath, const std::string& password, const std::vector<IniWrite>& writes) {
    for (const auto& w : writes) {
        if (common::trimSpaces(w.value).empty()) continue;  // an empty value keeps the stored one
        if (!common::writeIniKey(iniPath, password, w.section, w.key, w.value)) return false;
    }
    return true;
}

std::optional<common::CellRefusal> currencyRefusal(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::string> names;
    for (const auto& r : rows) names.push_back(r.first);
    if (auto refused = common::uniqueNamesRefusal("货币名称", names, "|"))
        return common::CellRefusal{static_cast<int>(refused->index), 0, refused->message};
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (auto refusal = common::ratioRefusal("兑换比例", rows[i].second))
            return common::CellRefusal{static_cast<int>(i), 1, *refusal};
    return std::nullopt;
}

std::pair<std::string, std::string> currencyLists(const std::vector<std::pair<std::string, std::string>>& rows) {
    if (rows.empty()) return {"元", "1"};
    std::string names, ratios;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i) {
            names += '|';
            ratios += '|';
        }
        names += rows[i].first;
        ratios += rows[i].second;
    }
    return {names, ratios};
}

std::vector<WarehouseChoice> listWarehouseChoices(const std::string& tablePassword, std::string* error) {
    rt::TableSession session;
    std::vector<WarehouseChoice> out;
    // The code reads as the table shows it: "401", no decimals.
    for (const goods::WarehouseRecord& w : common::recordsIfAny<goods::WarehouseRecord>(
             session, rt::dataRoot() + "\\" + goods::warehouseTable().programPath(), tablePassword, error))
        out.push_back({w.name, rt::numberText(w.code)});
    return out;
}

std::string fixedWarehouseName(const std::vector<WarehouseChoice>& warehouses, const std::string& code,
                               const std::string& storedName) {
    for (const WarehouseChoice& w : warehouses)
        if (w.code == code && !w.name.empty()) return w.name;
    return storedName;
}

}  // namespace app
