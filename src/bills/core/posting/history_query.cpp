#include "bills/core/posting/history_query.h"

#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

bool ofType(const std::string& number, const std::string& code) {
    return !code.empty() && number.compare(0, 2, code) == 0 && code.size() == 2;
}

rt::DateTime dayOf(const rt::DateTime& d) { return {d.year, d.month, d.day}; }

bool withinRange(const rt::DateTime& date, const HistoryDateRange& range) {
    const rt::DateTime day = dayOf(date);
    return dayOf(range.from) <= day && day <= dayOf(range.to);
}

}  // namespace

namespace {

// The kept bills of a header table that may be missing, in table order; none, with *error set,
// when it is there but cannot be read as a header table.
std::vector<KeptBillEntry> keptEntriesIfAny(BillModule& module, const std::string& tablePath, std::string* error) {
    std::vector<KeptBillEntry> out;
    if (!common::walkTableIfAny(module.session, tablePath, module.context.billDbPassword,
                                {kKeptDate, kKeptNumber, kKeptParty, kKeptWarehouse, kKeptSummary, kKeptSettlement},
                                [&](const rt::Row& row) { out.push_back(common::RecordCodec<KeptBillEntry>::read(row)); },
                                error))
        return {};
    return out;
}

}  // namespace

std::vector<std::string> keptBillNumbersOfType(BillModule& module, const std::string& tablePath,
                                               const std::string& typeCode,
                                               const std::optional<HistoryDateRange>& range, std::string* error) {
    std::vector<std::string> numbers;
    for (const KeptBillEntry& e : keptEntriesIfAny(module, tablePath, error)) {
        if (range && !withinRange(e.date, *range)) continue;
        if (ofType(e.number, typeCode)) numbers.push_back(e.number);
    }
    return numbers;
}

std::vector<std::string> heldBillNumbersOfType(BillModule& module, const std::string& tablePath,
                                               const std::string& typeCode, std::string* error) {
    std::vector<std::string> numbers;
    for (const HeldBillRecord& r :
         common::recordsIfAny<HeldBillRecord>(module.session, tablePath, module.context.billDbPassword, error))
        if (ofType(r.number, typeCode)) numbers.push_back(r.number);
    return numbers;
}

std::optional<KeptBillEntry> findKeptBill(BillModule& module, const std::string& tablePath, const std::string& number,
                                          std::string* error) {
    for (KeptBillEntry& e : keptEntriesIfAny(module, tablePath, error))
        if (e.number == number) return std::move(e);
    return std::nullopt;
}

KeptBillView keptBillView(const KeptBillEntry& entry) {
    const std::vector<std::string> s = common::splitItems(entry.summary, "$");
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
    for (std::size_t k = 0; k < 6; ++k) {
        std::string amount = k < a.size() ? common::trimSpaces(a[k]) : std::string();
        v.amounts.push_back(amount);
    }
    return v;
}

std::vector<std::vector<std::string>> billSummaryRows(BillModule& module, const std::string& tablePath,
                                                      const std::vector<std::string>& numbers, std::string* error) {
    // One read of the table; the first record of a number wins, as a lookup from the first would.
    const std::vector<KeptBillEntry> kept = keptEntriesIfAny(module, tablePath, error);
    if (error && !error->empty()) return {};
    std::vector<std::vector<std::string>> rows;
    int serial = 1;
    for (const std::string& number : numbers) {
        std::vector<std::string> row(11);
        row[0] = std::to_string(serial++);
        for (const KeptBillEntry& e : kept) {
            if (e.number != number) continue;
            row[1] = rt::dateText(dayOf(e.date));
            row[2] = e.number;
            row[3] = e.party;
            row[4] = e.warehouse;
            const KeptBillView v = keptBillView(e);
            for (int k = 0; k < 6; ++k) row[5 + k] = v.amounts[k];
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace bills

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
    e.deposit = rt::numberText(row.number(kKeptDeposit));
    return e;
}
