#include "commission/core/period_lines.h"

#include <cmath>
#include <unordered_map>

#include "bills/bills.h"
#include "common/core/table_store.h"
#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "statistics/statistics.h"

namespace commission {

namespace {

int dayKey(const rt::DateTime& d) { return d.year * 10000 + d.month * 100 + d.day; }

bool isCustomerReturn(const std::string& number) { return rt::bytePrefix(number, kCustomerReturnCode); }

double signedFor(bool isReturn, double x) { return isReturn && std::fabs(x) > kZeroSum ? -x : x; }

// Reads every record of each year table the period spans whose calendar day lies in it, handing
// each one to `take` together with the positions found on the table's first record. The date is
// the only field read of a record outside the period.
template <class Positions, class Take>
common::RuleResult readPeriod(rt::TableSession& session, const std::vector<std::string>& paths,
                              const std::string& password, const rt::DateTime& start, const rt::DateTime& end,
                              Take take) {
    const int from = dayKey(start), to = dayKey(end);
    for (const std::string& path : paths) {
        if (!rt::exists(path)) continue;
        std::string error;
        common::TableUse use(session, path, password, error);
        if (!use) return common::RuleResult::failure(error, common::NoticeIcon::Error);
        Positions pos;
        bool found = false;
        int datePos = 0;
        session.countWhere([&](const rt::Row& row) {
            if (!found) {
                pos = Positions(row);
                datePos = row.position(bills::kKeptDate);
                found = true;
            }
            const rt::DateTime date = row.get(datePos).date();
            if (date.isNull()) return false;
            const int day = dayKey(date);
            if (day >= from && day <= to) take(row, pos, date);
            return false;
        });
    }
    return common::RuleResult::success();
}

std::vector<std::string> yearPaths(const std::string& salesFolder, const rt::DateTime& start, const rt::DateTime& end,
                                   std::string (*pathOf)(const std::string&, const std::string&)) {
    std::vector<std::string> paths;
    for (int y : statistics::periodYearsWithTables(salesFolder, start, end, pathOf))
        paths.push_back(pathOf(salesFolder, common::yearToLetters(y)));
    return paths;
}

struct LinePositions {
    LinePositions() = default;
    explicit LinePositions(const rt::Row& row)
        : number(row.position(bills::kKeptNumber)), party(row.position(bills::kKeptParty)),
          goods(row.position(bills::kKeptGoodsName)), person(row.position(bills::kKeptCommissionPerson)),
          link(row.position(bills::kKeptCommissionLink)), amount(row.position(bills::kKeptAmount)),
          ratio(row.position(bills::kKeptCommissionRatio)), commission(row.position(bills::kKeptCommissionAmount)) {}
    int number = 0, party = 0, goods = 0, person = 0, link = 0, amount = 0, ratio = 0, commission = 0;
};

struct BillPositions {
    BillPositions() = default;
    explicit BillPositions(const rt::Row& row)
        : number(row.position(bills::kKeptNumber)), party(row.position(bills::kKeptParty)),
          person(row.position(bills::kKeptCommissionPerson)), settlement(row.position(bills::kKeptSettlement)),
          amount(row.position(bills::kKeptAmount)), commission(row.position(bills::kKeptCommissionSum)) {}
    int number = 0, party = 0, person = 0, settlement = 0, amount = 0, commission = 0;
};

}  // namespace

std::vector<int> commissionPeriodYears(const rt::DateTime& start, const rt::DateTime& end) {
    return statistics::periodYears(start, end);
}

PeriodSelection selectPeriodLines(rt::TableSession& session, const std::string& salesFolder,
                                  const std::string& password, const rt::DateTime& start, const rt::DateTime& end) {
    PeriodSelection out;
    out.result = readPeriod<LinePositions>(
        session, yearPaths(salesFolder, start, end, bills::keptLinePath), password, start, end,
        [&](const rt::Row& row, const LinePositions& p, const rt::DateTime& date) {
            PeriodLine line;
            line.date = date;
            line.number = row.get(p.number).text();
            const bool ret = isCustomerReturn(line.number);
            line.party = row.get(p.party).text();
            line.goodsName = row.get(p.goods).text();
            line.person = row.get(p.person).text();
            line.link = row.get(p.link).text();
            line.amount = signedFor(ret, row.get(p.amount).number());
            line.ratio = row.get(p.ratio).number();
            line.commission = signedFor(ret, row.get(p.commission).number());
            out.lines.push_back(std::move(line));
        });
    return out;
}

PeriodSelection selectPeriodBills(rt::TableSession& session, const std::string& salesFolder,
                                  const std::string& password, const rt::DateTime& start, const rt::DateTime& end) {
    PeriodSelection out;
    out.result = readPeriod<BillPositions>(
        session, yearPaths(salesFolder, start, end, bills::keptHeaderPath), password, start, end,
        [&](const rt::Row& row, const BillPositions& p, const rt::DateTime& date) {
            PeriodBill bill;
            bill.date = date;
            bill.number = row.get(p.number).text();
            const bool ret = isCustomerReturn(bill.number);
            bill.party = row.get(p.party).text();
            bill.person = row.get(p.person).text();
            bill.settlement = row.get(p.settlement).text();
            bill.amount = signedFor(ret, row.get(p.amount).number());
            bill.commission = signedFor(ret, row.get(p.commission).number());
            out.bills.push_back(std::move(bill));
        });
    return out;
}

std::vector<SalesBlock> groupPeriodLines(const std::vector<PeriodLine>& lines, LineText block, LineText key) {
    std::vector<SalesBlock> blocks;
    std::unordered_map<std::string, std::size_t> blockAt;
    // Group positions per block, keyed by the block's index.
    std::vector<std::unordered_map<std::string, std::size_t>> groupAt;
    for (const PeriodLine& line : lines) {
        const std::string& name = line.*block;
        auto [b, newBlock] = blockAt.try_emplace(name, blocks.size());
        if (newBlock) {
            blocks.push_back({name, {}, 0, 0});
            groupAt.emplace_back();
        }
        SalesBlock& target = blocks[b->second];
        const std::string& k = line.*key;
        auto [g, newGroup] = groupAt[b->second].try_emplace(k, target.groups.size());
        if (newGroup) target.groups.push_back({k, 0, 0});
        SalesGroup& group = target.groups[g->second];
        group.amount += line.amount;
        group.commission += line.commission;
        target.amount += line.amount;
        target.commission += line.commission;
    }
    return blocks;
}

SalesBlock blockNamed(const std::vector<SalesBlock>& blocks, const std::string& name) {
    for (const SalesBlock& b : blocks)
        if (b.name == name) return b;
    return {name, {}, 0, 0};
}

std::string sumText(double x) { return std::fabs(x) > kZeroSum ? rt::numberText(x) : "0"; }

std::string periodText(const rt::DateTime& start, const rt::DateTime& end) {
    return rt::dateText({start.year, start.month, start.day}) + "--" + rt::dateText({end.year, end.month, end.day});
}

}  // namespace commission
