/*
 * Edits three page titles of a tab control in a modal dialog. The tab control is the only store:
 * the boxes are filled from it, compared with it to detect unsaved input, and written back to it
 * after all three texts pass the check. The caller's callback runs after that write and before the
 * window closes.
 */
#include "stock/ui/sheet_title_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/core/kit_layout.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "stock/core/sheet_titles.h"

namespace stock {

SheetTitleWindow::SheetTitleWindow(rt::TabControl& target, std::function<void()> afterApply, QWidget* parent)
    : rt::Window(parent), target_(target), afterApply_(std::move(afterApply)) {
    setCaption(kSheetTitleCaption);
    resize(300, 170);
    auto* kit = new common::KitSurface(this);
    kit->attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""), common::kCaptionNone);
    const char* const labels[] = {"标题1：", "标题2：", "标题3："};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        rt::makeControl<QLabel>(this, ("标签" + n).c_str(), {20, 20 + i * 34, 60, 24}, labels[i]);
        boxes_[i] = rt::makeControl<QLineEdit>(this, ("编辑框" + n).c_str(), {80, 20 + i * 34, 196, 24});
    }
    auto* ok = rt::makeControl<QPushButton>(this, "按钮1", {196, 126, 80, 28}, "确定");
    connect(ok, &QPushButton::clicked, this, [this] { applySheetTitles(); });
    loadSheetTitles();
}

void SheetTitleWindow::loadSheetTitles() {
    for (int i = 0; i < 3; ++i) boxes_[i]->setText(QString::fromStdString(target_.pageTitle(i)));
}

bool SheetTitleWindow::holdsUnsavedInput() const {
    for (int i = 0; i < 3; ++i)
        if (boxes_[i]->text().toStdString() != target_.pageTitle(i)) return true;
    return false;
}

bool SheetTitleWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

bool SheetTitleWindow::applySheetTitles() {
    SheetTitles titles;
    for (int i = 0; i < 3; ++i) titles[static_cast<size_t>(i)] = boxes_[i]->text().toStdString();
    // All three texts are checked before the first is set, so a refusal leaves every tab as it
    // was.
    if (const auto refusal = sheetTitleRefusal(titles)) {
        rt::messageBox(*refusal, "", rt::kIconWarning);
        return false;
    }
    for (int i = 0; i < 3; ++i) target_.setPageTitle(i, titles[static_cast<size_t>(i)]);
    if (afterApply_) afterApply_();
    // Comes after the titles are set: holdsUnsavedInput() compares the boxes with the tabs, so
    // closing earlier would count the new titles as unsaved.
    close();
    return true;
}

void openSheetTitleWindow(rt::TabControl& target, std::function<void()> afterApply, QWidget* owner) {
    // The QPointer turns null if the window is deleted while it runs, and the delete below then
    // does nothing.
    QPointer<SheetTitleWindow> w = new SheetTitleWindow(target, std::move(afterApply), owner);
    w->loadWindow(owner, true);
    delete w.data();
}

}  // namespace stock
