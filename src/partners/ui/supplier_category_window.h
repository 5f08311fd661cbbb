#pragma once
// The supplier category editor: items added beside or below the selected one, renamed, removed
// while no supplier lies in them, and the whole tree saved back to gyfl.edb.

#include <string>
#include <vector>

#include "common/core/tree_table.h"
#include "runtime/ui/window.h"

namespace rt {
class PopupMenu;
class Tree;
}  // namespace rt

namespace partners {

class SupplierWindow;

inline constexpr const char* kSupplierCategoryCaption = "供应商分类";

class SupplierCategoryWindow : public rt::Window {
    Q_OBJECT
public:
    explicit SupplierCategoryWindow(SupplierWindow& owner, QWidget* parent = nullptr);

    void addSibling();
    void addChild();
    void rename();
    void remove();
    void save();

    rt::Tree& tree() { return *tree_; }
    const std::string& selectedCategoryPath() const { return selectedPath_; }

private:
    SupplierWindow& owner_;
    rt::Tree* tree_ = nullptr;
    rt::PopupMenu* menu_ = nullptr;
    std::string selectedPath_;
};

// The tree's items as rows in item order, with the position flags the table stores (3 first, 0
// last, 2 between; a single item 3).
std::vector<common::TreeRowRecord> supplierCategoryRows(const rt::Tree& tree);

}  // namespace partners
