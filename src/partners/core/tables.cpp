/*
 * Lays out the partner tables and turns their rows into records and back. Each layout is a
 * function-local static, built at its first call and shared by reference from then on; a constant
 * near the end calls six of them as the program starts. The codecs lean on these layouts: values
 * lists a row in field order, while read goes by field name for customers and levels and by
 * position for suppliers and other receivables. A field added, moved or dropped in a layout
 * therefore has to be followed in its codec. The same layouts are also registered as template
 * tables.
 */
#include "partners/core/tables.h"

#include "common/core/reconciliation.h"
#include "common/core/text_items.h"
#include "common/core/tree_table.h"
#include "common/core/year_letters.h"

namespace partners {

namespace {

using K = rt::FieldKind;
using common::TextUse;

// A partner's code and name go into the header of every bill made out to it, and the name into
// the bill's lines and into the chart as the name of its detail account; its last bill number is
// the program's, copied from the bill.
constexpr const char* kPartnerSeparators = "$￥|";

// Gives the three rules that customers, suppliers and other receivables share, followed by the
// table's own. The rules name fields by the kPartner constants even for the customer table, whose
// layout uses the kCustomer ones, so both sets must spell those field names alike.
std::vector<common::TextRule> partnerTexts(std::vector<common::TextRule> more = {}) {
    std::vector<common::TextRule> rules{{kPartnerCode, TextUse::Value, kPartnerSeparators},
                                        {kPartnerName, TextUse::Value, kPartnerSeparators},
                                        {kPartnerLastBill, TextUse::Copy}};
    rules.insert(rules.end(), more.begin(), more.end());
    return rules;
}

}  // namespace

// The order of the fields is the order in which the customer codec's values lists them; the
// fifteen entries of both must stay aligned. The level and region fields take their widths from
// the names they hold, so a name that fits its own table also fits here.
const common::TableDef& customerTable() {
    static const common::TableDef def =
        common::defineTable({kCustomerFolder,
                             "khsz.edb",
                             {
                                 {kCustomerCode, K::Text, kCustomerCodeWidth},
                                 {kCustomerName, K::Text, kCustomerNameWidth},
                                 {kCustomerContact, K::Text, 20},
                                 {kCustomerLevel, K::Text, kLevelNameWidth},
                                 {kCustomerLastBill, K::Text, 30},
                                 {kCustomerCardNumber, K::Text, 30},
                                 {kCustomerAddress, K::Text, 80},
                                 {kCustomerPoints, K::Double, 0},
                                 {kCustomerCardBalance, K::Double, 0},
                                 {kCustomerPhone, K::Text, 30},
                                 {kCustomerRegion, K::Text, goods::kSalesRegionNameWidth},
                                 {kCustomerCredit, K::Double, 0},
                                 {kCustomerCardPassword, K::Text, kCardPasswordWidth},
                                 {kCustomerShortcut, K::Text, kCustomerShortcutWidth},
                                 {kCustomerDiscount, K::Double, 0},
                             },
                             {},
                             // The level and the region are picked from their tables; the
                             // card password is kept as its hash.
                             partnerTexts({{kCustomerLevel, TextUse::Copy},
                                           {kCustomerRegion, TextUse::Copy},
                                           {kCustomerCardPassword, TextUse::Joined}})});
    return def;
}

// The one list of the customer table's index files and their key fields. Both the template
// registration and customerIndexPaths read it, so an index added here reaches a newly made table
// and the ones that are opened later.
const std::vector<common::TemplateIndex>& customerIndexes() {
    static const std::vector<common::TemplateIndex> list = {
        {kCustomerCodeIndex, kCustomerCode}, {kCustomerNameIndex, kCustomerName}, {kCustomerRegionIndex, kCustomerRegion}};
    return list;
}

std::vector<std::string> customerIndexPaths(const std::string& customerFolder) {
    std::vector<std::string> paths;
    // The paths keep the order of customerIndexes. An empty folder gives the bare file name,
    // without a leading backslash that would point at the root of the drive.
    for (const auto& ix : customerIndexes()) paths.push_back(customerFolder.empty() ? ix.file : customerFolder + "\\" + ix.file);
    return paths;
}

bool isSecretListField(const std::string& fieldName) { return fieldName == kCustomerCardPassword; }

// The discount, amount and ratio are number fields, although the level codec reads them as text.
// The level name has the same width constant as the customer's level field, which holds a copy of
// it.
const common::TableDef& customerLevelTable() {
    static const common::TableDef def = common::defineTable({kCustomerFolder,
                                                             "khjb.edb",
                                                             {
                                                                 {kLevelName, K::Text, kLevelNameWidth},
                                                                 {kLevelFreeBill, K::Text, 4},
                                                                 {kLevelDiscountAllowed, K::Text, 4},
                                                                 {kLevelDiscount, K::Double, 0},
                                                                 {kLevelCredit, K::Text, 4},
                                                                 {kLevelAmount, K::Double, 0},
                                                                 {kLevelAddOn, K::Text, 4},
                                                                 {kLevelAddOnRatio, K::Double, 0},
                                                                 {kLevelPoints, K::Text, 4},
                                                                 {kLevelStart, K::DateTime, 0},
                                                                 {kLevelEnd, K::DateTime, 0},
                                                             }});
    return def;
}

// These four fields stand in the order of the boxes that savePointsRule takes, and it fills its
// record from them by position. Swapping two fields here would swap their meaning without an
// error, since all four are numbers.
const common::TableDef& pointsRuleTable() {
    static const common::TableDef def = common::defineTable({kCustomerFolder,
                                                             "jfsz.edb",
                                                             {
                                                                 {kPointsSales, K::Double, 0},
                                                                 {kPointsEarned, K::Double, 0},
                                                                 {kPointsPaidMoney, K::Double, 0},
                                                                 {kPointsPaidPoints, K::Double, 0},
                                                             }});
    return def;
}

// The supplier codec reads these fields by position, 1 for the code up to 9 for the category, so
// moving a line here silently shifts what a record holds. The credit is text here, while the
// customer table keeps its credit as a number.
const common::TableDef& supplierTable() {
    static const common::TableDef def = common::defineTable({kSupplierFolder,
                                                             "gysz.edb",
                                                             {
                                                                 {kPartnerCode, K::Text, kCustomerCodeWidth},
                                                                 {kPartnerName, K::Text, kCustomerNameWidth},
                                                                 {kPartnerShortcut, K::Text, kCustomerShortcutWidth},
                                                                 {kSupplierContact, K::Text, 20},
                                                                 {kSupplierPhone, K::Text, 30},
                                                                 {kPartnerLastBill, K::Text, 30},
                                                                 {kPartnerCredit, K::Text, kPartnerCreditWidth},
                                                                 {kSupplierAddress, K::Text, 80},
                                                                 {kSupplierCategory, K::Text, kSupplierCategoryWidth},
                                                             },
                                                             {},
                                                             // The category is a path of the category tree's titles.
                                                             partnerTexts({{kSupplierCategory, TextUse::Joined}})});
    return def;
}

// The fields and the title rule come from the shared tree table, so the rows that
// saveSupplierCategories builds with treeRowValues fit this table without a codec of its own.
const common::TableDef& supplierCategoryTable() {
    static const common::TableDef def =
        common::defineTable({kSupplierFolder, "gyfl.edb", common::treeRowFields(), {}, {common::treeTitleRule()}});
    return def;
}

// Close to the supplier table, but in another order: the phone is field 3 and the shortcut field
// 4, where a supplier has the shortcut third and the phone fifth. The codec counts on these
// positions, so the two layouts cannot be exchanged.
const common::TableDef& otherReceivableTable() {
    static const common::TableDef def = common::defineTable({kSupplierFolder,
                                                             "yssz.edb",
                                                             {
                                                                 {kPartnerCode, K::Text, kCustomerCodeWidth},
                                                                 {kPartnerName, K::Text, kCustomerNameWidth},
                                                                 {kOtherReceivablePhone, K::Text, 30},
                                                                 {kPartnerShortcut, K::Text, kCustomerShortcutWidth},
                                                                 {kPartnerLastBill, K::Text, 30},
                                                                 {kPartnerCredit, K::Text, kPartnerCreditWidth},
                                                             },
                                                             {},
                                                             partnerTexts()});
    return def;
}

// Not among the tables defined at program start: the list is built at the first call, and the keys
// of the yearly files are registered in that same step. Being a static's initialiser, the lambda
// runs once, so the keys are not registered again by later calls.
const std::vector<rt::FieldDef>& cardDocumentFields() {
    static const std::vector<rt::FieldDef> fields = [] {
        // A card's next document number reads the documents of a day and those of a number's
        // beginning. The kept bill headers share the files' ending and so its one list of keys.
        common::addYearlyKeyIndexes(kCardDocFileSuffix, {{kCardDocNumber}, {kCardDocDate, kCardDocNumber}});
        // First fills all positions with spare text fields, then overwrites those in use. That way
        // the number of fields and the place of each one stay fixed however many are named.
        std::vector<rt::FieldDef> f;
        // Positions the card rows leave empty are kept as spare text fields, numbered by position.
        for (int pos = 1; pos <= kCardDocFieldCount; ++pos) f.push_back({"备用" + std::to_string(pos), K::Text, 20});
        // Indexes count from 0 and positions from 1, so f[0] replaces 备用1 and f[23] replaces 备用24.
        // The highest index written is 24, so kCardDocFieldCount must be at least 25.
        f[0] = {kCardDocDate, K::DateTime, 0};
        f[1] = {kCardDocKind, K::Text, 20};
        f[2] = {kCardDocNumber, K::Text, 40};
        // Has the width of a customer's name, so a name taken from the customer table fits whole.
        f[3] = {kCardDocHolder, K::Text, kCustomerNameWidth};
        // A number here, while the customer table keeps its codes as text.
        f[4] = {kCardDocHolderCode, K::Double, 0};
        f[7] = {kCardDocSerial, K::Int32, 0};
        f[12] = {kCardDocOperator, K::Text, 30};
        f[23] = {kCardDocAmount, K::Double, 0};
        f[24] = {kCardDocReceived, K::Double, 0};
        return f;
    }();
    return fields;
}

// The year's letters are the start of the file name, so each year has a file of its own. An empty
// folder gives the file name alone, as in customerIndexPaths.
std::string cardDocumentTablePath(const std::string& goodsFolder, int year) {
    const std::string file = common::yearToLetters(year) + kCardDocFileSuffix;
    return goodsFolder.empty() ? file : goodsFolder + "\\" + file;
}

void addTemplateTables() {
    // Registered apart from the loop below because this is the entry that brings index files with
    // it; the others give just a path and their fields.
    common::addTemplateTable({customerTable().programPath(), customerTable().fields, true, customerIndexes()});
    for (const common::TableDef* t : {&customerLevelTable(), &salesRegionTable(), &pointsRuleTable()})
        common::addTemplateTable({t->programPath(), t->fields});
}

void addSupplierFolderTemplateTables() {
    // The reconciliation tables are shared with bill posting; registering them twice is harmless.
    for (const common::TableDef* t : {&supplierTable(), &supplierCategoryTable(), &otherReceivableTable(),
                                      &common::moneyInReconcileTable(), &common::moneyOutReconcileTable()})
        common::addTemplateTable({t->programPath(), t->fields});
}

common::RuleResult appendRows(const rt::TableBatch& batch, rt::TableSession& session,
                              const std::vector<std::vector<rt::Value>>& rows, const std::function<void()>& appended) {
    return common::appendRowsInBatch(batch, session, rows, appended);
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kPartnerTablesDefined =
    (customerTable(), customerLevelTable(), pointsRuleTable(), supplierTable(), supplierCategoryTable(),
     otherReceivableTable(), true);
}  // namespace

}  // namespace partners

using namespace partners;

// Fields are fetched by name, so their order in the table does not matter here, unlike in values.
// Points, card balance, credit and discount are taken as numbers, the rest as text, matching the
// kinds in customerTable.
CustomerRecord common::RecordCodec<CustomerRecord>::read(const rt::Row& row) {
    CustomerRecord r;
    r.code = row.text(kCustomerCode);
    r.name = row.text(kCustomerName);
    r.contact = row.text(kCustomerContact);
    r.level = row.text(kCustomerLevel);
    r.lastBillNo = row.text(kCustomerLastBill);
    r.cardNumber = row.text(kCustomerCardNumber);
    r.address = row.text(kCustomerAddress);
    r.points = row.number(kCustomerPoints);
    r.cardBalance = row.number(kCustomerCardBalance);
    r.phone = row.text(kCustomerPhone);
    r.region = row.text(kCustomerRegion);
    r.credit = row.number(kCustomerCredit);
    // Passed on exactly as stored, which is the hash, so the record never holds a readable
    // password from the table.
    r.cardPassword = row.text(kCustomerCardPassword);
    r.shortcut = row.text(kCustomerShortcut);
    r.discount = row.number(kCustomerDiscount);
    return r;
}

// The values carry no field names; place alone decides where one lands. Points, for example, is
// eighth here because it is the eighth field of customerTable. A value inserted in the middle
// would push all later ones into the wrong fields.
std::vector<rt::Value> common::RecordCodec<CustomerRecord>::values(const CustomerRecord& r) {
    return {rt::Value(r.code),       rt::Value(r.name),        rt::Value(r.contact),   rt::Value(r.level),
            rt::Value(r.lastBillNo), rt::Value(r.cardNumber),  rt::Value(r.address),   rt::Value(r.points),
            rt::Value(r.cardBalance), rt::Value(r.phone),      rt::Value(r.region),    rt::Value(r.credit),
            rt::Value(r.cardPassword), rt::Value(r.shortcut),  rt::Value(r.discount)};
}

CustomerLevelRecord common::RecordCodec<CustomerLevelRecord>::read(const rt::Row& row) {
    CustomerLevelRecord r;
    r.name = row.text(kLevelName);
    r.freeBill = row.text(kLevelFreeBill);
    r.discountAllowed = row.text(kLevelDiscountAllowed);
    // The discount, like the amount and the add-on ratio below, is a number in the table but is
    // carried as text in the record. Code that reckons with it has to convert it first.
    r.discount = row.text(kLevelDiscount);
    r.credit = row.text(kLevelCredit);
    r.amount = row.text(kLevelAmount);
    r.addOn = row.text(kLevelAddOn);
    r.addOnRatio = row.text(kLevelAddOnRatio);
    r.points = row.text(kLevelPoints);
    r.start = row.date(kLevelStart);
    r.end = row.date(kLevelEnd);
    return r;
}

// Follows the field order of customerLevelTable. The discount, amount and add-on ratio go back as
// the record holds them, without a conversion here; the two dates come last.
std::vector<rt::Value> common::RecordCodec<CustomerLevelRecord>::values(const CustomerLevelRecord& r) {
    return {rt::Value(r.name),   rt::Value(r.freeBill), rt::Value(r.discountAllowed), rt::Value(r.discount),
            rt::Value(r.credit), rt::Value(r.amount),   rt::Value(r.addOn),           rt::Value(r.addOnRatio),
            rt::Value(r.points), rt::Value(r.start),    rt::Value(r.end)};
}

// Positions count from 1 and follow supplierTable, so get(3) is the shortcut and get(9) the
// category. The names of the fields play no part, so a file whose columns are named differently
// but ordered alike still reads correctly.
SupplierRecord common::RecordCodec<SupplierRecord>::read(const rt::Row& row) {
    SupplierRecord r;
    r.code = row.get(1).text();
    r.name = row.get(2).text();
    r.shortcut = row.get(3).text();
    r.contact = row.get(4).text();
    r.phone = row.get(5).text();
    r.lastBillNo = row.get(6).text();
    r.credit = row.get(7).text();
    r.address = row.get(8).text();
    r.category = row.get(9).text();
    return r;
}

// The exact reverse of read: the nth value goes to the field that read takes with get(n). Change
// the two together with supplierTable.
std::vector<rt::Value> common::RecordCodec<SupplierRecord>::values(const SupplierRecord& r) {
    return {rt::Value(r.code),       rt::Value(r.name),   rt::Value(r.shortcut),
            rt::Value(r.contact),    rt::Value(r.phone),  rt::Value(r.lastBillNo),
            rt::Value(r.credit),     rt::Value(r.address), rt::Value(r.category)};
}

// Other receivables are read by position: field 3's name is the template's.
OtherReceivableRecord common::RecordCodec<OtherReceivableRecord>::read(const rt::Row& row) {
    OtherReceivableRecord r;
    r.code = row.get(1).text();
    r.name = row.get(2).text();
    // The phone comes third and the shortcut fourth, the order of otherReceivableTable and not
    // that of a supplier.
    r.phone = row.get(3).text();
    r.shortcut = row.get(4).text();
    r.lastBillNo = row.get(5).text();
    r.credit = row.get(6).text();
    return r;
}

// Gives six values in the positions that read uses. All are text, the credit included, so two
// values in the wrong order would be stored without a complaint about their kind.
std::vector<rt::Value> common::RecordCodec<OtherReceivableRecord>::values(const OtherReceivableRecord& r) {
    return {rt::Value(r.code),     rt::Value(r.name),       rt::Value(r.phone),
            rt::Value(r.shortcut), rt::Value(r.lastBillNo), rt::Value(r.credit)};
}
