#pragma once
// A data root with the goods folder's tables built from the goods table definitions, and one goods
// module opened on it, for the catalogue rules (no window system).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "goods/core/goods_module_state.h"
#include "goods/core/tables.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace cataloguetest {

using Fields = std::map<std::string, std::string>;

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string goodsFolder() const;
    std::string goodsPath() const { return goods::goodsTable().pathIn(goodsFolder()); }
    std::string warehousePath() const { return goods::warehouseTable().pathIn(goodsFolder()); }
    std::string categoryPath() const { return goods::categoryTable().pathIn(goodsFolder()); }
    std::string modelCategoryPath() const { return goods::modelCategoryTable().pathIn(goodsFolder()); }
    std::string modelNamePath() const { return goods::modelNameTable().pathIn(goodsFolder()); }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields);
    // A goods-folder table from its definition (the commission table in its own folder).
    void makeTable(const common::TableDef& def);
    void addWarehouse(double code, const std::string& name);
    void addCategory(const std::string& title, int level, int code);
    void addGoods(const Fields& values);
    void addModelCategory(const std::string& title, int level);
    void addModelName(const std::string& path, const std::string& name);

    // Prepares module_ on the goods folder, as the module's entry does.
    void openModule();

    // Every record of a table as field -> text, read through a session of its own.
    std::vector<Fields> records(const std::string& path);
    // The table file's bytes: what "nothing changed" means.
    std::string bytes(const std::string& path);

    testsupport::TempDir dir_;
    rt::TableSession fx_;
    std::string password_ = "tablepw";
    goods::GoodsModule module_;
};

}  // namespace cataloguetest
