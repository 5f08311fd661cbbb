#include "accounting/core/chart_presets.h"

#include "common/core/text_items.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"

namespace accounting {

namespace {

std::vector<PresetRow> readRows(const std::string& path, const char* key) {
    std::vector<PresetRow> rows;
    const std::string value = rt::IniFile::read(path, kPresetSection, key, "");
    if (value.empty()) return rows;
    for (const std::string& entry : common::splitItems(value, "/")) {
        const auto items = common::splitItems(entry, ",");
        PresetRow row;
        for (size_t i = 0; i < row.size() && i < items.size(); ++i) row[i] = items[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::string presetFileText() {
    // The first-level accounts the postings of the other modules name, with the initials of
    // their pinyin as shortcuts; the details are those the postings name: of the cost account,
    // the freight collected for the carrier and the customers' order deposits.
    return "[配置]\r\n"
           "一级=现金,真,xj/银行存款,真,yhck/应收账款,真,yszk/其他应收款,真,qtysk/存货,真,ch/"
           "营业成本,真,yycb/管理费用,真,glfy/应付账款,假,yfzk/其他应付款,假,qtyfk/储值金,假,czj/"
           "营业收入,假,yysr/营业外收入,假,yywsr\r\n"
           "明细=营业成本,原材料,真/营业成本,运费,真/营业成本,积分,真/营业成本,免单,真/"
           "其他应付款,代收运费,假/其他应付款,定金,假\r\n";
}

std::string presetFilePath() { return rt::dataRoot() + "\\" + kPresetFile; }

BuiltInAccounts loadBuiltInAccounts(const std::string& presetPath) {
    return {readRows(presetPath, kPresetFirstLevelKey), readRows(presetPath, kPresetDetailKey)};
}

bool isBuiltInFirstLevelAccount(const BuiltInAccounts& builtIn, const std::string& name) {
    for (const PresetRow& row : builtIn.firstLevel)
        if (row[0] == name) return true;
    return false;
}

bool isBuiltInDetailAccount(const BuiltInAccounts& builtIn, const std::string& firstLevel,
                            const std::string& detail) {
    for (const PresetRow& row : builtIn.detail)
        if (row[0] == firstLevel && row[1] == detail) return true;
    return false;
}

}  // namespace accounting
