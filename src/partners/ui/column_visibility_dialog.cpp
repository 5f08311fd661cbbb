/*
 * Lets the user tick which columns of a grid are shown and turns the ticks into a width list. The
 * ticks start from the stored widths, or the defaults without a stored entry. Saving merges them
 * with the caller's current widths, applies the result to the grid, stores it and closes. The
 * opening function then copies the list back to the caller; closing without saving hands it back
 * unchanged.
 */
#include "partners/ui/column_visibility_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>

#include "common/core/text_items.h"
#include "partners/core/column_choice.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace partners {

ColumnVisibilityWindow::ColumnVisibilityWindow(const ColumnVisibilityRequest& request,
                                               std::vector<std::string> currentWidths, QWidget* parent)
    : rt::Window(parent), request_(request), currentWidths_(std::move(currentWidths)) {
    setCaption("表格列显示与否设置");
    resize(220, 419);
    auto* group = rt::makeControl<QGroupBox>(this, "分组框1", {7, 9, 200, 335}, "选择需要显示栏");
    lines_ = rt::makeControl<rt::CheckedListBox>(group, "选择列表框", {12, 15, 176, 312});
    selectAll_ = rt::makeControl<QCheckBox>(this, "全部选择框", {16, 361, 48, 16}, "全选");
    defaults_ = rt::makeControl<QCheckBox>(this, "默认选择框", {73, 361, 48, 16}, "默认");
    auto* save = rt::makeControl<QPushButton>(this, "保存按钮", {131, 352, 76, 22}, "保存设置");
    connect(selectAll_, &QCheckBox::clicked, this, [this] { onSelectAllClicked(); });
    connect(defaults_, &QCheckBox::clicked, this, [this] { onDefaultClicked(); });
    connect(save, &QPushButton::clicked, this, [this] { saveColumnChoice(); });

    // Only the ticks come from the stored entry; currentWidths_ stays the caller's list, against
    // which saving compares.
    const std::string stored =
        rt::IniFile::read(request_.settingsPath, request_.section, request_.key, request_.defaultWidths);
    const std::vector<std::string> widths = fittedItems(common::splitItems(stored, ","), columnCount());
    const std::vector<bool> shown = shownColumns(widths);
    for (int c = 0; c < columnCount(); ++c) {
        const int line = lines_->add(request_.grid ? request_.grid->text(0, c) : std::string());
        lines_->setChecked(line, shown[c]);
    }
}

// The grid pointer turns null when the grid is destroyed, so the count drops to 0 and the loops
// over columns do nothing.
int ColumnVisibilityWindow::columnCount() const { return request_.grid ? request_.grid->colCount() : 0; }

// 全选 and 默认 exclude each other. Unticking the other box from code emits no clicked signal, so the
// two handlers don't set each other off.
void ColumnVisibilityWindow::onSelectAllClicked() {
    if (selectAll_->isChecked()) {
        defaults_->setChecked(false);
        lines_->checkAll(true);
    } else {
        lines_->checkAll(false);
    }
}

// Unticking 默认 leaves the lines as they are; only ticking it brings back the default choice.
void ColumnVisibilityWindow::onDefaultClicked() {
    if (!defaults_->isChecked()) return;
    selectAll_->setChecked(false);
    const std::vector<bool> shown =
        shownColumns(fittedItems(common::splitItems(request_.defaultWidths, ","), lines_->count()));
    for (int i = 0; i < lines_->count(); ++i) lines_->setChecked(i, shown[i]);
}

void ColumnVisibilityWindow::saveColumnChoice() {
    std::vector<bool> checked;
    for (int i = 0; i < columnCount(); ++i) checked.push_back(lines_->checked(i));
    // The loop below indexes this list by column, so it needs an entry for each; the maximum also
    // keeps a longer list whole. With 5 columns, 3 widths are fitted to 5, while 7 stay 7.
    const std::vector<std::string> before = fittedItems(currentWidths_, std::max(columnCount(), static_cast<int>(currentWidths_.size())));
    currentWidths_ = chosenWidths(checked, before, request_.reshowWidths);
    // Only the columns whose choice changed are touched; the others keep the width the user gave them.
    if (request_.grid)
        for (int c = 0; c < columnCount(); ++c)
            if (currentWidths_[c] != before[c] || !checked[c])
                request_.grid->setColumnWidth(c, static_cast<int>(rt::textToNumber(currentWidths_[c])));
    rt::IniFile::write(request_.settingsPath, request_.section, request_.key, common::joinItems(currentWidths_, ","));
    close();
}

void openColumnVisibilityDialog(const ColumnVisibilityRequest& request, std::vector<std::string>& currentWidths) {
    auto* w = new ColumnVisibilityWindow(request, currentWidths);
    w->loadWindow(request.window, true);
    // The window returns a reference to its own list, so the copy has to be made before the
    // delete.
    currentWidths = w->currentWidths();
    delete w;
}

}  // namespace partners
