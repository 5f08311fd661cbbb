#include "common/ui/tree_view_load.h"

#include "runtime/data/file_ops.h"
#include "runtime/ui/tree.h"

namespace common {

bool loadTreeFromTable(rt::TableSession& session, rt::Tree& tree, const std::string& tablePath) {
    if (!session.select(tablePath)) return false;
    if (session.recordCount() == 0) return true;  // the tree keeps what it showed
    const auto rows = readTreeRows(session);
    const std::string bytes = TreeContentFile::encode(TreeContentFile::fromRows(rows));
    if (bytes.empty()) return false;  // a title holding a NUL cannot be written
    // The scratch file is written and read back, so other windows can inspect the last loaded tree.
    // One that already holds this tree (the categories did not change since) is not written again.
    const std::string scratch = treeScratchFilePath();
    auto back = rt::readAll(scratch);
    if (back != bytes) {
        if (!rt::writeAll(scratch, bytes)) return false;
        back = rt::readAll(scratch);
    }
    if (!back) return false;

    std::vector<rt::TreeEntry> entries;
    for (const auto& e : TreeContentFile::decode(*back))
        entries.push_back({e.title, e.picture, e.selectedPicture, e.value, e.positionFlag, e.level});
    tree.setContent(rt::encodeTreeContent(entries));
    // An item's value is its position, which is also its record number in the table.
    for (int i = 0; i < tree.itemCount(); ++i) {
        tree.setValue(i, i + 1);
        tree.collapseItem(i);
    }
    return true;
}

std::string treeItemPath(const rt::Tree& tree, int itemIndex) {
    if (itemIndex < 0 || itemIndex >= tree.itemCount()) return {};
    std::string path = tree.title(itemIndex);
    for (int p = tree.parentOf(itemIndex); p >= 0; p = tree.parentOf(p)) path = tree.title(p) + "\\" + path;
    return path;
}

}  // namespace common
