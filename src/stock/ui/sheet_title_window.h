#pragma once
// "标题设置": renames the three tabs of a stock sheet's detail panel.

#include <functional>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt { class TabControl; }

namespace stock {

inline constexpr const char* kSheetTitleCaption = "标题设置";

class SheetTitleWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    // target: the sheet's 高级选择夹1. afterApply runs once the tabs took the new titles (the
    // level-2 sheet rebuilds its cursor row's detail text there); it may be empty.
    SheetTitleWindow(rt::TabControl& target, std::function<void()> afterApply, QWidget* parent = nullptr);

    void loadSheetTitles();
    // False when a title holds a separator of the detail text; the window then stays open.
    bool applySheetTitles();
    // A box differs from the title its tab shows: typed and not yet taken by 确定.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    rt::TabControl& target_;
    std::function<void()> afterApply_;
    QLineEdit* boxes_[3] = {};
};

// Runs the window modally over owner (the sheet).
void openSheetTitleWindow(rt::TabControl& target, std::function<void()> afterApply, QWidget* owner);

}  // namespace stock
