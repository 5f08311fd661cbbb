#include "statistics/core/fund_doc_query.h"

#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "statistics/core/work_copy.h"

namespace statistics {

namespace {

common::TableDef fundDocWorkTable(const char* file) {
    return {common::kWorkTableFolder, file, vouchers::financeDocTable().fields};
}

std::vector<std::vector<std::string>> cellsOf(const std::vector<vouchers::FinanceDocRecord>& docs) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(docs.size());
    for (const auto& d : docs) rows.push_back(fundDocCells(d));
    return rows;
}

// What a query lists: its work table as the copy left it, nothing when the copy failed (the file
// may still hold an earlier result).
FundDocList listOf(rt::TableSession& session, const WorkCopy& copy, const common::TableDef& work,
                   const std::string& password, common::RuleResult result = {}) {
    if (!copy.ok) return {std::move(result), {}};
    return {std::move(result), fundDocWorkRows(session, work, password)};
}

// The year a documents table is kept for, read back from the letters of its file name
// (financeDocTablePath); nullopt for a name that holds no year of four digits.
std::optional<int> yearOfDocTable(const std::string& path) {
    const std::string name = rt::asciiLower(rt::fileNameOf(path));
    const std::string suffix = rt::asciiLower(vouchers::kFinanceDocFileSuffix);
    if (name.size() != 4 + suffix.size() || name.compare(4, suffix.size(), suffix) != 0) return std::nullopt;
    int year = 0;
    for (size_t i = 0; i < 4; ++i) {
        const char c = name[i];
        if (c == 'j') year *= 10;
        else if (c >= 'a' && c <= 'i') year = year * 10 + (c - 'a' + 1);
        else return std::nullopt;
    }
    return year;
}

// The planned reads of a month's documents: the month of the table's year through the date key,
// then any document dated outside that year (a year's table holds none the program wrote), whose
// month the copy checks. A month outside 1..12 finds none; a table named for no year is read whole
// and checked. `more` narrows every read; with `checkYear`, the year's month is checked too.
std::vector<WorkRead> monthReads(const std::string& yearTablePath, int month, const std::vector<rt::StoredTest>& more,
                                 bool checkYear = false) {
    const auto with = [&](std::vector<rt::StoredTest> tests, bool checked) {
        tests.insert(tests.end(), more.begin(), more.end());
        return WorkRead{std::move(tests), checked};
    };
    const std::optional<int> year = yearOfDocTable(yearTablePath);
    if (!year) return {with({}, true)};
    if (month < 1 || month > 12) return {};
    const auto on = [&](const rt::DateTime& from, const rt::DateTime& to, bool checked) {
        return with({rt::StoredTest::dayBetween(vouchers::kFinanceDocDate, from, to)}, checked);
    };
    return {on({*year, month, 1}, {*year, month, rt::daysInMonth(*year, month)}, checkYear),
            on({1, 1, 1}, {*year - 1, 12, 31}, true), on({*year + 1, 1, 1}, {9999, 12, 31}, true)};
}

}  // namespace

const std::vector<FundDocType>& fundDocTypes() {
    static const std::vector<FundDocType> types{
        {"全部单据", ""},   {"收货款", "SH"},   {"付货款", "FH"},       {"职工借款", "FJ"},
        {"日常报销", "TX"}, {"借款报销", "TJ"}, {"银行单", kBankDocCode},
    };
    return types;
}

std::string fundDocTypeCode(int entry) {
    const auto& types = fundDocTypes();
    if (entry < 0 || entry >= static_cast<int>(types.size())) return {};
    return types[static_cast<size_t>(entry)].code;
}

bool fundDocTypeMatches(const std::string& typeCode, const std::string& number) {
    if (typeCode.empty()) return true;
    const std::string prefix = number.substr(0, 2);
    if (typeCode == kBankDocCode) return prefix == "ZY" || prefix == "ZX";
    return prefix == typeCode;
}

const common::TableDef& monthResultTable() {
    static const common::TableDef def = common::defineTable(fundDocWorkTable("anyt.edb"));
    return def;
}
const common::TableDef& dayResultTable() {
    static const common::TableDef def = common::defineTable(fundDocWorkTable("anrt.edb"));
    return def;
}
const common::TableDef& partnerResultTable() {
    static const common::TableDef def = common::defineTable(fundDocWorkTable("lsdh.edb"));
    return def;
}

std::vector<std::string> fundDocHeader() { return {"日期", "单据编号", "收付款单位", "金额", "内容", "综合"}; }

std::vector<std::string> fundDocCells(const vouchers::FinanceDocRecord& doc) {
    return {rt::dateText({doc.date.year, doc.date.month, doc.date.day}),
            doc.number,
            doc.party,
            rt::numberText(doc.amount),
            doc.text,
            doc.summary};
}

FundDocList queryFundDocMonth(rt::TableSession& session, const std::string& yearTablePath,
                              const std::string& password, int month, const std::string& typeCode) {
    // The type is checked on the month's documents: a test of the number's first letters would
    // let SQLite search the number key for a whole year of one type.
    const WorkCopy copy = copyPassingIntoWorkTable(
        session, yearTablePath, password, monthResultTable(),
        monthReads(yearTablePath, month, {}, !typeCode.empty()), [&](const rt::Row& row) {
            return row.date(vouchers::kFinanceDocDate).month == month &&
                   fundDocTypeMatches(typeCode, row.text(vouchers::kFinanceDocNumber));
        });
    common::RuleResult result;
    if (!copy.ok && copy.sourceOpened && typeCode.empty()) result.notify(copy.error, common::NoticeIcon::None, kFundDocCaption);
    return listOf(session, copy, monthResultTable(), password, std::move(result));
}

FundDocList queryFundDocDay(rt::TableSession& session, const std::string& password, int day,
                            const std::string& typeCode) {
    const WorkCopy copy =
        copyIntoWorkTable(session, monthResultTable().programPath(), password, dayResultTable(), [&](const rt::Row& row) {
            return row.date(vouchers::kFinanceDocDate).day == day &&
                   fundDocTypeMatches(typeCode, row.text(vouchers::kFinanceDocNumber));
        });
    return listOf(session, copy, dayResultTable(), password);
}

FundDocList queryFundDocPartner(rt::TableSession& session, const std::string& yearTablePath,
                                const std::string& password, const std::string& partner, int month) {
    const WorkCopy copy = copyPassingIntoWorkTable(
        session, yearTablePath, password, partnerResultTable(),
        monthReads(yearTablePath, month, {rt::StoredTest::textIs(vouchers::kFinanceDocParty, partner)}),
        [&](const rt::Row& row) { return row.date(vouchers::kFinanceDocDate).month == month; });
    return listOf(session, copy, partnerResultTable(), password);
}

std::optional<std::vector<std::string>> findFundDocByNumber(rt::TableSession& session,
                                                            const std::string& yearTablePath,
                                                            const std::string& password, const std::string& number,
                                                            std::string* error) {
    const auto docs = common::recordsPassingIfAny<vouchers::FinanceDocRecord>(
        session, yearTablePath, password, {rt::StoredTest::textIs(vouchers::kFinanceDocNumber, number)}, error);
    if (docs.empty()) return std::nullopt;
    return fundDocCells(docs.front());
}

std::vector<std::vector<std::string>> fundDocWorkRows(rt::TableSession& session, const common::TableDef& workTable,
                                                      const std::string& password, std::string* error) {
    return cellsOf(common::recordsIfAny<vouchers::FinanceDocRecord>(session, workTable.programPath(), password, error));
}

FundDocStaff fundDocStaff(const std::string& summary) {
    if (summary.empty()) return {};
    return {common::splitItem(summary, 1, "$"), common::splitItem(summary, 2, "$"), common::splitItem(summary, 3, "$")};
}

std::vector<int> fundDocColumnWidths(int w) {
    return {static_cast<int>(w * 0.28), static_cast<int>(w * 0.28), static_cast<int>(w * 0.25),
            static_cast<int>(w * 0.15), 0, 0};
}

}  // namespace statistics
