/*
 * Decides who may be picked as handler or associated person of a bill, works out the commission
 * each line earns, and converts order deposits. Commission runs from the customer's region to its
 * position in the region table, from there to that region's item in the goods' ratio list, and
 * then through the associated person's reduction into the line's two commission cells. Ratios and
 * amounts travel as text and become numbers only for the arithmetic. The pickers and deposit
 * functions return their results, while the line functions change the rows they are given.
 */
#include "bills/core/entry/header_pickers.h"

#include "common/core/matrix_text.h"
#include "common/core/money.h"
#include "common/core/region_ratio_list.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/party_account.h"
#include "bills/core/tables.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

// A line may hold fewer cells than the column asked for; the missing ones read as empty.
std::string cell(const BillLine& line, int column) {
    return column < static_cast<int>(line.size()) ? line[column] : std::string();
}

void setCell(BillLine& line, int column, std::string text) {
    // Growing the line first keeps the write in bounds; the cells in between become empty.
    if (column >= static_cast<int>(line.size())) line.resize(column + 1);
    line[column] = std::move(text);
}

// The position of the customer's region in the region table (1 = first), 0 when it is none.
int regionPosition(const CommissionContext& c) {
    for (size_t i = 0; i < c.regionNames.size(); ++i)
        if (c.regionNames[i] == c.customerRegion) return static_cast<int>(i) + 1;
    return 0;
}

std::string reduced(const std::string& ratio, const CommissionContext& c) {
    // Without an associated person the ratio text goes through untouched, not even rounded. With
    // one, "0.05" and a reduction of "0.8" give 0.04.
    if (!c.hasAssociate) return ratio;
    return rt::numberText(rt::roundTo(rt::textToNumber(ratio) * rt::textToNumber(c.addOnReduction), 3));
}

}  // namespace

common::RuleResult checkHandlerList(bool salesBill, const common::CommissionScheme& scheme, const std::string& party) {
    if (!salesBill) return common::RuleResult::success();
    // The closed scheme is tested before the region rule, so the user is not sent to choose a
    // customer for a commission that is off.
    if (scheme.closed())
        return common::RuleResult::failure(kCommissionClosedMessage, common::NoticeIcon::None, kCommissionClosedTitle);
    // Region ratios need the customer's region, so the customer comes first.
    if (scheme.usesRegionRatios() && party == kDefaultParty)
        return common::RuleResult::failure(kChooseCustomerFirstMessage);
    return common::RuleResult::success();
}

std::vector<std::string> handlerChoices(rt::TableSession& session, const std::string& staffTablePath,
                                        const std::string& employeeTablePath, const std::string& password,
                                        std::string* error) {
    std::string unread;
    // The fallback below depends on the error text, so a caller that passes no error still needs
    // somewhere for it to go.
    if (!error) error = &unread;
    std::vector<std::string> names = hr::staffNames(session, staffTablePath, password, error);
    // Only a staff table without names falls back to the roster: a damaged one would offer everyone.
    if (names.empty() && error->empty()) names = hr::staffNames(session, employeeTablePath, password, error);
    return names;
}

AddOnLinks associateChoices(const AddOnLinks& links, const std::string& handler) {
    if (handler.empty()) return links;
    AddOnLinks out;
    for (const auto& l : links)
        if (l.second == handler) out.push_back(l);
    return out;
}

std::string regionCommissionRate(const std::string& ratioList, const CommissionContext& c) {
    // Position 0, for a region not in the table, is passed on as it is and ends in an empty ratio.
    // The region count goes along so that a list of another length is not read by position.
    const auto ratio = common::RegionRatioList::read(ratioList).plainRatio(regionPosition(c),
                                                                           static_cast<int>(c.regionNames.size()));
    return ratio ? reduced(*ratio, c) : std::string();
}

std::string regionCellCommissionRate(const std::string& ratioList, const CommissionContext& c, int matrixRow,
                                     int matrixColumn) {
    // Two lookups follow each other: the region picks an item of the list, then the matrix row and
    // column pick a cell within it. Either one coming back empty gives an empty ratio, and the
    // reduction applies only to a ratio that was found.
    const auto item = common::RegionRatioList::read(ratioList).parameterItem(regionPosition(c));
    if (!item) return {};
    const std::string ratio = common::parameterCellRatio(*item, matrixRow, matrixColumn);
    return ratio.empty() ? std::string() : reduced(ratio, c);
}

bool recalcLineCommission(rt::TableSession& session, const std::string& commissionTablePath,
                          const std::string& password, const CommissionContext& c, BillLineRows& lines,
                          std::string* error) {
    if (!rt::exists(commissionTablePath)) {
        // A missing table is told apart from an unreadable one by the error text: both return
        // false, but only the unreadable one leaves a message.
        if (error) error->clear();
        return false;
    }
    std::string unread;
    const auto records = common::recordsIfAny<goods::CommissionRecord>(session, commissionTablePath, password, &unread);
    if (error) *error = unread;
    // Leaving before the loop keeps the lines all old or all new, never a mix. The local text
    // detects the failure even when the caller passes no error.
    if (!unread.empty()) return false;
    for (auto& line : lines) {
        const std::string code = cell(line, kColGoodsCode);
        // The first record with the line's goods code wins; later duplicates are not looked at.
        const goods::CommissionRecord* found = nullptr;
        for (const auto& r : records)
            if (r.code == code) {
                found = &r;
                break;
            }
        if (!found) continue;
        // The record's mode decides how its ratio text is read: per matrix cell when true, one
        // plain ratio per region otherwise.
        const bool byCell = rt::Value(found->mode).logical();
        const std::string ratio =
            byCell ? regionCellCommissionRate(found->ratio, c,
                                              static_cast<int>(rt::textToNumber(cell(line, kColMatrixRow))),
                                              static_cast<int>(rt::textToNumber(cell(line, kColMatrixCol))))
                   : regionCommissionRate(found->ratio, c);
        setCell(line, kColCommissionRatio, ratio);
        // The amount uses the ratio as already reduced and rounded, so it agrees with the ratio
        // the line shows. A ratio of 0.0375 reduced by 0.5 is kept as 0.019, and a line of 1000
        // then earns 19, not 18.75.
        setCell(line, kColCommissionAmount,
                rt::numberText(rt::roundTo(rt::textToNumber(cell(line, kColAmount)) * rt::textToNumber(ratio), 2)));
    }
    return true;
}

void clearLineCommission(BillLineRows& lines) {
    for (auto& line : lines) {
        setCell(line, kColCommissionRatio, "");
        setCell(line, kColCommissionAmount, "");
    }
}

std::optional<std::string> depositInCurrency(const std::string& deposit, const std::string& currencyRatio) {
    // Only an empty text means no deposit; a typed "0" is still converted. "100" at a ratio of
    // "0.5" gives 50.
    if (deposit.empty()) return std::nullopt;
    return rt::numberText(rt::roundTo(rt::textToNumber(deposit) * rt::textToNumber(currencyRatio), 2));
}

TypedDeposit typedOrderDeposit(const std::string& typed, const std::string& label, const std::string& currencyRatio) {
    TypedDeposit out;
    const common::MoneyReading read = common::readMoneyBox(typed, label, common::MoneyRule::NotNegative);
    if (!read) {
        // The counted text stays empty here, just as for an empty cell, so callers must look at
        // the result to tell a refusal from no deposit.
        out.result = common::RuleResult::failure(read.refusal, common::NoticeIcon::Warning);
        return out;
    }
    out.result = common::RuleResult::success();
    // A cell of spaces alone counts as empty. Otherwise the amount that was read is written out
    // again and converted, so the conversion never works on the raw typed text.
    if (!common::trimSpaces(typed).empty())
        out.counted = depositInCurrency(common::fenText(*read.fen), currencyRatio).value_or("");
    return out;
}

}  // namespace bills
