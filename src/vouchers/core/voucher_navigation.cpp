/*
 * Narrows the books in steps, each reading the work table the step before it wrote: store to year,
 * year to month, month to one voucher. rebuildYearTable therefore has to run before selectMonth,
 * and selectMonth before loadVoucherLines. The module carries the state between calls: the year
 * and month steps drop the number list and the loaded key, selectMonth refills the list, and
 * loading a voucher sets the key that saveVoucher later replaces. Only the proposal of a new
 * number goes back to the store.
 */
#include "vouchers/core/voucher_navigation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "vouchers/core/tables.h"

namespace vouchers {

namespace {

using accounting::VoucherLine;

bool sameNumber(double stored, double wanted) { return rt::numEq(stored, wanted); }

}  // namespace

std::string readFirstLevelAccounts(VoucherModule& m) {
    m.firstLevelAccounts.clear();
    std::string error;
    for (const auto& a : common::recordsIfAny<accounting::FirstLevelAccount>(m.session, m.chartPath(), m.password, &error))
        m.firstLevelAccounts.push_back({a.name, a.shortcut, a.direction});
    // The blank entry keeps the list non-empty after a failed read too, so the error text is what
    // tells an unreadable chart from an empty one.
    if (m.firstLevelAccounts.empty()) m.firstLevelAccounts.push_back({});
    return error;
}

void rebuildYearTable(VoucherModule& m, const std::string& yearText) {
    const double year = rt::textToNumber(yearText);
    rt::TableSession& s = m.session;
    const common::TableDef def = yearTable(m.acctFolder);
    // Both tables are closed in the session first, because the year table is about to be replaced
    // and the store read afresh.
    s.close(def.programPath());
    s.close(m.storePath());
    // Stays negative until a copy succeeds. Zero is a success, a year without lines, and must not
    // trigger the fallback below.
    int copied = -1;
    // The year is a test of the stored 年, which the store's key on it answers: the window reads
    // the lines of its year, not every year the store has kept. The copy takes the store's own
    // layout, so every line comes over field for field.
    std::vector<rt::FieldDef> fields;
    // The layout is read on its own before any copying. If the store is missing or unreadable,
    // fields stays empty, both copy branches are skipped and the fallback makes an empty table.
    if (rt::exists(m.storePath())) {
        rt::TableReading reading(m.storePath(), m.password);
        if (reading.ok()) fields = reading.fields();
    }
    const auto yearField = std::find_if(fields.begin(), fields.end(),
                                        [](const rt::FieldDef& f) { return f.name == accounting::kYear; });
    if (yearField != fields.end() &&
        (yearField->kind == rt::FieldKind::Int32 || yearField->kind == rt::FieldKind::Double)) {
        copied = s.buildFromPassing(def.programPath(), fields, rt::FileLayout::Standard, m.password,
                                    {{m.storePath(), {rt::StoredTest::numberIs(accounting::kYear, year)}}});
    } else if (!fields.empty() && s.open(m.storePath(), m.password)) {
        // A store without a numeric 年 is copied as it always was.
        copied = s.copyRecordsTo(def.programPath(),
                                 [year](const rt::Row& r) { return sameNumber(r.number(accounting::kYear), year); });
        s.close(m.storePath());
    }
    // Also reached when a copy was tried and failed. The new table is given the module's password
    // because selectMonth opens the year table with it.
    if (copied < 0 && s.createTable(def.programPath(), def.fields) && s.open(def.programPath(), "")) {
        // No readable store: an empty year.
        s.setPassword(m.password);
        s.close(def.programPath());
    }
    m.windowYear = yearText;
    // The list and the loaded key belong to the previous year. They stay empty until selectMonth
    // and loadVoucherLines fill them again.
    m.numberList.clear();
    m.loaded.reset();
}

void selectMonth(VoucherModule& m, const std::string& monthText) {
    const double month = rt::textToNumber(monthText);
    rt::TableSession& s = m.session;
    m.numberList.clear();
    m.loaded.reset();
    s.close(m.monthTablePath());
    // Negative means no month table was written, whether the year table did not open or the sort
    // failed; zero is a month without vouchers.
    int sorted = -1;
    if (s.open(m.yearTablePath(), m.password)) {
        sorted = s.sortTo(m.monthTablePath(), accounting::kVoucherNumber,
                          [month](const rt::Row& r) { return sameNumber(r.number(accounting::kMonth), month); });
        s.close(m.yearTablePath());
    }
    if (sorted < 0) {
        // Without a year table the month is empty; a month table left from before must not show.
        const common::TableDef def = monthTable(m.acctFolder);
        if (s.createTable(def.programPath(), def.fields) && s.open(def.programPath(), "")) {
            s.setPassword(m.password);
            s.close(def.programPath());
        }
    }
    // The numbers in the month table's order, each once; only the number field is read.
    std::set<std::string> seen;
    if (s.open(m.monthTablePath(), m.password)) {
        // The count is not wanted: the predicate serves as a scan, collecting numbers as a side
        // effect and returning false for every row. Rows numbered 1, 1, 2, 3, 3 leave the list 1,
        // 2, 3.
        s.countWhere([&](const rt::Row& r) {
            std::string n = rt::numberText(std::floor(r.number(accounting::kVoucherNumber)));
            if (seen.insert(n).second) m.numberList.push_back(std::move(n));
            return false;
        });
        s.close(m.monthTablePath());
    }
}

// An empty result has two meanings, told apart by the error text: with none, the voucher has no
// lines or there is no month table; with one, something could not be read. Callers should look at
// the error before treating the voucher as empty.
std::vector<VoucherLine> loadVoucherLines(VoucherModule& m, const std::string& numberText, std::string* error) {
    const double number = rt::textToNumber(numberText);
    rt::TableSession& s = m.session;
    if (error) error->clear();
    s.close(kShownVoucherTable);
    std::vector<VoucherLine> lines;
    const auto unread = [&](const std::string& path, const std::string& why) {
        if (error) *error = common::unreadTableMessage(path, why);
        return std::vector<VoucherLine>{};
    };
    if (!rt::exists(m.monthTablePath())) return lines;
    if (!s.open(m.monthTablePath(), m.password)) return unread(m.monthTablePath(), s.lastError());
    // The filter and the sort below depend on these two fields, so a table lacking either is
    // reported as unread instead of yielding no lines.
    if (!common::hasFieldsNamed(s, {accounting::kVoucherNumber, accounting::kVoucherLineNo})) {
        s.close(m.monthTablePath());
        return unread(m.monthTablePath(), {});
    }
    const int n = s.sortTo(kShownVoucherTable, accounting::kVoucherLineNo, [number](const rt::Row& r) {
        return sameNumber(r.number(accounting::kVoucherNumber), number);
    });
    // Taken before the close, so that the message reported is the sort's own.
    const std::string sortError = n < 0 ? s.lastError() : std::string();
    s.close(m.monthTablePath());
    if (n < 0) return unread(m.monthTablePath(), sortError);
    if (n == 0) return lines;
    common::TableStore<VoucherLine> shown(s, kShownVoucherTable, m.password);
    lines = shown.list();
    if (!shown.lastError().empty()) return unread(kShownVoucherTable, shown.lastError());
    // The key comes from the stored line, not from the text asked for, since saveVoucher in Modify
    // mode deletes the lines under exactly this key.
    if (!lines.empty()) m.loaded = VoucherKey{lines.front().year, lines.front().month, lines.front().number};
    return lines;
}

std::string newVoucherNumberText(VoucherModule& m, const std::string& yearText, const std::string& monthText) {
    double highest = m.numberList.empty() ? 0 : rt::textToNumber(m.numberList.back());
    const double year = rt::textToNumber(yearText), month = rt::textToNumber(monthText);
    const std::optional<int> next = accounting::nextVoucherNumber(m.session, m.storePath(), m.password,
                                                                  static_cast<int>(std::lround(year)),
                                                                  static_cast<int>(std::lround(month)));
    // The store's answer is the next free number, so one is taken off to compare like with like.
    // With 7 last in the list and 10 from the store, highest becomes 9 and the proposal is 10.
    // Without an answer the list alone decides.
    if (next) highest = std::max(highest, static_cast<double>(*next - 1));
    return rt::numberText(std::floor(highest) + 1);
}

std::optional<size_t> findVoucherNumber(const std::vector<std::string>& list, const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Compared as text, so "07" does not find "7".
    const auto it = std::find(list.begin(), list.end(), text);
    if (it == list.end()) return std::nullopt;
    return static_cast<size_t>(it - list.begin());
}

VoucherHeader headerFromLine(const VoucherLine& l) {
    VoucherHeader h;
    h.year = std::to_string(l.year);
    h.month = std::to_string(l.month);
    h.day = std::to_string(l.day);
    h.number = std::to_string(l.number);
    h.attachments = std::to_string(l.attachments);
    h.supervisor = l.chiefAccountant;
    h.cashier = l.cashier;
    h.reviewer = l.reviewer;
    h.maker = l.maker;
    return h;
}

}  // namespace vouchers
