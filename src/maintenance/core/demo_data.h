#pragma once
// The demonstration data: a department tree, a roster, supplier categories and suppliers with
// their payable accounts, sales regions, customer levels, customers with their receivable
// accounts and the commission samples, written over template-fresh tables. Each table is written
// in one batch, so a step that fails leaves its table as it was; the first failure stops the run
// with the table layer's error text, and later steps do not run.

#include <functional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/tree_table.h"
#include "runtime/data/table_database.h"

namespace maintenance {

// Where the generator writes. The supplier, books, customer and goods folders are the caller's;
// the HR and commission folders, and the region and goods tables step 12 reads, lie under the
// data root. Folders are program paths ("<run>\\gyk"); an empty root is the program's own.
struct DemoDataPlaces {
    std::string root;
    std::string supplierFolder, booksFolder, customerFolder, goodsFolder;

    std::string underRoot(const std::string& folder) const { return root.empty() ? folder : root + "\\" + folder; }
    std::string hrFolder() const;          // <root>\rsk
    std::string commissionFolder() const;  // <root>\tck
};
// The folders gyk, hsk, khk and spk under the root, as both callers hand them in.
DemoDataPlaces demoDataPlacesUnder(const std::string& root);

// A uniform whole number from low to high, both included.
using RandomInt = std::function<int(int low, int high)>;
// done of total steps of the whole run.
using DemoProgress = std::function<void(int done, int total)>;

// The edition code that runs every step (first-run setup's, and the cleanup window's).
inline constexpr int kAllDemoSteps = 4;

struct DemoDataRun {
    RandomInt random;       // required
    DemoProgress progress;  // may be empty
    // The edition: 5 and 31 seed only the department tree, every other edition everything.
    int editionCode = kAllDemoSteps;
};

// Runs seedDepartments, seedEmployees, seedSupplierCategories, seedSuppliers, seedPartners and
// seedCommission in this order. Ok when every step succeeded; else the failure carries the table
// layer's error text of the step that failed.
common::RuleResult generateDemoData(rt::TableSession& session, const DemoDataPlaces& places,
                                    const std::string& password, const DemoDataRun& run);

// ---- The rules the steps are made of, for the tests ----------------------------------------
// The 175 rows of the department tree: 集团总部 and its departments, then two branches for each
// of the first four provinces, each with its departments and two factories of its own.
std::vector<common::TreeRowRecord> demoDepartmentRows();
// The department path of every leaf of a tree stored in pre-order, first to last: an item's
// parent is the nearest earlier item of a lower level, as the tree loader builds it.
std::vector<std::string> leafDepartmentPaths(const std::vector<common::TreeRowRecord>& rows);
// The shortcut of a name made of parts: the pinyin initial of the first character of each
// trimmed part, concatenated (a part whose first character has none gives nothing).
std::string partInitials(const std::vector<std::string>& parts);
// The 提成比例 text of the second goods record: per region a matrix of random ratios shaped by
// the goods header's row and column titles, the regions joined by "/".
std::string randomRatioMatrix(const std::string& header, int regionCount, const RandomInt& random);
// Five random ratios joined by "/".
std::string randomRegionRatios(const RandomInt& random);

}  // namespace maintenance
