#include "statistics/core/goods_table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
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

// The seven fields the goods sums are made of.
const std::vector<std::string>& summedFields() {
    static const std::vector<std::string> fields{bills::kKeptGoodsCode, bills::kKeptGoodsName, bills::kKeptUnit,
                                                 bills::kKeptActualCode, bills::kKeptQuantity, bills::kKeptAmount,
                                                 bills::kKeptProfit};
    return fields;
}

// Lines added up per goods code: goods in the order their codes first appear, each one's values
// added in the order the lines come.
class GoodsSummer {
public:
    explicit GoodsSummer(bool sales) : sales_(sales) {}

    // A number of the line as the collection writes it: a line of a part that negates its sums
    // gives the number negated, unless it lies within the part's tolerance of 0.
    struct Signs {
        bool negated;
        double keepWithin;
        double operator()(double x) const {
            if (!negated || (keepWithin >= 0 && std::fabs(x) <= keepWithin)) return x;
            return -x;
        }
    };

    void add(const rt::Row& row, const Signs& signs = {false, -1}) {
        if (pCode_ == 0) {
            pCode_ = row.position(bills::kKeptGoodsCode);
            pName_ = row.position(bills::kKeptGoodsName);
            pUnit_ = row.position(bills::kKeptUnit);
            pActual_ = row.position(bills::kKeptActualCode);
            pQuantity_ = row.position(bills::kKeptQuantity);
            pAmount_ = row.position(bills::kKeptAmount);
            pProfit_ = row.position(bills::kKeptProfit);
        }
        // The code is only compared: it is read as the stored bytes, and copied for a new goods alone.
        const std::string_view code = row.textAt(pCode_);
        // Lines of one goods mostly come together, so a line mostly adds to the goods of the line before.
        if (last_ >= goods_.size() || goods_[last_].code != code) {
            auto it = index_.find(code);
            if (it == index_.end()) {
                it = index_.emplace(std::string(code), goods_.size()).first;
                GoodsSums g;
                g.code = code;
                g.name = row.get(pName_).text();
                g.unit = row.get(pUnit_).text();
                g.actualCode = row.get(pActual_).text();
                goods_.push_back(std::move(g));
            }
            last_ = it->second;
        }
        GoodsSums& g = goods_[last_];
        g.quantity += signs(row.numberAt(pQuantity_));
        g.amount += signs(row.numberAt(pAmount_));
        if (sales_) g.profit += signs(row.numberAt(pProfit_));
    }

    std::vector<GoodsSums>& goods() { return goods_; }
    // The fields of the next lines may lie elsewhere.
    void newTable() { pCode_ = 0; }

private:
    bool sales_;
    std::vector<GoodsSums> goods_;
    std::unordered_map<std::string, std::size_t, rt::TextHash, std::equal_to<>> index_;  // by the stored bytes
    std::size_t last_ = 0;  // the goods the line before added to
    int pCode_ = 0, pName_ = 0, pUnit_ = 0, pActual_ = 0, pQuantity_ = 0, pAmount_ = 0, pProfit_ = 0;
};

// Sums the lines of the table at path that meet cond (all when empty) per goods code, in one pass.
// A missing table has no lines; one that is there but cannot be read gives none with *error set,
// so that its goods are not shown as sums of nothing.
std::vector<GoodsSums> sumGoods(rt::TableSession& session, const std::string& path, const std::string& password,
                                bool sales, const rt::ConditionRoutine& cond, std::string* error) {
    GoodsSummer summer(sales);
    error->clear();
    if (!rt::exists(path)) return {};
    const std::vector<std::string>& read = summedFields();
    common::TableUse use(session, path, password, *error);
    const auto refuse = [&] {
        if (error->empty() || common::saysDamaged(*error)) *error = common::damagedTableMessage(path);
        return std::vector<GoodsSums>{};
    };
    if (!use) return refuse();
    if (!common::hasFieldsNamed(session, read)) return refuse();
    const auto add = [&](const rt::Row& row) {
        if (!cond || cond(row)) summer.add(row);
        return false;
    };
    // A condition may read any field; without one the pass reads the seven it adds up from.
    const int walked = cond ? session.countWhere(add) : session.countWhereReading(read, add);
    if (walked < 0) {
        *error = session.lastError();
        return refuse();
    }
    return std::move(summer.goods());
}

// The sums of every line an owed collection will write, read from the copies it is made of part
// by part, as sumGoods reads them from the written table.
std::vector<GoodsSums> sumOwedGoods(const OwedCollection& owed, const std::string& password, bool sales,
                                    std::string* error) {
    GoodsSummer summer(sales);
    error->clear();
    std::map<std::string, std::unique_ptr<rt::TableReading>> readings;
    for (const rt::PassingPart& part : owed.parts) {
        auto& reading = readings[part.path];
        if (!reading) reading = std::make_unique<rt::TableReading>(part.path, password);
        const GoodsSummer::Signs signs{!part.negated.empty(), part.keepWithin};
        const auto refuse = [&](const std::string& why) {
            *error = why.empty() || common::saysDamaged(why) ? common::damagedTableMessage(part.path) : why;
            return std::vector<GoodsSums>{};
        };
        if (!reading->ok()) return refuse(reading->error());
        // A table without a field the sums or the tests read is no line table.
        const std::vector<rt::FieldDef> fields = reading->fields();
        std::vector<std::string> tested;
        for (const rt::StoredTest& test : part.tests) tested.push_back(test.field);
        if (!common::hasFieldsNamed(fields, summedFields()) || !common::hasFieldsNamed(fields, tested))
            return refuse({});
        summer.newTable();
        if (!reading->walk(part.tests, [&](const rt::Row& row) { summer.add(row, signs); }, summedFields()))
            return refuse(reading->error());
    }
    return std::move(summer.goods());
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

namespace {

// The goods table of the collected lines' sums as the sorted copy gives it.
StatisticsTable sortedGoodsTable(std::vector<GoodsSums>& goods, StatisticsGroup group, const std::string& level1Title,
                                 const std::string& level2Title) {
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

// The goods table of an owed collection, row for row what buildCollectedGoodsTable makes of the
// lines once written.
StatisticsTable buildOwedGoodsTable(const OwedCollection& owed, const std::string& password, StatisticsGroup group,
                                    const std::string& level1Title, const std::string& level2Title) {
    std::string error;
    std::vector<GoodsSums> goods = sumOwedGoods(owed, password, group == StatisticsGroup::Sales, &error);
    if (!error.empty()) return unreadTable(group, level1Title, level2Title, error);
    return sortedGoodsTable(goods, group, level1Title, level2Title);
}

}  // namespace

StatisticsTable buildCollectedGoodsTable(rt::TableSession& session, const std::string& password,
                                         StatisticsGroup group, const std::string& level1Title,
                                         const std::string& level2Title, const rt::ConditionRoutine& cond) {
    std::string error;
    std::vector<GoodsSums> goods =
        sumGoods(session, workPaths().collected, password, group == StatisticsGroup::Sales, cond, &error);
    if (!error.empty()) return unreadTable(group, level1Title, level2Title, error);
    return sortedGoodsTable(goods, group, level1Title, level2Title);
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

SortedLinesOnDemand::~SortedLinesOnDemand() {
    rt::TableSession session;
    dropOwedCollection(session, collection_);
    dropOwedCollection(session, keptLines_);
}

Collection SortedLinesOnDemand::collect(rt::TableSession& session, const CollectionRequest& request) {
    OwedCollection next;
    Collection c = collectOwedLines(session, request, next);
    if (!c.result.ok && c.result.message() == kWrongPeriod) return c;
    keepCollection(session, request.password);
    if (!c.result.ok) {
        // The line tables could not be copied: the lines are written now, the usual way, which
        // says why if it fails too (and then leaves everything as it was).
        c = collectStatisticsSources(session, request);
        if (c.result.ok) dropOwedCollection(session, collection_);
        return c;
    }
    dropOwedCollection(session, collection_);
    collection_ = std::move(next);
    // The lines of an earlier collection must not be read as this one's, should writing these fail.
    const std::string collected = workPaths().collected;
    session.close(collected);
    if (rt::exists(collected)) rt::deleteFile(collected);
    return c;
}

common::RuleResult SortedLinesOnDemand::writeCollection(rt::TableSession& session, const std::string& password) {
    if (!collection_.owed) return {};
    if (writeOwedCollection(session, collection_, workPaths().collected, password) < 0)
        return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    return {};
}

StatisticsTable SortedLinesOnDemand::showGoods(rt::TableSession& session, const std::string& password,
                                               StatisticsGroup group, const std::string& level1Title,
                                               const std::string& level2Title, const rt::ConditionRoutine& cond) {
    drop(session);
    StatisticsTable table;
    if (collection_.owed && !cond) {
        // Every line: added up straight from the copies, and written only once something reads them.
        table = buildOwedGoodsTable(collection_, password, group, level1Title, level2Title);
    } else {
        const common::RuleResult written = writeCollection(session, password);
        if (!written.ok) return unreadTable(group, level1Title, level2Title, written.message());
        table = buildCollectedGoodsTable(session, password, group, level1Title, level2Title, cond);
    }
    // Nothing is shown of an unreadable collection, so no sorted copy of it is owed either.
    if (!table.error.empty()) return table;
    owed_ = true;
    cond_ = cond;
    return table;
}

void SortedLinesOnDemand::write(rt::TableSession& session, const std::string& password) {
    if (!owed_) return;
    if (kept_ && keptLines_.owed) {
        if (writeOwedCollection(session, keptLines_, keptCollectionPath(), password) < 0) {
            // Without its collection the sorted lines of an earlier run must not be shown as these.
            makeWorkTable(session, sortedLinesTable(), password);
            drop(session);
            return;
        }
    } else if (!kept_) {
        writeCollection(session, password);
    }
    sortLinesFrom(session, kept_ ? keptCollectionPath() : workPaths().collected, password, cond_);
    drop(session);
}

void SortedLinesOnDemand::drop(rt::TableSession& session) {
    if (kept_) removeKept(session);
    dropOwedCollection(session, keptLines_);
    owed_ = kept_ = false;
    cond_ = {};
}

void SortedLinesOnDemand::keepCollection(rt::TableSession& session, const std::string& password) {
    if (!owed_ || kept_) return;
    if (collection_.owed) {
        // Its lines are not written yet: the copies they are to be written from are kept instead.
        removeKept(session);
        keptLines_ = std::move(collection_);
        collection_ = {};
        kept_ = true;
        return;
    }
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
