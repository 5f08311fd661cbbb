#pragma once
// A data root holding the goods folder's tables, built from the goods table definitions. Header
// only, so the rule tests and the window tests share it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "goods/core/goods_module_state.h"
#include "goods/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace goodstest {

using Fields = testsupport::FieldTexts;

class GoodsTablesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        for (const char* f : {goods::kGoodsFolder, "lsk", "tck", "khk"}) rt::createFolder(f);
        makeGoodsTable({});
        for (const common::TableDef* t : {&goods::warehouseTable(), &goods::categoryTable(), &goods::publicParamTable(),
                                          &goods::modelCategoryTable(), &goods::modelNameTable()})
            makeTable(t->pathIn(goodsFolder()), t->fields);
        makeTable(goods::commissionTable());
        makeTable(goods::salesRegionTable());
    }
    void TearDown() override {
        module_.session.closeAll();
        fx_.closeAll();
    }

    std::string goodsFolder() const { return rt::dataRoot() + "\\" + goods::kGoodsFolder; }
    std::string goodsPath() const { return goods::goodsTable().pathIn(goodsFolder()); }
    std::string warehousePath() const { return goods::warehouseTable().pathIn(goodsFolder()); }
    std::string categoryPath() const { return goods::categoryTable().pathIn(goodsFolder()); }
    std::string commissionPath() const { return goods::commissionTable().programPath(); }

    // Tables are written through the fixture's own session, before or after the module opens.
    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        testsupport::makeLockedTable(fx_, path, fields, password_);
    }
    // A table outside the goods folder, at its program path.
    void makeTable(const common::TableDef& table) { makeTable(table.programPath(), table.fields); }
    // The goods table with pairs for the given further warehouse codes.
    void makeGoodsTable(const std::vector<std::string>& furtherCodes) {
        std::vector<rt::FieldDef> fields = goods::goodsTable().fields;
        for (const auto& c : furtherCodes) {
            fields.push_back({goods::stockQuantityField(c), rt::FieldKind::Memo, 0});
            fields.push_back({goods::stockAmountField(c), rt::FieldKind::Memo, 0});
        }
        makeTable(goodsPath(), fields);
    }
    void addWarehouse(double code, const std::string& name, const std::string& keeper = "") {
        ASSERT_TRUE(fx_.open(warehousePath(), password_));
        ASSERT_TRUE(fx_.append(common::RecordCodec<goods::WarehouseRecord>::values({code, name, keeper})));
        fx_.close(warehousePath());
    }
    void addCategory(const std::string& title, int level, int code) {
        ASSERT_TRUE(fx_.open(categoryPath(), password_));
        ASSERT_TRUE(fx_.appendBlank());
        ASSERT_TRUE(fx_.replace({{common::kTreeTitle, rt::Value(title)},
                                 {common::kTreeLevel, rt::Value(level)},
                                 {goods::kCategoryCode, rt::Value(code)}}));
        fx_.close(categoryPath());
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
    void addCommission(const std::string& code, const std::string& ratio) {
        ASSERT_TRUE(fx_.open(commissionPath(), password_));
        ASSERT_TRUE(fx_.appendBlank());
        ASSERT_TRUE(fx_.replace({{goods::kGoodsCode, rt::Value(code)}, {goods::kGoodsRatio, rt::Value(ratio)}}));
        fx_.close(commissionPath());
    }
    void addSalesRegions(int n) {
        const std::string path = goods::salesRegionTable().programPath();
        ASSERT_TRUE(fx_.open(path, password_));
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(fx_.append({rt::Value(10001.0 + i), rt::Value("区" + std::to_string(i))}));
        fx_.close(path);
    }

    // Prepares the module the way its entry does, without any window; false when the shop has no
    // warehouse.
    bool prepareModule() { return goods::prepareGoodsModule(module_, goodsFolder(), password_, "颜色", "尺码"); }
    // The module the rules and windows under test are handed.
    goods::GoodsModule& module() { return module_; }
    goods::GoodsModuleState& moduleState() { return module_.state; }
    rt::TableSession& moduleSession() { return module_.session; }

    std::vector<std::string> fieldNames(const std::string& path) { return testsupport::tableFieldNames(path, password_); }
    // Every record of a table as field → text.
    std::vector<Fields> records(const std::string& path) { return testsupport::tableRecords(path, password_); }
    std::vector<double> warehouseCodes() {
        std::vector<double> codes;
        for (const auto& r : records(warehousePath())) codes.push_back(std::stod(r.at(goods::kWarehouseCode)));
        return codes;
    }
    // The file's bytes, to show that a refused or failed write left a table as it was.
    std::string fileBytes(const std::string& programPath) const { return testsupport::fileBytes(programPath); }

    testsupport::TempDir dir_;
    goods::GoodsModule module_;
    rt::TableSession fx_;
    std::string password_ = "tablepw";
};

}  // namespace goodstest
