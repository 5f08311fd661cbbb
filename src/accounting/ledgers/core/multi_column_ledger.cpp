/*
 * Merges an account's stored multi-column rows with the year's voucher lines into one month's
 * ledger, and lays that out for a grid and for printing. The table session is touched only while
 * the source is read; building the ledger and formatting it work on what they are given in memory.
 * The column list taken from the table fixes the order of the amounts in the rows, the captions
 * and the totals. The formatter knows the two totals rows only by their place at the end, so the
 * builder must append them last.
 */
#include "accounting/ledgers/core/multi_column_ledger.h"

#include <algorithm>
#include <cmath>

#include "accounting/core/account_files.h"
#include "runtime/data/file_ops.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

namespace {

// Serves both as the zero test for amounts and as slack when months are compared, so a stored
// 0.00000005 counts as no amount.
constexpr double kColumnTolerance = 1e-7;

bool isZeroColumnAmount(double x) { return std::fabs(x) <= kColumnTolerance; }
bool atMost(double a, double b) { return a <= b + kColumnTolerance; }

// The order must match the cells built in multiColumnGridTexts, and the widths and print flags
// below, which all go by position.
const char* const kFixedNames[kMultiColumnFixedFieldCount] = {"年", "月", "日", "号", "摘要",
                                                             "借方金额", "贷方金额", "余额", "行次", "方向"};

// The column of a line's 明细科目, -1 when the account has no such column.
int columnOf(const std::vector<std::string>& columns, const std::string& name) {
    const auto it = std::find(columns.begin(), columns.end(), name);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

// Two decimals, no separators, trailing zeros dropped ("800", "-30.5").
std::string twoDecimals(double x) { return rt::numberText(rt::roundTo(x, 2)); }

}  // namespace

// Both out and error are written without a null check, so callers must pass both. On success
// *error is left as it was.
bool readMultiColumnSource(rt::TableSession& session, const std::string& acctFolder, const std::string& account,
                           const std::string& password, MultiColumnSource* out, std::string* error) {
    *out = {};
    const std::string rowsPath = accountFilePath(acctFolder, account, kLedgerRowsSuffix);
    const std::string templatePath = accountFilePath(acctFolder, account, kLedgerTemplateSuffix);
    // An existing rows table wins, and the template is then not looked at. An empty path counts as
    // no table.
    const bool haveRows = !rowsPath.empty() && rt::exists(rowsPath);
    if (!haveRows && (templatePath.empty() || !rt::exists(templatePath))) {
        *error = kNoColumnStructure;
        return false;
    }
    const std::string path = haveRows ? rowsPath : templatePath;
    if (!session.open(path, password)) {
        // The reason is copied before anything else happens; one that speaks of damage is replaced
        // by the message for this path, others pass through unchanged.
        const std::string why = session.lastError();
        *error = common::saysDamaged(why) ? common::damagedTableMessage(path) : why;
        return false;
    }
    // The rows are read by position, so a table whose fixed fields are others is no rows table.
    const int fields = session.fieldCount();
    const std::vector<rt::FieldDef>& fixed = multiColumnFixedFields();
    // Field numbers start at 1 and the vector at 0, so field 10 is compared with fixed[9]. The
    // count is tested first, so a table with too few fields is refused before a name beyond its
    // end is asked for.
    for (int f = 1; f <= static_cast<int>(fixed.size()); ++f)
        if (f > fields || session.fieldName(f) != fixed[static_cast<size_t>(f - 1)].name) {
            session.close(path);
            *error = common::damagedTableMessage(path);
            return false;
        }
    // With 13 fields, fields 11 to 13 become columns 0 to 2. A template stops here and leaves rows
    // empty.
    for (int f = kMultiColumnFixedFieldCount + 1; f <= fields; ++f) out->columns.push_back(session.fieldName(f));
    if (haveRows)
        for (session.first(); !session.isPastEnd(); session.next()) {
            MultiColumnRow r;
            r.year = session.read(1).integer();
            r.month = session.read(2).integer();
            r.day = session.read(3).integer();
            r.number = session.read(4).integer();
            r.summary = session.read(5).text();
            r.debit = session.read(6).number();
            r.credit = session.read(7).number();
            r.balance = session.read(8).number();
            r.line = session.read(9).integer();
            r.direction = session.read(10).text();
            for (int f = kMultiColumnFixedFieldCount + 1; f <= fields; ++f) r.columns.push_back(session.read(f).number());
            out->rows.push_back(std::move(r));
        }
    session.close(path);
    return true;
}

MultiColumnLedger buildMultiColumnLedger(const MultiColumnSource& source, const std::vector<VoucherLine>& yearLines,
                                         int year, int month, const std::string& account, bool debitSide) {
    MultiColumnLedger out;
    out.columns = source.columns;
    const size_t n = source.columns.size();
    // Year, balance and 行次 stay 0 in a row made from a voucher line, and the grid shows those
    // cells empty.
    auto blank = [n] {
        MultiColumnRow r;
        r.columns.assign(n, 0.0);
        return r;
    };
    // Works on a copy and brings a stored row to exactly n amounts, because the month total
    // indexes up to n in all the month's rows.
    auto padded = [n](MultiColumnRow r) {
        r.columns.resize(n, 0.0);
        return r;
    };
    for (const MultiColumnRow& r : source.rows)
        if (sameNumber(r.year, year) && sameNumber(r.month, month)) out.rows.push_back(padded(r));

    auto ofAccount = [&](const VoucherLine& l) {
        return l.posted == account && !l.detail.empty() && sameNumber(l.year, year);
    };
    for (const VoucherLine& l : yearLines) {
        if (!ofAccount(l) || !sameNumber(l.month, month)) continue;
        MultiColumnRow r = blank();
        r.month = l.month;
        r.day = l.day;
        r.number = l.number;
        r.summary = l.summary;
        r.debit = l.debit;
        r.credit = l.credit;
        // Only a column the account has takes the amount; a line with both sides set takes none.
        const int c = columnOf(source.columns, l.detail);
        // Debit 0 and credit 30.5 give an amount of -30.5, kept for a debit-side account and
        // turned to 30.5 for a credit-side one. A line whose detail has no column still enters the
        // ledger with its debit and credit.
        if (c >= 0 && (isZeroColumnAmount(l.debit) || isZeroColumnAmount(l.credit))) {
            const double amount = isZeroColumnAmount(l.debit) ? -l.credit : l.debit;
            r.columns[static_cast<size_t>(c)] = debitSide ? amount : -amount;
        }
        out.rows.push_back(std::move(r));
    }
    // Stability matters for equal numbers: stored rows stay ahead of voucher lines, and both keep
    // their own order.
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const MultiColumnRow& a, const MultiColumnRow& b) { return a.number < b.number; });

    MultiColumnRow monthTotal = blank();
    monthTotal.summary = kMonthTotal;
    for (const MultiColumnRow& r : out.rows) {
        monthTotal.debit += r.debit;
        monthTotal.credit += r.credit;
        for (size_t c = 0; c < n; ++c) monthTotal.columns[c] += r.columns[c];
    }

    MultiColumnRow yearTotal = blank();
    yearTotal.summary = kYearTotal;
    for (size_t c = 0; c < n; ++c) {
        double d = 0, cr = 0;
        for (const VoucherLine& l : yearLines)
            if (l.posted == account && sameNumber(l.year, year) && l.detail == source.columns[c] &&
                atMost(l.month, month)) {
                // A line with both sides set passes neither test, as in the month's rows. Debits
                // of 500 and 300 and a credit of 100 give 700 on the debit side, -700 on the
                // credit side.
                if (isZeroColumnAmount(l.credit)) d += l.debit;
                if (isZeroColumnAmount(l.debit)) cr += l.credit;
            }
        double v = debitSide ? d - cr : cr - d;
        // These are the unpadded source rows, hence the check of c against the row's own length.
        // Their amounts already carry a sign, so debitSide does not flip them.
        for (const MultiColumnRow& r : source.rows)
            if (sameNumber(r.year, year) && atMost(r.month, month) && r.summary != kMonthTotal && c < r.columns.size())
                v += r.columns[c];
        yearTotal.columns[c] = v;
    }
    // Unlike the column sums, this counts lines with both sides set and details without a column,
    // so the columns need not add up to the balance.
    for (const VoucherLine& l : yearLines)
        if (ofAccount(l) && atMost(l.month, month)) {
            yearTotal.debit += l.debit;
            yearTotal.credit += l.credit;
        }
    for (const MultiColumnRow& r : source.rows)
        if (sameNumber(r.year, year) && atMost(r.month, month)) {
            yearTotal.debit += r.debit;
            yearTotal.credit += r.credit;
        }
    out.balance = debitSide ? yearTotal.debit - yearTotal.credit : yearTotal.credit - yearTotal.debit;
    // Appended only after the sums are done, month before year, since the formatter takes the last
    // two rows as totals.
    out.rows.push_back(std::move(monthTotal));
    out.rows.push_back(std::move(yearTotal));
    return out;
}

std::vector<std::vector<std::string>> multiColumnGridTexts(const MultiColumnLedger& ledger) {
    std::vector<std::vector<std::string>> grid;
    std::vector<std::string> captions(kFixedNames, kFixedNames + kMultiColumnFixedFieldCount);
    captions.insert(captions.end(), ledger.columns.begin(), ledger.columns.end());
    grid.push_back(captions);
    // With five rows, indexes 3 and 4 are totals; with fewer than two rows none is treated as one.
    const size_t totals = ledger.rows.size() >= 2 ? ledger.rows.size() - 2 : ledger.rows.size();
    for (size_t i = 0; i < ledger.rows.size(); ++i) {
        const MultiColumnRow& r = ledger.rows[i];
        const bool totalRow = i >= totals;
        std::vector<std::string> row = {std::to_string(r.year),
                                        totalRow ? std::string() : std::to_string(r.month),
                                        totalRow ? std::string() : std::to_string(r.day),
                                        totalRow ? std::string() : std::to_string(r.number),
                                        r.summary,
                                        rt::numberText(r.debit),
                                        rt::numberText(r.credit),
                                        totalRow ? rt::numberText(ledger.balance) : twoDecimals(r.balance),
                                        twoDecimals(r.line),
                                        r.direction};
        for (double v : r.columns) row.push_back(twoDecimals(v));
        // The test is on the finished text, so an amount of 0.004 rounded to two decimals is
        // blanked too, as is the year 0 of the totals rows.
        for (std::string& cell : row)
            if (cell == "0") cell.clear();
        grid.push_back(std::move(row));
    }
    return grid;
}

std::vector<int> multiColumnWidths(int gridWidth, int accountColumns) {
    const double w = gridWidth;
    std::vector<int> widths = {0,
                               static_cast<int>(std::floor(w * 2.5 / 100)),
                               static_cast<int>(std::floor(w * 2.5 / 100)),
                               static_cast<int>(std::floor(w * 3.5 / 100)),
                               static_cast<int>(std::floor(w * 16 / 100)),
                               static_cast<int>(std::floor(w * 9 / 100)),
                               static_cast<int>(std::floor(w * 9 / 100)),
                               static_cast<int>(std::floor(w * 9 / 100)),
                               0,
                               0};
    // The guard also keeps the division below from meeting zero. At width 1000 the fixed fields
    // take 515; four columns get 117 each, while twelve get 80 each, 960 in all, and run past the
    // grid's width.
    if (accountColumns > 0) {
        const int each = accountColumns <= 9 ? static_cast<int>(w * 47 / 100 / accountColumns)
                                             : static_cast<int>(w * 8 / 100);
        widths.insert(widths.end(), static_cast<size_t>(accountColumns), each);
    }
    return widths;
}

std::string multiColumnPrintFlags(int accountColumns) {
    // The zeros stand at the same positions as the zero widths: 年, 行次 and 方向. Two account columns
    // append ",1,1".
    std::string flags = "0,1,1,1,1,1,1,1,0,0";
    for (int i = 0; i < accountColumns; ++i) flags += ",1";
    return flags;
}

}  // namespace accounting
