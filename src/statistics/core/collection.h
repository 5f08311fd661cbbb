#pragma once
// The collection of the goods statistics: the kept bill lines of the ticked sources and of a
// period, copied into lsk\sjk.edb, which every view and search of the goods statistics reads.
// A period reads the line tables of every year it spans, the earlier year first within each
// source; a year without a line table adds nothing.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/table_def.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"
#include "statistics/core/statistics_context.h"

namespace statistics {

inline constexpr const char* kWrongPeriod = "时间填写错误，请修改";
inline constexpr const char* kNoSourceTicked = "没有选择单据来源";
// A line whose 月 holds this number never enters the statistics.
inline constexpr int kExcludedLineMonth = 20;

struct CollectionRequest {
    std::string docFolder;                 // the documents folder of the group
    std::vector<StatisticsSource> sources;  // in panel order; the last one is the returns source
    std::vector<bool> ticked;               // parallel to sources
    rt::DateTime start, end;                // only their calendar days count
    std::string password;
};

struct Collection {
    // Not ok when the period is wrong: then nothing was collected and sjk.edb keeps its records.
    // A collection with no source ticked is ok with its notice.
    common::RuleResult result;
    std::string title;     // "商品零售、退货综合统计表"
    std::string timeText;  // "时间：2026年1月1日-2026年1月31日"
    int lineCount = 0;     // lines in sjk.edb afterwards
};

// Rebuilds sjk.edb from the kept line tables of the request's period. The returns source enters
// with 数量, 金额 and 利润 negated when an earlier source is ticked too (a zero stays 0); ticked
// alone it keeps its values.
Collection collectStatisticsSources(rt::TableSession& session, const CollectionRequest& request);

// A collection whose lines are not written yet. Each year's line table it reads was copied into
// lsk\ as it stood at the collection, and its parts read those copies, so the lines it writes
// later are those collectStatisticsSources would have written then, whatever the books take in
// between. Removing the copies (dropOwedCollection) forgets it.
struct OwedCollection {
    std::vector<rt::PassingPart> parts;  // over the copies, in collection order
    std::vector<std::string> copies;     // program paths
    bool owed = false;
};

// Collects as collectStatisticsSources does without writing sjk.edb: `into` gets the collection
// (lineCount is then -1, as nothing is counted). On failure `into` and the files are left as they
// were.
Collection collectOwedLines(rt::TableSession& session, const CollectionRequest& request, OwedCollection& into);
// Writes the owed lines into a new table at path (the layout of sjk.edb) and removes the copies:
// the number of lines, or -1 (session.lastError() says why) with the collection still owed.
int writeOwedCollection(rt::TableSession& session, OwedCollection& owed, const std::string& path,
                        const std::string& password);
void dropOwedCollection(rt::TableSession& session, OwedCollection& owed);

// The years from the start day's to the end day's, in order; empty when start is after end.
std::vector<int> periodYears(const rt::DateTime& start, const rt::DateTime& end);
// The years of the period that have a year table in `folder`, in order: those whose
// pathOf(folder, yearToLetters(year)) is a file there. They are read off the folder's files, so a
// period that spans centuries costs what the tables at hand cost, not a look-up per year.
std::vector<int> periodYearsWithTables(const std::string& folder, const rt::DateTime& start, const rt::DateTime& end,
                                       std::string (*pathOf)(const std::string&, const std::string&));
// The title of a collection of the ticked sources.
std::string collectionTitle(const std::vector<StatisticsSource>& sources, const std::vector<bool>& ticked);
std::string statisticsTimeText(const rt::DateTime& start, const rt::DateTime& end);

// The tests of one source: the bill number begins with the code, the line's calendar day lies in
// the period and 月 is not 20.
std::vector<rt::StoredTest> sourceTests(const std::string& code, const rt::DateTime& start, const rt::DateTime& end);

// Makes an empty work table from its definition with the table password, replacing the file.
bool makeWorkTable(rt::TableSession& session, const common::TableDef& def, const std::string& password,
                   rt::FileLayout layout = rt::FileLayout::Standard);

}  // namespace statistics
