/*
 * Lets the user tick which columns of a grid are shown, with visibility expressed through the
 * column widths. The constructor ticks each header according to the widths saved in the ini file,
 * or the default text if there are none. Saving turns the ticks back into widths, applies the
 * changed ones to the grid, writes the whole list under one key and closes the window.
 */
#include "hr/ui/roster_column_visibility_window.h"

#include <cstdlib>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "hr/core/roster_view.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace hr {

// The grid is held by reference and must outlive the window.
RosterColumnVisibilityWindow::RosterColumnVisibilityWindow(rt::Grid& grid, std::string iniPath, std::string section,
                                                           std::string key, std::string defaultWidthText,
                                                           std::vector<std::string> defaultWidths,
                                                           std::vector<std::string> currentWidths, QWidget* parent)
    : rt::Window(parent), grid_(grid), iniPath_(std::move(iniPath)), section_(std::move(section)),
      key_(std::move(key)), defaultWidthText_(std::move(defaultWidthText)), defaults_(std::move(defaultWidths)),
      current_(std::move(currentWidths)) {
    setObjectName("RosterColumnVisibilityWindow");
    setCaption("表格列显示与否设置");
    resize(220, 419);
    box_ = rt::makeControl<QGroupBox>(this, "分组框1", {8, 8, 204, 320}, "选择需要显示栏");
    list_ = rt::makeControl<rt::CheckedListBox>(box_, "选择列表框", {8, 20, 188, 292});
    all_ = rt::makeControl<QCheckBox>(this, "全部选择框", {16, 336, 80, 22}, "全选");
    byDefault_ = rt::makeControl<QCheckBox>(this, "默认选择框", {112, 336, 80, 22}, "默认");
    save_ = rt::makeControl<QPushButton>(this, "保存按钮", {60, 370, 100, 28}, "保存设置");

    const int columns = grid_.colCount();
    // Fitted to the number of columns, because the loop below reads one entry for each column.
    const std::vector<std::string> saved =
        sizedWidthList(rt::IniFile::read(iniPath_, section_, key_, defaultWidthText_), columns);
    // Columns without a given width get an empty text.
    current_.resize(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const int i = list_->add(grid_.text(0, c));
        list_->setChecked(i, widthShown(saved[c]));
    }
    // clicked fires for the user's clicks but not for setChecked, so the two boxes can untick each
    // other without setting off the other's handler.
    connect(all_, &QCheckBox::clicked, this, [this] { selectAllClicked(); });
    connect(byDefault_, &QCheckBox::clicked, this, [this] { defaultClicked(); });
    connect(save_, &QPushButton::clicked, this, [this] { saveSettings(); });
    setStartPosition(2);
}

void RosterColumnVisibilityWindow::selectAllClicked() {
    if (all_->isChecked()) byDefault_->setChecked(false);
    list_->checkAll(all_->isChecked());
}

// Unticking 默认 leaves the list as it stands; ticking it replaces the ticks with those of the
// default widths.
void RosterColumnVisibilityWindow::defaultClicked() {
    if (!byDefault_->isChecked()) return;
    all_->setChecked(false);
    const std::vector<std::string> defaults = sizedWidthList(defaultWidthText_, list_->count());
    for (int i = 0; i < list_->count(); ++i) list_->setChecked(i, widthShown(defaults[i]));
}

bool RosterColumnVisibilityWindow::saveSettings() {
    std::vector<bool> ticked;
    for (int i = 0; i < list_->count(); ++i) ticked.push_back(list_->checked(i));
    // Kept for the comparison below, as the next line overwrites current_.
    const std::vector<std::string> before = current_;
    current_ = widthsAfterVisibility(current_, defaults_, ticked);
    // Only the columns whose width changed are set: a ticked column keeps what the grid shows.
    for (int c = 0; c < grid_.colCount() && c < static_cast<int>(current_.size()); ++c)
        if (current_[c] != before[c]) grid_.setColumnWidth(c, std::atoi(current_[c].c_str()));
    // Written after the grid has been updated. A failed write is reported and returned as false,
    // but the grid keeps its new widths and the window closes all the same.
    const bool ok = rt::IniFile::write(iniPath_, section_, key_, widthListText(current_));
    if (!ok) rt::messageBox("保存失败！", "", rt::kIconError);
    close();
    return ok;
}

}  // namespace hr
