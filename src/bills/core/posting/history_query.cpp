/*
 * Answers history questions from the bill tables and unpacks the texts a kept bill stores. Both
 * number lists go through numbersOfType, which lets the table apply the tests and collects just
 * the number column. billSummaryRows looks up each number with findKeptBill and passes the entry
 * to keptBillView, whose amounts fill the end of the row. Errors travel beside the results, so an
 * empty result means no bills only when the error text is empty too.
 */
#include "bills/core/posting/history_query.h"

#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

// The numbers of the bills of a bill table whose number begins with the type code (two letters;
// any other code has no bills) and that pass the other tests, as the table's number keys find
// them; none, with *error set (as common::walkTableIfAny says it), when the table is there but
// cannot be read.
std::vector<std::string> numbersOfType(BillModule& module, const std::string& tablePath, const std::string& code,
                                       std::vector<rt::StoredTest> tests, std::string* error) {
    std::vector<std::string> numbers;
    if (error) error->clear();
    // Returns before the table is touched. An empty code would otherwise be a prefix of every
    // number and list all bills.
    if (code.size() != 2) return numbers;
    tests.push_back(rt::StoredTest::textBeginsWith(kKeptNumber, code));
    // A walk that fails midway may already have collected numbers; they are dropped so that a
    // partial list is not taken for the whole.
    if (!common::walkPassingIfAny(module.session, tablePath, module.context.billDbPassword, tests, {kKeptNumber},
                                  [&](const rt::Row& row) { numbers.push_back(row.text(kKeptNumber)); }, error))
        numbers.clear();
    return numbers;
}

}  // namespace

std::vector<std::string> keptBillNumbersOfType(BillModule& module, const std::string& tablePath,
                                               const std::string& typeCode,
                                               const std::optional<HistoryDateRange>& range, std::string* error) {
    std::vector<rt::StoredTest> tests;
    // Without a range no date test is added, and the type code alone decides.
    if (range) tests.push_back(rt::StoredTest::dayBetween(kKeptDate, range->from, range->to));
    return numbersOfType(module, tablePath, typeCode, std::move(tests), error);
}

std::vector<std::string> heldBillNumbersOfType(BillModule& module, const std::string& tablePath,
                                               const std::string& typeCode, std::string* error) {
    // numbersOfType tests and reads the column by its kept-bill name. That works on a held table
    // only while both names are the same text, so renaming one of them must stop the build here.
    static_assert(std::string_view(kHeldNumber) == std::string_view(kKeptNumber));
    return numbersOfType(module, tablePath, typeCode, {}, error);
}

std::optional<KeptBillEntry> findKeptBill(BillModule& module, const std::string& tablePath, const std::string& number,
                                          std::string* error) {
    std::vector<KeptBillEntry> found = common::recordsPassingIfAny<KeptBillEntry>(
        module.session, tablePath, module.context.billDbPassword, {rt::StoredTest::textIs(kKeptNumber, number)}, error);
    // Nothing found and a failed read both end here; only the error text tells them apart.
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

KeptBillView keptBillView(const KeptBillEntry& entry) {
    const std::vector<std::string> s = common::splitItems(entry.summary, "$");
    // Items count from 1, and one beyond the end of the text reads as empty. Items 5 and 7, which
    // keptSummaryText fills with a party field and the party code, are not taken into the view.
    const auto item = [&](std::size_t n) { return n <= s.size() ? s[n - 1] : std::string(); };
    KeptBillView v;
    v.handler = item(1);
    v.maker = item(2);
    v.remark = item(3);
    v.partnerHint = item(4);
    v.discount = item(6);
    v.warehouseCode = item(8);
    // A bill kept without an add-on person ends its text with one blank so the ninth item reads.
    if (s.size() == 9) v.addOn = item(9) == " " ? std::string() : item(9);
    const std::vector<std::string> a = common::splitItems(entry.settlement, "$");
    // Always yields six amounts, because billSummaryRows indexes all six without a check. A
    // settlement of 100$80$20 gives 100, 80, 20 and three empty texts.
    for (std::size_t k = 0; k < 6; ++k) {
        std::string amount = k < a.size() ? common::trimSpaces(a[k]) : std::string();
        v.amounts.push_back(amount);
    }
    return v;
}

std::vector<std::vector<std::string>> billSummaryRows(BillModule& module, const std::string& tablePath,
                                                      const std::vector<std::string>& numbers, std::string* error) {
    if (error) error->clear();
    std::vector<std::vector<std::string>> rows;
    int serial = 1;
    for (const std::string& number : numbers) {
        std::vector<std::string> row(11);
        // The serial advances for a number that is no longer kept as well, so rows stay in step
        // with the ticked list: if the second of three is gone, row 2 shows just its serial.
        row[0] = std::to_string(serial++);
        // The first kept bill of the number, as the table's number key finds it.
        std::string readError;
        // The error goes to a fresh local text, so a failed read is noticed even when the caller
        // passes no error pointer.
        const std::optional<KeptBillEntry> e = findKeptBill(module, tablePath, number, &readError);
        if (!readError.empty()) {
            if (error) *error = readError;
            // Rows already built are discarded, since a summary cut short would look complete.
            return {};
        }
        if (e) {
            // Rebuilt from year, month and day alone, so a time of day in the record does not
            // reach the text.
            row[1] = rt::dateText(rt::DateTime{e->date.year, e->date.month, e->date.day});
            row[2] = e->number;
            row[3] = e->party;
            row[4] = e->warehouse;
            const KeptBillView v = keptBillView(*e);
            // The amounts take places 5 to 10, the last six of the eleven.
            for (int k = 0; k < 6; ++k) row[5 + k] = v.amounts[k];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace bills

// Runs for each kept bill record that findKeptBill loads. Columns such as the freight and the
// approval state, which keepBill also writes, are not carried over; a new field needs a member in
// KeptBillEntry and a line here.
bills::KeptBillEntry common::RecordCodec<bills::KeptBillEntry>::read(const rt::Row& row) {
    using namespace bills;
    KeptBillEntry e;
    e.date = row.date(kKeptDate);
    e.number = row.text(kKeptNumber);
    e.party = row.text(kKeptParty);
    e.warehouse = row.text(kKeptWarehouse);
    e.content = row.text(kKeptContent);
    e.summary = row.text(kKeptSummary);
    e.settlement = row.text(kKeptSettlement);
    e.expiry = row.date(kKeptExpiry);
    // The column is numeric, but the entry carries the deposit as text.
    e.deposit = rt::numberText(row.number(kKeptDeposit));
    return e;
}
