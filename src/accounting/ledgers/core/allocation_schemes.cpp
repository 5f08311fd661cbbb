/*
 * Reads and replaces the named percentage sets that spread an account's amounts over its columns.
 * The columns come from the field names of the account's template, while names, rows and ratios
 * come from the scheme table, filtered by account. Ratios are matched to columns by name, so the
 * order of the stored rows does not have to follow the template. Saving checks all input first,
 * creates the table if there is none, and then swaps the scheme's rows in one batch.
 */
#include "accounting/ledgers/core/allocation_schemes.h"

#include "accounting/core/accounting_context.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

namespace {

// The work table the sorted names are read from.
constexpr const char* kSortedSchemesFile = "lsfpfa.edb";

bool ofAccount(const rt::Row& r, const std::string& account) { return r.text(kFirstLevel) == account; }

// The names of a walk, each added when it differs from the one added last.
void addUnlessLast(std::vector<std::string>& names, std::string name) {
    // Only neighbours are compared: A, A, B becomes A, B, but A, B, A keeps both A's. Callers
    // therefore depend on equal names lying together.
    if (names.empty() || names.back() != name) names.push_back(std::move(name));
}

}  // namespace

std::optional<std::vector<std::string>> allocationColumns(SchemePlace p, const std::string& account,
                                                          common::RuleResult* refusal) {
    const std::string path = ledgerTemplatePath(p.acctFolder, account);
    if (path.empty() || !rt::exists(path)) {
        if (refusal) *refusal = common::RuleResult::failure(kNoColumnTemplate);
        return std::nullopt;
    }
    std::string error;
    common::TableUse use(p.session, path, p.password, error);
    if (!use) {
        if (refusal) *refusal = common::RuleResult::failure(error, common::NoticeIcon::Error);
        return std::nullopt;
    }
    std::vector<std::string> columns;
    const int count = p.session.fieldCount();
    // Field positions count from 1, so the first column sits right after the fixed fields.
    for (int f = kMultiColumnFixedFieldCount + 1; f <= count; ++f) columns.push_back(p.session.fieldName(f));
    return columns;
}

std::vector<std::string> schemeNamesInTableOrder(SchemePlace p, const std::string& account, std::string* error) {
    std::vector<std::string> names;
    // The names are collected during the walk, so a failed walk can leave some behind; they are
    // cleared so that the caller gets none instead of a part.
    if (!common::walkTableIfAny(p.session, p.schemePath(), p.password, {kFirstLevel, kSchemeName},
                                [&](const rt::Row& row) {
                                    if (ofAccount(row, account)) addUnlessLast(names, row.text(kSchemeName));
                                },
                                error))
        names.clear();
    return names;
}

std::vector<std::string> sortedSchemeNames(SchemePlace p, const std::string& account, std::string* error) {
    std::vector<std::string> names;
    if (error) error->clear();
    if (!rt::exists(p.schemePath())) return names;
    const std::string sorted = workFile(kSortedSchemesFile);
    std::string why;
    bool damaged = false;
    {
        // The inner block ends the use of the scheme table before the sorted work table is walked.
        common::TableUse use(p.session, p.schemePath(), p.password, why);
        // Damaged means either that the table opened without the two fields, or that it failed to
        // open and gave no reason.
        damaged = use ? !common::hasFieldsNamed(p.session, {kFirstLevel, kSchemeName}) : why.empty();
        if (use && !damaged) {
            if (!rt::isFolder(workFolder())) rt::createFolder(workFolder());
            // The filter leaves only this account's rows in the work table, so the walk over it
            // needs no account test. A negative result means the sort failed.
            if (p.session.sortTo(sorted, kSchemeName, [&](const rt::Row& r) { return ofAccount(r, account); },
                                 {kSchemeName}) < 0)
                why = p.session.lastError();
        }
    }
    // A scheme table there but unreadable is no account without schemes.
    if (damaged || !why.empty()) {
        if (error) *error = damaged || common::saysDamaged(why) ? common::damagedTableMessage(p.schemePath()) : why;
        return names;
    }
    // Sorting has put equal names next to each other, so dropping repeats of the last name leaves
    // each name once.
    if (!common::walkTableIfAny(p.session, sorted, p.password, {kSchemeName},
                                [&](const rt::Row& r) { addUnlessLast(names, r.text(kSchemeName)); }, error))
        names.clear();
    return names;
}

std::vector<AllocationSchemeRow> schemeRows(SchemePlace p, const std::string& account, const std::string& scheme,
                                            std::string* error) {
    return common::recordsIfAny<AllocationSchemeRow>(p.session, p.schemePath(), p.password, error, [&](const rt::Row& r) {
        return ofAccount(r, account) && r.text(kSchemeName) == scheme;
    });
}

std::vector<double> schemeRatios(SchemePlace p, const std::string& account, const std::string& scheme,
                                 const std::vector<std::string>& columns, std::string* error) {
    const std::vector<AllocationSchemeRow> rows = schemeRows(p, account, scheme, error);
    std::vector<double> ratios;
    ratios.reserve(columns.size());
    for (const std::string& c : columns) {
        // Stays 0 when no row names the column. Rows A 60 and B 40 against columns A, B, C give
        // 60, 40, 0.
        double r = 0;
        for (const AllocationSchemeRow& row : rows)
            if (row.detail == c) {
                r = row.share;
                break;
            }
        ratios.push_back(r);
    }
    return ratios;
}

std::optional<common::CellRefusal> schemeShareRefusal(const std::vector<SchemeShareText>& rows) {
    // Stops at the first bad share, so the caller is pointed to one cell at a time.
    for (size_t i = 0; i < rows.size(); ++i)
        if (auto refusal = common::ratioRefusal("分配比例", rows[i].share, 100, true))
            return common::CellRefusal{static_cast<int>(i), 1, *refusal};
    return std::nullopt;
}

common::RuleResult saveAllocationScheme(SchemePlace p, const std::string& account, const std::string& scheme,
                                        const std::vector<SchemeShareText>& rows) {
    // Every check of the input comes before the first write, so a refused save neither creates the
    // table nor changes a stored scheme.
    if (scheme.empty()) return common::RuleResult::failure(kSchemeNameMissing);
    const common::TableDef& def = allocationSchemeTable();
    if (auto tooWide = common::widthRefusal(def, {{kSchemeName, scheme}, {kFirstLevel, account}}))
        return common::RuleResult::failure(*tooWide);
    if (auto refused = schemeShareRefusal(rows)) return common::refusalResult(refused->message);
    double total = 0;
    for (const SchemeShareText& r : rows) total += rt::textToNumber(r.share);
    // An empty list adds up to 0 and is refused here, so saving no rows cannot erase a scheme.
    if (!rt::numEq(total, 100)) return common::RuleResult::failure(kSchemeSharesNot100);

    const std::string path = p.schemePath();
    rt::TableSession& s = p.session;
    if (!rt::exists(path)) {
        // A unit set up without schemes gets the table with its first scheme.
        if (!s.createTable(path, def.fields) || !s.open(path, "") || !s.setPassword(p.password)) {
            // The error text is copied before the close, which is another call on the same
            // session.
            const std::string why = s.lastError();
            s.close(path);
            return common::RuleResult::failure(why, common::NoticeIcon::Error);
        }
        // Closed again so that a new table is opened below in the same way as an existing one,
        // with the password.
        s.close(path);
    }
    std::string error;
    common::TableUse use(s, path, p.password, error);
    if (!use) return common::RuleResult::failure(error, common::NoticeIcon::Error);
    {
        rt::TableBatch batch = s.batch();
        // A count of 0 deleted rows is normal for a new scheme; only a negative result is a
        // failure. Any failure stops the appends and skips the commit.
        bool ok = batch.active() &&
                  s.deleteWhere([&](const rt::Row& r) { return ofAccount(r, account) && r.text(kSchemeName) == scheme; }) >= 0;
        for (size_t i = 0; ok && i < rows.size(); ++i)
            ok = s.append(common::RecordCodec<AllocationSchemeRow>::values(
                {account, scheme, rows[i].column, rt::textToNumber(rows[i].share)}));
        if (!ok || !batch.commit()) return common::RuleResult::failure(s.lastError(), common::NoticeIcon::Error);
    }
    // Packing waits until the block of the batch has ended, with the new rows already committed.
    s.pack();
    return common::RuleResult::success().notify(kSchemeSaved);
}

}  // namespace accounting
