/*
 * Defines the layout of each accounting table and converts its rows to and from plain records. A
 * table function builds its definition once, on the first call, and constants at namespace scope
 * make those calls while the program starts, so that key indexes and text rules are declared
 * before a file is opened. The record codecs read fields by name but write values by position,
 * which ties them to the field order of the definitions. Between the two stand the routines that
 * add, find and remove voucher lines; they narrow a search with stored tests and check each
 * candidate line again in code.
 */
#include "accounting/core/tables.h"

#include "accounting/core/account_files.h"
#include "accounting/core/chart_presets.h"
#include "accounting/statements/core/statement_formula.h"
#include "common/core/setting_entry.h"
#include "common/core/template_tables.h"
#include "runtime/data/file_ops.h"

namespace accounting {

namespace {

using K = rt::FieldKind;

// These three are shared by several tables, so a name copied from the chart fits wherever it is
// stored. They must stay above the namespace-scope constants that call the table functions:
// objects in one source file are initialised from top to bottom, and a definition built earlier
// would copy unset fields.
const rt::FieldDef kNameField{kFirstLevel, K::Text, kAccountNameWidth};
const rt::FieldDef kDetailField{kDetail, K::Text, kAccountNameWidth};
const rt::FieldDef kDirectionField{kDirection, K::Text, kDirectionWidth};

using common::TextUse;

// An account's name is entered in the chart; the tables that name an account copy it from there,
// and the chart's rename rewrites those copies. The settings' lists split at "|", and the statement
// formulas name an account and its detail between "，", "。" and "/": a name holding one would be
// read there as two.
const std::string kAccountNameSeparators = std::string("|") + kItemSeparator + kFormulaSeparator + kDetailSeparator;

}  // namespace

// The chart is where a first-level name is entered, so its rule is Value and carries the
// separators a name may not hold. Tables that repeat the name mark it Copy and list no separators
// of their own.
const common::TableDef& firstLevelAccountTable() {
    static const common::TableDef def =
        common::defineTable({kAccountingFolder,
                             "zzkm.edb",
                             {kNameField, kDirectionField, {kShortcut, K::Text, kShortcutWidth}},
                             {},
                             {{kFirstLevel, TextUse::Value, kAccountNameSeparators}}});
    return def;
}

// The first-level name is a copy from the other chart, while the detail name originates here and
// therefore has the separator rule. Code and note come first in the field order, which the codec's
// values() has to follow.
const common::TableDef& detailAccountTable() {
    static const common::TableDef def =
        common::defineTable({kAccountingFolder,
                             "slkm.edb",
                             {
                                 {kDetailCode, K::Text, 20},
                                 {kDetailNote, K::Text, 40},
                                 kNameField,
                                 kDetailField,
                                 {kDetailAmount, K::Double, 0},
                                 kDirectionField,
                             },
                             {},
                             {{kFirstLevel, TextUse::Copy}, {kDetail, TextUse::Value, kAccountNameSeparators}}});
    return def;
}

// Takes the separators from the table's own text rule instead of repeating them, so the check made
// on an entered name and the rule declared for the table cannot drift apart. An empty optional
// means no refusal.
std::optional<std::string> detailAccountNameRefusal(const std::string& label, const std::string& name) {
    return common::heldCharacterRefusal(label, name, detailAccountTable().textRule(kDetail, K::Text).separators);
}

// Same layout as the detail chart without the amount field, so the two record types are not
// interchangeable: direction is the fifth value here and the sixth there.
const common::TableDef& columnAccountTable() {
    static const common::TableDef def =
        common::defineTable({kAccountingFolder,
                             "dlkm.edb",
                             {
                                 {kDetailCode, K::Text, 20},
                                 {kDetailNote, K::Text, 40},
                                 kNameField,
                                 kDetailField,
                                 kDirectionField,
                             },
                             {},
                             {{kFirstLevel, TextUse::Copy}, {kDetail, TextUse::Value, kAccountNameSeparators}}});
    return def;
}

// The ten fields every multi-column ledger starts with. The list is handed out by reference and
// shared, so a caller that wants to extend it has to copy it first, as multiColumnLedgerFields
// does.
const std::vector<rt::FieldDef>& multiColumnFixedFields() {
    static const std::vector<rt::FieldDef> fields{
        {kYear, K::Int32, 0},
        {kMonth, K::Int32, 0},
        {kDay, K::Int32, 0},
        {kLedgerNumber, K::Int32, 0},
        {kLedgerSummary, K::Text, kLedgerSummaryWidth},
        {kDebit, K::Double, 0},
        {kCredit, K::Double, 0},
        {kBalance, K::Double, 0},
        {kLedgerLine, K::Int32, 0},
        {kDirection, K::Text, kDirectionWidth},
    };
    return fields;
}

// Puts one amount field per named column after the fixed ones, in the order given. Columns "a", ""
// and "b" give twelve fields: the ten fixed ones, then a and b. Blank names are dropped, so a
// field's position cannot be worked out from its index in columns. Repeated names are not filtered
// out.
std::vector<rt::FieldDef> multiColumnLedgerFields(const std::vector<std::string>& columns) {
    std::vector<rt::FieldDef> fields = multiColumnFixedFields();
    for (const std::string& c : columns)
        if (!c.empty()) fields.push_back({c, K::Double, 0});
    return fields;
}

// The file name has to end in kLedgerRowsSuffix, because the key index on year, month and number
// is declared further down for the pattern "*" plus that suffix. Rows stored under another ending
// would not get the key.
std::string ledgerRowsPath(const std::string& unitFolder, const std::string& account) {
    return accountFilePath(unitFolder, account, kLedgerRowsSuffix);
}
std::string ledgerTemplatePath(const std::string& unitFolder, const std::string& account) {
    return accountFilePath(unitFolder, account, kLedgerTemplateSuffix);
}

// The account name becomes part of the file name, which gives each account a work table of its
// own: account "X" yields Xlspz.edb in the allocation folder. The path is relative, unlike the
// ledger paths above, which are built from a unit folder.
std::string allocationWorkTablePath(const std::string& account) {
    return std::string(kAllocationFolder) + "\\" + account + "lspz.edb";
}

// The account is the only field with a text rule, since it is copied from the chart; unit names
// and the other texts are entered freely. The unit name has the width of an account name.
const common::TableDef& partnerUnitTable() {
    static const common::TableDef def = common::defineTable({kAccountingFolder,
                                                             "dwxx.edb",
                                                             {
                                                                 kNameField,
                                                                 {kUnitCodeField, K::Text, 20},
                                                                 {kUnitNameField, K::Text, kAccountNameWidth},
                                                                 {kUnitAddress, K::Text, 100},
                                                                 {kUnitPhone, K::Text, 30},
                                                                 {kContact, K::Text, 20},
                                                                 {kContactPhone, K::Text, 30},
                                                                 {kContactMobile, K::Text, 30},
                                                                 {kBank1, K::Text, 60},
                                                                 {kAccount1, K::Text, 40},
                                                                 {kBank2, K::Text, 60},
                                                                 {kAccount2, K::Text, 40},
                                                             },
                                                             {},
                                                             {{kFirstLevel, TextUse::Copy}}});
    return def;
}

// A field added here must also be added to VoucherLine, to VoucherLineReader and, at the same
// position, to the codec's values(). The key on (年, 月) is not made redundant by the one on (年, 月,
// 号): the longer key would hand over a month sorted by voucher number instead of in store order.
// Every key begins with 年, so a search that does not fix the year gains little from them.
const common::TableDef& voucherLineTable() {
    // The trial balances and statements read one year out of a store that keeps every year, in
    // store order (the key on 年 alone holds a year's lines in that order, so nothing is sorted), a
    // first-level ledger the year's lines of one account up to a month, a detail ledger the year's
    // lines of one detail account; the voucher numbers ask for the highest 号 of one month. The
    // account summary reads one month's lines in store order, which the key on (年, 月) holds so.
    static const common::TableDef def = common::withKeyIndexes(
        {kAccountingFolder,
         kVoucherStoreFile,
         {
             {kYear, K::Int32, 0},
             {kMonth, K::Int32, 0},
             {kDay, K::Int32, 0},
             {kVoucherNumber, K::Int32, 0},
             {kVoucherLineNo, K::Int32, 0},
             {kColumnKind, K::Text, kDirectionWidth},
             {kVoucherSummary, K::Text, kSummaryWidth},
             kNameField,
             {kPostedAccount, K::Text, kAccountNameWidth},
             kDetailField,
             {kDebit, K::Double, 0},
             {kCredit, K::Double, 0},
             kDirectionField,
             {kExtraAmount1, K::Double, 0},
             {kExtraAmount2, K::Double, 0},
             {kAttachments, K::Int32, 0},
             {kChiefAccountant, K::Text, 20},
             {kCashier, K::Text, 20},
             {kReviewer, K::Text, 20},
             {kMaker, K::Text, 20},
             {kBalance, K::Double, 0},
             // A memo: financial documents keep their whole text here.
             {kReconcileNote, K::Memo, 0},
             {kSourceDocNo, K::Text, 30},
             {kSourceTag, K::Text, 40},
             {kSystemMade, K::Logical, 0},
         },
         {{kYear},
          {kYear, kFirstLevel, kMonth},
          {kYear, kMonth, kVoucherNumber},
          {kYear, kPostedAccount, kDetail},
          {kYear, kMonth}},
         // A line names the chart's accounts, its people and its
         // source as they stood when it was made; its summary is typed.
         {{kFirstLevel, TextUse::Copy},
          {kPostedAccount, TextUse::Copy},
          {kDetail, TextUse::Copy},
          {kChiefAccountant, TextUse::Copy},
          {kCashier, TextUse::Copy},
          {kReviewer, TextUse::Copy},
          {kMaker, TextUse::Copy},
          {kSourceDocNo, TextUse::Copy},
          {kSourceTag, TextUse::Copy}}});
    return def;
}

namespace {

// The store's key indexes are declared as the program starts, not when the table's definition is
// first asked for: whatever opens an older store first (a ledger reads it by path alone) must find
// them declared to make them.
[[maybe_unused]] const bool kVoucherStoreKeysDeclared = !voucherLineTable().keys.empty();

}  // namespace

// Opens the store for this one line, brings an old note field up to date and appends. The error
// text is written only on failure and only when the caller passed a pointer.
bool appendVoucherLine(rt::TableSession& session, const std::string& storePath, const std::string& password,
                       const VoucherLine& line, std::string* error) {
    std::string why;
    {
        common::TableUse use(session, storePath, password, why);
        // A store written by an older version keeps the note in a 60-byte text field, which
        // would cut a financial document's text; it becomes a memo before the first line.
        const bool noteFits = use && (!session.hasField(kReconcileNote) ||
                                      session.fieldKind(kReconcileNote) != rt::FieldKind::Text ||
                                      session.widenToMemo(kReconcileNote));
        if (noteFits && session.append(common::RecordCodec<VoucherLine>::values(line))) return true;
        // An opening error has already been put into why and is kept. Otherwise the session's last
        // error is copied here, while use is still in scope.
        if (why.empty()) why = session.lastError();
    }
    if (error) *error = why;
    return false;
}

// Makes sure the chart lists the account, without changing one that is already there. The match is
// on first-level account and detail name alone, so an existing entry with another direction, code
// or amount counts as present and keeps its values.
bool ensureDetailAccount(rt::TableSession& session, const std::string& chartPath, const std::string& password,
                         const DetailAccount& account, std::string* error) {
    common::TableStore<DetailAccount> chart(session, chartPath, password);
    const int listed = chart.count([&](const rt::Row& row) {
        return row.text(kFirstLevel) == account.firstLevel && row.text(kDetail) == account.name;
    });
    if (listed > 0) return true;
    // A negative count means the chart could not be read. It must not be taken for "not listed",
    // or an account that may exist would be appended again; it falls through to the error instead.
    if (listed == 0 && chart.append(account)) return true;
    if (error) *error = chart.lastError();
    return false;
}

// Builds the tests that let the store skip lines before code sees them. They narrow but do not
// decide: a field that is missing or of another kind adds no test, so more lines may come back
// than asked for and the caller has to check each one itself. With year 2024, month 5, no number
// and a source tag, a store holding all the fields gets three tests: year, month, tag.
std::vector<rt::StoredTest> voucherLineNarrowing(rt::TableSession& session, int year, std::optional<int> month,
                                                 std::optional<int> number, const std::optional<std::string>& sourceTag) {
    std::vector<rt::StoredTest> tests;
    const auto numberIs = [&](const char* field, int value) {
        // A test on a field the store lacks, or keeps as another kind, is left out rather than
        // sent. That widens the result but cannot lose a matching line.
        if (!session.hasField(field) || session.fieldKind(field) != rt::FieldKind::Int32) return;
        rt::StoredTest t;
        t.kind = rt::StoredTest::Kind::NumberIs;
        t.field = field;
        t.number = value;
        tests.push_back(std::move(t));
    };
    // The year is always tested, and it comes first like the leading field of the store's keys.
    // The other conditions join only when the caller supplied them.
    numberIs(kYear, year);
    if (month) numberIs(kMonth, *month);
    if (number) numberIs(kVoucherNumber, *number);
    if (sourceTag) narrowByText(session, tests, kSourceTag, *sourceTag);
    return tests;
}

// Collects the lines one source document has on one first-level account in a year, in the order
// the walk delivers them. The two kinds of empty answer differ: a store that does not exist, or
// has no such lines, gives an empty list, while nullopt means that reading failed and error says
// why.
std::optional<std::vector<VoucherLine>> documentVoucherLines(const std::string& storePath, const std::string& password,
                                                             int year, const std::string& firstLevel,
                                                             const std::string& sourceDocNo, std::string* error) {
    std::vector<VoucherLine> lines;
    if (!rt::exists(storePath)) return lines;
    rt::TableReading reading(storePath, password);
    if (!reading.ok()) {
        if (error) *error = reading.error();
        return std::nullopt;
    }
    // SQLite runs the tests on the fields the store has in the kind they test; the year leads, so
    // the index hands over only the year's lines of the account. Every line is tested again as it
    // is read, which also covers a field of another kind.
    std::vector<rt::StoredTest> tests;
    // Adds a test only if the store has the field in a fitting kind. A number test accepts whole
    // and floating fields, a text test accepts text and memo fields; of text and number, the
    // argument that does not belong to the kind is a filler.
    auto test = [&](rt::StoredTest::Kind kind, const char* field, const std::string& text, double number) {
        for (const rt::FieldDef& f : reading.fields()) {
            const bool isNumber = f.kind == K::Int32 || f.kind == K::Double;
            const bool isText = f.kind == K::Text || f.kind == K::Memo;
            if (f.name == field && (kind == rt::StoredTest::Kind::NumberIs ? isNumber : isText)) {
                rt::StoredTest t;
                t.kind = kind;
                t.field = field;
                t.text = text;
                t.number = number;
                tests.push_back(std::move(t));
            }
        }
    };
    test(rt::StoredTest::Kind::NumberIs, kYear, {}, year);
    test(rt::StoredTest::Kind::TextIs, kFirstLevel, firstLevel, 0);
    test(rt::StoredTest::Kind::TextIs, kSourceDocNo, sourceDocNo, 0);
    std::optional<VoucherLineReader> reader;
    const bool walked = reading.walk(tests, [&](const rt::Row& row) {
        // The field positions are looked up on the first row and reused for the rest of the walk,
        // which saves a search by name for every field of every line.
        if (!reader) reader.emplace(row);
        VoucherLine l = reader->read(row);
        if (l.year == year && l.firstLevel == firstLevel && l.sourceDocNo == sourceDocNo) lines.push_back(std::move(l));
    });
    // A walk that breaks off gives no lines at all, so a caller never takes part of a document for
    // the whole.
    if (!walked) {
        if (error) *error = reading.error();
        return std::nullopt;
    }
    return lines;
}

// Keeps the names the open table really has, in the order given. Older stores can lack some
// fields, and this prevents a reading routine from being told to fetch a field that is not there.
std::vector<std::string> storedFields(rt::TableSession& session, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* name : names)
        if (session.hasField(name)) out.push_back(name);
    return out;
}

// Adds an equality test on a text or memo field and does nothing for a missing field or another
// kind. The caller cannot see which happened, so it must still compare the text itself on the
// lines it gets.
void narrowByText(rt::TableSession& session, std::vector<rt::StoredTest>& tests, const char* field,
                  const std::string& text) {
    if (!session.hasField(field) ||
        (session.fieldKind(field) != rt::FieldKind::Text && session.fieldKind(field) != rt::FieldKind::Memo))
        return;
    rt::StoredTest t;
    t.kind = rt::StoredTest::Kind::TextIs;
    t.field = field;
    t.text = text;
    tests.push_back(std::move(t));
}

// Removes the lines the system made for one source in one month. A line typed by hand stays even
// if it carries the same tag, because the line must also be marked system made. Finding nothing to
// remove is success, which lets a caller clear the old voucher without asking first whether there
// was one.
bool removeSourceVoucher(rt::TableSession& session, const std::string& storePath, const std::string& password,
                         int year, int month, const std::string& sourceTag, std::string* error) {
    std::string why;
    {
        common::TableUse use(session, storePath, password, why);
        // The final word on each candidate, repeating year, month and tag because the narrowing
        // may have left any of them out. The system-made mark is tested only here.
        const auto isSourceLine = [&](const rt::Row& row) {
            return row.integer(kYear) == year && row.integer(kMonth) == month && row.text(kSourceTag) == sourceTag &&
                   row.logical(kSystemMade);
        };
        // The month's lines of the source, found through the store's key on 年 and 月; the routine
        // reads the four fields it tests alone.
        if (use && session.removePassing(voucherLineNarrowing(session, year, month, {}, sourceTag), isSourceLine,
                                         storedFields(session, {kYear, kMonth, kSourceTag, kSystemMade})) >= 0)
            return true;
        if (why.empty()) why = session.lastError();
    }
    if (error) *error = why;
    return false;
}

// The month-end balances keep every month the books have closed; a ledger's opening reads the
// December of the year before through the key on (年, 月).
const common::TableDef& accountBalanceTable() {
    // The day stands last, after the direction, and not beside year and month; AccountBalanceRow's
    // values() depends on that.
    static const common::TableDef def = common::withKeyIndexes({kAccountingFolder,
                                                             "bb.edb",
                                                             {
                                                                 {kYear, K::Int32, 0},
                                                                 {kMonth, K::Int32, 0},
                                                                 kNameField,
                                                                 {kDebit, K::Double, 0},
                                                                 {kCredit, K::Double, 0},
                                                                 {kBalance, K::Double, 0},
                                                                 kDirectionField,
                                                                 {kDay, K::Int32, 0},
                                                             },
                                                             {{kYear, kMonth}},
                                                             {{kFirstLevel, TextUse::Copy}}});
    return def;
}

// The month-end balances one level down: the layout of the account balances with the detail name
// inserted after the first-level name. Both names are copies from the charts, and the key on year
// and month serves the same kind of search.
const common::TableDef& detailBalanceTable() {
    static const common::TableDef def = common::withKeyIndexes({kAccountingFolder,
                                                             "mxbb.edb",
                                                             {
                                                                 {kYear, K::Int32, 0},
                                                                 {kMonth, K::Int32, 0},
                                                                 kNameField,
                                                                 kDetailField,
                                                                 {kDebit, K::Double, 0},
                                                                 {kCredit, K::Double, 0},
                                                                 {kBalance, K::Double, 0},
                                                                 kDirectionField,
                                                                 {kDay, K::Int32, 0},
                                                             },
                                                             {{kYear, kMonth}},
                                                             {{kFirstLevel, TextUse::Copy}, {kDetail, TextUse::Copy}}});
    return def;
}

// One record gives the share of one detail account in a named scheme, so a scheme with three
// details takes three records that repeat the account and the scheme name. Both account names are
// copies from the charts.
const common::TableDef& allocationSchemeTable() {
    static const common::TableDef def = common::defineTable({kAccountingFolder,
                                                             "fpfa.edb",
                                                             {
                                                                 kNameField,
                                                                 {kSchemeName, K::Text, 40},
                                                                 kDetailField,
                                                                 {kSchemeShare, K::Double, 0},
                                                             },
                                                             {},
                                                             {{kFirstLevel, TextUse::Copy}, {kDetail, TextUse::Copy}}});
    return def;
}

// The list lies in a folder of its own, outside the accounting folder the other tables share, and
// declares neither keys nor text rules.
const common::TableDef& unitListTable() {
    static const common::TableDef def = common::defineTable({kUnitListFolder,
                                                             "hsdw.edb",
                                                             {
                                                                 {kUnitListName, K::Text, 40},
                                                                 {kUnitListCode, K::Text, 10},
                                                             }});
    return def;
}

// Registers the eight tables of the accounting folder and the preset file as parts of the
// template. Only path and fields are passed on; key indexes and text rules are declared by the
// definitions themselves. The unit list is not among them.
void addTemplateTables() {
    for (const common::TableDef* t : {&firstLevelAccountTable(), &detailAccountTable(), &columnAccountTable(),
                                      &partnerUnitTable(), &voucherLineTable(), &accountBalanceTable(),
                                      &detailBalanceTable(), &allocationSchemeTable()})
        common::addTemplateTable({t->programPath(), t->fields});
    common::addTemplateFile({kPresetFile, presetFileText()});
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kAccountingTablesDefined =
    (firstLevelAccountTable(), detailAccountTable(), columnAccountTable(), partnerUnitTable(), voucherLineTable(),
     accountBalanceTable(), detailBalanceTable(), allocationSchemeTable(), unitListTable(), true);
// A multi-column account's ledger rows keep every voucher's allocation since the books began, one
// file an account: a voucher's allocation reads its rows, and its save replaces them, through a key
// on (年, 月, 号) of every such file.
[[maybe_unused]] const bool kLedgerRowKeysDeclared =
    (rt::declareKeyIndexes(std::string("*") + kLedgerRowsSuffix, {{kYear, kMonth, kLedgerNumber}}), true);
}  // namespace

}  // namespace accounting

using namespace accounting;

// Fields are fetched by name, so reading does not depend on their order in the file. The braces
// fill the record by position, however, so the order here has to follow the members of
// FirstLevelAccount.
FirstLevelAccount common::RecordCodec<FirstLevelAccount>::read(const rt::Row& row) {
    return {row.text(kFirstLevel), row.text(kDirection), row.text(kShortcut)};
}
// The values carry no names and must stand in the field order of firstLevelAccountTable: name,
// direction, shortcut. Swapping two of them would still compile, since all are texts, and would
// store each under the wrong field.
std::vector<rt::Value> common::RecordCodec<FirstLevelAccount>::values(const FirstLevelAccount& r) {
    return {rt::Value(r.name), rt::Value(r.direction), rt::Value(r.shortcut)};
}

DetailAccount common::RecordCodec<DetailAccount>::read(const rt::Row& row) {
    return {row.text(kDetailCode), row.text(kDetailNote), row.text(kFirstLevel),
            row.text(kDetail),     row.number(kDetailAmount), row.text(kDirection)};
}
// Six values in the order of detailAccountTable, with the amount fifth as the only number.
// initChartOfAccounts builds the same row by hand for the presets, so a change of layout has to be
// made in both places.
std::vector<rt::Value> common::RecordCodec<DetailAccount>::values(const DetailAccount& r) {
    return {rt::Value(r.code), rt::Value(r.note),   rt::Value(r.firstLevel),
            rt::Value(r.name), rt::Value(r.amount), rt::Value(r.direction)};
}

ColumnAccount common::RecordCodec<ColumnAccount>::read(const rt::Row& row) {
    return {row.text(kDetailCode), row.text(kDetailNote), row.text(kFirstLevel), row.text(kDetail),
            row.text(kDirection)};
}
// Five values: there is no amount between name and direction as there is for a detail account.
std::vector<rt::Value> common::RecordCodec<ColumnAccount>::values(const ColumnAccount& r) {
    return {rt::Value(r.code), rt::Value(r.note), rt::Value(r.firstLevel), rt::Value(r.name), rt::Value(r.direction)};
}

PartnerUnitInfo common::RecordCodec<PartnerUnitInfo>::read(const rt::Row& row) {
    return {row.text(kFirstLevel), row.text(kUnitCodeField), row.text(kUnitNameField), row.text(kUnitAddress),
            row.text(kUnitPhone),  row.text(kContact),       row.text(kContactPhone),  row.text(kContactMobile),
            row.text(kBank1),      row.text(kAccount1),      row.text(kBank2),         row.text(kAccount2)};
}
// Twelve texts in the order of partnerUnitTable. The banks and their account numbers alternate,
// bank1, account1, bank2, account2, and nothing but the order tells them apart.
std::vector<rt::Value> common::RecordCodec<PartnerUnitInfo>::values(const PartnerUnitInfo& r) {
    return {rt::Value(r.firstLevel), rt::Value(r.unitCode), rt::Value(r.unitName), rt::Value(r.address),
            rt::Value(r.phone),      rt::Value(r.contact),  rt::Value(r.contactPhone), rt::Value(r.contactMobile),
            rt::Value(r.bank1),      rt::Value(r.account1), rt::Value(r.bank2),    rt::Value(r.account2)};
}

// Looks up the position of all 25 fields by name once. The positions hold for rows with the same
// fields in the same order as this one, so a reader must not be carried over to another table or
// to a store with a different layout.
VoucherLineReader::VoucherLineReader(const rt::Row& row)
    : year_(row.position(kYear)),
      month_(row.position(kMonth)),
      day_(row.position(kDay)),
      number_(row.position(kVoucherNumber)),
      lineNo_(row.position(kVoucherLineNo)),
      columnKind_(row.position(kColumnKind)),
      summary_(row.position(kVoucherSummary)),
      firstLevel_(row.position(kFirstLevel)),
      posted_(row.position(kPostedAccount)),
      detail_(row.position(kDetail)),
      debit_(row.position(kDebit)),
      credit_(row.position(kCredit)),
      direction_(row.position(kDirection)),
      extra1_(row.position(kExtraAmount1)),
      extra2_(row.position(kExtraAmount2)),
      attachments_(row.position(kAttachments)),
      chief_(row.position(kChiefAccountant)),
      cashier_(row.position(kCashier)),
      reviewer_(row.position(kReviewer)),
      maker_(row.position(kMaker)),
      balance_(row.position(kBalance)),
      note_(row.position(kReconcileNote)),
      sourceDoc_(row.position(kSourceDocNo)),
      sourceTag_(row.position(kSourceTag)),
      systemMade_(row.position(kSystemMade)) {}

namespace {
// A text field's value without decoding it a second time.
std::string voucherLineText(const rt::Row& row, int pos) {
    // The value is kept in a local because rawText() points to text that belongs to it; the return
    // copies the string before the local goes away. Where no raw text is at hand, the ordinary
    // conversion is used.
    const rt::Value v = row.get(pos);
    const std::string* raw = v.rawText();
    return raw ? *raw : v.text();
}
}  // namespace

// Uses nothing but the stored positions and changes no state, so one reader can serve a whole
// walk. Each field is converted by the kind its record member needs.
VoucherLine VoucherLineReader::read(const rt::Row& row) const {
    VoucherLine l;
    l.year = row.get(year_).integer();
    l.month = row.get(month_).integer();
    l.day = row.get(day_).integer();
    l.number = row.get(number_).integer();
    l.lineNo = row.get(lineNo_).integer();
    l.columnKind = voucherLineText(row, columnKind_);
    l.summary = voucherLineText(row, summary_);
    l.firstLevel = voucherLineText(row, firstLevel_);
    l.posted = voucherLineText(row, posted_);
    l.detail = voucherLineText(row, detail_);
    l.debit = row.get(debit_).number();
    l.credit = row.get(credit_).number();
    l.direction = voucherLineText(row, direction_);
    l.extraAmount1 = row.get(extra1_).number();
    l.extraAmount2 = row.get(extra2_).number();
    l.attachments = row.get(attachments_).integer();
    l.chiefAccountant = voucherLineText(row, chief_);
    l.cashier = voucherLineText(row, cashier_);
    l.reviewer = voucherLineText(row, reviewer_);
    l.maker = voucherLineText(row, maker_);
    l.balance = row.get(balance_).number();
    l.reconcileNote = voucherLineText(row, note_);
    l.sourceDocNo = voucherLineText(row, sourceDoc_);
    l.sourceTag = voucherLineText(row, sourceTag_);
    l.systemMade = row.get(systemMade_).logical();
    return l;
}

// Builds a reader for a single row, which repeats all the name lookups. Code that goes through
// many lines should keep one VoucherLineReader, as documentVoucherLines does.
VoucherLine common::RecordCodec<VoucherLine>::read(const rt::Row& row) { return VoucherLineReader(row).read(row); }
// The 25 values follow the field order of voucherLineTable exactly. Neighbours often share a type,
// such as debit and credit or the four people, so a slip in the order would not be caught by the
// compiler.
std::vector<rt::Value> common::RecordCodec<VoucherLine>::values(const VoucherLine& l) {
    return {rt::Value(l.year),         rt::Value(l.month),      rt::Value(l.day),        rt::Value(l.number),
            rt::Value(l.lineNo),       rt::Value(l.columnKind), rt::Value(l.summary),    rt::Value(l.firstLevel),
            rt::Value(l.posted),       rt::Value(l.detail),     rt::Value(l.debit),      rt::Value(l.credit),
            rt::Value(l.direction),    rt::Value(l.extraAmount1), rt::Value(l.extraAmount2), rt::Value(l.attachments),
            rt::Value(l.chiefAccountant), rt::Value(l.cashier), rt::Value(l.reviewer),   rt::Value(l.maker),
            rt::Value(l.balance),      rt::Value(l.reconcileNote), rt::Value(l.sourceDocNo), rt::Value(l.sourceTag),
            rt::Value(l.systemMade)};
}

AccountBalanceRow common::RecordCodec<AccountBalanceRow>::read(const rt::Row& row) {
    return {row.integer(kYear),  row.integer(kMonth),  row.text(kFirstLevel),  row.number(kDebit),
            row.number(kCredit), row.number(kBalance), row.text(kDirection), row.integer(kDay)};
}
// Follows accountBalanceTable, with the day at the end.
std::vector<rt::Value> common::RecordCodec<AccountBalanceRow>::values(const AccountBalanceRow& r) {
    return {rt::Value(r.year),   rt::Value(r.month),   rt::Value(r.firstLevel), rt::Value(r.debit),
            rt::Value(r.credit), rt::Value(r.balance), rt::Value(r.direction),  rt::Value(r.day)};
}

DetailBalanceRow common::RecordCodec<DetailBalanceRow>::read(const rt::Row& row) {
    return {row.integer(kYear),   row.integer(kMonth),  row.text(kFirstLevel), row.text(kDetail),     row.number(kDebit),
            row.number(kCredit), row.number(kBalance), row.text(kDirection),  row.integer(kDay)};
}
// As for the account balances, with the detail name as the fourth value; everything after it moves
// one place.
std::vector<rt::Value> common::RecordCodec<DetailBalanceRow>::values(const DetailBalanceRow& r) {
    return {rt::Value(r.year),   rt::Value(r.month),   rt::Value(r.firstLevel), rt::Value(r.detail), rt::Value(r.debit),
            rt::Value(r.credit), rt::Value(r.balance), rt::Value(r.direction),  rt::Value(r.day)};
}

AllocationSchemeRow common::RecordCodec<AllocationSchemeRow>::read(const rt::Row& row) {
    return {row.text(kFirstLevel), row.text(kSchemeName), row.text(kDetail), row.number(kSchemeShare)};
}
// The scheme name stands between the two account names, as in allocationSchemeTable; all three are
// texts, so only the order keeps them apart.
std::vector<rt::Value> common::RecordCodec<AllocationSchemeRow>::values(const AllocationSchemeRow& r) {
    return {rt::Value(r.firstLevel), rt::Value(r.scheme), rt::Value(r.detail), rt::Value(r.share)};
}
