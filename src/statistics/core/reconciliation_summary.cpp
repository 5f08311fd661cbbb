/*
 * Gathers bill headers from one or more year tables into a work table, then reads that table back
 * as display rows with a total. The filter decides the title, which tables are sources and which
 * stored values pass. Sources are checked first, then read into memory, and only then written to
 * the work table, whose field order is shared by the reading and the appending. Failures come back
 * as a result carrying a message.
 */
#include "statistics/core/reconciliation_summary.h"

#include <algorithm>

#include "bills/bills.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "statistics/core/collection.h"

namespace statistics {

namespace {

// Keeps year, month and day alone, so that a bill's time of day cannot push it out of a period.
rt::DateTime dayOf(const rt::DateTime& d) { return {d.year, d.month, d.day}; }

}  // namespace

const common::TableDef& reconciliationWorkTable() {
    static const common::TableDef def = common::defineTable([] {
        common::TableDef t{common::kWorkTableFolder, "zztj.edb", {}};
        // The definitions are copied from the kept header table so that values read there fit
        // here. This order is also the order in which rows are appended.
        for (const char* name : {bills::kKeptDate, bills::kKeptNumber, bills::kKeptParty, bills::kKeptAmount,
                                 bills::kKeptSummary})
            t.fields.push_back(*bills::keptHeaderTable().field(name));
        return t;
    }());
    return def;
}

bool inReconciliationPeriod(const rt::DateTime& billDate, const rt::DateTime& start, const rt::DateTime& end) {
    const rt::DateTime d = dayOf(billDate), s = dayOf(start), e = dayOf(end);
    // The end day counts in full. With a start on the 10th and an end on the 5th the first test
    // can never hold, so only bills of the 5th pass.
    return (s <= d && d < e) || d == e;
}

std::optional<std::string> reconciliationTitle(const ReconciliationFilter& f) {
    const std::string s = rt::dateText(dayOf(f.start)), e = rt::dateText(dayOf(f.end));
    // The combined case must come first, or either single test would catch it and drop half of the
    // title.
    if (f.byPeriod && f.byCustomer) return "时间：" + s + "-" + e + "/客户：" + f.customer;
    if (f.byPeriod) return "统计时间：" + s + "-" + e;
    if (f.byCustomer) return "客户：" + f.customer;
    return std::nullopt;
}

std::vector<std::string> reconciliationSources(const std::string& salesFolder, const std::string& openedHeaderPath,
                                               const ReconciliationFilter& filter) {
    // Without a period the only source is the header table passed in, even when a customer is
    // chosen.
    if (!filter.byPeriod) return {openedHeaderPath};
    std::vector<std::string> paths;
    // A start after the end keeps the end day alone, which lies within these years too.
    for (int year : periodYearsWithTables(salesFolder, std::min(filter.start, filter.end),
                                          std::max(filter.start, filter.end), bills::keptHeaderPath))
        paths.push_back(bills::keptHeaderPath(salesFolder, common::yearToLetters(year)));
    return paths;
}

std::vector<std::string> reconciliationHeader() { return {"日期", "单据编号", "客户名称", "金额", "对账提示内容"}; }

std::string reconciliationNote(const std::string& summary) {
    const auto items = common::splitItems(summary, "$");
    // With five or more items the fourth is the note: "a$b$c$d$e" gives "d". With fewer, such as
    // "a$b", the whole text is taken.
    const std::string& note = items.size() >= 5 ? items[3] : summary;
    std::string shown, line;
    const auto endLine = [&] {
        // Skipping empty lines makes "\r\n" count as one break and leaves no blank at either end:
        // "x\r\n\r\ny" becomes "x y".
        if (line.empty()) return;
        if (!shown.empty()) shown += ' ';
        shown += line;
        line.clear();
    };
    for (char c : note) {
        if (c == '\r' || c == '\n') endLine();
        else line += c;
    }
    endLine();
    return shown;
}

ReconciliationSummary summariseReconciliationNotes(rt::TableSession& session, const std::vector<std::string>& sources,
                                                   const std::string& password, const ReconciliationFilter& filter) {
    ReconciliationSummary out;
    const auto title = reconciliationTitle(filter);
    // With neither period nor customer chosen it stops here, before any table is opened.
    if (!title) {
        out.result = common::RuleResult::failure(kChooseReconciliationMode, common::NoticeIcon::Error);
        return out;
    }
    out.title = *title;
    const common::TableDef& work = reconciliationWorkTable();
    // A table that cannot be read is said so, not shown as a period without bills.
    const auto unread = [&](const std::string& path, const std::string& error) {
        // A fresh summary is returned, so the title and any rows gathered so far do not reach the
        // caller beside the error.
        ReconciliationSummary failed;
        failed.result =
            common::RuleResult::failure(common::unreadTableMessage(path, error), common::NoticeIcon::Error);
        return failed;
    };
    // A year table without the fields read here would add no bill, as a year without bills does.
    const std::vector<std::string> read = {bills::kKeptDate, bills::kKeptNumber, bills::kKeptParty,
                                           bills::kKeptAmount, bills::kKeptSummary};
    // This pass checks every existing source before the work table is made, so an unreadable year
    // stops the run while the work table is still as it was.
    for (const std::string& source : sources) {
        if (!rt::exists(source)) continue;
        std::string error;
        common::TableUse use(session, source, password, error);
        if (!use) return unread(source, error);
        if (!common::hasFieldsNamed(session, read)) return unread(source, {});
    }
    if (!makeWorkTable(session, work, password)) return unread(work.programPath(), session.lastError());
    {
        // The period's days and the customer are tests of the stored values, which the years'
        // keys answer: a start after the end keeps the end day alone.
        std::vector<rt::StoredTest> tests;
        if (filter.byPeriod) {
            const rt::DateTime start = dayOf(filter.start), end = dayOf(filter.end);
            // For a start on the 10th and an end on the 5th the range becomes the 5th to the 5th,
            // the same rule as inReconciliationPeriod.
            tests.push_back(rt::StoredTest::dayBetween(bills::kKeptDate, start <= end ? start : end, end));
        }
        if (filter.byCustomer) tests.push_back(rt::StoredTest::textIs(bills::kKeptParty, filter.customer));
        std::vector<std::string> fields;
        for (const rt::FieldDef& f : work.fields) fields.push_back(f.name);
        // Earlier years first, each in its table order; a missing year adds nothing. Every year is
        // read before the work table is written: a year read through the session becomes its
        // current table.
        std::vector<std::vector<rt::Value>> rows;
        for (const std::string& source : sources) {
            std::string readError;
            if (!common::walkPassingIfAny(session, source, password, tests, fields, [&](const rt::Row& row) {
                    std::vector<rt::Value> values;
                    // Field positions count from 1. The values follow the work table's field
                    // order, which append relies on because it gets no names.
                    for (int i = 1; i <= static_cast<int>(fields.size()); ++i) values.push_back(row.get(i));
                    rows.push_back(std::move(values));
                }, &readError))
                return unread(source, readError);
        }
        std::string error;
        common::TableUse use(session, work.programPath(), password, error);
        if (!use) return unread(work.programPath(), error);
        rt::TableBatch batch = session.batch();
        for (const auto& values : rows)
            if (!session.append(values)) return unread(work.programPath(), session.lastError());
        if (!batch.commit()) return unread(work.programPath(), session.lastError());
    }
    // The block above has ended, and with it the batch and the table use for writing, before the
    // table is opened again for reading.
    std::string error;
    common::TableUse use(session, work.programPath(), password, error);
    if (!use) return unread(work.programPath(), error);
    double total = 0;
    // The count serves as a plain walk: the callback returns false for each row, so the result
    // matters only when it is negative, which means the reading failed.
    const int walked = session.countWhere([&](const rt::Row& row) {
        std::vector<std::string> cells{rt::dateText(dayOf(row.date(bills::kKeptDate))), row.text(bills::kKeptNumber),
                                       row.text(bills::kKeptParty), rt::numberText(row.number(bills::kKeptAmount)),
                                       reconciliationNote(row.text(bills::kKeptSummary))};
        // The total adds the amounts as the list shows them.
        total += rt::textToNumber(cells[kReconciliationAmountColumn]);
        // The cells are moved away here, so the total has to take its amount text beforehand.
        out.rows.push_back(std::move(cells));
        return false;
    });
    if (walked < 0) return unread(work.programPath(), session.lastError());
    // The total is set only when there are rows, which keeps "no bills" apart from bills that add
    // up to zero.
    if (!out.rows.empty()) out.total = total;
    return out;
}

// The shares add up to 0.99 and each product is cut to a whole number, so the columns never exceed
// a non-negative w. At a w of 50 the third column gets 7, from 7.5.
std::vector<int> reconciliationColumnWidths(int w) {
    return {static_cast<int>(w * 0.12), static_cast<int>(w * 0.09), static_cast<int>(w * 0.15),
            static_cast<int>(w * 0.06), static_cast<int>(w * 0.57)};
}

}  // namespace statistics
