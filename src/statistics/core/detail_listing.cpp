/*
 * Reads the kept bill lines in one walk, adds them up per goods cell and turns the sums into grid
 * texts with a closing total row. During the walk a map leads from a cell's key to its sums, and
 * each sums entry points at its row of the listing. The texts that depend on sums are therefore
 * filled in only after the last line. The remaining functions convert the parameter order to and
 * from its stored value and compose the grid's titles.
 */
#include "statistics/core/detail_listing.h"

#include <map>
#include <tuple>

#include "bills/bills.h"
#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"
#include "statistics/core/goods_table.h"

namespace statistics {

namespace {

struct CellSums {
    size_t row = 0;  // index into the listing
    double quantity = 0, amount = 0, profit = 0;
};

}  // namespace

std::string parameterOrderValue(ParameterOrder order) {
    switch (order) {
        case ParameterOrder::Level1First: return "1";
        case ParameterOrder::Level2First: return "2";
        case ParameterOrder::None: break;
    }
    return "";
}

ParameterOrder parameterOrderOf(const std::string& value) {
    if (value == "1") return ParameterOrder::Level1First;
    if (value == "2") return ParameterOrder::Level2First;
    return ParameterOrder::None;
}

DetailListing detailListing(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                            ParameterOrder order, StatisticsGroup group) {
    const bool withProfit = group != StatisticsGroup::Purchases;
    DetailListing out;
    std::vector<CellSums> sums;
    // Cell key -> its entry in `sums`; the listing keeps first-line order.
    std::map<std::tuple<std::string, std::string, std::string>, size_t> seen;
    std::string lastName, lastLead;
    const bool read = common::walkTableIfAny(
        session, tablePath, password, {bills::kKeptGoodsCode, bills::kKeptQuantity, bills::kKeptAmount},
        [&](const rt::Row& r) {
            const std::string actual = r.text(bills::kKeptActualCode);
            const std::string colour = r.text(bills::kKeptColour);
            // The index offered is the one the push_back below gives a new entry; a known key
            // keeps its own. Lines of cells A, B, A thus get 0, 1, 0.
            auto [it, isNew] = seen.try_emplace({r.text(bills::kKeptGoodsCode), actual, colour}, sums.size());
            if (isNew) {
                const std::string name = r.text(bills::kKeptGoodsName);
                const std::string size = r.text(bills::kKeptSize);
                std::vector<std::string> row(kDetailColumns);
                row[0] = std::to_string(out.rows.size() + 1);
                row[1] = actual;
                // Only a cell's first line gets here, so the comparison is with the row above, not
                // the line read before. Names X, X, Y, X show as X, blank, Y, X.
                if (name != lastName) row[2] = name;
                lastName = name;
                if (order != ParameterOrder::None) {
                    const bool level1 = order == ParameterOrder::Level1First;
                    const std::string& lead = level1 ? colour : size;
                    if (lead != lastLead) row[3] = lead;
                    lastLead = lead;
                    row[4] = level1 ? size : colour;
                }
                row[6] = r.text(bills::kKeptUnit);
                row[11] = r.text(bills::kKeptGoodsCode);
                row[12] = name;
                out.rows.push_back(std::move(row));
                sums.push_back({out.rows.size() - 1});
            }
            CellSums& s = sums[it->second];
            s.quantity += r.number(bills::kKeptQuantity);
            s.amount += r.number(bills::kKeptAmount);
            // For purchases the profit stays 0, which makes the cost below equal to the amount.
            if (withProfit) s.profit += r.number(bills::kKeptProfit);
        },
        &out.error);
    // Lines that are there but cannot be read are no lines: nothing is listed, not even a 累计 of 0.
    if (!read) {
        out.rows.clear();
        return out;
    }
    double quantity = 0, amount = 0, cost = 0, profit = 0;
    for (const CellSums& s : sums) {
        std::vector<std::string>& row = out.rows[s.row];
        row[5] = sumText(s.quantity);
        row[8] = sumText(s.amount);
        // Cost is derived, not read: an amount of 30 with a profit of 6 gives 24.
        row[9] = sumText(s.amount - s.profit);
        row[10] = sumText(s.profit);
        // Works from the texts of columns 5 and 8, so both must be set first.
        row[7] = averagePriceText(row[5], row[8]);
        // The totals add the numbers themselves, not the cell texts.
        quantity += s.quantity;
        amount += s.amount;
        cost += s.amount - s.profit;
        profit += s.profit;
    }
    // Columns not set below stay blank, the average price among them.
    out.total.assign(kDetailColumns, "");
    out.total[2] = kTotalRowText;
    out.total[5] = sumText(quantity);
    out.total[8] = sumText(amount);
    out.total[9] = sumText(cost);
    out.total[10] = sumText(profit);
    return out;
}

// Passes on only year, month and day, so a time of day never reaches the title.
std::string detailTimeTitle(const rt::DateTime& start, const rt::DateTime& end) {
    return "时间：" + rt::dateText({start.year, start.month, start.day}) + "——" +
           rt::dateText({end.year, end.month, end.day});
}

std::string detailScopeTitle(const std::string& scope, const std::string& object) {
    return "范围：" + scope + "      对象：" + object;
}

}  // namespace statistics
