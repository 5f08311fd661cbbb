#pragma once
// Table files of the goods catalogue: their field names, kinds and widths in field order, and the
// typed records the goods code reads whole. Every createTable call, the template folder and the
// test fixtures build these tables from the definitions here.

#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "common/core/tree_table.h"
#include "runtime/data/table_database.h"

namespace goods {

// ---- Goods table spkc.edb ----------------------------------------------------------------------
inline constexpr const char* kGoodsCategory = "分类";
inline constexpr const char* kGoodsRatio = "提成比例";
inline constexpr const char* kGoodsCode = "商品编号";
inline constexpr const char* kGoodsName = "商品名称";
inline constexpr const char* kGoodsShortcut = "助记码";
inline constexpr const char* kGoodsUpper = "库存上限";
inline constexpr const char* kGoodsLower = "库存下限";
inline constexpr const char* kGoodsFlags = "扩展方式";
inline constexpr const char* kGoodsMixed = "综合";
inline constexpr const char* kGoodsTotalQuantity = "合计数量";
inline constexpr const char* kGoodsTotalAmount = "合计金额";
inline constexpr const char* kGoodsPrice = "价格";
inline constexpr const char* kGoodsBarcode = "总条码";
inline constexpr const char* kGoodsPicture = "图片";
inline constexpr const char* kGoodsUnits = "单位";
inline constexpr const char* kGoodsHeader = "表头";
inline constexpr const char* kGoodsContent = "内容";
inline constexpr int kGoodsCodeWidth = 20;
inline constexpr int kGoodsNameWidth = 40;
inline constexpr int kGoodsShortcutWidth = 10;
inline constexpr int kGoodsFlagsWidth = 20;
// Fields before the first warehouse pair; the managed matrices are fields 10 to 14.
inline constexpr int kGoodsFixedFieldCount = 17;
inline constexpr int kFirstManagedField = 10;

// The warehouse whose pair every goods table has, whatever the first warehouse's code says.
inline constexpr int kFirstWarehouseCode = 401;
inline constexpr int kLastWarehouseCode = 499;

// "K402数量" / "K402金额": a warehouse's stock pair.
inline std::string stockQuantityField(const std::string& codeText) { return "K" + codeText + "数量"; }
inline std::string stockAmountField(const std::string& codeText) { return "K" + codeText + "金额"; }

// The five managed matrix fields, in the order of the managed-column list (数量 金额 价格 货号 描述).
inline const std::vector<std::string>& managedFieldNames() {
    static const std::vector<std::string> names = {kGoodsTotalQuantity, kGoodsTotalAmount, kGoodsPrice,
                                                   kGoodsBarcode, kGoodsPicture};
    return names;
}

// Fields 1 to 17 of the goods table.
inline const std::vector<rt::FieldDef>& goodsFixedFields() {
    using K = rt::FieldKind;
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

// The goods table of a shop with only its first warehouse: 17 fields and the K401 pair.
inline std::vector<rt::FieldDef> goodsTableFields() {
    std::vector<rt::FieldDef> fields = goodsFixedFields();
    const std::string code = std::to_string(kFirstWarehouseCode);
    fields.push_back({stockQuantityField(code), rt::FieldKind::Memo, 0});
    fields.push_back({stockAmountField(code), rt::FieldKind::Memo, 0});
    return fields;
}

// One goods as the editor writes it. managed holds 合计数量 … 图片; stock holds the warehouse
// fields in field order (K<编号>数量, K<编号>金额 per warehouse).
struct GoodsRecord {
    std::string category, ratio, code, name, shortcut;
    int upperLimit = 0, lowerLimit = 0;
    std::string flags;
    std::vector<std::string> managed = std::vector<std::string>(5);
    std::string units, header, content;
    std::vector<std::string> stock;
};

// ---- Warehouse table cksz.edb --------------------------------------------------------------------
inline constexpr const char* kWarehouseCode = "编号";
inline constexpr const char* kWarehouseName = "仓库名称";
inline constexpr const char* kWarehouseKeeper = "仓库保管";

inline const std::vector<rt::FieldDef>& warehouseTableFields() {
    static const std::vector<rt::FieldDef> fields = {
        {kWarehouseCode, rt::FieldKind::Double, 0},
        {kWarehouseName, rt::FieldKind::Text, 30},
        {kWarehouseKeeper, rt::FieldKind::Text, 20},
    };
    return fields;
}

struct WarehouseRecord {
    double code = 0;
    std::string name, keeper;
};

// ---- Goods categories spxl.edb: the tree-row fields and the code among siblings ---------------
inline constexpr const char* kCategoryCode = "编号";

inline const std::vector<rt::FieldDef>& categoryTableFields() {
    static const std::vector<rt::FieldDef> fields = [] {
        std::vector<rt::FieldDef> f = common::treeRowFields();
        f.push_back({kCategoryCode, rt::FieldKind::Int32, 0});
        return f;
    }();
    return fields;
}

// ---- Model names spcm.edb -----------------------------------------------------------------------
inline const std::vector<rt::FieldDef>& modelNameTableFields() {
    static const std::vector<rt::FieldDef> fields = {
        {"一", rt::FieldKind::Text, 80},
        {"二", rt::FieldKind::Text, 40},
        {"三", rt::FieldKind::Text, 20},
        {"四", rt::FieldKind::Text, 20},
    };
    return fields;
}

// ---- Goods commission records tck\tcb.edb (the goods editor keeps one per goods) ---------------
inline constexpr const char* kCommissionMode = "方式";

inline const std::vector<rt::FieldDef>& commissionTableFields() {
    using K = rt::FieldKind;
    static const std::vector<rt::FieldDef> fields = {
        {kGoodsCategory, K::Memo, 0}, {kGoodsCode, K::Text, kGoodsCodeWidth},
        {kGoodsName, K::Text, kGoodsNameWidth}, {kGoodsFlags, K::Text, kGoodsFlagsWidth},
        {kGoodsHeader, K::Memo, 0},   {kGoodsContent, K::Memo, 0},
        {kGoodsRatio, K::Memo, 0},    {kCommissionMode, K::Text, 10},
    };
    return fields;
}

// ---- Sales regions khk\fqsz.edb (read here only for their number) ------------------------------
inline const std::vector<rt::FieldDef>& salesRegionTableFields() {
    static const std::vector<rt::FieldDef> fields = {
        {"分区名称", rt::FieldKind::Text, 30},
    };
    return fields;
}

// Program paths of the tables outside the goods folder.
inline constexpr const char* kCommissionTablePath = "tck\\tcb.edb";
inline constexpr const char* kSalesRegionTablePath = "khk\\fqsz.edb";

// Adds the goods tables to the template registry so first-run setup writes them.
void addTemplateTables();

}  // namespace goods

// ==== Transitional block (catalogue conversion): one TableDef per goods table, under the names the
// table conversion gives them, so the module derives its paths from them. Remove this block when
// those definitions land in this header; nothing else changes. ====
namespace goods {

inline const common::TableDef& goodsTable() {
    static const common::TableDef def{"spk", "spkc.edb", goodsTableFields()};
    return def;
}
inline const common::TableDef& warehouseTable() {
    static const common::TableDef def{"spk", "cksz.edb", warehouseTableFields()};
    return def;
}
inline const common::TableDef& categoryTable() {
    static const common::TableDef def{"spk", "spxl.edb", categoryTableFields()};
    return def;
}
inline const common::TableDef& publicParamTable() {
    static const common::TableDef def{"spk", "flsz.edb", common::treeRowFields()};
    return def;
}
inline const common::TableDef& modelCategoryTable() {
    static const common::TableDef def{"spk", "cmfl.edb", common::treeRowFields()};
    return def;
}
inline const common::TableDef& modelNameTable() {
    static const common::TableDef def{"spk", "spcm.edb", modelNameTableFields()};
    return def;
}
inline const common::TableDef& commissionTable() {
    static const common::TableDef def{"tck", "tcb.edb", commissionTableFields()};
    return def;
}

}  // namespace goods
// ==== End of the transitional block ====
