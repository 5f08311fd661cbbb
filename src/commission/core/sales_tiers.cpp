/*
 * Turns a sales total into a commission by way of stored tiers, and carries the tiers between
 * their table and the texts of the grid. Grid rows have to go through salesTierRefusal before
 * tierFromTexts, since the conversion reads unusable text as 0 and has no way to report it.
 */
#include "commission/core/sales_tiers.h"

#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace commission {

namespace {
// Bounds are compared with this margin so that an amount equal to a bound, give or take the
// error of its sum, falls on the side the rule means.
constexpr double kTierMargin = 1e-7;
}  // namespace

// A bound shared by two tiers belongs to the lower one: with 0 to 1000 and 1000 to 5000, an amount
// of 1000 passes 1000 - 1000 <= 1e-7 in the first tier. Where tiers overlap, record order decides.
double salesTierRatio(const std::vector<SalesTier>& tiers, double amount) {
    for (const SalesTier& t : tiers)
        if (amount - t.lower > kTierMargin && amount - t.upper <= kTierMargin) return t.ratio;
    return 0;
}

double salesTierCommission(const std::vector<SalesTier>& tiers, double amount) {
    return rt::roundTo(amount * salesTierRatio(tiers, amount), 2);
}

std::vector<SalesTier> loadCommissionTiers(rt::TableSession& session, const std::string& commissionFolder,
                                           const std::string& password, std::string* error) {
    // An empty result alone does not tell a shop without tiers from an unreadable table; the
    // caller has to look at *error.
    return common::recordsIfAny<SalesTier>(session, salesTierTable().pathIn(commissionFolder), password, error);
}

std::optional<common::CellRefusal> salesTierRefusal(const std::vector<std::vector<std::string>>& rows) {
    return common::firstRefusedCell(
        rows, {{0, [](const std::string& t) { return common::amountRefusal("最低销售金额", t, true); }},
               {1, [](const std::string& t) { return common::amountRefusal("最高销售金额", t, true); }},
               {2, [](const std::string& t) { return common::ratioRefusal("提成比例", t, common::kNoUpperBound, true); }}});
}

SalesTier tierFromTexts(const std::string& lower, const std::string& upper, const std::string& ratio) {
    return {rt::textToNumber(common::trimSpaces(lower)), rt::textToNumber(common::trimSpaces(upper)),
            rt::textToNumber(common::trimSpaces(ratio))};
}

std::vector<std::string> tierTexts(const SalesTier& tier) {
    return {rt::numberText(tier.lower), rt::numberText(tier.upper), rt::numberText(tier.ratio)};
}

common::RuleResult saveSalesTiers(rt::TableSession& session, const std::string& commissionFolder,
                                  const std::string& password, const std::vector<SalesTier>& tiers) {
    common::TableStore<SalesTier> store(session, salesTierTable().pathIn(commissionFolder), password);
    if (!store.replaceAll(tiers)) return common::RuleResult::failure(kSaveFailedMessage, common::NoticeIcon::Error);
    return common::RuleResult::success().notify(kTiersSavedMessage);
}

}  // namespace commission
