#pragma once
// The goods statistics table: one row per goods code of the sorted lines (yjsjk.edb), with its
// quantity, unit, average price, amount, cost and profit, closed by a bold "累计" row. A table is
// returned as rows of texts with its column widths; the window puts it into its grid.

#include <string>
#include <vector>

#include "runtime/data/table_database.h"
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

// The sorted lines (yjsjk.edb) behind the goods table on show, written only once something reads
// them: the goods table comes straight from the collected lines, and most tables are looked at and
// left. While the copy is owed, the collection it is to be made of is kept: a collection made in
// between first gives the current sjk.edb a second name under lsk\, so nothing is copied then. One
// value per statistics window, used by its session only.
class SortedLinesOnDemand {
public:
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
    bool kept_ = false;  // the collection lies at keptCollectionPath()
    rt::ConditionRoutine cond_;
};

}  // namespace statistics
