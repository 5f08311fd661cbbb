#include "goods/core/tables.h"

#include "common/core/matrix_text.h"
#include "common/core/template_tables.h"
#include "common/core/text_items.h"

namespace goods {

namespace {

using K = rt::FieldKind;
using common::TextUse;

// A tree whose titles, once picked, are joined with these separators.
common::TableDef treeTable(const char* file, std::string separators, std::vector<rt::FieldDef> extra = {}) {
    std::vector<rt::FieldDef> fields = common::treeRowFields();
    fields.insert(fields.end(), extra.begin(), extra.end());
    return {kGoodsFolder, file, std::move(fields), {}, {common::treeTitleRule(std::move(separators))}};
}

// A goods' code and name go into the bill lines ("￥" between cells, "$" between lines) and its
// code into the kit compositions ("^" between components, "*" between their fields, "&" and "!"
// around the matrix cells that hold them).
constexpr const char* kLineSeparators = common::kBillTextSeparators;
constexpr const char* kGoodsCodeSeparators = "&!^*$￥";

// A goods' units, its parameter titles (表头) and their values (内容) are rows of parameter values
// ("&" between rows, "!" between cells); a bill's lines and the settings' lists hold each value.
common::TextRule parameterMatrix(const char* field) {
    return common::joinedItems(field, {common::kMatrixRowSeparator, common::kMatrixCellSeparator}, "|$￥");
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
    static const common::TableDef def = common::defineTable([] {
        std::vector<rt::FieldDef> fields = goodsFixedFields();
        const std::string code = std::to_string(kFirstWarehouseCode);
        fields.push_back({stockQuantityField(code), K::Memo, 0});
        fields.push_back({stockAmountField(code), K::Memo, 0});
        return common::TableDef{kGoodsFolder,
                                "spkc.edb",
                                std::move(fields),
                                {},
                                {{kGoodsCode, TextUse::Value, kGoodsCodeSeparators},
                                 {kGoodsName, TextUse::Value, kLineSeparators},
                                 {kGoodsFlags, TextUse::Joined},
                                 parameterMatrix(kGoodsUnits),
                                 parameterMatrix(kGoodsHeader),
                                 parameterMatrix(kGoodsContent)}};
    }());
    return def;
}

const common::TableDef& warehouseTable() {
    static const common::TableDef def = common::defineTable({kGoodsFolder,
                                                             "cksz.edb",
                                                             {
                                                                 {kWarehouseCode, K::Double, 0},
                                                                 {kWarehouseName, K::Text, kWarehouseNameWidth},
                                                                 {kWarehouseKeeper, K::Text, kWarehouseKeeperWidth},
                                                             },
                                                             {},
                                                             // A bill's header and lines name its warehouse; the lists
                                                             // of the settings split at "|".
                                                             {{kWarehouseName, TextUse::Value, "|$￥"}}});
    return def;
}

const common::TableDef& categoryTable() {
    static const common::TableDef def =
        common::defineTable(treeTable("spxl.edb", "\\$￥", {{kCategoryCode, K::Int32, 0}}));
    return def;
}

const common::TableDef& publicParamTable() {
    static const common::TableDef def = common::defineTable(treeTable("flsz.edb", kParameterSeparators));
    return def;
}

const common::TableDef& modelCategoryTable() {
    static const common::TableDef def = common::defineTable(treeTable("cmfl.edb", "/"));
    return def;
}

const common::TableDef& modelNameTable() {
    static const common::TableDef def = common::defineTable(
        {kGoodsFolder,
         "spcm.edb",
         {
             {kModelNameField1, K::Text, 80},
             {kModelNameField2, K::Text, 40},
             {kModelNameField3, K::Text, 20},
             {kModelNameField4, K::Text, 20},
         },
         {},
         {{kModelNameField1, TextUse::Joined}, {kModelNameField2, TextUse::Value, kLineSeparators}}});
    return def;
}

const common::TableDef& commissionTable() {
    static const common::TableDef def =
        common::defineTable({"tck",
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
                             },
                             {},
                             // The goods' own texts as its save wrote them, the parameters with them.
                             {{kGoodsCode, TextUse::Copy},
                              {kGoodsName, TextUse::Copy},
                              {kGoodsFlags, TextUse::Copy},
                              parameterMatrix(kGoodsHeader),
                              parameterMatrix(kGoodsContent)}});
    return def;
}

const common::TableDef& salesRegionTable() {
    static const common::TableDef def =
        common::defineTable({"khk",
                             "fqsz.edb",
                             {{kSalesRegionCode, K::Double, 0}, {kSalesRegionName, K::Text, kSalesRegionNameWidth}},
                             {},
                             {{kSalesRegionName, TextUse::Value, "|"}}});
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

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kGoodsTablesDefined =
    (goodsTable(), warehouseTable(), categoryTable(), publicParamTable(), modelCategoryTable(), modelNameTable(),
     commissionTable(), salesRegionTable(), true);
}  // namespace

}  // namespace goods
