/*
 * Checks which goods a sheet may show and stores an edited sheet into the work table and the goods
 * table. A save resolves the warehouse's field names, confirms the work record's code and opens
 * one transaction over both tables. Inside it, figuresInGoodsShape works out the figures and
 * totals against the goods record, and the same result is written to both records. The helpers
 * share the module's table session and rely on its selected table and current record, so the order
 * of the select, gotoRecord and replace calls matters.
 */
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
    // The table's text goes in front, so it is the first notice and the given message follows it.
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
    // Matching on the record number can change at most one record, which is why the callers take
    // any result other than 1 as a failure.
    return session.replaceWhere([recordNumber](const rt::Row& row) { return row.recordNumber() == recordNumber; },
                                set);
}

std::vector<goods::StockFieldPair> stockPairsOf(const goods::GoodsModuleState& st) {
    const std::vector<std::string> names = goods::warehouseStockFieldNames(st);
    std::vector<goods::StockFieldPair> pairs;
    // Names come as quantity, amount, quantity, amount; the k + 1 test leaves out a last name
    // without a partner.
    for (size_t k = 0; k + 1 < names.size(); k += 2) pairs.push_back({names[k], names[k + 1]});
    return pairs;
}

enum class SheetFigures { Ready, ShapeChanged, CannotWrite };

// The values as the goods record at the session's current record takes them: the warehouse's
// figures in the goods' shape, and the totals moved with them by the goods' stock rule. Nothing is
// written here.
SheetFigures figuresInGoodsShape(rt::TableSession& session, const goods::GoodsModuleState& st,
                                 const StockSheetTarget& target, StockSheetValues& v) {
    // The edit works on the session's current record, so the caller must have selected the goods
    // table and gone to the goods before calling.
    goods::StockRecordEdit edit(session);
    // The three texts are compared whole. Any difference means the typed cells may belong to other
    // combinations than the goods now has, so nothing is converted.
    if (edit.text(goods::kGoodsFlags) != target.shownFlags || edit.text(goods::kGoodsHeader) != target.shownHeader ||
        edit.text(goods::kGoodsContent) != target.shownContent)
        return SheetFigures::ShapeChanged;
    const goods::StockKeeping k = goods::stockKeepingOf(target.shownFlags, target.shownHeader);
    goods::WarehouseFigures f;
    f.quantity = v.quantity;
    f.amount = v.amount;
    // Cells are split out for the per-cell fields; a field kept once travels as its plain text.
    if (k.quantityPerCell) f.quantityCells = goods::stockCellsOf(v.quantity, k.shape);
    if (k.amountPerCell) f.amountCells = goods::stockCellsOf(v.amount, k.shape);
    const std::vector<goods::StockFieldPair> pairs = stockPairsOf(st);
    const size_t at = static_cast<size_t>(target.warehousePosition);
    if (goods::setWarehouseStock(edit, pairs, at, f) != goods::StockWrite::Written) return SheetFigures::CannotWrite;
    // Read back from the edit, not kept as typed: the totals that came with the sheet are replaced
    // here by those of the stock rule.
    v.quantity = edit.text(pairs[at].quantity);
    v.amount = edit.text(pairs[at].amount);
    v.totalQuantity = edit.text(goods::kGoodsTotalQuantity);
    v.totalAmount = edit.text(goods::kGoodsTotalAmount);
    return SheetFigures::Ready;
}

}  // namespace

std::optional<goods::GoodsRecord> sheetGoodsAt(goods::GoodsModule& module, const std::string& workTablePath,
                                               int workRecord, const std::string& rowCode) {
    if (workRecord < 1) return std::nullopt;
    std::optional<goods::GoodsRecord> found = storeOf(module, workTablePath).at(workRecord);
    // A missing record and a record with another code give the same answer, so the caller cannot
    // show a goods that has taken over the record number.
    if (!found || found->code != rowCode) return std::nullopt;
    return found;
}

std::pair<std::string, std::string> warehouseFieldsAt(const goods::GoodsModuleState& state, int position) {
    const std::vector<std::string> names = goods::warehouseStockFieldNames(state);
    if (position < 0) return {};
    // Two names per warehouse: position 2 reads names[4] and names[5].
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
    // An empty name is how warehouseFieldsAt reports a position without a warehouse; going on
    // would write to a field with no name.
    if (warehouse.first.empty()) return RuleResult::failure(kWorkTableSaveFailed, NoticeIcon::Error);
    if (!sheetGoodsAt(module, target.workTablePath, target.workRecord, target.goodsCode))
        return RuleResult::failure(kRecordMissing);

    // Both tables or neither: every failure below returns before the commit, and the
    // transaction's end undoes what was written.
    rt::TableTransaction tx = module.session.transaction({target.workTablePath, st.goodsTablePath}, st.goodsDbPassword);
    if (!tx.active()) return failure(tx.lastError(), kWorkTableSaveFailed);
    goods::GoodsStore goodsTable = storeOf(module, st.goodsTablePath);
    // The goods is looked up by its code because target.workRecord counts in the work table and
    // says nothing about its place in the goods table.
    const int goodsRecord = goodsTable.recordOf(target.goodsCode);
    if (goodsRecord < 1) return RuleResult::failure(kRecordMissing);
    StockSheetValues written = values;
    // figuresInGoodsShape reads the current record, so this positioning has to come directly
    // before it.
    if (!module.session.select(st.goodsTablePath) || !module.session.gotoRecord(goodsRecord))
        return failure(module.session.lastError(), kGoodsTableSaveFailed);
    switch (figuresInGoodsShape(module.session, st, target, written)) {
    case SheetFigures::Ready: break;
    case SheetFigures::ShapeChanged: return RuleResult::failure(kSheetShapeChanged, NoticeIcon::Error);
    case SheetFigures::CannotWrite: return failure(module.session.lastError(), kGoodsTableSaveFailed);
    }
    // Both replacements take the same written values, so after the commit the listing's record and
    // the goods agree in all seven fields.
    if (replaceSheetFields(module.session, target.workTablePath, target.workRecord, warehouse, written) != 1)
        return failure(module.session.lastError(), kWorkTableSaveFailed);
    if (replaceSheetFields(module.session, st.goodsTablePath, goodsRecord, warehouse, written) != 1)
        return failure(module.session.lastError(), kGoodsTableSaveFailed);
    if (!tx.commit()) return failure(tx.lastError(), kGoodsTableSaveFailed);

    RuleResult ok;
    ok.notify(kSheetSaved, NoticeIcon::Question);
    return ok;
}

}  // namespace stock
