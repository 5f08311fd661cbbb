/*
 * Saves the rows of a tree to its table and then to a hand-off file. storeTreeRows checks the
 * titles, reaches the table through withTreeTable and replaces the rows inside one transaction;
 * the file is written only after the commit, so a refused or failed save leaves the old file in
 * place. Flags are stored as the rows carry them, so a caller that needs them to match the order
 * runs withPositionFlags first.
 */
#include "common/core/tree_rows.h"

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace common {

bool withTreeTable(const TreeTableAccess& a, const std::function<bool(rt::TableSession&)>& body) {
    // Without a session the table is opened privately whatever openFlag says, so the code below
    // can rely on the pointer.
    if (a.openFlag == 1 || !a.session) {
        rt::TableSession own;
        if (!own.open(a.tablePath, a.password)) return false;
        const bool ok = body(own);
        own.close();
        return ok;
    }
    if (!a.session->select(a.tablePath)) return false;
    return body(*a.session);
}

std::vector<common::TreeRowRecord> withPositionFlags(std::vector<common::TreeRowRecord> rows) {
    const std::size_t n = rows.size();
    // The first-row test wins, so a single row gets 3 and not 0; three rows get 3, 2, 0.
    for (std::size_t i = 0; i < n; ++i) rows[i].flag = i == 0 ? 3 : (i == n - 1 ? 0 : 2);
    return rows;
}

std::optional<ListEntryRefusal> tooWideTreeTitle(const std::vector<common::TreeRowRecord>& rows) {
    // Only what GBK lacks is added to the width here: each editor has its own words for the
    // characters it refuses, and the table refuses a control character as it is written.
    TextRule titles = treeTitleRule();
    titles.use = TextUse::Note;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Both checks run on one row before the next is looked at, so the index returned belongs
        // to the first row that fails either.
        if (auto refusal = common::widthRefusal(common::kTreeTitle, rows[i].title, common::kTreeTitleWidth))
            return ListEntryRefusal{i, *refusal};
        if (auto refusal = storedTextRefusal(titles, rows[i].title)) return ListEntryRefusal{i, *refusal};
    }
    return std::nullopt;
}

std::optional<std::string> treeTitleRefusal(const std::vector<common::TreeRowRecord>& rows) {
    if (auto refused = tooWideTreeTitle(rows)) return refused->message;
    return std::nullopt;
}

bool writeTreeHandOff(const std::vector<common::TreeRowRecord>& rows, const std::string& fileName) {
    std::vector<common::TreeContentEntry> entries;
    for (const auto& r : rows)
        entries.push_back({r.title, r.pictureIndex, r.selectedPicture, r.itemValue, r.flag, r.level});
    rt::createFolder(rt::dataRoot() + "\\lsk");
    return rt::writeAll(rt::dataRoot() + "\\lsk\\" + fileName, common::TreeContentFile::encode(entries));
}

bool replaceTreeRows(rt::TableSession& t, const std::string& tablePath, const std::vector<common::TreeRowRecord>& rows) {
    // empty() clears the table here, it does not test it. Outside a transaction, a failed append
    // below would leave only part of the new rows.
    if (!t.select(tablePath) || !t.empty()) return false;
    for (const auto& r : rows)
        if (!t.append(common::treeRowValues(r))) return false;
    return true;
}

common::RuleResult storeTreeRows(const TreeTableAccess& access, const std::vector<common::TreeRowRecord>& rows,
                                 const std::string& handOffFile, const std::string& failedMessage) {
    if (auto refusal = treeTitleRefusal(rows)) return common::RuleResult::failure(*refusal, common::NoticeIcon::Error);
    std::string refused;
    const bool stored = withTreeTable(access, [&](rt::TableSession& t) {
        // One transaction, so a failed append leaves the table as it was instead of half a tree.
        rt::TableTransaction tx = t.transaction({access.tablePath}, access.password);
        // The chain stops at its first failure, so commit is reached only when all rows are in.
        const bool ok = tx.active() && replaceTreeRows(t, access.tablePath, rows) && tx.commit();
        // The words are taken inside the body because a private session no longer exists once
        // withTreeTable returns.
        if (!ok) refused = t.lastRefusal();
        return ok;
    });
    // When the table could not be opened the body never ran, so refused is still empty here.
    if (!stored) return writeFailure(refused, failedMessage);
    writeTreeHandOff(rows, handOffFile);
    return common::RuleResult::success();
}

}  // namespace common
