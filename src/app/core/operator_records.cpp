/*
 * Turns the rights catalogue into parallel name and flag lists, looks rights up in them by name,
 * and hashes or checks operator passwords. The lists hold heading rows as well as items, so
 * positions count both.
 */
#include "app/core/operator_records.h"

#include "app/core/tables.h"
#include "common/core/text_items.h"
#include "runtime/data/data_cipher.h"

namespace app {

RightsCatalogue rightsCatalogue(int) {
    RightsCatalogue c;
    // The literals join into one string. The last module has no closing "*", which gives eight
    // modules for the eight headings below.
    c.text =
        "商品销售|商品采购|商品仓储|营业结算|综合设置|提成设置*"
        "仓库增减|商品录入|库存录入|套件合成*"
        "销售统计|采购统计|提成统计|业务附加|对账提示汇总|历史收银查询|结算单据查询|收银查询|收银交班*"
        "会计凭证|会计帐薄|会计报表|科目设置*"
        "数据备份|数据清理|数据修复|数据转移*"
        "客户管理|供应商管理|个人往来管理|积分设置|储值卡充值*"
        "人事档案|工资管理*"
        "管理员权|修改折扣|级别设置";
    c.headings = {"营业管理", "商品管理", "统计查询", "财务管理", "数据管理", "往来管理", "人事工资", "核心权限"};
    return c;
}

RightsList buildRightsList(const RightsCatalogue& catalogue, bool grantAll) {
    RightsList list;
    const auto modules = common::splitItems(catalogue.text, "*");
    for (size_t k = 0; k < modules.size(); ++k) {
        list.names.push_back(k < catalogue.headings.size() ? catalogue.headings[k] : std::string());
        // A heading takes a flag too, so that names and flags stay parallel; it is "0" even when
        // grantAll is true.
        list.flags.push_back("0");
        for (const auto& item : common::splitItems(modules[k], "|")) {
            list.names.push_back(item);
            list.flags.push_back(grantAll ? "1" : "0");
        }
    }
    return list;
}

std::string RightsList::namesText() const { return joinPipeList(names); }
std::string RightsList::flagsText() const { return joinPipeList(flags); }

std::vector<bool> rightFlagsOf(const std::vector<std::string>& flags) {
    std::vector<bool> out;
    out.reserve(flags.size());
    for (const auto& f : flags) out.push_back(f == "1");
    return out;
}

bool hasRight(const std::vector<std::string>& rightNames, const std::vector<bool>& rightFlags,
              const std::string& name) {
    // The search ends at the first match, so later duplicates are ignored. A flag list shorter
    // than the names denies the right.
    for (size_t i = 0; i < rightNames.size(); ++i)
        if (rightNames[i] == name) return i < rightFlags.size() && rightFlags[i];
    return false;
}

std::string hashOperatorPassword(const std::string& password) { return rt::hashPassword(password); }

bool checkOperatorPassword(const OperatorGroupRecord& record, size_t index, const std::string& password) {
    if (index >= record.passwordHashes.size()) return false;
    return rt::verifyPassword(record.passwordHashes[index], password);
}

}  // namespace app
