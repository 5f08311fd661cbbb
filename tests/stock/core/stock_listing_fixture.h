#pragma once
// A data root with the goods folder's tables, built from the goods table definitions, and a goods
// module prepared on it as its entry does (no window system). Header only, so the rule tests and
// the window tests of the stock listings share it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace stocktest {

using Fields = std::map<std::string, std::string>;

class StockListingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        for (const char* f : {goods::kGoodsFolder, "lsk", "tck", "khk"}) rt::createFolder(f);
        for (const common::TableDef* t : {&goods::warehouseTable(), &goods::categoryTable(), &goods::publicParamTable(),
                                          &goods::modelCategoryTable(), &goods::modelNameTable()})
            makeTable(t->pathIn(goodsFolder()), t->fields);
        makeTable(goods::commissionTable().programPath(), goods::commissionTable().fields);
        makeTable(goods::salesRegionTable().programPath(), goods::salesRegionTable().fields);
    }
    void TearDown() override {
        module_.session.closeAll();
        fx_.closeAll();
    }

    std::string goodsFolder() const { return rt::dataRoot() + "\\" + goods::kGoodsFolder; }
    std::string goodsPath() const { return goods::goodsTable().pathIn(goodsFolder()); }
    std::string workPath() const { return module_.state.goodsWorkTablePath; }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        ASSERT_TRUE(fx_.createTable(path, fields)) << fx_.lastError();
        ASSERT_TRUE(fx_.open(path, ""));
        ASSERT_TRUE(fx_.setPassword(password_));
        fx_.close(path);
    }
    // The goods table with the K401 pair and one pair per further warehouse code, and the
    // warehouses themselves (the first is 401).
    void makeShop(const std::vector<std::pair<std::string, std::string>>& warehouses) {
        std::vector<rt::FieldDef> fields = goods::goodsTable().fields;
        for (size_t k = 1; k < warehouses.size(); ++k) {
            fields.push_back({goods::stockQuantityField(warehouses[k].first), rt::FieldKind::Memo, 0});
            fields.push_back({goods::stockAmountField(warehouses[k].first), rt::FieldKind::Memo, 0});
        }
        makeTable(goodsPath(), fields);
        const std::string path = goods::warehouseTable().pathIn(goodsFolder());
        ASSERT_TRUE(fx_.open(path, password_));
        for (const auto& [code, name] : warehouses)
            ASSERT_TRUE(fx_.append({rt::Value(std::stod(code)), rt::Value(name), rt::Value("")}));
        fx_.close(path);
    }
    void addCategory(const std::string& title, int level, int code) {
        const std::string path = goods::categoryTable().pathIn(goodsFolder());
        ASSERT_TRUE(fx_.open(path, password_));
        ASSERT_TRUE(fx_.appendBlank());
        ASSERT_TRUE(fx_.replace({{common::kTreeTitle, rt::Value(title)},
                                 {common::kTreeLevel, rt::Value(level)},
                                 {goods::kCategoryCode, rt::Value(code)}}));
        fx_.close(path);
    }
    void addGoods(const Fields& values) {
        ASSERT_TRUE(fx_.open(goodsPath(), password_));
        ASSERT_TRUE(fx_.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        for (const auto& [k, x] : values) {
            if (k == goods::kGoodsUpper || k == goods::kGoodsLower) v.emplace_back(k, rt::Value(std::stoi(x)));
            else v.emplace_back(k, rt::Value(x));
        }
        ASSERT_TRUE(fx_.replace(v)) << fx_.lastError();
        fx_.close(goodsPath());
    }
    // A level-1 goods of a category with stock in the first warehouse.
    void addBasicGoods(const std::string& code, const std::string& category, const std::string& quantity = "",
                       const std::string& amount = "") {
        addGoods({{goods::kGoodsCode, code}, {goods::kGoodsName, "品" + code}, {goods::kGoodsCategory, category},
                  {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}, {goods::kGoodsUnits, "件"}, {"K401数量", quantity},
                  {"K401金额", amount}, {goods::kGoodsTotalQuantity, quantity}, {goods::kGoodsTotalAmount, amount}});
    }

    bool prepareModule() { return goods::prepareGoodsModule(module_, goodsFolder(), password_, "颜色", "尺码"); }
    goods::GoodsModule& module() { return module_; }

    // Every record of a table as field → text, read through a session of its own.
    std::vector<Fields> records(const std::string& path) {
        rt::TableSession s;
        std::vector<Fields> out;
        if (!s.open(path, password_)) return out;
        for (bool more = s.first(); more && !s.isPastEnd(); more = s.next()) {
            Fields f;
            for (int i = 1; i <= s.fieldCount(); ++i) f[s.fieldName(i)] = s.read(i).text();
            out.push_back(f);
        }
        return out;
    }
    std::vector<std::string> codesOf(const std::string& path) {
        std::vector<std::string> codes;
        for (const auto& r : records(path)) codes.push_back(r.at(goods::kGoodsCode));
        return codes;
    }
    std::string fileBytes(const std::string& programPath) const {
        return rt::readAll(programPath).value_or("<missing>");
    }

    testsupport::TempDir dir_;
    goods::GoodsModule module_;
    rt::TableSession fx_;
    std::string password_ = "tablepw";
};

}  // namespace stocktest
