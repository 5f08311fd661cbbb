/*
 * Adds sorted lines up per partner in one walk and writes the sums as a display table, and
 * separately lists the partners a tree offers. Sums stay numbers until their row is written, so
 * the closing row adds unrounded values rather than the texts above it. Cost is not read but
 * derived as amount less profit.
 */
#include "statistics/core/partner_summary.h"

#include <unordered_map>

#include "bills/bills.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"

namespace statistics {

namespace {

struct PartnerSums {
    std::string name;
    double amount = 0, profit = 0;
};

}  // namespace

StatisticsTable buildPartnerSummary(rt::TableSession& session, const std::string& sortedPath,
                                    const std::string& password, StatisticsGroup group) {
    StatisticsTable out;
    if (group != StatisticsGroup::Sales && group != StatisticsGroup::Purchases) return out;
    const bool sales = group == StatisticsGroup::Sales;
    // Header, widths and rows are all built for five columns and cut to this count, so purchases
    // lose cost and profit everywhere alike.
    const size_t columns = sales ? 5 : 3;
    std::vector<std::string> header{"序号", "单位名称", "金额合计", "成本合计", "利润合计"};
    header.resize(columns);
    out.rows.push_back(std::move(header));
    out.widthPercent = {5, 30, 10, 10, 10};
    out.widthPercent.resize(columns);
    out.centredHeaderColumns = static_cast<int>(columns);
    out.boldRows.push_back(0);

    std::vector<PartnerSums> sums;
    std::unordered_map<std::string, size_t> seen;
    // Lines that are there but cannot be read are no lines: no figures, and the file named. (The
    // goods table's sorted copy has no 单位名 and reads as lines of one nameless partner.)
    if (!common::walkTableIfAny(session, sortedPath, password, {bills::kKeptAmount},
                                [&](const rt::Row& r) {
                                    const std::string name = r.text(bills::kKeptParty);
                                    // The map holds positions in sums, not references, because
                                    // push_back may move the elements. Names B, A, B get positions
                                    // 0, 1, 0, which keeps the order of first appearance.
                                    auto [it, isNew] = seen.try_emplace(name, sums.size());
                                    if (isNew) sums.push_back({name});
                                    PartnerSums& s = sums[it->second];
                                    s.amount += r.number(bills::kKeptAmount);
                                    s.profit += r.number(bills::kKeptProfit);
                                },
                                &out.error))
        return out;
    double amount = 0, cost = 0, profit = 0;
    for (size_t i = 0; i < sums.size(); ++i) {
        const PartnerSums& s = sums[i];
        // An amount of 120 with a profit of 20 shows a cost of 100.
        std::vector<std::string> row{std::to_string(i + 1), s.name, sumText(s.amount), sumText(s.amount - s.profit),
                                     sumText(s.profit)};
        row.resize(columns);
        out.rows.push_back(std::move(row));
        amount += s.amount;
        cost += s.amount - s.profit;
        profit += s.profit;
    }
    std::vector<std::string> total{"", kTotalRowText, sumText(amount), sumText(cost), sumText(profit)};
    total.resize(columns);
    out.rows.push_back(std::move(total));
    return out;
}

std::vector<std::string> partnerTreeItems(rt::TableSession& session, const std::string& partnerTablePath,
                                          const std::string& password, std::string* error) {
    std::vector<std::string> items;
    // Cleared here because the return for a missing table comes before the walk that could set it.
    if (error) error->clear();
    if (!rt::exists(partnerTablePath)) return items;
    items.push_back(kDefaultPartner);
    // On failure the default entry goes as well, so an empty list differs from a table without
    // records, which still offers the default.
    if (!common::walkTableIfAny(session, partnerTablePath, password, {partners::kCustomerName},
                                [&](const rt::Row& r) { items.push_back(r.text(partners::kCustomerName)); }, error))
        items.clear();
    return items;
}

}  // namespace statistics
