#pragma once
// First-run setup: on a data root that holds no data yet, build the data folders from the
// template folder, create the operator tables with the administrator group, and leave the marker
// that keeps setup from running again. Every step is checked; on a failure nothing marks the
// root as set up, so the next start tries again.

#include <functional>
#include <string>

#include "app/core/main_context.h"
#include "common/core/rule_result.h"

namespace app {

// True when none of the setup marker, the goods table and the voucher store exists under the
// data root.
bool needsFirstRunSetup();

// The template folder: set explicitly, else <run>\ys when it exists, else ys in the program's
// folder (set by the program at start-up).
void setTemplateFolder(const std::string& folder);  // "" restores the default
void setProgramFolder(const std::string& folder);
std::string templateFolder();

// The sample-data window of data maintenance; first-run setup calls it last with the table
// password, the supplier, books, customer and goods folders and the edition. It returns whether
// every step succeeded; a failed one, whose error the window has shown, leaves the setup complete
// with a warning, so the program still starts.
struct DemoDataRequest {
    std::string tablePassword;
    std::string supplierFolder, booksFolder, customerFolder, goodsFolder;
    int editionCode = kEditionCode;
};
using DemoDataLauncher = std::function<bool(const DemoDataRequest&)>;
void setDemoDataLauncher(DemoDataLauncher launcher);  // nullptr: no sample data is seeded

// The administrator's initial password hash is slow to work out on purpose, and it is the longest
// single step of a first run. A start that will set the data root up begins it as soon as the data
// root is known, on a thread of its own, so that it runs while the windows are built; the set-up
// then takes it for the operator table. Call on the UI thread: it reads the installation's setting
// of the initial password. Without a call the set-up works the hash out itself.
void beginAdminPasswordHash();

// The operator-group tree (管理员, 营业员) and the operator table holding the administrator "yyy"
// with the initial administrator password and every right of the catalogue.
bool createOperatorTables(int catalogueCode, const std::string& tablePassword, std::string* error);

// The whole setup. False with *error naming the first step that failed. A failed seeding of the
// sample data does not fail it: *warning (when given) then says so, else it is left empty.
bool firstRunSetup(const MainContext& ctx, std::string* error, std::string* warning = nullptr);

// Runs setup when the data root needs it, then writes the first-run mark. On a failure the
// result carries "初始化数据失败：" with the reason (and *error the reason alone); the caller should
// not go on to the login. Ok when no setup was needed or it succeeded.
common::RuleResult setUpDataRootIfNeeded(const MainContext& ctx, std::string* error = nullptr);

}  // namespace app
