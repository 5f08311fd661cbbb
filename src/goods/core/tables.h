#pragma once
// Table files of the goods catalogue: one definition each (folder, file, fields in order with
// kinds and widths) and the typed records the goods code reads whole. Every createTable call, the
// template folder, the stores and the test fixtures build these tables from the definitions here.

#include <functional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "common/core/tree_table.h"
#include "runtime/data/table_database.h"

namespace goods {

// The data folder the goods tables live in, under the data root.
inline constexpr const char* kGoodsFolder = "spk";

// ---- Goods table spk\spkc.edb ------------------------------------------------------------------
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
inline constexpr int kManagedFieldCount = 5;

// The warehouse whose pair every goods table has, whatever the first warehouse's code says.
inline constexpr int kFirstWarehouseCode = 401;
inline constexpr int kLastWarehouseCode = 499;

// "K402数量" / "K402金额": a warehouse's stock pair.
inline std::string stockQuantityField(const std::string& codeText) { return "K" + codeText + "数量"; }
inline std::string stockAmountField(const std::string& codeText) { return "K" + codeText + "金额"; }

// The five managed matrix fields, in the order of the managed-column list (数量 金额 价格 货号 描述).
const std::vector<std::string>& managedFieldNames();

// Fields 1 to 17 of the goods table.
const std::vector<rt::FieldDef>& goodsFixedFields();

// The goods table of a shop with only its first warehouse: the 17 fixed fields and the K401 pair.
// Each further warehouse adds its pair at the end (see goods_table.h).
const common::TableDef& goodsTable();

// One goods as the editor writes it. managed holds 合计数量 … 图片; stock holds the warehouse
// fields in field order (K<编号>数量, K<编号>金额 per warehouse). ratio and 综合 belong to other
// windows: the editor writes them only when it appends a goods.
struct GoodsRecord {
    std::string category, ratio, code, name, shortcut;
    int upperLimit = 0, lowerLimit = 0;
    std::string flags;
    std::vector<std::string> managed = std::vector<std::string>(kManagedFieldCount);
    std::string units, header, content;
    std::vector<std::string> stock;
};

// ---- Warehouse table spk\cksz.edb ----------------------------------------------------------------
inline constexpr const char* kWarehouseCode = "编号";
inline constexpr const char* kWarehouseName = "仓库名称";
inline constexpr const char* kWarehouseKeeper = "仓库保管";
inline constexpr int kWarehouseNameWidth = 30;
inline constexpr int kWarehouseKeeperWidth = 20;

const common::TableDef& warehouseTable();

struct WarehouseRecord {
    double code = 0;
    std::string name, keeper;
};

// ---- Goods categories spk\spxl.edb: the tree-row fields and the code among siblings ----------
inline constexpr const char* kCategoryCode = "编号";
const common::TableDef& categoryTable();

// ---- Public parameters spk\flsz.edb and model categories spk\cmfl.edb: plain tree tables -----
// What a public parameter (a unit, a colour, a size, a name) may not hold: a goods' 单位 joins its
// units with "&" and "!", its 表头 its parameter values, and a bill's lines hold them all.
inline constexpr const char* kParameterSeparators = "&!|$￥";
const common::TableDef& publicParamTable();
const common::TableDef& modelCategoryTable();

// ---- Model names spk\spcm.edb ---------------------------------------------------------------------
inline constexpr const char* kModelNameField1 = "一";  // category titles joined by "/"
inline constexpr const char* kModelNameField2 = "二";  // the model name
inline constexpr const char* kModelNameField3 = "三";
inline constexpr const char* kModelNameField4 = "四";
const common::TableDef& modelNameTable();

// ---- Goods commission records tck\tcb.edb (the goods editor keeps one per goods) ---------------
inline constexpr const char* kCommissionMode = "方式";
const common::TableDef& commissionTable();

struct CommissionRecord {
    std::string category, code, name, flags, header, content, ratio, mode;
};

// ---- Sales regions khk\fqsz.edb -------------------------------------------------------------------
// The region table belongs to the customers; it is defined here because every goods' commission
// list holds one ratio per region, in region-table order, and the goods entry counts the regions.
inline constexpr const char* kSalesRegionCode = "区域编号";  // 10001 to 19999
inline constexpr const char* kSalesRegionName = "区域名称";
inline constexpr int kSalesRegionNameWidth = 30;
const common::TableDef& salesRegionTable();

// ---- Field lists and program paths under their former names ----------------------------------
inline const std::vector<rt::FieldDef>& warehouseTableFields() { return warehouseTable().fields; }
inline const std::vector<rt::FieldDef>& categoryTableFields() { return categoryTable().fields; }
inline const std::vector<rt::FieldDef>& modelNameTableFields() { return modelNameTable().fields; }
inline const std::vector<rt::FieldDef>& commissionTableFields() { return commissionTable().fields; }
inline std::vector<rt::FieldDef> goodsTableFields() { return goodsTable().fields; }
inline const std::string kCommissionTablePath = commissionTable().programPath();
inline const std::string kSalesRegionTablePath = salesRegionTable().programPath();

// Adds the goods tables to the template registry so first-run setup writes them.
void addTemplateTables();

// Fills the commission table open and current in the session, inside the caller's batch on it
// (the caller commits): every record of goodsTable appended, each one's 提成比例 ratioOf(its record
// number), and the 方式 of record modeRecord (when there is one) set to mode. A failure carries the
// table layer's error. Other areas' rules fill the commission table only through it.
common::RuleResult appendGoodsCommission(const rt::TableBatch& batch, rt::TableSession& session,
                                         const std::string& goodsTable,
                                         const std::function<std::string(int record)>& ratioOf, int modeRecord,
                                         const std::string& mode);

}  // namespace goods

// ---- Codecs: how a record maps to the fields of its table --------------------------------------
template <>
struct common::RecordCodec<goods::WarehouseRecord> {
    static const TableDef& table() { return goods::warehouseTable(); }
    static goods::WarehouseRecord read(const rt::Row& row) {
        return {row.number(goods::kWarehouseCode), row.text(goods::kWarehouseName), row.text(goods::kWarehouseKeeper)};
    }
    static std::vector<rt::Value> values(const goods::WarehouseRecord& r) {
        return {rt::Value(r.code), rt::Value(r.name), rt::Value(r.keeper)};
    }
};

template <>
struct common::RecordCodec<goods::CommissionRecord> {
    static const TableDef& table() { return goods::commissionTable(); }
    static goods::CommissionRecord read(const rt::Row& row) {
        using namespace goods;
        return {row.text(kGoodsCategory), row.text(kGoodsCode),   row.text(kGoodsName),  row.text(kGoodsFlags),
                row.text(kGoodsHeader),   row.text(kGoodsContent), row.text(kGoodsRatio), row.text(kCommissionMode)};
    }
    static std::vector<rt::Value> values(const goods::CommissionRecord& r) {
        return {rt::Value(r.category), rt::Value(r.code),    rt::Value(r.name),  rt::Value(r.flags),
                rt::Value(r.header),   rt::Value(r.content), rt::Value(r.ratio), rt::Value(r.mode)};
    }
};
