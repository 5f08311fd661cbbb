#include "goods/core/tables.h"

#include "common/core/template_tables.h"

namespace goods {

namespace {

using K = rt::FieldKind;

common::TableDef treeTable(const char* file, std::vector<rt::FieldDef> extra = {}) {
    std::vector<rt::FieldDef> fields = common::treeRowFields();
    fields.insert(fields.end(), extra.begin(), extra.end());
    return {kGoodsFolder, file, std::move(fields)};
}

}  // namespace

const std::vector<std::string>& managedFieldNames() {
    static const std::vector<std::string> names = {kGoodsTotalQuantity, kGoodsTotalAmount, kGoodsPrice,
                                                   kGoodsBarcode, kGoodsPicture};
    return names;
}

const std::vector<rt::FieldDef>& goodsFixedFields() {
    static const std::vector<rt::FieldDef> fields = {
        {kGoodsCategory, K::Memo, 0},        {kGoodsRatio, K::Memo, 0},
        {kGoodsCode, K::Text, kGoodsCodeWidth}, {kGoodsName, K::Text, kGoodsNameWidth},
        {kGoodsShortcut, K::Text, kGoodsShortcutWidth}, {kGoodsUpper, K::Int32, 0},
        {kGoodsLower, K::Int32, 0},          {kGoodsFlags, K::Text, kGoodsFlagsWidth},
        {kGoodsMixed, K::ByteSet, 0},        {kGoodsTotalQuantity, K::Memo, 0},
        {kGoodsTotalAmount, K::Memo, 0},     {kGoodsPrice, K::Memo, 0},
        {kGoodsBarcode, K::Memo, 0},         {kGoodsPicture, K::Memo, 0},
        {kGoodsUnits, K::Memo, 0},           {kGoodsHeader, K::Memo, 0},
        {kGoodsContent, K::Memo, 0},
    };
    return fields;
}

const common::TableDef& goodsTable() {
    static const common::TableDef def = [] {
        std::vector<rt::FieldDef> fields = goodsFixedFields();
        const std::string code = std::to_string(kFirstWarehouseCode);
        fields.push_back({stockQuantityField(code), K::Memo, 0});
        fields.push_back({stockAmountField(code), K::Memo, 0});
        return common::TableDef{kGoodsFolder, "spkc.edb", std::move(fields)};
    }();
    return def;
}

const common::TableDef& warehouseTable() {
    static const common::TableDef def{kGoodsFolder,
                                      "cksz.edb",
                                      {
                                          {kWarehouseCode, K::Double, 0},
                                          {kWarehouseName, K::Text, kWarehouseNameWidth},
                                          {kWarehouseKeeper, K::Text, kWarehouseKeeperWidth},
                                      }};
    return def;
}

const common::TableDef& categoryTable() {
    static const common::TableDef def = treeTable("spxl.edb", {{kCategoryCode, K::Int32, 0}});
    return def;
}

const common::TableDef& publicParamTable() {
    static const common::TableDef def = treeTable("flsz.edb");
    return def;
}

const common::TableDef& modelCategoryTable() {
    static const common::TableDef def = treeTable("cmfl.edb");
    return def;
}

const common::TableDef& modelNameTable() {
    static const common::TableDef def{kGoodsFolder,
                                      "spcm.edb",
                                      {
                                          {kModelNameField1, K::Text, 80},
                                          {kModelNameField2, K::Text, 40},
                                          {kModelNameField3, K::Text, 20},
                                          {kModelNameField4, K::Text, 20},
                                      }};
    return def;
}

const common::TableDef& commissionTable() {
    static const common::TableDef def{"tck",
                                      "tcb.edb",
                                      {
                                          {kGoodsCategory, K::Memo, 0},
                                          {kGoodsCode, K::Text, kGoodsCodeWidth},
                                          {kGoodsName, K::Text, kGoodsNameWidth},
                                          {kGoodsFlags, K::Text, kGoodsFlagsWidth},
                                          {kGoodsHeader, K::Memo, 0},
                                          {kGoodsContent, K::Memo, 0},
                                          {kGoodsRatio, K::Memo, 0},
                                          {kCommissionMode, K::Text, 10},
                                      }};
    return def;
}

const common::TableDef& salesRegionTable() {
    static const common::TableDef def{
        "khk", "fqsz.edb", {{kSalesRegionCode, K::Double, 0}, {kSalesRegionName, K::Text, kSalesRegionNameWidth}}};
    return def;
}

void addTemplateTables() {
    // The sales region table is only read by this area; the partners area writes its template.
    for (const common::TableDef* t : {&goodsTable(), &warehouseTable(), &categoryTable(), &publicParamTable(),
                                      &modelCategoryTable(), &modelNameTable(), &commissionTable()})
        common::addTemplateTable({t->programPath(), t->fields});
}

common::RuleResult appendGoodsCommission(const rt::TableBatch& batch, rt::TableSession& session,
                                         const std::string& goodsTable,
                                         const std::function<std::string(int record)>& ratioOf, int modeRecord,
                                         const std::string& mode) {
    const auto failed = [&] { return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error); };
    if (!batch.active() || session.appendFrom(goodsTable) < 0) return failed();
    const int n = session.replaceWhere(
        {}, {{kGoodsRatio, rt::ValueRoutine([&](const rt::Row& row) { return rt::Value(ratioOf(row.recordNumber())); })}});
    if (n < 0) return failed();
    if (n >= modeRecord && (!session.gotoRecord(modeRecord) || !session.replace({{kCommissionMode, rt::Value(mode)}})))
        return failed();
    return common::RuleResult::success();
}

}  // namespace goods
