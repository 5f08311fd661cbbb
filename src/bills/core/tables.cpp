/*
 * Lays down the layouts of the bill area's table files and converts held-bill rows to records and
 * back. Each layout is a function-local static, built on its first call and shared by reference
 * afterwards; field lists and text rules come from the small helpers at the top, so the sales and
 * purchase copies of the held bills cannot drift apart. Kept bills live in yearly files, so their
 * layouts carry a bare file name and the path functions and ensureKeptBillTables supply the real
 * file. The record codec at the end depends on the field order laid down here.
 */
#include "bills/core/tables.h"

#include "common/core/template_tables.h"
#include "common/core/text_items.h"
#include "runtime/data/file_ops.h"

namespace bills {

namespace {

using K = rt::FieldKind;
using common::TextUse;

// A held bill's number goes into its lines; the party is the one its header names, checked where
// the partner is kept.
const std::vector<common::TextRule>& heldBillTexts() {
    static const std::vector<common::TextRule> rules{{kHeldNumber, TextUse::Value, common::kBillTextSeparators},
                                                     {kHeldParty, TextUse::Copy}};
    return rules;
}

// What a posted bill keeps is copied from the held bill, the goods and the partners as they
// stood, so a bill entered before a value was refused still posts.
std::vector<common::TextRule> copiedTexts(const std::vector<rt::FieldDef>& fields) {
    // Walks the fields and gives each text field a Copy rule and each memo field a Joined rule;
    // dates and numbers get none. In the kept header table 日期 yields no rule, 单据号 yields Copy and
    // 内容 yields Joined. A text field added to a kept table is thus covered without a further
    // entry.
    std::vector<common::TextRule> rules;
    for (const rt::FieldDef& f : fields)
        if (f.kind == K::Text || f.kind == K::Memo)
            rules.push_back({f.name, f.kind == K::Text ? TextUse::Copy : TextUse::Joined});
    return rules;
}

// Builds a kept-bill layout with rules derived from its own fields. The folder is the sales one
// for both layouts; a purchase bill's file is reached through keptHeaderPath or keptLinePath,
// which take the folder from the caller.
common::TableDef keptTable(const char* file, std::vector<rt::FieldDef> fields,
                           std::vector<std::vector<std::string>> keys = {}) {
    // The rules have to be derived before the return statement moves the field list away; read
    // after the move, the list could be empty and the table would get no rules.
    std::vector<common::TextRule> rules = copiedTexts(fields);
    return {kSalesDocFolder, file, std::move(fields), std::move(keys), std::move(rules)};
}

// The numbering of a day reads the numbers of the bills of that day, and the test that a typed
// number is free looks for that number: both searches of a key, at any size of the year.
std::vector<std::vector<std::string>> billNumberKeys() { return {{kHeldNumber}, {kHeldDate, kHeldNumber}}; }

// One field list serves both held-bill folders. The order is a contract: the codec's values()
// returns its values by position, so a field added, dropped or moved here needs the same change
// there, and a new one also needs a member in HeldBillRecord and a line in read().
std::vector<rt::FieldDef> heldBillFields() {
    return {
        {kHeldDate, K::DateTime, 0}, {kHeldNumber, K::Text, kBillNumberWidth}, {kHeldHeader, K::Memo, 0},
        {kHeldContent, K::Memo, 0},  {kHeldParty, K::Text, kPartyWidth},       {kHeldExpiry, K::DateTime, 0},
        {kHeldDeposit, K::Double, 0}, {kHeldState, K::Int32, 0},               {kHeldOpinion, K::Text, 100},
    };
}

}  // namespace

// The returned reference stays valid until the program ends, which lets callers keep it or take
// its address, as addTemplateTables does.
const common::TableDef& heldBillTable() {
    static const common::TableDef def =
        common::withKeyIndexes({kSalesDocFolder, kHeldBillFile, heldBillFields(), billNumberKeys(), heldBillTexts()});
    return def;
}

// Chooses the layout by folder name. The purchase folder's name gives the purchase table; any
// other name, an empty one included, falls back to the sales table, so a misspelt folder is not
// reported here. The comparison is by content, since one side is a std::string.
const common::TableDef& heldBillTableIn(const std::string& docFolderName) {
    static const common::TableDef purchase =
        common::withKeyIndexes({kPurchaseDocFolder, kHeldBillFile, heldBillFields(), billNumberKeys(), heldBillTexts()});
    return docFolderName == kPurchaseDocFolder ? purchase : heldBillTable();
}

// Number and date keys are the same as those of the held bills, because numbering and the
// free-number test search both tables the same way. The yearly variant of the index helper is used
// since the real files carry the year's letters before this name.
const common::TableDef& keptHeaderTable() {
    static const common::TableDef def =
        common::withYearlyKeyIndexes(keptTable(kKeptHeaderFile, {
                                                           {kKeptDate, K::DateTime, 0},
                                                           {kKeptMonth, K::Int32, 0},
                                                           {kKeptNumber, K::Text, kBillNumberWidth},
                                                           {kKeptParty, K::Text, kPartyWidth},
                                                           {kKeptWarehouse, K::Text, 30},
                                                           {kKeptRegion, K::Text, 30},
                                                           {kKeptAmount, K::Double, 0},
                                                           {kKeptProfit, K::Double, 0},
                                                           {kKeptCommissionPerson, K::Text, kStaffNameWidth},
                                                           {kKeptCommissionSum, K::Double, 0},
                                                           {kKeptContent, K::Memo, 0},
                                                           {kKeptSummary, K::Memo, 0},
                                                           {kKeptSettlement, K::Memo, 0},
                                                           {kKeptExpiry, K::DateTime, 0},
                                                           {kKeptDeposit, K::Double, 0},
                                                           {kKeptApproval, K::Int32, 0},
                                                           {kKeptAssociate, K::Text, kStaffNameWidth},
                                                           {kKeptFreight, K::Double, 0},
                                                       },
                                                       billNumberKeys()));
    return def;
}

// Declares the date as its single key. A search of the lines by bill number has no key of its own
// here, unlike in the header table.
const common::TableDef& keptLineTable() {
    // The commission and payroll figures of a month, and the goods statistics of a period, read
    // the lines of the days they cover.
    static const common::TableDef def =
        common::withYearlyKeyIndexes(keptTable(kKeptLineFile, {
                                                         {kKeptDate, K::DateTime, 0},
                                                         {kKeptMonth, K::Int32, 0},
                                                         {kKeptNumber, K::Text, kBillNumberWidth},
                                                         {kKeptParty, K::Text, kPartyWidth},
                                                         {kKeptWarehouse, K::Text, 30},
                                                         {kKeptGoodsCode, K::Text, 20},
                                                         {kKeptActualCode, K::Text, 40},
                                                         {kKeptGoodsName, K::Text, 40},
                                                         {kKeptColour, K::Text, 30},
                                                         {kKeptSize, K::Text, 30},
                                                         {kKeptQuantity, K::Double, 0},
                                                         {kKeptUnit, K::Text, 20},
                                                         {kKeptUnitPrice, K::Double, 0},
                                                         {kKeptAmount, K::Double, 0},
                                                         {kKeptProfit, K::Double, 0},
                                                         {kKeptCategory, K::Memo, 0},
                                                         {kKeptCommissionPerson, K::Text, kStaffNameWidth},
                                                         {kKeptCommissionRatio, K::Double, 0},
                                                         {kKeptCommissionAmount, K::Double, 0},
                                                         {kKeptCommissionLink, K::Text, kStaffNameWidth},
                                                         {kKeptItemNumber, K::Text, 40},
                                                     },
                                                     {{kKeptDate}}));
    return def;
}

// The letters go straight before the file name with no separator, and the folder is expected
// without a trailing backslash: folder D:\run\cgk and letters ab give D:\run\cgk\ab followed by
// the header file name.
std::string keptHeaderPath(const std::string& docFolder, const std::string& yearLetters) {
    return docFolder + "\\" + yearLetters + kKeptHeaderFile;
}

std::string keptLinePath(const std::string& docFolder, const std::string& yearLetters) {
    return docFolder + "\\" + yearLetters + kKeptLineFile;
}

// Handles the header file first and the line file second, and stops at the first failure, so the
// line table is not attempted when the header could not be made. A header made before the line
// table failed stays on disk, and the next call goes on from there.
bool ensureKeptBillTables(rt::TableSession& session, const std::string& docFolder, const std::string& yearLetters,
                          const std::string& password) {
    const std::pair<std::string, const common::TableDef*> tables[] = {
        {keptHeaderPath(docFolder, yearLetters), &keptHeaderTable()},
        {keptLinePath(docFolder, yearLetters), &keptLineTable()},
    };
    for (const auto& [path, def] : tables) {
        // A file that is already there is accepted as it stands; neither its fields nor its
        // password is compared with the layout.
        if (rt::exists(path)) continue;
        // A new table has no password; it gets the module's table password like every bill table.
        const bool ok = session.createTable(path, def->fields) && session.open(path, "") &&
                        (password.empty() || session.setPassword(password));
        // Closed after success and failure alike, and before the early return, so the session does
        // not keep the new file open.
        session.close(path);
        if (!ok) return false;
    }
    return true;
}

// Reads just the number column of each row, in table order. When the walk reports a failure, the
// numbers gathered up to that point are thrown away: half a list would look complete to a caller
// that picks the next free number from it.
std::vector<std::string> keptBillNumbers(rt::TableSession& session, const std::string& headerPath,
                                         const std::string& password, std::string* error) {
    std::vector<std::string> numbers;
    if (!common::walkTableIfAny(session, headerPath, password, {kKeptNumber},
                                [&](const rt::Row& row) { numbers.push_back(row.text(kKeptNumber)); }, error))
        numbers.clear();
    return numbers;
}

// The name carries a separator rule because it ends up inside joined bill texts; the scheme column
// has no rule.
const common::TableDef& commissionPersonTable() {
    // A commission person is named in a bill's header and in the commission cell of its lines.
    static const common::TableDef def =
        common::defineTable({kHrFolder,
                             "tcyg.edb",
                             {{kStaffName, K::Text, kStaffNameWidth}, {kCommissionScheme, K::Text, 30}},
                             {},
                             {{kStaffName, TextUse::Value, common::kBillTextSeparators}}});
    return def;
}

// Every column is text, the limits, the reduction and the share included, so a reader has to turn
// them into numbers itself.
const common::TableDef& addOnRatioTable() {
    static const common::TableDef def = common::defineTable({kCommissionFolder,
                                                             "fcbl.edb",
                                                             {
                                                                 {"分成类别", K::Text, 20},
                                                                 {"起点", K::Text, 20},
                                                                 {"最高", K::Text, 20},
                                                                 {kAddOnReduction, K::Text, 20},
                                                                 {kAddOnShare, K::Text, 20},
                                                             }});
    return def;
}

const common::TableDef& addOnLinkTable() {
    static const common::TableDef def =
        common::defineTable({kCommissionFolder,
                             "glyg.edb",
                             {
                                 {"附加对象名称", K::Text, kStaffNameWidth},
                                 {"相关提成人", K::Text, kStaffNameWidth},
                                 {"分成方式", K::Text, 20},
                             },
                             {},
                             // Both names go into a bill's header and lines.
                             {{"附加对象名称", TextUse::Value, common::kBillTextSeparators},
                              {"相关提成人", TextUse::Value, common::kBillTextSeparators}}});
    return def;
}

// Registers the layouts under their program path together with their fields. The two kept-bill
// layouts are not in the list, since their files belong to a year and are created by
// ensureKeptBillTables.
void addTemplateTables() {
    // The roster and the handler list belong to the HR area, which registers them.
    for (const common::TableDef* t :
         {&heldBillTable(), &heldBillTableIn(kPurchaseDocFolder), &common::moneyInReconcileTable(),
          &common::moneyOutReconcileTable(), &commissionPersonTable(), &addOnRatioTable(),
          &addOnLinkTable()})
        common::addTemplateTable({t->programPath(), t->fields});
}

common::RuleResult appendRows(const rt::TableBatch& batch, rt::TableSession& session,
                              const std::vector<std::vector<rt::Value>>& rows, const std::function<void()>& appended) {
    return common::appendRowsInBatch(batch, session, rows, appended);
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kBillTablesDefined =
    (heldBillTable(), heldBillTableIn(kPurchaseDocFolder), keptHeaderTable(), keptLineTable(), commissionPersonTable(),
     addOnRatioTable(), addOnLinkTable(), true);
}  // namespace

}  // namespace bills

// Reads each field by its name, so the column order of the file does not matter here, in contrast
// to values() below. The state stays a plain integer and is not forced into HeldBillState, so a
// number outside the enum survives being read and written back.
bills::HeldBillRecord common::RecordCodec<bills::HeldBillRecord>::read(const rt::Row& row) {
    using namespace bills;
    HeldBillRecord r;
    r.date = row.date(kHeldDate);
    r.number = row.text(kHeldNumber);
    r.header = row.text(kHeldHeader);
    r.content = row.text(kHeldContent);
    r.party = row.text(kHeldParty);
    r.expiry = row.date(kHeldExpiry);
    r.deposit = row.number(kHeldDeposit);
    r.state = row.integer(kHeldState);
    r.opinion = row.text(kHeldOpinion);
    return r;
}

// The positions must follow heldBillFields exactly: date, number, header, content, party, expiry,
// deposit, state, opinion. Several neighbours share a C++ type, so swapping header and content,
// for example, would still compile and store each text in the other's column.
std::vector<rt::Value> common::RecordCodec<bills::HeldBillRecord>::values(const bills::HeldBillRecord& r) {
    return {rt::Value(r.date),    rt::Value(r.number),  rt::Value(r.header),
            rt::Value(r.content), rt::Value(r.party),   rt::Value(r.expiry),
            rt::Value(r.deposit), rt::Value(r.state),   rt::Value(r.opinion)};
}
