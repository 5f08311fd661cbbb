#include "stock/core/stock_sheet_rules.h"

#include <utility>
#include <variant>
#include <vector>

namespace stock {

using common::NoticeIcon;
using common::RuleResult;

namespace {

goods::GoodsStore storeOf(goods::GoodsModule& module, const std::string& path) {
    return goods::GoodsStore(module.session, path, goods::warehouseStockFieldNames(module.state),
                             module.state.goodsDbPassword);
}

// The table's error text as a plain notice (when it has one), then the failure itself.
RuleResult failure(const std::string& tableError, const char* message) {
    RuleResult r = RuleResult::failure(message, NoticeIcon::Error);
    if (!tableError.empty()) r.notices.insert(r.notices.begin(), common::Notice{tableError, "", NoticeIcon::None});
    return r;
}

// Replaces the seven sheet fields of one record; the number of records changed, -1 on error.
int replaceSheetFields(rt::TableSession& session, const std::string& path, int recordNumber,
                       const std::pair<std::string, std::string>& warehouse, const StockSheetValues& v) {
    if (!session.select(path)) return -1;
    using Set = std::vector<std::pair<std::string, std::variant<rt::Value, rt::ValueRoutine>>>;
    const Set set = {
        {warehouse.first, rt::Value(v.quantity)},        {goods::kGoodsTotalQuantity, rt::Value(v.totalQuantity)},
        {warehouse.second, rt::Value(v.amount)},         {goods::kGoodsTotalAmount, rt::Value(v.totalAmount)},
        {goods::kGoodsPrice, rt::Value(v.price)},        {goods::kGoodsBarcode, rt::Value(v.itemCode)},
        {goods::kGoodsPicture, rt::Value(v.detail)},
    };
    return session.replaceWhere([recordNumber](const rt::Row& row) { return row.recordNumber() == recordNumber; },
                                set);
}

}  // namespace

std::optional<goods::GoodsRecord> sheetGoodsAt(goods::GoodsModule& module, const std::string& workTablePath,
                                               int workRecord, const std::string& rowCode) {
    if (workRecord < 1) return std::nullopt;
    std::optional<goods::GoodsRecord> found = storeOf(module, workTablePath).at(workRecord);
    if (!found || found->code != rowCode) return std::nullopt;
    return found;
}

std::pair<std::string, std::string> warehouseFieldsAt(const goods::GoodsModuleState& state, int position) {
    const std::vector<std::string> names = goods::warehouseStockFieldNames(state);
    if (position < 0) return {};
    const size_t at = static_cast<size_t>(position) * 2;
    if (at + 1 >= names.size()) return {};
    return {names[at], names[at + 1]};
}

WarehouseTexts warehouseTextsOf(const goods::GoodsRecord& g) {
    WarehouseTexts out;
    for (size_t k = 0; k + 1 < g.stock.size(); k += 2) {
        out.quantities.push_back(g.stock[k]);
        out.amounts.push_back(g.stock[k + 1]);
    }
    return out;
}

RuleResult saveStockSheet(goods::GoodsModule& module, const StockSheetTarget& target, const StockSheetValues& values) {
    goods::GoodsModuleState& st = module.state;
    const auto warehouse = warehouseFieldsAt(st, target.warehousePosition);
    if (warehouse.first.empty()) return RuleResult::failure(kWorkTableSaveFailed, NoticeIcon::Error);
    if (!sheetGoodsAt(module, target.workTablePath, target.workRecord, target.goodsCode))
        return RuleResult::failure(kRecordMissing);

    // Both tables or neither: every failure below returns before the commit, and the
    // transaction's end undoes what was written.
    rt::TableTransaction tx = module.session.transaction({target.workTablePath, st.goodsTablePath}, st.goodsDbPassword);
    if (!tx.active()) return failure(tx.lastError(), kWorkTableSaveFailed);
    if (replaceSheetFields(module.session, target.workTablePath, target.workRecord, warehouse, values) != 1)
        return failure(module.session.lastError(), kWorkTableSaveFailed);

    goods::GoodsStore goodsTable = storeOf(module, st.goodsTablePath);
    const int goodsRecord = goodsTable.recordOf(target.goodsCode);
    if (goodsRecord < 1) return RuleResult::failure(kRecordMissing);
    if (replaceSheetFields(module.session, st.goodsTablePath, goodsRecord, warehouse, values) != 1)
        return failure(module.session.lastError(), kGoodsTableSaveFailed);
    if (!tx.commit()) return failure(tx.lastError(), kGoodsTableSaveFailed);

    RuleResult ok;
    ok.notify(kSheetSaved, NoticeIcon::Question);
    return ok;
}

}  // namespace stock
