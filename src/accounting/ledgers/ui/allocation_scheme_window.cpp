/*
 * Lets the user fill in a share for each column of one account and keep the set under a name. The
 * constructor loads the account's columns into the grid with empty shares and the saved names into
 * the list. Picking a name replaces the grid's rows with that scheme's rows, and saving collects
 * the rows, checks them and hands them to the scheme functions of the core. Those functions get
 * the session, folder and password through place(), and the session is only borrowed, so it must
 * outlive the window.
 */
#include "accounting/ledgers/ui/allocation_scheme_window.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/core/tables.h"
#include "accounting/ledgers/core/cost_allocation.h"
#include "common/core/manual.h"
#include "common/ui/gbk_length_limit.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"

namespace accounting {

AllocationSchemeWindow::AllocationSchemeWindow(rt::TableSession& session, std::string acctFolder, std::string password,
                                               std::string account, QWidget* parent)
    : rt::Window(parent),
      session_(session),
      acctFolder_(std::move(acctFolder)),
      password_(std::move(password)),
      account_(std::move(account)) {
    setObjectName("AllocationSchemeWindow");
    setCaption(kAllocationSchemeTitle);
    resize(560, 360);

    auto* hint = rt::makeControl<QLabel>(this, "标签1", {16, 12, 528, 40}, kSchemeHint);
    hint->setWordWrap(true);
    nameBox_ = rt::makeControl<QLineEdit>(this, "编辑框1", {16, 58, 240, 24});
    // The limit comes from the table's own field width, so a name typed here fits the column it is
    // saved in. It counts GBK bytes, where a Chinese character takes two.
    common::capGbkLength(nameBox_, allocationSchemeTable().field(kSchemeName)->width);
    // Without the filter, eventFilter would not see the name box gaining focus.
    nameBox_->installEventFilter(this);
    auto* save = rt::makeControl<QPushButton>(this, "方案编辑", {266, 56, 80, 28}, "保存");
    grid_ = rt::makeControl<rt::Grid>(this, "方案表", {16, 94, 330, 250});
    list_ = rt::makeControl<rt::ListBox>(this, "列表框1", {360, 58, 184, 286});

    grid_->setColCount(2);
    grid_->setRowCount(1);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setRowTexts(0, {"科目名称", "分配比例"});
    grid_->setAlignment({0, 0, 1, 2}, 5);
    // Two columns of 46 percent leave a margin: a width of 330 gives 151 each, 302 together.
    const int columnWidth = grid_->width() * 46 / 100;
    grid_->setColumnWidth(0, columnWidth);
    grid_->setColumnWidth(1, columnWidth);
    // Column names identify the rows when a scheme is saved, so only the shares can be typed.
    grid_->setColumnEditable(0, false);

    // When the account has no columns, loaded_ carries the refusal and both grid and list stay
    // empty; the caller learns of it through loadResult().
    const auto columns = allocationColumns(place(), account_, &loaded_);
    if (columns) {
        for (const std::string& c : *columns) addGridRow(c, "");
        std::string unread;
        for (const std::string& name : sortedSchemeNames(place(), account_, &unread)) list_->add(name);
        // Unreadable schemes are reported at once but do not touch loaded_, so the window can
        // still open with the account's columns.
        if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    }

    connect(list_, &rt::ListBox::chosen, this, [this](int index) { openAllocationScheme(index); });
    connect(save, &QPushButton::clicked, this, [this] { saveAllocationScheme(); });
}

bool AllocationSchemeWindow::eventFilter(QObject* watched, QEvent* event) {
    // A name box taken up again starts a new name; the grid keeps its rows, so the shown scheme
    // can be saved as a copy.
    if (watched == nameBox_ && event->type() == QEvent::FocusIn) nameBox_->clear();
    return rt::Window::eventFilter(watched, event);
}

void AllocationSchemeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, kCostAllocationHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

void AllocationSchemeWindow::addGridRow(const std::string& column, const std::string& share) {
    grid_->setRowTexts(grid_->appendRow(), {column, share});
}

void AllocationSchemeWindow::openAllocationScheme(int index) {
    const std::string name = list_->itemText(index);
    nameBox_->setText(rt::qs(name));
    // One row keeps the captions and drops the rows of the scheme shown before, so the new ones do
    // not pile up below them.
    grid_->setRowCount(1);
    std::string unread;
    for (const AllocationSchemeRow& r : schemeRows(place(), account_, name, &unread))
        addGridRow(r.detail, rt::numberText(r.share));
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
}

void AllocationSchemeWindow::saveAllocationScheme() {
    const std::string name = rt::ss(nameBox_->text());
    std::vector<SchemeShareText> rows;
    // Row 0 holds the captions, so entry 0 of the list is grid row 1. The refusal below adds the 1
    // back: a fault in entry 2 points at grid row 3.
    for (int r = 1; r < grid_->rowCount(); ++r) rows.push_back({grid_->text(r, 0), grid_->text(r, 1)});
    // The shares are checked only once there is a name; an empty name goes on to the save call,
    // whose result is shown.
    if (!name.empty())
        if (auto refused = schemeShareRefusal(rows)) {
            common::refuseEntry(refused->message, *grid_, 1 + refused->row, refused->column);
            return;
        }
    // The namespace is needed because this method has the same name as the function it calls.
    // After a failed save the method ends here and the list stays as it was.
    if (!common::showResult(accounting::saveAllocationScheme(place(), account_, name, rows))) return;
    const std::vector<std::string> listed = list_->items();
    // Saving again under a listed name adds no second entry.
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) list_->add(name);
}

}  // namespace accounting
