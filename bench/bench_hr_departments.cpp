// Saving a department rename over a roster of 2,000 employees, 500 of whom are in the renamed
// department or below it: the tree and the roster's paths written in one transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench_shop.h"
#include "common/core/tree_table.h"
#include "hr/core/departments.h"
#include "hr/core/tables.h"
#include "offscreen_main.h"
#include "runtime/data/file_ops.h"

namespace {

using benchshop::kPassword;
using benchshop::makeTable;

constexpr int kEmployeeCount = 2000;
// Employees 0 to 499 fall under the renamed department: the 250 even ones in 门店 itself, the 250
// odd ones in 门店\东店.
constexpr int kMovedCount = 500;
const std::string kDepartments = hr::departmentTable().programPath();
const std::string kRoster = hr::rosterTable().programPath();

void makeShop() {
    rt::TableSession s;
    for (const char* f : {"rsk", "lsk"}) rt::createFolder(f);
    makeTable(s, kDepartments, common::treeRowFields());
    // 东店 at level 2 belongs to the 门店 row just before it, so row order matters. 门店仓库 begins with
    // the same characters as 门店 but is a separate department, whose employees the rename must
    // leave alone.
    for (const auto& [title, level] : {std::pair{"门店", 1}, {"东店", 2}, {"门店仓库", 1}, {"总部", 1}})
        s.append(common::treeRowValues({title, 0, 0, 0, 0, level}));
    makeTable(s, kRoster, hr::rosterTable().fields);
    auto batch = s.batch();
    const char* others[] = {"门店仓库", "总部"};
    for (int i = 0; i < kEmployeeCount; ++i) {
        s.appendBlank();
        const std::string dept = i < kMovedCount ? (i % 2 ? "门店\\东店" : "门店") : others[i % 2];
        s.replace({{hr::kEmployeeFileNumber, rt::Value(std::to_string(20001 + i))},
                   {hr::kStaffName, rt::Value("职工" + std::to_string(i))},
                   {hr::kDepartment, rt::Value(dept)}});
    }
    batch.commit();
    s.closeAll();
}

// Only the first title varies; the other rows stay the same from save to save.
std::vector<common::TreeRowRecord> tree(const std::string& first) {
    return {{first, 0, 0, 1, 0, 1}, {"东店", 0, 0, 2, 0, 2}, {"门店仓库", 0, 0, 3, 0, 1}, {"总部", 0, 0, 4, 0, 1}};
}

void BM_SaveDepartmentRename500of2000(benchmark::State& state) {
    const hr::DepartmentTables tables{kDepartments, kRoster, kPassword};
    bool forth = true;
    for (auto _ : state) {
        // Renamed back and forth, so every round moves the same 500 employees.
        const std::string from = forth ? "门店" : "零售门店", to = forth ? "零售门店" : "门店";
        // Both paths are listed because the child's stored path contains its parent's name: 门店\东店
        // becomes 零售门店\东店.
        const common::RuleResult saved =
            hr::saveDepartmentTree(tables, tree(to), {{from, to}, {from + "\\东店", to + "\\东店"}});
        if (!saved) {
            state.SkipWithError(saved.message().c_str());
            break;
        }
        // Flipped only after a successful save, so the next round's old name is the one the roster
        // holds.
        forth = !forth;
    }
}
// The count must stay even: the twentieth save restores 门店, the name a repeated run starts from,
// as forth begins true on each call.
BENCHMARK(BM_SaveDepartmentRename500of2000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("SHOPDESK_TEST_MODE", "1");
    return benchshop::runInScratchShop("bench_hr_departments", makeShop, [&] { return runWidgetBenchmarks(argc, argv); });
}
