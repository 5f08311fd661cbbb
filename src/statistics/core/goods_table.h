#pragma once
// The goods statistics table: one row per goods code of the sorted lines (yjsjk.edb), with its
// quantity, unit, average price, amount, cost and profit, closed by a bold "累计" row. A table is
// returned as rows of texts with its column widths; the window puts it into its grid.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"
#include "statistics/core/collection.h"
#include "statistics/core/statistics_context.h"

namespace statistics {

inline constexpr const char* kTotalRowText = "累计";

// A statistics table as the grids show it: row 0 the header.
struct StatisticsTable {
    std::vector<std::vector<std::string>> rows;
    std::vector<double> widthPercent;  // one per column, of the grid's width; 0 hides the column
    std::vector<int> boldRows;
    int centredHeaderColumns = 0;      // the header cells 0 .. n-1 are centred
    // Why the lines could not be read (common::damagedTableMessage for a damaged table): the table
    // then holds the header alone, and no figures.
    std::string error;
};

// The main grid's header of a group: 12 columns for sales, 9 for purchases (no 成本, 利润 and 实际编号).
std::vector<std::string> goodsTableHeader(StatisticsGroup group, const std::string& level1Title,
                                          const std::string& level2Title);
std::vector<double> goodsTableWidths(StatisticsGroup group);

// The plain decimal text a sum is written in, and the average price of a row's written quantity
// and amount texts: their quotient to 2 decimals, "" when the quantity is not above 0.0000001.
std::string sumText(double x);
std::string averagePriceText(const std::string& quantityText, const std::string& amountText);

// Builds the table from the sorted lines at sortedPath (normally workPaths().sorted), in one pass:
// goods codes in the order they first appear, each one's values added in table order. Purchase
// statistics take 利润 as 0. A missing or empty table gives the header and a "累计" row of zeros; one
// that is there but cannot be read, or lacks a field the sums are made of, gives the header with
// error set.
StatisticsTable buildGoodsStatisticsTable(rt::TableSession& session, const std::string& sortedPath,
                                          const std::string& password, StatisticsGroup group,
                                          const std::string& level1Title, const std::string& level2Title);

// Writes the collected lines that meet cond (all when empty) into yjsjk.edb, sorted by 编号, with
// the sorted-copy fields. Returns the number of lines; -1 when sjk.edb cannot be read, and then
// yjsjk.edb is left empty.
int sortCollectedLines(rt::TableSession& session, const std::string& password, const rt::ConditionRoutine& cond = {});

// The goods table of the collected lines that meet cond (all when empty), row for row what
// sortCollectedLines and then buildGoodsStatisticsTable on yjsjk.edb make of them, in one pass over
// sjk.edb and writing nothing.
StatisticsTable buildCollectedGoodsTable(rt::TableSession& session, const std::string& password,
                                         StatisticsGroup group, const std::string& level1Title,
                                         const std::string& level2Title, const rt::ConditionRoutine& cond = {});

// The collected lines (sjk.edb) and the sorted lines (yjsjk.edb) behind the goods table on show,
// each written only once something reads it: most tables are looked at and left, and "全部商品"
// adds its sums up straight from what the collection read. A collection made here leaves sjk.edb
// owed, with the line tables it read copied as they stood (see OwedCollection); while the sorted
// copy is owed, the collection it is to be made of is kept: a collection made in between first
// gives the current sjk.edb (or the copies it is owed from) a second name under lsk\, so nothing is
// copied then. One value per statistics window, used by its session only.
class SortedLinesOnDemand {
public:
    SortedLinesOnDemand() = default;
    SortedLinesOnDemand(const SortedLinesOnDemand&) = delete;
    SortedLinesOnDemand& operator=(const SortedLinesOnDemand&) = delete;
    ~SortedLinesOnDemand();  // the copies an owed collection was to be written from go

    // Collects as collectStatisticsSources does, keeping the collection an owed sorted copy is made
    // of, and leaves sjk.edb owed (it is removed meanwhile). When the line tables cannot be copied
    // it writes sjk.edb at once; when that fails too, nothing changes.
    Collection collect(rt::TableSession& session, const CollectionRequest& request);
    // Writes sjk.edb, if it is owed, as collectStatisticsSources made it at the collection. Called
    // before anything else reads sjk.edb.
    common::RuleResult writeCollection(rt::TableSession& session, const std::string& password);
    bool collectionOwed() const { return collection_.owed; }

    // The goods table of the collected lines that meet cond (all when empty); yjsjk.edb becomes owed.
    StatisticsTable showGoods(rt::TableSession& session, const std::string& password, StatisticsGroup group,
                              const std::string& level1Title, const std::string& level2Title,
                              const rt::ConditionRoutine& cond = {});
    // Writes yjsjk.edb, if it is owed, as sortCollectedLines made it of the collection the goods
    // table was shown from. Called before anything reads yjsjk.edb.
    void write(rt::TableSession& session, const std::string& password);
    // yjsjk.edb is about to be written otherwise: nothing is owed any more.
    void drop(rt::TableSession& session);
    // Called before sjk.edb is collected anew: an owed copy keeps the collection it is made of.
    void keepCollection(rt::TableSession& session, const std::string& password);
    bool owed() const { return owed_; }

    // Where a kept collection lies.
    static std::string keptCollectionPath();

private:
    bool owed_ = false;
    bool kept_ = false;  // the collection lies at keptCollectionPath(), or is owed there from keptLines_
    rt::ConditionRoutine cond_;
    OwedCollection collection_;  // sjk.edb while it is owed
    OwedCollection keptLines_;   // the kept collection while it is owed
};

}  // namespace statistics
