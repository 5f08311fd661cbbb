#include "goods/core/warehouse_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/core/setting_entry.h"
#include "common/core/table_def.h"
#include "common/core/text_items.h"
#include "goods/core/goods_table.h"
#include "goods/core/tables.h"
#include "runtime/data/text_helpers.h"
#include "goods/core/extension_flags.h"

namespace goods {

using common::NoticeIcon;
using common::RuleResult;

CodeProposal nextFreeWarehouseCode(GoodsModule& module) {
    std::vector<double> codes;
    for (const WarehouseRecord& w : readWarehouses(module.session, module.state.warehouseTablePath))
        codes.push_back(w.code);
    // Codes below the smallest one are never proposed: the first warehouse owns the first pair
    // whatever its code, so a code under it could name a pair that already exists.
    return common::nextFreeCode(codes, kFirstWarehouseCode, kLastWarehouseCode,
                                common::FreeCodeRule::FirstFreeFromLowest, NoticeIcon::Question);
}

std::optional<int> parseWarehouseCode(const std::string& text) {
    const std::string t = rt::plainNumberText(text);
    if (t.empty() || t.size() > 3) return std::nullopt;
    for (char ch : t)
        if (ch < '0' || ch > '9') return std::nullopt;
    const int code = std::stoi(t);
    if (code < kFirstWarehouseCode || code > kLastWarehouseCode) return std::nullopt;
    return code;
}

double stockGrandTotal(const std::string& matrixText, const std::string& flags) {
    if (!ExtensionFlags::of(flags).quantityPerCell) return rt::textToNumber(matrixText);
    const auto cut = matrixText.rfind('!');
    return rt::textToNumber(cut == std::string::npos ? matrixText : matrixText.substr(cut + 1));
}

namespace {

bool nameTaken(const std::vector<WarehouseRecord>& list, const std::string& name, size_t exceptIndex) {
    for (size_t i = 0; i < list.size(); ++i)
        if (i != exceptIndex && list[i].name == name) return true;
    return false;
}

// The name is matched against the other warehouses, so it must fit its field whole.
std::optional<std::string> nameTooWide(const std::string& name) {
    return common::widthRefusal(warehouseTable(), {{kWarehouseName, name}});
}

// What the warehouse table refuses to store, said before the goods table is rebuilt for it.
std::optional<RuleResult> refusedTexts(const std::string& name, const std::string& keeper) {
    if (auto refusal = common::textRefusal(warehouseTable(), {{kWarehouseName, name}, {kWarehouseKeeper, keeper}}))
        return common::refusalResult(*refusal);
    return std::nullopt;
}

// The rebuild's own messages, after it has finished.
RuleResult rebuildOutcome(GoodsModule& module, RebuildResult rebuild, const std::string& tableError) {
    RuleResult r;
    r.ok = rebuild == RebuildResult::Done;
    if (rebuild == RebuildResult::BackupFailed) r.notify("备份失败", NoticeIcon::Error);
    if (rebuild == RebuildResult::CreateFailed) {
        if (!tableError.empty()) r.notify(tableError);
        r.notify("创建失败", NoticeIcon::Error);
    }
    // The rebuild reloads the warehouse list; a shop left without any is warned, as on entry.
    const auto& codes = module.state.warehouseCodes;
    if (codes.size() == 1 && codes.front().first.empty()) r.notify(kNoWarehouseMessage, NoticeIcon::Question);
    return r;
}

}  // namespace

RuleResult addWarehouse(GoodsModule& module, const std::string& codeText, const std::string& name,
                        const std::string& keeper) {
    GoodsModuleState& st = module.state;
    if (name.empty()) return RuleResult::failure("内容不能为空", NoticeIcon::Question);
    const std::optional<int> code = parseWarehouseCode(codeText);
    if (!code) return RuleResult::failure("仓库编号必须是401到499之间的整数", NoticeIcon::Error);
    if (auto tooWide = nameTooWide(name)) return RuleResult::failure(*tooWide, NoticeIcon::Error);
    if (auto refused = refusedTexts(name, keeper)) return *refused;
    // A change killed halfway goes back first: the checks below and the rebuild read both tables.
    if (!putBackUnfinishedWarehouseChange(module)) return RuleResult::failure("添加失败", NoticeIcon::Error);
    WarehouseStore store(module.session, st.warehouseTablePath, st.goodsDbPassword);
    const std::vector<WarehouseRecord> before = store.list();
    if (!store.lastError().empty()) return RuleResult::failure("添加失败", NoticeIcon::Error);
    // With any warehouse present, 401 names the first warehouse's pair and is taken.
    bool codeTaken = !before.empty() && *code == kFirstWarehouseCode;
    for (const auto& w : before)
        if (rt::numEq(w.code, *code)) codeTaken = true;
    if (codeTaken) return RuleResult::failure("编号重复，请修改", NoticeIcon::Error);
    if (nameTaken(before, name, before.size())) return RuleResult::failure("仓库名称重复，请修改", NoticeIcon::Error);
    std::vector<WarehouseRecord> after = before;
    after.push_back({static_cast<double>(*code), name, keeper});
    std::string tableError;
    const RebuildResult rebuild = rebuildGoodsTable(module, after, std::to_string(*code), "添加仓库", &tableError);
    return rebuildOutcome(module, rebuild, tableError);
}

RuleResult renameWarehouse(GoodsModule& module, int recordNumber, const std::string& name, const std::string& keeper) {
    GoodsModuleState& st = module.state;
    if (recordNumber < 1) return RuleResult::failure("请选择修改对象", NoticeIcon::Question);
    if (name.empty()) return RuleResult::failure("内容不能为空", NoticeIcon::Question);
    if (auto tooWide = nameTooWide(name)) return RuleResult::failure(*tooWide, NoticeIcon::Error);
    if (auto refused = refusedTexts(name, keeper)) return *refused;
    // Written over a change killed halfway, the new name would go when that is put back.
    if (!putBackUnfinishedWarehouseChange(module)) return RuleResult::failure("添加失败", NoticeIcon::Error);
    WarehouseStore store(module.session, st.warehouseTablePath, st.goodsDbPassword);
    const std::vector<WarehouseRecord> list = store.list();
    if (recordNumber > static_cast<int>(list.size())) return RuleResult::failure("添加失败", NoticeIcon::Error);
    if (nameTaken(list, name, static_cast<size_t>(recordNumber - 1)))
        return RuleResult::failure("仓库名称重复，请修改", NoticeIcon::Error);
    WarehouseRecord changed = list[recordNumber - 1];
    changed.name = name;
    changed.keeper = keeper;
    const bool ok = store.replaceWhere([recordNumber](const rt::Row& row) { return row.recordNumber() == recordNumber; },
                                       changed) == 1;
    // The goods windows name warehouses from the module's list.
    reloadWarehouseList(module);
    if (!ok) return common::writeFailure(store.refusal(), "添加失败");
    RuleResult r;
    r.notify("修改成功", NoticeIcon::Question);
    return r;
}

RuleResult deleteWarehouse(GoodsModule& module, int recordNumber) {
    GoodsModuleState& st = module.state;
    rt::TableSession& s = module.session;
    if (recordNumber < 1) return RuleResult::failure("请选择删除对象", NoticeIcon::Information);
    if (!putBackUnfinishedWarehouseChange(module)) return RuleResult::failure("删除失败", NoticeIcon::Error);
    WarehouseStore store(s, st.warehouseTablePath, st.goodsDbPassword);
    const std::vector<WarehouseRecord> before = store.list();
    if (recordNumber > static_cast<int>(before.size())) return RuleResult::failure("删除失败", NoticeIcon::Error);
    const std::string code = warehouseCodeText(before[recordNumber - 1].code);
    // The first warehouse owns the pair every goods table has.
    if (recordNumber == 1 || code == std::to_string(kFirstWarehouseCode))
        return RuleResult::failure("默认仓库不能删除", NoticeIcon::Question);
    // A balance in either the quantities or the amounts keeps the warehouse.
    const std::string qty = stockQuantityField(code), amount = stockAmountField(code);
    const bool hasBalance = s.select(st.goodsTablePath) && s.countWhere([&](const rt::Row& row) {
        const std::string flags = row.text(kGoodsFlags);
        return !rt::numEq(stockGrandTotal(row.text(qty), flags), 0) ||
               !rt::numEq(stockGrandTotal(row.text(amount), flags), 0);
    }) > 0;
    if (hasBalance)
        return RuleResult::failure("该仓库尚有余额，只有仓库余额为0时才能删除仓库", NoticeIcon::Error);
    std::vector<WarehouseRecord> after = before;
    after.erase(after.begin() + (recordNumber - 1));
    std::string tableError;
    const RebuildResult rebuild = rebuildGoodsTable(module, after, "", "删除仓库", &tableError);
    return rebuildOutcome(module, rebuild, tableError);
}

}  // namespace goods
