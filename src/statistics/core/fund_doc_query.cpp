#include "statistics/core/fund_doc_query.h"

#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "runtime/data/file_ops.h"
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
    const WorkCopy copy = copyIntoWorkTable(session, yearTablePath, password, monthResultTable(), [&](const rt::Row& row) {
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
    const WorkCopy copy =
        copyIntoWorkTable(session, yearTablePath, password, partnerResultTable(), [&](const rt::Row& row) {
            return row.text(vouchers::kFinanceDocParty) == partner && row.date(vouchers::kFinanceDocDate).month == month;
        });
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
