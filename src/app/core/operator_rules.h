#pragma once
// What the login and the rights window do with the operator table: list the groups, read a
// group's rights, save a group, change an operator's password and follow renamed groups. Each
// rule opens the table itself and returns what the window shows; none shows anything.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/operator_records.h"
#include "app/core/tables.h"
#include "common/core/module_context.h"
#include "common/core/rule_result.h"
#include "common/core/tree_table.h"

namespace app {

// Where the operator table is and the table password that opens it.
struct OperatorTables {
    std::string operatorTablePath;
    std::string password;
};

// Every group record in table order; empty when there is no table. A table that is there but
// cannot be read gives none, with *error set to what the user is told: the login must not offer
// an empty list as if no one could log in.
std::vector<OperatorGroupRecord> listOperatorGroups(const OperatorTables& tables, std::string* error);
// The first record of the group, if any.
std::optional<OperatorGroupRecord> findOperatorGroup(const OperatorTables& tables, const std::string& group);

// The rights of a group as the main context keeps them; both lists empty when it has no record.
struct GroupRights {
    std::vector<std::string> names;
    std::vector<bool> flags;
};
GroupRights groupRights(const OperatorTables& tables, const std::string& group);

// The flags of a stored record laid onto the catalogue's rows by right name, so a record written
// with an older catalogue cannot grant a right to its neighbour. Rows without a stored name stay
// unchecked.
std::vector<bool> flagsByName(const std::vector<std::string>& catalogueRows,
                              const std::vector<std::string>& storedNames, const std::vector<std::string>& storedFlags);

// One operator as the rights window lists it.
struct OperatorEntry {
    std::string name;
    std::string typedPassword;  // "" keeps storedHash
    std::string storedHash;     // "" for an operator added in the window
};

struct GroupRightsSave {
    std::string group;  // the group's path in the group tree
    std::vector<OperatorEntry> operators;
    std::vector<std::string> rightNames;  // parallel lists, catalogue order
    std::vector<std::string> rightFlags;
};

struct GroupRightsSaved {
    common::RuleResult result;
    std::vector<std::string> storedHashes;  // on success: the hash now stored for each operator
};

// Checks the group and its operators, copies the operator table to backupPath, then replaces the
// group's record in one batch: either the new record is stored or the table is as it was.
GroupRightsSaved saveGroupRights(const OperatorTables& tables, const std::string& backupPath,
                                 const GroupRightsSave& save);

// Sets the password of the first operator called `name` in the group's record; the caller has
// checked the current password. On success the result's record is the group as now stored.
struct PasswordChanged {
    common::RuleResult result;
    OperatorGroupRecord record;
};
PasswordChanged changeOperatorPassword(const OperatorTables& tables, const std::string& group,
                                       const std::string& name, const std::string& newPassword);

// (old path, new path) of every group item a tree save renamed.
using GroupRenames = std::vector<std::pair<std::string, std::string>>;

// Rewrites 分组 of every record whose group was renamed in the tree, in one pass so that swapped
// names cannot be applied twice. A missing table has nothing to follow.
bool renameOperatorGroups(const OperatorTables& tables, const GroupRenames& renames);

// Saves the operator-group tree (rows in item order, position flags set) and moves the operator
// records of renamed groups with it, in one transaction: the tree and the operator table change
// together or not at all. A title wider than its field, or a renamed group whose path no longer
// fits 分组, is refused before anything is written.
common::RuleResult saveGroupTree(const OperatorTables& tables, const std::string& groupTreePath,
                                 const std::vector<common::TreeRowRecord>& rows, const GroupRenames& renames);

// The operator service handed to modules: names and password checks read from the operator table
// at each call, so a password changed meanwhile counts at once. Passwords are checked against the
// stored salted hashes only.
std::shared_ptr<const common::OperatorService> operatorService(const OperatorTables& tables);

}  // namespace app
