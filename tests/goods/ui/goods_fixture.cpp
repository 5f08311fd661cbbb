#include "goods_fixture.h"

#include "common/core/tree_table.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace goodstest {

void GoodsFixture::SetUp() {
    rt::setDataRoot(dir_.str());
    for (const char* f : {"spk", "lsk", "tck", "khk"}) rt::createFolder(f);
    makeGoodsTable({});
    makeTable(warehousePath(), goods::warehouseTableFields());
    makeTable(goodsFolder() + "\\spxl.edb", goods::categoryTableFields());
    makeTable(goodsFolder() + "\\flsz.edb", common::treeRowFields());
    makeTable(goodsFolder() + "\\cmfl.edb", common::treeRowFields());
    makeTable(goodsFolder() + "\\spcm.edb", goods::modelNameTableFields());
    makeTable(goods::kCommissionTablePath, goods::commissionTableFields());
    makeTable(goods::kSalesRegionTablePath, goods::salesRegionTableFields());
}

void GoodsFixture::TearDown() {
    goods::closeModuleTables();
    fx_.closeAll();
}

std::string GoodsFixture::goodsFolder() const { return rt::dataRoot() + "\\spk"; }

void GoodsFixture::makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
    ASSERT_TRUE(fx_.createTable(path, fields)) << fx_.lastError();
    ASSERT_TRUE(fx_.open(path, ""));
    ASSERT_TRUE(fx_.setPassword(password_));
    fx_.close(path);
}

void GoodsFixture::makeGoodsTable(const std::vector<std::string>& furtherCodes) {
    std::vector<rt::FieldDef> fields = goods::goodsTableFields();
    for (const auto& c : furtherCodes) {
        fields.push_back({goods::stockQuantityField(c), rt::FieldKind::Memo, 0});
        fields.push_back({goods::stockAmountField(c), rt::FieldKind::Memo, 0});
    }
    makeTable(goodsPath(), fields);
}

void GoodsFixture::addWarehouse(double code, const std::string& name, const std::string& keeper) {
    ASSERT_TRUE(fx_.open(warehousePath(), password_));
    ASSERT_TRUE(fx_.append({rt::Value(code), rt::Value(name), rt::Value(keeper)}));
    fx_.close(warehousePath());
}

void GoodsFixture::addCategory(const std::string& title, int level, int code) {
    const std::string path = goodsFolder() + "\\spxl.edb";
    ASSERT_TRUE(fx_.open(path, password_));
    ASSERT_TRUE(fx_.appendBlank());
    ASSERT_TRUE(fx_.replace({{common::kTreeTitle, rt::Value(title)},
                             {common::kTreeLevel, rt::Value(level)},
                             {goods::kCategoryCode, rt::Value(code)}}));
    fx_.close(path);
}

void GoodsFixture::addGoods(const Fields& values) {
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

void GoodsFixture::addCommission(const std::string& code, const std::string& ratio) {
    ASSERT_TRUE(fx_.open(goods::kCommissionTablePath, password_));
    ASSERT_TRUE(fx_.appendBlank());
    ASSERT_TRUE(fx_.replace({{goods::kGoodsCode, rt::Value(code)}, {goods::kGoodsRatio, rt::Value(ratio)}}));
    fx_.close(goods::kCommissionTablePath);
}

void GoodsFixture::addSalesRegions(int n) {
    ASSERT_TRUE(fx_.open(goods::kSalesRegionTablePath, password_));
    for (int i = 0; i < n; ++i) ASSERT_TRUE(fx_.append({rt::Value("区" + std::to_string(i))}));
    fx_.close(goods::kSalesRegionTablePath);
}

void GoodsFixture::openModule() { goods::enterGoodsModule(goodsFolder(), password_, "颜色", "尺码"); }

std::vector<std::string> GoodsFixture::fieldNames(const std::string& path) {
    rt::TableSession s;
    std::vector<std::string> names;
    if (!s.open(path, password_)) return names;
    for (int i = 1; i <= s.fieldCount(); ++i) names.push_back(s.fieldName(i));
    return names;
}

std::vector<Fields> GoodsFixture::records(const std::string& path) {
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

std::vector<double> GoodsFixture::warehouseCodes() {
    std::vector<double> codes;
    for (const auto& r : records(warehousePath())) codes.push_back(std::stod(r.at(goods::kWarehouseCode)));
    return codes;
}

}  // namespace goodstest
