#pragma once
// Table files of the bill module: one definition each (folder, file, fields in order with kinds
// and widths) and the typed records the bill code reads whole. The held bills lie in the bill
// folder of the group (xsk for sales, cgk for purchase and warehouse bills); the kept bills in
// that folder's yearly tables, whose file names begin with the year's letters; the staff lists
// in the HR folder; the business add-on settings in the commission folder.

#include <functional>
#include <string>
#include <vector>

#include "common/core/reconciliation.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "hr/hr.h"
#include "partners/partners.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace bills {

inline constexpr const char* kSalesDocFolder = "xsk";
inline constexpr const char* kPurchaseDocFolder = "cgk";
inline constexpr const char* kHrFolder = hr::kHrFolder;
inline constexpr const char* kCommissionFolder = "tck";

inline constexpr int kBillNumberWidth = 30;
inline constexpr int kPartyWidth = 40;

// ---- Held bills <bill folder>\lszdt.edb -------------------------------------------------------
inline constexpr const char* kHeldDate = "日期";
inline constexpr const char* kHeldNumber = "单据号";
inline constexpr const char* kHeldHeader = "基本";
inline constexpr const char* kHeldContent = "内容";
inline constexpr const char* kHeldParty = "单位名";
inline constexpr const char* kHeldExpiry = "结束日期";
inline constexpr const char* kHeldDeposit = "定金";
inline constexpr const char* kHeldState = "审核";
inline constexpr const char* kHeldOpinion = "审核意见";
inline constexpr const char* kHeldBillFile = "lszdt.edb";

// The sales folder's table; the purchase folder's has the same fields (heldBillTableIn).
const common::TableDef& heldBillTable();
const common::TableDef& heldBillTableIn(const std::string& docFolderName);

// Approval states of a held bill (field 审核).
enum class HeldBillState : int {
    InEntry = 0,
    OrderRunning = 1,
    AwaitingAcceptance = 2,
    ReturnRequested = 3,
    Rejected = 4,
};

struct HeldBillRecord {
    rt::DateTime date;
    std::string number, header, content, party;
    rt::DateTime expiry;
    double deposit = 0;
    int state = 0;
    std::string opinion;
};

// ---- Kept bills <bill folder>\<year letters>spltt.edb and spltw.edb ---------------------------
// A year's header file has the name of the card documents' year file in the goods folder; the
// name is spelled once, by partners.
inline constexpr const char* kKeptHeaderFile = partners::kCardDocFileSuffix;
inline constexpr const char* kKeptLineFile = "spltw.edb";

// Header fields, in table order.
inline constexpr const char* kKeptDate = "日期";
inline constexpr const char* kKeptMonth = "月";  // header: the month; line: the document type number
inline constexpr const char* kKeptNumber = "单据号";
inline constexpr const char* kKeptParty = "单位名";
inline constexpr const char* kKeptWarehouse = "仓库名";
inline constexpr const char* kKeptRegion = "区域";
inline constexpr const char* kKeptAmount = "金额";
inline constexpr const char* kKeptProfit = "利润";
inline constexpr const char* kKeptCommissionPerson = "提成人";
inline constexpr const char* kKeptCommissionSum = "提成额";
inline constexpr const char* kKeptContent = "内容";
inline constexpr const char* kKeptSummary = "综合";
inline constexpr const char* kKeptSettlement = "结算";
inline constexpr const char* kKeptExpiry = "结束日期";
inline constexpr const char* kKeptDeposit = "定金";
inline constexpr const char* kKeptApproval = "审核";
inline constexpr const char* kKeptAssociate = "关联人";
inline constexpr const char* kKeptFreight = "运费";
// Line fields beyond the shared names above.
inline constexpr const char* kKeptGoodsCode = "编号";
inline constexpr const char* kKeptActualCode = "实际编号";
inline constexpr const char* kKeptGoodsName = "名称";
inline constexpr const char* kKeptColour = "颜色";
inline constexpr const char* kKeptSize = "尺码";
inline constexpr const char* kKeptQuantity = "数量";
inline constexpr const char* kKeptUnit = "单位";
inline constexpr const char* kKeptUnitPrice = "单价";
inline constexpr const char* kKeptCategory = "分类";
inline constexpr const char* kKeptCommissionRatio = "提成比例";
inline constexpr const char* kKeptCommissionAmount = "提成金额";
inline constexpr const char* kKeptCommissionLink = "提成关联";
inline constexpr const char* kKeptItemNumber = "货号";

// The layouts with the bare file names; keptHeaderPath/keptLinePath give a year's file.
const common::TableDef& keptHeaderTable();
const common::TableDef& keptLineTable();
// "<docFolder>\<yearLetters>spltt.edb" and "...spltw.edb".
std::string keptHeaderPath(const std::string& docFolder, const std::string& yearLetters);
std::string keptLinePath(const std::string& docFolder, const std::string& yearLetters);

// Creates a year's two kept-bill tables when they are missing (the first bill of a year); true
// when both exist afterwards. Readers need not call it: a missing year reads as no bill.
bool ensureKeptBillTables(rt::TableSession& session, const std::string& docFolder, const std::string& yearLetters,
                          const std::string& password);

// The bill numbers of the kept headers of a year, in table order; empty when the table is missing.
// A table that is there but cannot be read gives none with *error set (common::damagedTableMessage
// for a damaged one): a number taken after an empty list could be one already kept.
std::vector<std::string> keptBillNumbers(rt::TableSession& session, const std::string& headerPath,
                                         const std::string& password, std::string* error = nullptr);

// ---- Staff lists in the HR folder ---------------------------------------------------------------
inline constexpr const char* kStaffName = hr::kStaffName;
inline constexpr const char* kCommissionScheme = "提成方案";
inline constexpr int kStaffNameWidth = hr::kStaffNameWidth;

// rsk\tcyg.edb: the commission persons offered on sales bills.
const common::TableDef& commissionPersonTable();
// The handlers (jsyg.edb) and the roster (hmc.edb) of the same folder belong to HR.

// ---- Business add-on settings in the commission folder ------------------------------------------
inline constexpr const char* kAddOnReduction = "降低";
inline constexpr const char* kAddOnShare = "比例";
// tck\fcbl.edb: the ratio rows; the first row's 降低 reduces an associated person's commission.
const common::TableDef& addOnRatioTable();
// tck\glyg.edb: associated person, linked staff member, share mode.
const common::TableDef& addOnLinkTable();

// Adds the bill module's tables (held bills of both folders, reconciliation rows, staff lists and
// add-on settings) to the template registry.
void addTemplateTables();

// Appends the rows (each in field order) to the bills' table open and current in the session,
// inside the caller's batch on it; the caller commits. appended, when given, runs after each row.
// A failure carries the table layer's error. Other areas' rules fill bills' tables only through it.
common::RuleResult appendRows(const rt::TableBatch& batch, rt::TableSession& session,
                              const std::vector<std::vector<rt::Value>>& rows,
                              const std::function<void()>& appended = {});

}  // namespace bills

template <>
struct common::RecordCodec<bills::HeldBillRecord> {
    static const TableDef& table() { return bills::heldBillTable(); }
    static bills::HeldBillRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const bills::HeldBillRecord& r);
};
