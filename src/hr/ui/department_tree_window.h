#pragma once
// DepartmentTreeWindow (部门分类): the department tree of the HR folder. Adding, renaming and
// deleting stay in the window; "保存(&W)" writes the tree and moves the employees of renamed
// departments to their new paths, both at once. Closing without saving drops both.

#include "common/core/rule_result.h"
#include "hr/core/hr_context.h"
#include "runtime/ui/window.h"

namespace rt {
class Tree;
}

namespace hr {

class DepartmentTreeWindow : public rt::Window {
    Q_OBJECT
public:
    explicit DepartmentTreeWindow(HrContext ctx, QWidget* parent = nullptr);

    rt::Tree& tree() { return *tree_; }
    // Asks for the current department's new title; a title the tree cannot take is refused with
    // its message and the old title stays.
    void renameDepartment();
    // Writes the tree and the renames since the last save; the result is what the button shows.
    common::RuleResult saveDepartmentTree();
    // True once a save has moved employees to renamed departments.
    bool employeesMoved() const { return employeesMoved_; }

private:
    void addSibling();
    void addChild();
    void deleteDepartment();

    HrContext ctx_;
    rt::Tree* tree_ = nullptr;
    bool employeesMoved_ = false;
};

// Opens the window modally over `owner`; returns when it closes. True when a save moved
// employees to new department paths, so the owner can refresh what it shows.
bool openDepartmentTreeWindow(const HrContext& ctx, QWidget* owner);

}  // namespace hr
