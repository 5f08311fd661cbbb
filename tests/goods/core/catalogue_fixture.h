#pragma once
// The goods tables fixture with what the catalogue rules need besides: the model category and
// model name tables, and a module opened on the goods folder (no window system).

#include <string>

#include "common/core/tree_table.h"
#include "goods_tables_fixture.h"

namespace cataloguetest {

using goodstest::Fields;

class CatalogueFixture : public goodstest::GoodsTablesFixture {
protected:
    std::string modelCategoryPath() const { return goods::modelCategoryTable().pathIn(goodsFolder()); }
    std::string modelNamePath() const { return goods::modelNameTable().pathIn(goodsFolder()); }

    void addModelCategory(const std::string& title, int level) {
        ASSERT_TRUE(fx_.open(modelCategoryPath(), password_));
        ASSERT_TRUE(fx_.append(common::treeRowValues({title, 0, 2, 0, 0, level})));
        fx_.close(modelCategoryPath());
    }
    void addModelName(const std::string& path, const std::string& name) {
        ASSERT_TRUE(fx_.open(modelNamePath(), password_));
        ASSERT_TRUE(fx_.append({rt::Value(path), rt::Value(name)}));
        fx_.close(modelNamePath());
    }

    // Prepares module_ on the goods folder, as the module's entry does.
    void openModule() { prepareModule(); }
    // The table file's bytes: what "nothing changed" means.
    std::string bytes(const std::string& path) const { return fileBytes(path); }
};

}  // namespace cataloguetest
