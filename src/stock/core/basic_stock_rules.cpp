#include "stock/core/basic_stock_rules.h"

#include <optional>

namespace stock {

namespace {

common::RuleResult saveFailed() { return common::RuleResult::failure(kSaveFailedMessage, common::NoticeIcon::Error); }

// The warehouse pairs of the goods table, and the index of the chosen one; nullopt when the
// chosen pair is not among them.
std::optional<size_t> pairIndexOf(const std::vector<goods::StockFieldPair>& pairs, const WarehousePair& chosen) {
    for (size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].quantity == chosen.quantityField && pairs[i].amount == chosen.amountField) return i;
    return std::nullopt;
}

std::vector<goods::StockFieldPair> stockPairsOf(const goods::GoodsModuleState& st) {
    const std::vector<std::string> names = goods::warehouseStockFieldNames(st);
    std::vector<goods::StockFieldPair> pairs;
    for (size_t k = 0; k + 1 < names.size(); k += 2) pairs.push_back({names[k], names[k + 1]});
    return pairs;
}

}  // namespace

common::RuleResult saveBasicStock(goods::GoodsModule& module, const ListingScope& scope, const WarehousePair& pair,
                                  const std::vector<BasicStockEdit>& rows) {
    if (rows.empty() || pair.quantityField.empty()) return saveFailed();
    const goods::GoodsModuleState& st = module.state;
    rt::TableSession& s = module.session;
    rt::TableTransaction tx = s.transaction({st.goodsWorkTablePath, st.goodsTablePath}, st.goodsDbPassword);
    if (!tx.active()) return saveFailed();

    std::vector<std::string> codes;
    codes.reserve(rows.size());
    for (const BasicStockEdit& e : rows) codes.push_back(e.code);
    if (!workTableMatches(s, st.goodsWorkTablePath, codes)) return saveFailed();

    const std::vector<goods::StockFieldPair> pairs = stockPairsOf(st);
    const std::optional<size_t> chosen = pairIndexOf(pairs, pair);
    if (!chosen) return saveFailed();
    if (!s.select(st.goodsWorkTablePath) || !s.first()) return saveFailed();
    for (const BasicStockEdit& e : rows) {
        if (s.isPastEnd()) return saveFailed();
        // Goods without eight flag items show no stock cells, so the grid has nothing to say
        // about their stored values.
        if (goods::ExtensionFlags::of(s.read(goods::kGoodsFlags).text()).hasAllItems()) {
            // The totals follow the warehouse's new figures by the goods' stock rule, from the
            // record as it stands, not from the totals the grid shows.
            goods::StockRecordEdit edit(s);
            goods::WarehouseFigures figures;
            figures.quantity = e.quantity;
            figures.amount = e.amount;
            if (goods::setWarehouseStock(edit, pairs, *chosen, figures) != goods::StockWrite::Written)
                return saveFailed();
            edit.set(goods::kGoodsPrice, e.price);
            edit.set(goods::kGoodsBarcode, e.code);
            edit.set(goods::kGoodsPicture, e.picture);
            if (!edit.write()) return saveFailed();
        }
        s.next();
    }

    if (!s.select(st.goodsTablePath)) return saveFailed();
    const int removed = s.deleteWhere([&scope](const rt::Row& r) { return scopeAdmits(scope, r); });
    if (removed != static_cast<int>(rows.size())) return saveFailed();
    if (s.appendFrom(st.goodsWorkTablePath) != static_cast<int>(rows.size())) return saveFailed();
    if (!s.pack() || !tx.commit()) return saveFailed();
    return common::RuleResult::success().notify(kSaveDoneMessage, common::NoticeIcon::Information);
}

}  // namespace stock
