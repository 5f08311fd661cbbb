#include "stock/core/basic_stock_rules.h"

namespace stock {

namespace {

common::RuleResult saveFailed() { return common::RuleResult::failure(kSaveFailedMessage, common::NoticeIcon::Error); }

std::vector<std::pair<std::string, rt::Value>> savedFields(const WarehousePair& pair, const BasicStockEdit& e) {
    using namespace goods;
    return {{pair.quantityField, rt::Value(e.quantity)},   {kGoodsTotalQuantity, rt::Value(e.totalQuantity)},
            {pair.amountField, rt::Value(e.amount)},       {kGoodsTotalAmount, rt::Value(e.totalAmount)},
            {kGoodsPrice, rt::Value(e.price)},             {kGoodsBarcode, rt::Value(e.code)},
            {kGoodsPicture, rt::Value(e.picture)}};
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

    if (!s.select(st.goodsWorkTablePath) || !s.first()) return saveFailed();
    for (const BasicStockEdit& e : rows) {
        if (s.isPastEnd()) return saveFailed();
        // Goods without eight flag items show no stock cells, so the grid has nothing to say
        // about their stored values.
        if (hasEightFlags(s.read(goods::kGoodsFlags).text()) && !s.replace(savedFields(pair, e))) return saveFailed();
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
