#include "commission/core/period_lines.h"

#include <cmath>
#include <unordered_map>

#include "bills/bills.h"
#include "common/core/table_store.h"
#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "statistics/statistics.h"

namespace commission {

namespace {

bool isCustomerReturn(const std::string& number) { return rt::bytePrefix(number, kCustomerReturnCode); }

double signedFor(bool isReturn, double x) { return isReturn && std::fabs(x) > kZeroSum ? -x : x; }

// What the user is told of a year table that is there but cannot be read: the table layer's words,
// and for a damaged file the one message that names it.
common::RuleResult unread(const std::string& path, const char* step, const std::string& why) {
    return common::RuleResult::failure(common::saysDamaged(why) ? common::damagedTableMessage(path)
                                                                : std::string(step) + "（" + rt::nativePath(path) +
                                                                      "）失败：" + why,
                                       common::NoticeIcon::Error);
}

// Reads the records of each year table the period spans whose calendar day lies in it, handing
// each to `take` with its date and the positions of `names` in the record: the date first, then
// the others (0 for a field the table lacks, which reads as empty). SQLite tests the day on the
// stored value and hands over the listed fields alone, so a record outside the period never
// reaches the program.
template <class Take>
common::RuleResult readPeriod(const std::vector<std::string>& paths, const std::string& password,
                              const rt::DateTime& start, const rt::DateTime& end,
                              const std::vector<std::string>& names, Take take) {
    for (const std::string& path : paths) {
        if (!rt::exists(path)) continue;
        rt::TableReading reading(path, password);
        if (!reading.ok()) return unread(path, "打开表", reading.error());
        const std::vector<rt::FieldDef> defs = reading.fields();
        std::vector<std::string> read;
        std::vector<int> at(names.size(), 0);
        bool dated = false;
        for (std::size_t i = 0; i < names.size(); ++i)
            for (const rt::FieldDef& f : defs)
                if (f.name == names[i]) {
                    read.push_back(f.name);
                    at[i] = static_cast<int>(read.size());
                    if (i == 0) dated = f.kind == rt::FieldKind::DateTime;
                    break;
                }
        // A table without its date field is no table of kept bills: read anyway, it would pass for
        // a period without sales.
        if (!dated) return unread(path, "打开表", "文件已损坏");
        rt::StoredTest inPeriod;
        inPeriod.kind = rt::StoredTest::Kind::DayBetween;
        inPeriod.field = names[0];
        inPeriod.from = start;
        inPeriod.to = end;
        const bool walked = reading.walk(
            {inPeriod}, [&](const rt::Row& row) { take(row, at, row.get(at[0]).date()); }, read);
        if (!walked) return unread(path, "读取表", reading.error());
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

// The fields a period's line is read from, in the order of their positions.
enum LineField { kLineDate, kLineNumber, kLineParty, kLineGoods, kLinePerson, kLineLink, kLineAmount, kLineRatio,
                 kLineCommission };
const std::vector<std::string>& lineFields() {
    static const std::vector<std::string> names = {
        bills::kKeptDate,           bills::kKeptNumber,         bills::kKeptParty,
        bills::kKeptGoodsName,      bills::kKeptCommissionPerson, bills::kKeptCommissionLink,
        bills::kKeptAmount,         bills::kKeptCommissionRatio,  bills::kKeptCommissionAmount};
    return names;
}

// The same for a period's bill header.
enum BillField { kBillDate, kBillNumber, kBillParty, kBillPerson, kBillSettlement, kBillAmount, kBillCommission };
const std::vector<std::string>& billFields() {
    static const std::vector<std::string> names = {bills::kKeptDate,       bills::kKeptNumber,
                                                   bills::kKeptParty,      bills::kKeptCommissionPerson,
                                                   bills::kKeptSettlement, bills::kKeptAmount,
                                                   bills::kKeptCommissionSum};
    return names;
}

}  // namespace

std::vector<int> commissionPeriodYears(const rt::DateTime& start, const rt::DateTime& end) {
    return statistics::periodYears(start, end);
}

PeriodSelection selectPeriodLines(rt::TableSession&, const std::string& salesFolder, const std::string& password,
                                  const rt::DateTime& start, const rt::DateTime& end) {
    PeriodSelection out;
    out.result = readPeriod(
        yearPaths(salesFolder, start, end, bills::keptLinePath), password, start, end, lineFields(),
        [&](const rt::Row& row, const std::vector<int>& at, const rt::DateTime& date) {
            PeriodLine line;
            line.date = date;
            line.number = row.textAt(at[kLineNumber]);
            const bool ret = isCustomerReturn(line.number);
            line.party = row.textAt(at[kLineParty]);
            line.goodsName = row.textAt(at[kLineGoods]);
            line.person = row.textAt(at[kLinePerson]);
            line.link = row.textAt(at[kLineLink]);
            line.amount = signedFor(ret, row.numberAt(at[kLineAmount]));
            line.ratio = row.numberAt(at[kLineRatio]);
            line.commission = signedFor(ret, row.numberAt(at[kLineCommission]));
            out.lines.push_back(std::move(line));
        });
    return out;
}

PeriodSelection selectPeriodBills(rt::TableSession&, const std::string& salesFolder, const std::string& password,
                                  const rt::DateTime& start, const rt::DateTime& end) {
    PeriodSelection out;
    out.result = readPeriod(
        yearPaths(salesFolder, start, end, bills::keptHeaderPath), password, start, end, billFields(),
        [&](const rt::Row& row, const std::vector<int>& at, const rt::DateTime& date) {
            PeriodBill bill;
            bill.date = date;
            bill.number = row.textAt(at[kBillNumber]);
            const bool ret = isCustomerReturn(bill.number);
            bill.party = row.textAt(at[kBillParty]);
            bill.person = row.textAt(at[kBillPerson]);
            bill.settlement = row.textAt(at[kBillSettlement]);
            bill.amount = signedFor(ret, row.numberAt(at[kBillAmount]));
            bill.commission = signedFor(ret, row.numberAt(at[kBillCommission]));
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
