#pragma once
// Table files of the customer folder: one definition each (folder, file, fields in order with
// kinds and widths, index files) and the typed records the partners code reads whole. The
// template folder, every createTable call, the stores and the test fixtures build these tables
// from the definitions here.

#include <functional>
#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "common/core/template_tables.h"
#include "goods/goods.h"
#include "runtime/data/table_database.h"

namespace partners {

// The data folder of the customers, levels, regions and the points rule, under the data root.
inline constexpr const char* kCustomerFolder = "khk";
// The folder of the suppliers and other receivables.
inline constexpr const char* kSupplierFolder = "gyk";

// Texts of the level permissions and of yes/no settings.
inline constexpr const char* kAllowed = "可";
inline constexpr const char* kRefused = "否";

// ---- Customers khk\khsz.edb ---------------------------------------------------------------------
inline constexpr const char* kCustomerCode = "单位编号";
inline constexpr const char* kCustomerName = "单位名称";
inline constexpr const char* kCustomerContact = "联系人";
inline constexpr const char* kCustomerLevel = "级别";
inline constexpr const char* kCustomerLastBill = "上次单据号";
inline constexpr const char* kCustomerCardNumber = "储值卡号";
inline constexpr const char* kCustomerAddress = "单位地址";
inline constexpr const char* kCustomerPoints = "积分";
inline constexpr const char* kCustomerCardBalance = "储值金额";
inline constexpr const char* kCustomerPhone = "联系电话";
inline constexpr const char* kCustomerRegion = "所属区域";
inline constexpr const char* kCustomerCredit = "挂账金额";
inline constexpr const char* kCustomerCardPassword = "储值密码";
inline constexpr const char* kCustomerShortcut = "快捷方式";
inline constexpr const char* kCustomerDiscount = "折扣";
inline constexpr int kCustomerCodeWidth = 20;
inline constexpr int kCustomerNameWidth = 40;
inline constexpr int kCustomerShortcutWidth = 20;
// A salted password hash string needs up to 127 bytes.
inline constexpr int kCardPasswordWidth = 128;
inline constexpr int kCustomerFieldCount = 15;
// Index files beside khsz.edb, on 单位编号, 单位名称 and 所属区域.
inline constexpr const char* kCustomerCodeIndex = "dwbh.enx";
inline constexpr const char* kCustomerNameIndex = "dwmc.enx";
inline constexpr const char* kCustomerRegionIndex = "qy.enx";

const common::TableDef& customerTable();
// The index files of the customer table in the order they are opened with it.
const std::vector<common::TemplateIndex>& customerIndexes();
// Their paths in a customer folder ("<run>\\khk\\dwbh.enx" …), for opening khsz.edb.
std::vector<std::string> customerIndexPaths(const std::string& customerFolder);

// One customer, fields 1 to 15 in order. The card password holds a salted hash (or, in older
// data, the plain text); nothing shows it.
struct CustomerRecord {
    std::string code, name, contact, level, lastBillNo, cardNumber, address;
    double points = 0, cardBalance = 0;
    std::string phone, region;
    double credit = 0;
    std::string cardPassword, shortcut;
    double discount = 0;
};

// Fields whose values a list never shows, even in a column the user made visible.
bool isSecretListField(const std::string& fieldName);

// ---- Customer levels khk\khjb.edb -----------------------------------------------------------------
inline constexpr const char* kLevelName = "级别名称";
inline constexpr const char* kLevelFreeBill = "可否免单";
inline constexpr const char* kLevelDiscountAllowed = "可否折扣";
inline constexpr const char* kLevelDiscount = "折扣";
inline constexpr const char* kLevelCredit = "可否挂账";
inline constexpr const char* kLevelAmount = "金额";
inline constexpr const char* kLevelAddOn = "可否附加";
inline constexpr const char* kLevelAddOnRatio = "附加降比";
inline constexpr const char* kLevelPoints = "可否积分";
inline constexpr const char* kLevelStart = "开始日期";
inline constexpr const char* kLevelEnd = "结束日期";
inline constexpr int kLevelNameWidth = 20;
inline constexpr int kLevelFieldCount = 11;
// Positions of the fields the customer editor reads by position (1-based).
inline constexpr int kLevelDiscountField = 4;
inline constexpr int kLevelCreditField = 5;

const common::TableDef& customerLevelTable();

// One level, fields 1 to 11 in order. Numbers are kept as the texts the level grid shows; readers
// convert them.
struct CustomerLevelRecord {
    std::string name, freeBill, discountAllowed, discount, credit, amount, addOn, addOnRatio, points;
    rt::DateTime start, end;
};

// ---- Sales regions khk\fqsz.edb (defined with the goods tables, whose commission lists follow it)
inline const common::TableDef& salesRegionTable() { return goods::salesRegionTable(); }
using goods::kSalesRegionCode;
using goods::kSalesRegionName;

struct SalesRegionRecord {
    double code = 0;
    std::string name;
};

// ---- Points rule khk\jfsz.edb: one record -------------------------------------------------------
inline constexpr const char* kPointsSales = "销售金额";   // 元 of sales per step
inline constexpr const char* kPointsEarned = "得分";      // points earned per step
inline constexpr const char* kPointsPaidMoney = "抵扣金额";  // 元 one step of points pays
inline constexpr const char* kPointsPaidPoints = "抵扣积分"; // points one step of payment costs

const common::TableDef& pointsRuleTable();

struct PointsRuleRecord {
    double sales = 0, earned = 0, paidMoney = 0, paidPoints = 0;
};

// ---- Suppliers gyk\gysz.edb: nine text fields ------------------------------------------------------
// The code, name, shortcut and last-bill fields carry the customers' names, so the partner
// routines (codes, quick search) read every partner table alike.
inline constexpr const char* kPartnerCode = kCustomerCode;
inline constexpr const char* kPartnerName = kCustomerName;
inline constexpr const char* kPartnerShortcut = kCustomerShortcut;
inline constexpr const char* kPartnerLastBill = kCustomerLastBill;
inline constexpr const char* kPartnerCredit = kCustomerCredit;
inline constexpr const char* kSupplierContact = kCustomerContact;
inline constexpr const char* kSupplierPhone = kCustomerPhone;
inline constexpr const char* kSupplierAddress = kCustomerAddress;
inline constexpr const char* kSupplierCategory = "分类";
// A category path is a chain of tree titles; ten levels of them fit.
inline constexpr int kSupplierCategoryWidth = 200;
inline constexpr int kPartnerCreditWidth = 20;

const common::TableDef& supplierTable();

// One supplier, fields 1 to 9 in order. 挂账金额 stays the text it was typed as.
struct SupplierRecord {
    std::string code, name, shortcut, contact, phone, lastBillNo, credit, address, category;
};

// ---- Supplier categories gyk\gyfl.edb: tree rows ---------------------------------------------------
const common::TableDef& supplierCategoryTable();

// ---- Other receivables gyk\yssz.edb: six text fields -----------------------------------------------
inline constexpr const char* kOtherReceivablePhone = kCustomerPhone;  // field 3, read by position
const common::TableDef& otherReceivableTable();

struct OtherReceivableRecord {
    std::string code, name, phone, shortcut, lastBillNo, credit;
};

// ---- Card documents: <goods folder>\<year letters>spltt.edb, one table per year -------------------
// 28 fields. Only the card windows read and write it; they create it from this definition when a
// year has none yet.
inline constexpr const char* kCardDocDate = "日期";          // 1
inline constexpr const char* kCardDocKind = "业务类型";      // 2: "充值"
inline constexpr const char* kCardDocNumber = "单据编号";    // 3: the CZ number
inline constexpr const char* kCardDocHolder = "持卡人";      // 4
inline constexpr const char* kCardDocHolderCode = "客户编号";  // 5, as a number
inline constexpr const char* kCardDocSerial = "总流水号";    // 8
inline constexpr const char* kCardDocOperator = "制单人";    // 13
inline constexpr const char* kCardDocAmount = "充值金额";    // 24
inline constexpr const char* kCardDocReceived = "实收金额";  // 25
inline constexpr int kCardDocFieldCount = 28;
inline constexpr const char* kCardDocFileSuffix = "spltt.edb";

const std::vector<rt::FieldDef>& cardDocumentFields();
// goodsFolder + "\" + the year's letters + "spltt.edb".
std::string cardDocumentTablePath(const std::string& goodsFolder, int year);

struct CardDocumentRecord {
    rt::DateTime date;
    std::string kind, number, holder;
    double holderCode = 0;
    int serial = 0;
    std::string operatorName;
    double amount = 0, received = 0;
};

// Adds the customer folder's tables (with the index files of khsz.edb) to the template registry.
void addTemplateTables();
// Adds the supplier folder's tables and the reconciliation tables the cards write.
void addSupplierFolderTemplateTables();

// Appends the rows (each in field order) to the partners' table open and current in the session,
// inside the caller's batch on it; the caller commits. appended, when given, runs after each row.
// A failure carries the table layer's error. Other areas' rules fill partners' tables only through it.
common::RuleResult appendRows(const rt::TableBatch& batch, rt::TableSession& session,
                              const std::vector<std::vector<rt::Value>>& rows,
                              const std::function<void()>& appended = {});

}  // namespace partners

// ---- Codecs -----------------------------------------------------------------------------------------
template <>
struct common::RecordCodec<partners::CustomerRecord> {
    static const TableDef& table() { return partners::customerTable(); }
    static partners::CustomerRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const partners::CustomerRecord& r);
};
template <>
struct common::RecordCodec<partners::CustomerLevelRecord> {
    static const TableDef& table() { return partners::customerLevelTable(); }
    static partners::CustomerLevelRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const partners::CustomerLevelRecord& r);
};
template <>
struct common::RecordCodec<partners::SalesRegionRecord> {
    static const TableDef& table() { return partners::salesRegionTable(); }
    static partners::SalesRegionRecord read(const rt::Row& row) {
        return {row.number(partners::kSalesRegionCode), row.text(partners::kSalesRegionName)};
    }
    static std::vector<rt::Value> values(const partners::SalesRegionRecord& r) {
        return {rt::Value(r.code), rt::Value(r.name)};
    }
};
template <>
struct common::RecordCodec<partners::SupplierRecord> {
    static const TableDef& table() { return partners::supplierTable(); }
    static partners::SupplierRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const partners::SupplierRecord& r);
};
template <>
struct common::RecordCodec<partners::OtherReceivableRecord> {
    static const TableDef& table() { return partners::otherReceivableTable(); }
    static partners::OtherReceivableRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const partners::OtherReceivableRecord& r);
};
template <>
struct common::RecordCodec<partners::PointsRuleRecord> {
    static const TableDef& table() { return partners::pointsRuleTable(); }
    static partners::PointsRuleRecord read(const rt::Row& row) {
        return {row.get(1).number(), row.get(2).number(), row.get(3).number(), row.get(4).number()};
    }
    static std::vector<rt::Value> values(const partners::PointsRuleRecord& r) {
        return {rt::Value(r.sales), rt::Value(r.earned), rt::Value(r.paidMoney), rt::Value(r.paidPoints)};
    }
};
