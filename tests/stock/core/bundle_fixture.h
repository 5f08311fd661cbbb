/*
 * Builds password-locked tables in a temporary data root and points the state of a goods module at
 * them. A test first adds its records through the add helpers, which write with a session of their
 * own and close the table after each record. It then calls openModuleTables, runs the rules
 * through the module, and reads the outcome back with records or fileBytes. The tables exist from
 * SetUp on, but the module's session holds none of them until that call.
 */
#pragma once
// A goods folder with the goods table, the category tree and the goods work table, and a goods module pointed at them
// with both open, as the bundle rules find them while the bundle window runs.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/core/tree_table.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "stock/core/bundle_composition.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace stocktest {

using Fields = testsupport::FieldTexts;

class BundleFixture : public ::testing::Test {
protected:
    // The data root has to be set first, because the folder names and the work table's path are
    // relative to it.
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        rt::createFolder(goods::kGoodsFolder);
        rt::createFolder("lsk");
        const std::string folder = rt::dataRoot() + "\\" + goods::kGoodsFolder;
        goodsPath_ = goods::goodsTable().pathIn(folder);
        categoryPath_ = goods::categoryTable().pathIn(folder);
        workPath_ = "lsk\\lssjk.edb";
        makeTable(goodsPath_, goods::goodsTable().fields);
        // The work table gets the same fields as the goods table, since listings of goods records
        // are written into it.
        makeTable(workPath_, goods::goodsTable().fields);
        makeTable(categoryPath_, goods::categoryTable().fields);
        // The rules find their tables through these paths, so they must be the same ones
        // openModuleTables opens.
        module_.state.goodsTablePath = goodsPath_;
        module_.state.goodsWorkTablePath = workPath_;
        module_.state.categoryTablePath = categoryPath_;
        module_.state.goodsDbPassword = password_;
        module_.state.goodsLevel1TitleLayout = "颜色";
        module_.state.goodsLevel2TitleLayout = "尺码";
    }
    // Both sessions are closed here, before the members are destroyed and the temporary folder
    // goes away.
    void TearDown() override {
        module_.session.closeAll();
        fx_.closeAll();
    }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        testsupport::makeLockedTable(fx_, path, fields, password_);
    }
    void addCategory(const std::string& title, int level, int code) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on after the failure is recorded.
        ASSERT_TRUE(fx_.open(categoryPath_, password_));
        ASSERT_TRUE(fx_.appendBlank());
        ASSERT_TRUE(fx_.replace({{common::kTreeTitle, rt::Value(title)},
                                 {common::kTreeLevel, rt::Value(level)},
                                 {goods::kCategoryCode, rt::Value(code)}}));
        fx_.close(categoryPath_);
    }

    // Opens the module's tables as the goods module keeps them while its window runs.
    void openModuleTables() {
        ASSERT_TRUE(module_.session.open(goodsPath_, password_));
        ASSERT_TRUE(module_.session.open(workPath_, password_));
        ASSERT_TRUE(module_.session.open(categoryPath_, password_));
    }

    // Appends one record and fills only the fields given, each as text. Records keep the order of
    // the calls, which tests rely on when they index records().
    void addGoods(const Fields& values) {
        ASSERT_TRUE(fx_.open(goodsPath_, password_));
        ASSERT_TRUE(fx_.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        for (const auto& [k, x] : values) v.emplace_back(k, rt::Value(x));
        ASSERT_TRUE(fx_.replace(v)) << fx_.lastError();
        fx_.close(goodsPath_);
    }
    // A goods without a parameter matrix, or with one when header is given.
    void addPlain(const std::string& code, const std::string& name, const std::string& category = "鞋") {
        addGoods({{goods::kGoodsCode, code}, {goods::kGoodsName, name}, {goods::kGoodsCategory, category},
                  {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}});
    }
    void addMatrixGoods(const std::string& code, const std::string& name, const std::string& header,
                        const std::string& content, const std::string& category = "鞋") {
        // The leading 2 of the flags is what makes header and content count; with 0 there the
        // goods would be general.
        addGoods({{goods::kGoodsCode, code}, {goods::kGoodsName, name}, {goods::kGoodsCategory, category},
                  {goods::kGoodsFlags, "2|0|0|0|0|0|0|0"}, {goods::kGoodsHeader, header},
                  {goods::kGoodsContent, content}});
    }
    void addKit(const std::string& code, const std::string& name, bool ranged, const std::string& data,
                const std::string& header = "") {
        // The last flag marks a kit and the first one its range. The composition goes into
        // kGoodsTotalQuantity, the same field the two save rules write, so data acts as the value
        // stored before a save.
        addGoods({{goods::kGoodsCode, code}, {goods::kGoodsName, name}, {goods::kGoodsCategory, "套餐"},
                  {goods::kGoodsFlags, ranged ? "2|0|0|0|0|0|0|1" : "0|0|0|0|0|0|0|1"},
                  {goods::kGoodsTotalQuantity, data}, {goods::kGoodsHeader, header}});
    }

    // Every record of a table as field → text.
    std::vector<Fields> records(const std::string& path) { return testsupport::tableRecords(path, password_); }
    std::string fileBytes(const std::string& programPath) const { return testsupport::fileBytes(programPath); }

    // Declared first and so destroyed last, after the sessions that may hold files in it.
    testsupport::TempDir dir_;
    goods::GoodsModule module_;
    rt::TableSession fx_;
    std::string password_ = "tablepw";
    std::string goodsPath_, workPath_, categoryPath_;
};

}  // namespace stocktest
