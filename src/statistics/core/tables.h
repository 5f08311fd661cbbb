#pragma once
// The work tables of the goods statistics, all under lsk\ (scratch tables that every run
// rebuilds). The collected lines (sjk.edb) have the layout of the kept bill lines; the sorted
// copies (yjsjk.edb, mssjk.edb) take the eleven fields below; the goods copy (lskj.edb) six fields
// of the goods table.

#include <string>
#include <vector>

#include "common/core/table_def.h"

namespace statistics {

// The fields of the sorted copies of the collected lines, in this order.
const std::vector<std::string>& sortedLineFields();
// The fields of the goods copy, in this order.
const std::vector<std::string>& goodsCopyFields();

const common::TableDef& collectedLinesTable();  // lsk\sjk.edb
const common::TableDef& sortedLinesTable();     // lsk\yjsjk.edb
const common::TableDef& detailLinesTable();     // lsk\mssjk.edb
const common::TableDef& goodsCopyTable();       // lsk\lskj.edb

// The copies of the line tables an owed collection is to be written from, under lsk\: copy k of
// collection n, and the name pattern every copy matches.
std::string collectionCopyPath(int collection, std::size_t k);
inline constexpr const char* kCollectionCopyPattern = "sjkly*.edb";

// The program paths of the work tables under the data root.
struct WorkPaths {
    std::string collected, sorted, detail, goodsCopy;
};
WorkPaths workPaths();

}  // namespace statistics
