#pragma once
// HrOptionListWindow (人事可选项目设置): the values the roster's text fields offer, as a tree of
// field roots and their values. "保存" writes the tree and one [人事可选] key per field; closing
// without saving drops the changes.

#include "common/core/rule_result.h"
#include "hr/core/hr_context.h"
#include "runtime/ui/window.h"

class QKeyEvent;

namespace rt {
class Tree;
}

namespace hr {

class HrOptionListWindow : public rt::Window {
    Q_OBJECT
public:
    explicit HrOptionListWindow(HrContext ctx, QWidget* parent = nullptr);

    rt::Tree& optionTree() { return *tree_; }
    rt::Tree& fieldTree() { return *fields_; }

    void addValue();         // +(&S)
    void deleteValue();      // -(&D)
    void deleteField();      // 删除
    void addMissingFields(); // 刷新
    common::RuleResult saveOptionLists();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HrContext ctx_;
    rt::Tree* tree_ = nullptr;
    rt::Tree* fields_ = nullptr;
};

// Opens the window modally over `owner`; returns when it closes.
void openHrOptionListWindow(const HrContext& ctx, QWidget* owner);

}  // namespace hr
