#include "app/core/shop_settings.h"

#include "common/core/ini_keys.h"
#include "common/core/table_def.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace app {

namespace {

// The goods area's warehouse table, with the goods area's fields.
const common::TableDef& warehouseTable() {
    static const common::TableDef def{"spk", "cksz.edb", goods::warehouseTableFields()};
    return def;
}

}  // namespace

bool writeSettingsGroup(const std::string& iniPath, const std::string& password, const std::vector<IniWrite>& writes) {
    for (const auto& w : writes) {
        if (common::trimSpaces(w.value).empty()) continue;  // an empty value keeps the stored one
        if (!common::writeIniKey(iniPath, password, w.section, w.key, w.value)) return false;
    }
    return true;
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

std::vector<WarehouseChoice> listWarehouseChoices(const std::string& tablePassword) {
    std::vector<WarehouseChoice> out;
    rt::TableSession t;
    if (!t.open(rt::dataRoot() + "\\" + warehouseTable().programPath(), tablePassword)) return out;
    t.countWhere([&](const rt::Row& row) {
        out.push_back({row.text(goods::kWarehouseName), row.text(goods::kWarehouseCode)});
        return false;
    });
    t.close();
    return out;
}

}  // namespace app
