#include "statistics/core/goods_table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "bills/bills.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "statistics/core/collection.h"
#include "statistics/core/tables.h"

namespace statistics {

namespace {

constexpr int kSalesColumns = 12;
constexpr int kPurchaseColumns = 9;
constexpr int kCentredHeaderColumns = 11;
constexpr double kGoodsTableZeroTolerance = 1e-7;

enum Col { kNo = 0, kCode = 1, kName = 2, kQuantity = 5, kUnit = 6, kAverage = 7, kAmount = 8, kCost = 9, kProfit = 10, kActual = 11 };

// One goods code's sums and the texts of its first line.
struct GoodsSums {
    std::string code, name, unit, actualCode;
    double quantity = 0, amount = 0, profit = 0;
};

int columnsOf(StatisticsGroup group) { return group == StatisticsGroup::Sales ? kSalesColumns : kPurchaseColumns; }

}  // namespace

std::vector<std::string> goodsTableHeader(StatisticsGroup group, const std::string& level1Title,
                                          const std::string& level2Title) {
    std::vector<std::string> header{"序号", "商品编号", "商品名称", level1Title, level2Title, "数量",
                                    "单位", "均价",     "金额",     "成本",      "利润",      "实际编号"};
    header.resize(columnsOf(group));
    return header;
}

std::vector<double> goodsTableWidths(StatisticsGroup group) {
    std::vector<double> widths{5, 17, 24, 0, 0, 8, 8, 8, 10, 8, 8, 0};
    widths.resize(columnsOf(group));
    return widths;
}

std::string sumText(double x) { return rt::numberText(x); }

std::string averagePriceText(const std::string& quantityText, const std::string& amountText) {
    const double quantity = rt::textToNumber(quantityText);
    if (!(quantity > kGoodsTableZeroTolerance)) return {};
    return rt::numberText(rt::roundTo(rt::textToNumber(amountText) / quantity, 2));
}

namespace {

// Sums the lines of the table at path that meet cond (all when empty) per goods code, in one pass:
// goods in the order their codes first appear, each one's values added in table order. A missing
// table has no lines; one that is there but cannot be read gives none with *error set, so that
// its goods are not shown as sums of nothing.
std::vector<GoodsSums> sumGoods(rt::TableSession& session, const std::string& path, const std::string& password,
                                bool sales, const rt::ConditionRoutine& cond, std::string* error) {
    std::vector<GoodsSums> goods;
    error->clear();
    if (!rt::exists(path)) return goods;
    // The seven fields the sums are made of.
    const std::vector<std::string> read{bills::kKeptGoodsCode, bills::kKeptGoodsName, bills::kKeptUnit,
                                        bills::kKeptActualCode, bills::kKeptQuantity, bills::kKeptAmount,
                                        bills::kKeptProfit};
    common::TableUse use(session, path, password, *error);
    const auto refuse = [&] {
        if (error->empty() || common::saysDamaged(*error)) *error = common::damagedTableMessage(path);
        goods.clear();
        return goods;
    };
    if (!use) return refuse();
    if (!common::hasFieldsNamed(session, read)) return refuse();
    std::unordered_map<std::string, std::size_t> index;
    int pCode = 0, pName = 0, pUnit = 0, pActual = 0, pQuantity = 0, pAmount = 0, pProfit = 0;
    std::size_t last = 0;  // the goods the line before added to
    const auto add = [&](const rt::Row& row) {
        if (cond && !cond(row)) return false;
        if (pCode == 0) {
            pCode = row.position(bills::kKeptGoodsCode);
            pName = row.position(bills::kKeptGoodsName);
            pUnit = row.position(bills::kKeptUnit);
            pActual = row.position(bills::kKeptActualCode);
            pQuantity = row.position(bills::kKeptQuantity);
            pAmount = row.position(bills::kKeptAmount);
            pProfit = row.position(bills::kKeptProfit);
        }
        const rt::Value codeValue = row.get(pCode);
        const std::string* raw = codeValue.rawText();
        std::string text;
        if (!raw) raw = &(text = codeValue.text());
        // Lines of one goods mostly come together, so a line mostly adds to the goods of the line before.
        if (last >= goods.size() || goods[last].code != *raw) {
            auto [it, added] = index.try_emplace(*raw, goods.size());
            if (added) {
                GoodsSums g;
                g.code = *raw;
                g.name = row.get(pName).text();
                g.unit = row.get(pUnit).text();
                g.actualCode = row.get(pActual).text();
                goods.push_back(std::move(g));
            }
            last = it->second;
        }
        GoodsSums& g = goods[last];
        g.quantity += row.get(pQuantity).number();
        g.amount += row.get(pAmount).number();
        if (sales) g.profit += row.get(pProfit).number();
        return false;
    };
    // A condition may read any field; without one the pass reads the seven it adds up from.
    const int walked = cond ? session.countWhere(add) : session.countWhereReading(read, add);
    if (walked < 0) {
        *error = session.lastError();
        return refuse();
    }
    return goods;
}

// The table of lines that could not be read: the header alone, and why.
StatisticsTable unreadTable(StatisticsGroup group, const std::string& level1Title, const std::string& level2Title,
                            const std::string& error) {
    StatisticsTable table;
    table.widthPercent = goodsTableWidths(group);
    table.centredHeaderColumns = std::min(kCentredHeaderColumns, columnsOf(group));
    table.rows.push_back(goodsTableHeader(group, level1Title, level2Title));
    table.boldRows = {0};
    table.error = error;
    return table;
}

StatisticsTable goodsTableOf(const std::vector<GoodsSums>& goods, StatisticsGroup group,
                             const std::string& level1Title, const std::string& level2Title) {
    const bool sales = group == StatisticsGroup::Sales;
    const int columns = columnsOf(group);
    StatisticsTable table;
    table.widthPercent = goodsTableWidths(group);
    table.centredHeaderColumns = std::min(kCentredHeaderColumns, columns);
    table.rows.push_back(goodsTableHeader(group, level1Title, level2Title));

    double totalQuantity = 0, totalAmount = 0, totalCost = 0, totalProfit = 0;
    int number = 1;
    for (const GoodsSums& g : goods) {
        std::vector<std::string> row(columns);
        const double cost = g.amount - g.profit;
        row[kNo] = std::to_string(number++);
        row[kCode] = g.code;
        row[kName] = g.name;
        row[kQuantity] = sumText(g.quantity);
        row[kUnit] = g.unit;
        row[kAmount] = sumText(g.amount);
        if (sales) {
            row[kCost] = sumText(cost);
            row[kProfit] = sumText(g.profit);
            row[kActual] = g.actualCode;
        }
        row[kAverage] = averagePriceText(row[kQuantity], row[kAmount]);
        totalQuantity += g.quantity;
        totalAmount += g.amount;
        totalCost += cost;
        totalProfit += g.profit;
        table.rows.push_back(std::move(row));
    }
    std::vector<std::string> total(columns);
    total[kCode] = kTotalRowText;
    total[kQuantity] = sumText(totalQuantity);
    total[kAmount] = sumText(totalAmount);
    if (sales) {
        total[kCost] = sumText(totalCost);
        total[kProfit] = sumText(totalProfit);
    }
    table.rows.push_back(std::move(total));
    table.boldRows = {0, static_cast<int>(table.rows.size()) - 1};
    return table;
}

}  // namespace

StatisticsTable buildGoodsStatisticsTable(rt::TableSession& session, const std::string& sortedPath,
                                          const std::string& password, StatisticsGroup group,
                                          const std::string& level1Title, const std::string& level2Title) {
    std::string error;
    const std::vector<GoodsSums> goods = sumGoods(session, sortedPath, password, group == StatisticsGroup::Sales, {}, &error);
    if (!error.empty()) return unreadTable(group, level1Title, level2Title, error);
    return goodsTableOf(goods, group, level1Title, level2Title);
}

StatisticsTable buildCollectedGoodsTable(rt::TableSession& session, const std::string& password,
                                         StatisticsGroup group, const std::string& level1Title,
                                         const std::string& level2Title, const rt::ConditionRoutine& cond) {
    std::string error;
    std::vector<GoodsSums> goods =
        sumGoods(session, workPaths().collected, password, group == StatisticsGroup::Sales, cond, &error);
    if (!error.empty()) return unreadTable(group, level1Title, level2Title, error);
    // The order the sort by 编号 gives: codes in the table collation, and codes that collate alike
    // in the order they first appear, as the stable sort keeps them.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(goods.size());
    for (std::size_t i = 0; i < goods.size(); ++i) keys.emplace_back(rt::gbkSortKey(goods[i].code), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GoodsSums> sorted;
    sorted.reserve(goods.size());
    for (const auto& key : keys) sorted.push_back(std::move(goods[key.second]));
    return goodsTableOf(sorted, group, level1Title, level2Title);
}

namespace {

// Sorts the lines of the collection at `from` that meet cond into yjsjk.edb (see sortCollectedLines).
int sortLinesFrom(rt::TableSession& session, const std::string& from, const std::string& password,
                  const rt::ConditionRoutine& cond) {
    const WorkPaths paths = workPaths();
    session.close(paths.sorted);
    std::string error;
    {
        common::TableUse use(session, from, password, error);
        if (use) {
            const int n = session.sortTo(paths.sorted, bills::kKeptGoodsCode, cond, sortedLineFields());
            if (n >= 0) return n;
        }
    }
    // Without a collection the sorted lines of an earlier run must not be shown as this one's.
    makeWorkTable(session, sortedLinesTable(), password);
    return -1;
}

void removeKept(rt::TableSession& session) {
    const std::string kept = SortedLinesOnDemand::keptCollectionPath();
    session.close(kept);
    std::error_code ignored;
    std::filesystem::remove(rt::nativePath(kept), ignored);
}

}  // namespace

int sortCollectedLines(rt::TableSession& session, const std::string& password, const rt::ConditionRoutine& cond) {
    return sortLinesFrom(session, workPaths().collected, password, cond);
}

std::string SortedLinesOnDemand::keptCollectionPath() { return std::string(common::kWorkTableFolder) + "\\sjkbl.edb"; }

StatisticsTable SortedLinesOnDemand::showGoods(rt::TableSession& session, const std::string& password,
                                               StatisticsGroup group, const std::string& level1Title,
                                               const std::string& level2Title, const rt::ConditionRoutine& cond) {
    drop(session);
    StatisticsTable table = buildCollectedGoodsTable(session, password, group, level1Title, level2Title, cond);
    // Nothing is shown of an unreadable collection, so no sorted copy of it is owed either.
    if (!table.error.empty()) return table;
    owed_ = true;
    cond_ = cond;
    return table;
}

void SortedLinesOnDemand::write(rt::TableSession& session, const std::string& password) {
    if (!owed_) return;
    sortLinesFrom(session, kept_ ? keptCollectionPath() : workPaths().collected, password, cond_);
    drop(session);
}

void SortedLinesOnDemand::drop(rt::TableSession& session) {
    if (kept_) removeKept(session);
    owed_ = kept_ = false;
    cond_ = {};
}

void SortedLinesOnDemand::keepCollection(rt::TableSession& session, const std::string& password) {
    if (!owed_ || kept_) return;
    const std::string collected = workPaths().collected;
    removeKept(session);
    session.close(collected);
    std::error_code error;
    // The collection replaces sjk.edb with a new file, so the second name keeps the old one as it is.
    if (rt::exists(collected))
        std::filesystem::create_hard_link(rt::nativePath(collected), rt::nativePath(keptCollectionPath()), error);
    if (error) {
        // It cannot be kept: the copy is made now, before the collection changes.
        write(session, password);
        return;
    }
    kept_ = true;
}

}  // namespace statistics
