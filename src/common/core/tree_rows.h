#pragma once
// Writing a tree back into its tree-row table, for every tree editor: the table is opened around
// the write, or made current in the opener's session when the opener keeps it open.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "common/core/tree_table.h"
#include "runtime/data/table_database.h"

namespace common {

// Item paths that a tree save changed: (old path, new path) for each item that was loaded under
// the old path and is still there under another one.
using TreeRenames = std::vector<std::pair<std::string, std::string>>;

// Where the tree is kept. openFlag 1: the table is opened and closed around each use; 0: the
// opener holds it open in `session`.
struct TreeTableAccess {
    std::string tablePath;
    std::string password;
    rt::TableSession* session = nullptr;
    int openFlag = 1;
};

// Runs body on the table; false when it cannot be opened or made current, else body's result.
bool withTreeTable(const TreeTableAccess& access, const std::function<bool(rt::TableSession&)>& body);

// The rows with the position flags 3 (first), 2, 0 (last), as the editors store them.
std::vector<common::TreeRowRecord> withPositionFlags(std::vector<common::TreeRowRecord> rows);

// The hand-off file lsk\ggfl.dat other windows read the last saved tree from (the department tree
// writes lsk\cmfl.dat). False when it cannot be written.
inline constexpr const char* kTreeHandOffFile = "ggfl.dat";
bool writeTreeHandOff(const std::vector<common::TreeRowRecord>& rows, const std::string& fileName = kTreeHandOffFile);
// The refusal for the first title wider than the title field or holding a character GBK cannot
// hold (which every tree title refuses, treeTitleRule), if any.
std::optional<std::string> treeTitleRefusal(const std::vector<common::TreeRowRecord>& rows);
// The same with the row of that title, for a window to put the title's editor on.
std::optional<ListEntryRefusal> tooWideTreeTitle(const std::vector<common::TreeRowRecord>& rows);

// Replaces every row of the table with `rows` in one batch, then writes the same entries to the
// hand-off file lsk\ggfl.dat. A title wider than the title field is refused before anything is
// written: a cut title would no longer match the paths other tables keep. A title the table's
// text check refuses is refused with its words; any other failure says `failedMessage`.
common::RuleResult storeTreeRows(const TreeTableAccess& access, const std::vector<common::TreeRowRecord>& rows,
                                 const std::string& handOffFile = kTreeHandOffFile,
                                 const std::string& failedMessage = "保存失败");

// Inside a transaction the caller holds over the table (and the tables that follow the tree):
// makes the table current, removes its rows and appends `rows`. False on the first failure.
bool replaceTreeRows(rt::TableSession& session, const std::string& tablePath,
                     const std::vector<common::TreeRowRecord>& rows);

}  // namespace common
