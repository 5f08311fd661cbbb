/*
 * Builds password-protected goods tables under a test's own data root and fills them with rows.
 * SetUp makes the folders and tables, and the add helpers each open a table through fx_, write one
 * row and close it again. openModule prepares module_ on the same folder with the same password.
 * records and bytes read a table back, as field texts or as the raw file.
 */
#include "catalogue_fixture.h"

#include "common/core/tree_table.h"
#include "goods/core/param_category_logic.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace cataloguetest {

void CatalogueFixture::SetUp() {
    rt::setDataRoot(dir_.str());
    // Folders come before tables, since goodsFolder() places most of the tables in spk.
    for (const char* f : {"spk", "lsk", "tck", "khk"}) rt::createFolder(f);
    for (const common::TableDef* def : {&goods::goodsTable(), &goods::warehouseTable(), &goods::categoryTable(),
                                        &goods::publicParamTable(), &goods::modelCategoryTable(),
                                        &goods::modelNameTable()})
        makeTable(*def);
    // These two supply their own paths instead of taking one from goodsFolder().
    makeTable(goods::commissionTable().programPath(), goods::commissionTable().fields);
    makeTable(goods::kSalesRegionTablePath, goods::salesRegionTableFields());
}

void CatalogueFixture::TearDown() {
    goods::closeModuleTables(module_);
    fx_.closeAll();
}

std::string CatalogueFixture::goodsFolder() const { return rt::dataRoot() + "\\spk"; }

// A new table opens with an empty password; password_ is set while it is still open and empty, so
// later opens must pass it.
void CatalogueFixture::makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
    ASSERT_TRUE(fx_.createTable(path, fields)) << fx_.lastError();
    ASSERT_TRUE(fx_.open(path, ""));
    ASSERT_TRUE(fx_.setPassword(password_));
    fx_.close(path);
}

void CatalogueFixture::makeTable(const common::TableDef& def) { makeTable(def.pathIn(goodsFolder()), def.fields); }

void CatalogueFixture::addWarehouse(double code, const std::string& name) {
    const std::string path = warehousePath();
    ASSERT_TRUE(fx_.open(path, password_));
    // append takes the values in field order, so the third, empty one fills the last field.
    ASSERT_TRUE(fx_.append({rt::Value(code), rt::Value(name), rt::Value("")}));
    fx_.close(path);
}

// Only the three named fields are set on a blank row. Rows form the tree by order and level, so
// add a parent before its children.
void CatalogueFixture::addCategory(const std::string& title, int level, int code) {
    ASSERT_TRUE(fx_.open(categoryPath(), password_));
    ASSERT_TRUE(fx_.appendBlank());
    ASSERT_TRUE(fx_.replace({{common::kTreeTitle, rt::Value(title)},
                             {common::kTreeLevel, rt::Value(level)},
                             {goods::kCategoryCode, rt::Value(code)}}));
    fx_.close(categoryPath());
}

// Rows are appended, so record numbers follow the order of the calls: the fourth goods added is
// record 4.
void CatalogueFixture::addGoods(const Fields& values) {
    ASSERT_TRUE(fx_.open(goodsPath(), password_));
    ASSERT_TRUE(fx_.appendBlank());
    std::vector<std::pair<std::string, rt::Value>> v;
    for (const auto& [k, x] : values) v.emplace_back(k, rt::Value(x));
    ASSERT_TRUE(fx_.replace(v)) << fx_.lastError();
    fx_.close(goodsPath());
}

void CatalogueFixture::addModelCategory(const std::string& title, int level) {
    ASSERT_TRUE(fx_.open(modelCategoryPath(), password_));
    ASSERT_TRUE(fx_.append(common::treeRowValues({title, 0, 2, 0, 0, level})));
    fx_.close(modelCategoryPath());
}

void CatalogueFixture::addModelName(const std::string& path, const std::string& name) {
    ASSERT_TRUE(fx_.open(modelNamePath(), password_));
    ASSERT_TRUE(fx_.append({rt::Value(path), rt::Value(name)}));
    fx_.close(modelNamePath());
}

void CatalogueFixture::openModule() {
    goods::prepareGoodsModule(module_, goodsFolder(), password_, "颜色", "尺码");
}

// Uses a session of its own, leaving fx_ alone. A table that cannot be opened gives the same empty
// result as one without rows.
std::vector<Fields> CatalogueFixture::records(const std::string& path) {
    rt::TableSession s;
    std::vector<Fields> out;
    if (!s.open(path, password_)) return out;
    const std::vector<rt::FieldDef> defs = s.fields();
    // countWhere serves as a row visitor: the lambda copies each row and returns false, and the
    // count is ignored.
    s.countWhere([&](const rt::Row& r) {
        Fields f;
        for (const rt::FieldDef& d : defs) f[d.name] = r.text(d.name);
        out.push_back(f);
        return false;
    });
    return out;
}

// An unreadable file gives empty text, the same as an empty file.
std::string CatalogueFixture::bytes(const std::string& path) { return rt::readAll(path).value_or(std::string()); }

}  // namespace cataloguetest
