#pragma once
// The goods tables fixture with what the stock listings need besides: a shop of several
// warehouses, level-1 goods with stock, and the codes a table holds in order. Header only, so the
// rule tests and the window tests of the stock listings share it.

#include <string>
#include <utility>
#include <vector>

#include "../../goods/core/goods_tables_fixture.h"
#include "goods/goods.h"

namespace stocktest {

using goodstest::Fields;

class StockListingFixture : public goodstest::GoodsTablesFixture {
protected:
    std::string workPath() const { return module_.state.goodsWorkTablePath; }

    // The warehouses (code text, name; the first owns the K401 pair) and a goods table with one
    // stock pair per warehouse.
    void makeShop(const std::vector<std::pair<std::string, std::string>>& warehouses) {
        std::vector<std::string> further;
        for (size_t k = 1; k < warehouses.size(); ++k) further.push_back(warehouses[k].first);
        makeGoodsTable(further);
        for (const auto& [code, name] : warehouses) addWarehouse(std::stod(code), name);
    }
    // A level-1 goods of a category with stock in the first warehouse only.
    void addBasicGoods(const std::string& code, const std::string& category, const std::string& quantity = "",
                       const std::string& amount = "") {
        addGoods({{goods::kGoodsCode, code}, {goods::kGoodsName, "品" + code}, {goods::kGoodsCategory, category},
                  {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}, {goods::kGoodsUnits, "件"}, {"K401数量", quantity},
                  {"K401金额", amount}, {goods::kGoodsTotalQuantity, quantity}, {goods::kGoodsTotalAmount, amount}});
    }
    std::vector<std::string> codesOf(const std::string& path) {
        std::vector<std::string> codes;
        for (const auto& r : records(path)) codes.push_back(r.at(goods::kGoodsCode));
        return codes;
    }
};

}  // namespace stocktest
