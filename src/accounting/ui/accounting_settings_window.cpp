/*
 * Runs the settings window for one accounting unit's chart of accounts, where the cursor row of
 * the first-level grid decides what the boxes, the direction buttons and the two second-level
 * lists show. Adds, changes and deletions go to the accounting core first; the grid or list is
 * patched only once the core has accepted them, so a refusal leaves the typed text in place. Every
 * fill or successful store marks the boxes as at rest, and later changes against that baseline
 * bring up the unsaved-input question. The other pages are separate objects that work on this
 * window and its shared module state.
 */
#include "accounting/ui/accounting_settings_window.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/core/chart_rules.h"
#include "accounting/core/chart_store.h"
#include "accounting/ui/accounting_import_window.h"
#include "accounting/ui/column_account_group.h"
#include "accounting/ui/detail_balance_page.h"
#include "accounting/ui/first_level_balance_page.h"
#include "accounting/ui/partner_unit_page.h"
#include "accounting/ui/setup_right.h"
#include "common/core/manual.h"
#include "common/core/text_items.h"
#include "common/ui/gbk_length_limit.h"
#include "common/ui/grid_report.h"
#include "common/ui/shared_dialogs.h"
#include "common/ui/show_result.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace accounting {

namespace {

constexpr int kCentre = 5;
constexpr int kSettingsLeft = 4;
// The same dycc.ini section serves the column hiding, the print settings and the print itself, so
// the three stay in step only while they all use this constant.
constexpr const char* kChartSection = "科目表";
constexpr const char* kPrintedFieldsKey = "打印字段";
// Help topics of the pages.
constexpr int kChartHelp = 711, kFirstLevelBalanceHelp = 712, kDetailBalanceHelp = 713;

QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y, int w = 56) {
    return rt::makeControl<QPushButton>(parent, name, {x, y, w, 24}, text);
}

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h = 22) {
    return rt::makeControl<QLabel>(parent, name, {x, y, w, h}, text);
}

// toStdString gives UTF-8, the counterpart of the fromStdString used to fill the boxes, so a name
// goes from grid to box and back unchanged.
std::string textOf(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

// The grid keeps this caption, not the stored direction, and showSelectedAccount maps it back by
// comparing with the same two constants. The captions must therefore stay distinct. Any other
// direction gives an empty cell, which raises the warning there.
std::string directionCaption(const std::string& direction) {
    if (direction == kDebitSide) return kAssetCaption;
    if (direction == kCreditSide) return kLiabilityCaption;
    return {};
}

AccountingSettingsWindow::AccountingSettingsWindow(const AccountingContext& ctx, QWidget* parent)
    : rt::Window(parent),
      module_(std::make_unique<AccountingModule>(ctx)),
      firstLevelInput_([this] {
          // The direction is part of the compared input, so a different radio button alone counts
          // as unsaved. The lambda reads boxes that buildChartPage creates later and must not run
          // before that.
          return std::vector<std::string>{textOf(nameBox_), textOf(shortcutBox_), directionOfButtons()};
      }),
      detailInput_([this] { return std::vector<std::string>{textOf(detailNameBox_)}; }) {
    setCaption("会计设置");
    resize(820, 560);
    tabs_ = rt::makeControl<rt::TabControl>(this, "会计设置选择夹", {0, 0, 820, 560});
    QWidget* chartPage = new QWidget;
    QWidget* firstLevelPage = new QWidget;
    QWidget* detailPage = new QWidget;
    QWidget* partnerPage = new QWidget;
    tabs_->addPage("科目设置", chartPage);
    tabs_->addPage("一级科目余额结转", firstLevelPage);
    tabs_->addPage("明细科目余额结转", detailPage);
    tabs_->addPage("往来单位信息设置", partnerPage);
    buildChartPage(chartPage);
    // The group needs the column list made by buildChartPage, and must itself exist before the
    // grid gets account rows, because a cursor move runs showSelectedAccount, which calls it.
    columnGroup_ = std::make_unique<ColumnAccountGroup>(*this, chartPage);
    firstLevelBalancePage_ = std::make_unique<FirstLevelBalancePage>(*this, firstLevelPage);
    detailBalancePage_ = std::make_unique<DetailBalancePage>(*this, detailPage);
    partnerUnitPage_ = std::make_unique<PartnerUnitPage>(*this, partnerPage);

    // Creation, in order: help, the opening-balance sources, the two grids, the chart, the
    // rights mode, page 0.
    helpContext_ = kChartHelp;
    AccountingSetupState& st = module_->state;
    st.openingMode = st.detailOpeningMode = 0;
    st.openingSourcePath.clear();
    st.detailSourcePath.clear();
    // Row 0 is the header and stays in place through every reload; accounts start at row 1, which
    // the selection test and the find loop rely on.
    chartGrid_->setRowCount(1);
    chartGrid_->setColCount(3);
    chartGrid_->setFixedRows(1);
    setChartColumnWidths();
    hideUnprintedChartColumns();
    chartGrid_->setRowTexts(0, {"一级科目名称", "快捷方式", "资金类型"});
    chartGrid_->setBold({0, 0, 1, 3}, true);
    chartGrid_->setAlignment({0, 0, 1, 3}, kCentre);
    firstLevelBalancePage_->prepareGrid();
    loadChartGrid();
    // All four rights start as granted, so switchSetupTab refuses a page only after a flag has
    // been cleared later.
    st.accountSetupRight = st.firstLevelBalanceRight = st.detailBalanceRight = st.partnerInfoRight = true;
    importButton_->setEnabled(module_->fullRights());
    partnerUnitPage_->loadPartnerAccountLists();
    // Without full rights the preset accounts are read into the shared state; with full rights
    // that set is emptied, so nothing from an earlier load stays in it.
    if (!module_->fullRights()) loadBuiltInAccounts();
    else st.builtIn = {};
    tabs_->setCurrentPage(0);
    // Whatever the finished controls hold now becomes the baseline, so a freshly opened window has
    // no unsaved input in these boxes.
    firstLevelInput_.noteAtRest();
    detailInput_.noteAtRest();
    // Connected last, so that choosing page 0 above does not run switchSetupTab during
    // construction.
    connect(tabs_, &rt::TabControl::pageChanged, this, [this](int page) { switchSetupTab(page); });
}

// Defaulted here because the header only forward-declares the page classes, and unique_ptr needs
// the complete types to delete them. Members are destroyed in reverse order of declaration, so the
// page objects go before module_, which they use.
AccountingSettingsWindow::~AccountingSettingsWindow() = default;

// Joins the window's own two inputs with those of each page object. A new group of editable boxes
// has to be added here, or its typing is not counted as unsaved.
bool AccountingSettingsWindow::holdsUnsavedInput() const {
    return firstLevelInput_.changed() || detailInput_.changed() || columnGroup_->holdsUnsavedInput() ||
           firstLevelBalancePage_->holdsUnsavedInput() || detailBalancePage_->holdsUnsavedInput() ||
           partnerUnitPage_->holdsUnsavedInput();
}

// Narrower than holdsUnsavedInput: it looks only at what a change of account overwrites, so
// figures typed on another page do not trigger the question here.
bool AccountingSettingsWindow::mayShowAnotherAccount() {
    return !(firstLevelInput_.changed() || columnGroup_->columnsChanged()) ||
           common::unsavedInputMayGo(*this, "打开其他科目");
}

bool AccountingSettingsWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

void AccountingSettingsWindow::buildChartPage(QWidget* page) {
    chartGrid_ = new rt::Grid(page, "科目表");
    chartGrid_->setGeometry(10, 10, 360, 490);
    // The grid is read-only. Changes go through the boxes and buttons, so the core can refuse them
    // before a cell differs from the store.
    chartGrid_->setEditable(false);
    // The guard is the chance to keep typed text, because the cursorMoved handler below overwrites
    // the first-level boxes and reloads the column list.
    chartGrid_->setCursorMoveGuard([this](int, int) { return mayShowAnotherAccount(); });
    connect(chartGrid_, &rt::Grid::cursorMoved, this, [this](int, int) { showSelectedAccount(); });

    label(page, "标签1", "1、科目名称：", 380, 10, 90);
    nameBox_ = rt::makeControl<QLineEdit>(page, "编辑框1", {470, 10, 150, 22});
    common::capGbkLength(nameBox_, kAccountNameWidth);
    label(page, "标签2", "2、快捷方式：", 380, 40, 90);
    shortcutBox_ = rt::makeControl<QLineEdit>(page, "编辑框14", {470, 40, 150, 22});
    common::capGbkLength(shortcutBox_, kShortcutWidth);
    label(page, "标签3", "3、资金\r\n类型：", 380, 68, 90, 36);
    assetButton_ = rt::makeControl<QRadioButton>(page, "单选框1", {470, 74, 70, 22}, kAssetCaption);
    liabilityButton_ = rt::makeControl<QRadioButton>(page, "单选框2", {540, 74, 100, 22}, kLiabilityCaption);
    // clicked fires for the user's click but not for setChecked, so code that sets a button itself
    // must also set currentDirection, as showSelectedAccount does.
    connect(assetButton_, &QRadioButton::clicked, this, [this] { chooseAssetDirection(); });
    connect(liabilityButton_, &QRadioButton::clicked, this, [this] { chooseLiabilityDirection(); });
    connect(button(page, "按钮1", "保存", 380, 110), &QPushButton::clicked, this, [this] { addFirstLevelAccount(); });
    connect(button(page, "按钮14", "修改", 440, 110), &QPushButton::clicked, this, [this] { renameFirstLevelAccount(); });
    connect(button(page, "按钮4", "删除", 500, 110), &QPushButton::clicked, this, [this] { deleteFirstLevelAccount(); });
    connect(button(page, "按钮5", "打印", 560, 110), &QPushButton::clicked, this, [this] { printChart(); });
    connect(button(page, "按钮8", "打印设置", 620, 110, 70), &QPushButton::clicked, this,
            [this] { openChartPrintSettings(); });
    importButton_ = button(page, "按钮22", "导入", 696, 110);
    connect(importButton_, &QPushButton::clicked, this, [this] { openAccountingImport(); });

    findNameBox_ = rt::makeControl<QLineEdit>(page, "编辑框37", {380, 150, 110, 22});
    findShortcutBox_ = rt::makeControl<QLineEdit>(page, "编辑框38", {496, 150, 110, 22});
    // Both find boxes send their events through eventFilter, which keeps at most one of them
    // filled.
    findNameBox_->installEventFilter(this);
    findShortcutBox_->installEventFilter(this);
    connect(button(page, "按钮18", "查找", 612, 149), &QPushButton::clicked, this, [this] { findAccount(); });

    label(page, "标签4", "三栏二级科目名称", 380, 190, 200);
    detailList_ = rt::makeControl<rt::ListBox>(page, "列表框7", {380, 212, 200, 200});
    // Choosing a detail account fills its name box over what was typed there.
    detailList_->setChoiceGuard(
        [this](int, int) { return !detailInput_.changed() || common::unsavedInputMayGo(*this, "打开其他明细科目"); });
    connect(detailList_, &rt::ListBox::chosen, this, [this](int) { showDetailAccountName(); });
    label(page, "标签5", "明细科目名称", 380, 420, 200);
    detailNameBox_ = rt::makeControl<QLineEdit>(page, "编辑框8", {380, 442, 200, 22});
    common::capGbkLength(detailNameBox_, kAccountNameWidth);
    connect(button(page, "按钮10", "保存", 380, 472), &QPushButton::clicked, this, [this] { addDetailAccount(); });
    connect(button(page, "按钮27", "修改", 442, 472), &QPushButton::clicked, this, [this] { renameDetailAccount(); });
    connect(button(page, "按钮11", "删除", 504, 472), &QPushButton::clicked, this, [this] { deleteDetailAccount(); });

    label(page, "标签6", "多栏二级科目名称", 600, 190, 200);
    columnList_ = rt::makeControl<rt::ListBox>(page, "多栏列表框", {600, 212, 200, 200});
    connect(button(page, "超级按钮1", "↑上移", 600, 414, 64), &QPushButton::clicked, this, [this] { moveColumnUp(); });
    connect(button(page, "超级按钮2", "↓下移", 670, 414, 64), &QPushButton::clicked, this, [this] { moveColumnDown(); });
}

// ---- Filling ------------------------------------------------------------------------------------

void AccountingSettingsWindow::loadChartGrid() {
    // Cutting the grid to one row drops the accounts and keeps the header, so this also serves as
    // the refresh after an import.
    chartGrid_->setRowCount(1);
    std::string error;
    const std::vector<FirstLevelAccount> accounts = listFirstLevelAccounts(*module_, &error);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    for (const FirstLevelAccount& a : accounts) {
        // selectedAccountName returns an empty string for no selection, so an account without a
        // name could not be told from none and gets no row.
        if (a.name.empty()) continue;
        const int r = chartGrid_->appendRow();
        chartGrid_->setRowTexts(r, {a.name, a.shortcut, directionCaption(a.direction)});
    }
    // The area is first row, first column, row count, column count. With five accounts rowCount is
    // 6 and {1, 0, 5, 1} covers exactly their names; with none the call is skipped.
    if (chartGrid_->rowCount() > 1) chartGrid_->setAlignment({1, 0, chartGrid_->rowCount() - 1, 1}, kSettingsLeft);
}

// The shares add up to 92 percent, leaving 8 percent of the width free. Integer division rounds
// down: a width of 360 gives 154, 82 and 93. Every column gets a width here, including those
// hidden before.
void AccountingSettingsWindow::setChartColumnWidths() {
    const int w = chartGrid_->width();
    chartGrid_->setColumnWidth(0, w * 43 / 100);
    chartGrid_->setColumnWidth(1, w * 23 / 100);
    chartGrid_->setColumnWidth(2, w * 26 / 100);
}

// Call it after setChartColumnWidths, which would make hidden columns visible again. The setting
// has one item for each column: "1,0,1" hides the shortcut column. Only "0" hides; surplus items
// are ignored and columns without an item keep their width.
void AccountingSettingsWindow::hideUnprintedChartColumns() {
    const std::string value =
        rt::IniFile::read(module_->ctx.unitFile("dycc.ini"), kChartSection, kPrintedFieldsKey, "1,1,1");
    const auto items = common::splitItems(value, ",");
    for (int c = 0; c < static_cast<int>(items.size()) && c < chartGrid_->colCount(); ++c)
        if (items[c] == "0") chartGrid_->setColumnWidth(c, 0);
}

void AccountingSettingsWindow::loadBuiltInAccounts() {
    // The qualifier is required: inside the class the member of the same name hides the free
    // function.
    module_->state.builtIn = accounting::loadBuiltInAccounts(presetFilePath());
}

// With three accounts rowCount is 4 and rows 1 to 3 pass. The header row, a negative cursor and a
// cursor beyond the last row do not.
bool AccountingSettingsWindow::hasSelectedAccount() const {
    return chartGrid_->cursorRow() >= 1 && chartGrid_->cursorRow() < chartGrid_->rowCount();
}

std::string AccountingSettingsWindow::selectedAccountName() const {
    return hasSelectedAccount() ? chartGrid_->text(chartGrid_->cursorRow(), 0) : std::string();
}

void AccountingSettingsWindow::showSelectedAccount() {
    if (!hasSelectedAccount()) return;
    const int row = chartGrid_->cursorRow();
    nameBox_->setText(QString::fromStdString(chartGrid_->text(row, 0)));
    shortcutBox_->setText(QString::fromStdString(chartGrid_->text(row, 1)));
    const std::string caption = chartGrid_->text(row, 2);
    // setChecked sends no clicked signal, so the shared direction is set here along with the
    // button. The column group passes that direction to the core.
    if (caption == kAssetCaption) {
        assetButton_->setChecked(true);
        module_->state.currentDirection = kDebitSide;
    } else if (caption == kLiabilityCaption) {
        liabilityButton_->setChecked(true);
        module_->state.currentDirection = kCreditSide;
    } else if (caption.empty()) {
        rt::messageBox("本科目未设置资金类型，请立即修改，以免出现错误");
    }
    // The list has to be loaded before onAccountSelected, which takes its current items as the
    // saved state. In the reverse order the new account's columns would count as unsaved changes.
    loadColumnList();
    columnGroup_->onAccountSelected();
    loadDetailAccountList();
    // Comes after the boxes and the direction button are set, so that showing an account does not
    // itself look like typing.
    firstLevelInput_.noteAtRest();
}

// Refills the list only. The detail name box keeps its text, which is why mayShowAnotherAccount
// does not ask about it.
void AccountingSettingsWindow::loadDetailAccountList() {
    detailList_->clear();
    std::string error;
    for (const std::string& name : detailNamesOf(*module_, selectedAccountName(), &error)) detailList_->add(name);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

// Does not set the unsaved-input baseline; the caller has to do that after the reload, through
// onAccountSelected or, in the column group, directly.
void AccountingSettingsWindow::loadColumnList() {
    columnList_->clear();
    std::string error;
    for (const std::string& name : columnNamesOf(*module_, selectedAccountName(), &error)) columnList_->add(name);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

// The name is copied for editing and marked as at rest, so choosing an item is not unsaved input.
// renameDetailAccount later takes the old name from the list and the new one from this box.
void AccountingSettingsWindow::showDetailAccountName() {
    const int i = detailList_->current();
    if (i < 0) return;
    detailNameBox_->setText(QString::fromStdString(detailList_->itemText(i)));
    detailInput_.noteAtRest();
}

// Inserts a copy above, then removes the original, which the insert has pushed down by one. In A,
// B, C with C chosen (i = 2) the list becomes A, C, B, C, and removing index 3 leaves A, C, B.
// Only the list changes; the order is stored when the column group saves.
void AccountingSettingsWindow::moveColumnUp() {
    const int i = columnList_->current();
    if (i < 1) return;
    const std::string text = columnList_->itemText(i);
    columnList_->insert(i - 1, text);
    columnList_->remove(i + 1);
    columnList_->setCurrent(i - 1);
}

// The copy goes in behind the next item, so the original keeps its index. In A, B, C with A chosen
// (i = 0) the list becomes A, B, A, C, and removing index 0 leaves B, A, C. For the next-to-last
// item i + 2 equals the count and the insert appends.
void AccountingSettingsWindow::moveColumnDown() {
    const int i = columnList_->current();
    if (i < 0 || i >= columnList_->count() - 1) return;
    const std::string text = columnList_->itemText(i);
    columnList_->insert(i + 2, text);
    columnList_->remove(i);
    columnList_->setCurrent(i + 1);
}

void AccountingSettingsWindow::switchSetupTab(int page) {
    const AccountingSetupState& st = module_->state;
    // Returns to page 0 before the message appears. It does not end the switch, so each case tests
    // currentPage() again before it lets its page load anything.
    const auto refuse = [this] {
        tabs_->setCurrentPage(0);
        rt::messageBox(kNoSetupRight, "", rt::kIconWarning);
    };
    switch (page) {
    case 0:
        helpContext_ = kChartHelp;
        break;
    case 1:
        if (!st.firstLevelBalanceRight) refuse();
        helpContext_ = kFirstLevelBalanceHelp;
        if (tabs_->currentPage() == 1) firstLevelBalancePage_->onShown();
        break;
    case 2:
        if (!st.detailBalanceRight) refuse();
        helpContext_ = kDetailBalanceHelp;
        if (tabs_->currentPage() == 2) detailBalancePage_->onShown();
        break;
    case 3:
        if (!st.firstLevelBalanceRight) refuse();
        if (tabs_->currentPage() == 3) {
            // The lists were already filled at construction, but page 0 can add, rename or delete
            // accounts in the meantime, so they are read again at each showing.
            partnerUnitPage_->loadPartnerAccountLists();
            partnerUnitPage_->onShown();
        }
        break;
    default:
        break;
    }
}

void AccountingSettingsWindow::onResized(int, int) {
    // The grid pointer is null until buildChartPage has run. After that the widths are recomputed
    // first and the hiding is applied again on top of them.
    if (!chartGrid_) return;
    setChartColumnWidths();
    hideUnprintedChartColumns();
}

bool AccountingSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    // At most one find text is filled: entering one box empties the other.
    if (event->type() == QEvent::FocusIn) {
        // Focus alone is enough: moving from the name box into the shortcut box drops the name
        // even if nothing is typed there.
        if (watched == findNameBox_) findShortcutBox_->clear();
        else if (watched == findShortcutBox_) findNameBox_->clear();
    }
    return rt::Window::eventFilter(watched, event);
}

void AccountingSettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, helpContext_);
        return;
    }
    rt::Window::keyPressEvent(event);
}

// ---- First-level accounts --------------------------------------------------------------------------

std::string AccountingSettingsWindow::directionOfButtons() const {
    if (assetButton_->isChecked()) return kDebitSide;
    if (liabilityButton_->isChecked()) return kCreditSide;
    return {};
}

// The shared direction must follow the buttons, because adding a column and building the
// multi-column account read it from the module state instead of from the buttons.
void AccountingSettingsWindow::chooseAssetDirection() {
    module_->state.currentDirection = assetButton_->isChecked() ? kDebitSide : "";
}

void AccountingSettingsWindow::chooseLiabilityDirection() {
    module_->state.currentDirection = liabilityButton_->isChecked() ? kCreditSide : "";
}

void AccountingSettingsWindow::addFirstLevelAccount() {
    // Taken once, so the core and the new grid row get the same values although the cursor move
    // below refills the boxes.
    const FirstLevelInput input{textOf(nameBox_), textOf(shortcutBox_), directionOfButtons()};
    if (!common::showResult(accounting::addFirstLevelAccount(*module_, input))) return;
    const int r = chartGrid_->appendRow();
    chartGrid_->setRowTexts(r, {input.name, input.shortcut, directionCaption(input.direction)});
    chartGrid_->setAlignment({r, 0, 1, 1}, kSettingsLeft);
    // The cursor first: moving it shows the row in the boxes, which are then emptied for the next add.
    chartGrid_->setCursor(r, 0);
    nameBox_->clear();
    shortcutBox_->clear();
    // The direction button stays chosen and belongs to the baseline, so the next account starts
    // with the same type.
    firstLevelInput_.noteAtRest();
    nameBox_->setFocus();
}

void AccountingSettingsWindow::deleteFirstLevelAccount() {
    if (!setupRightGranted(*module_)) return;
    if (!hasSelectedAccount()) return;
    // Taken before the core call and its message, so the row removed is the one whose name was
    // sent for deletion.
    const int row = chartGrid_->cursorRow();
    if (!common::showResult(accounting::deleteFirstLevelAccount(*module_, selectedAccountName()))) return;
    chartGrid_->deleteRow(row);
    columnList_->clear();
    detailList_->clear();
    nameBox_->clear();
    shortcutBox_->clear();
    firstLevelInput_.noteAtRest();
}

void AccountingSettingsWindow::renameFirstLevelAccount() {
    if (!setupRightGranted(*module_)) return;
    if (!hasSelectedAccount()) return;
    const int row = chartGrid_->cursorRow();
    const FirstLevelInput input{textOf(nameBox_), textOf(shortcutBox_), directionOfButtons()};
    // The old name comes from the grid row and the new one from the box. The row must then be
    // updated, since later calls take the account's name from it.
    if (!common::showResult(accounting::renameFirstLevelAccount(*module_, selectedAccountName(), input))) return;
    chartGrid_->setRowTexts(row, {input.name, input.shortcut, directionCaption(input.direction)});
    nameBox_->clear();
    shortcutBox_->clear();
    firstLevelInput_.noteAtRest();
    nameBox_->setFocus();
}

void AccountingSettingsWindow::findAccount() {
    if (!setupRightGranted(*module_)) return;
    const std::string byName = textOf(findNameBox_), byShortcut = textOf(findShortcutBox_);
    if (byName.empty() && byShortcut.empty()) {
        rt::messageBox("请填写查找科目的完整名称或快捷方式");
        return;
    }
    // A name takes precedence and is sought in column 0; a shortcut alone is sought in column 1.
    // The whole text must match exactly, and the first matching row wins.
    const int col = byName.empty() ? 1 : 0;
    const std::string& wanted = byName.empty() ? byShortcut : byName;
    for (int r = 1; r < chartGrid_->rowCount(); ++r) {
        if (chartGrid_->text(r, col) != wanted) continue;
        // Asked only once a match is found, so a search without a result never raises the
        // question.
        if (!mayShowAnotherAccount()) return;
        chartGrid_->setCursor(r, 0);
        // Called outright, not left to cursorMoved, so the boxes are filled even when the found
        // row was already the current one.
        showSelectedAccount();
        return;
    }
}

void AccountingSettingsWindow::openChartPrintSettings() {
    // Gives columns hidden by an earlier choice their width back before the dialog gets the grid.
    setChartColumnWidths();
    common::PrintOnlySettingsRequest r;
    r.window = this;
    r.grid = chartGrid_;
    r.settingsFile = module_->ctx.unitFile("dycc.ini");
    r.caption = "一级科目打印设置";
    r.reportName = "一级科目设置汇总表";
    r.section = kChartSection;
    // The title, paper, orientation, fonts and row height equal those in printChart; change them
    // in both places.
    r.title = "一级科目设置表";
    r.paper = "2";
    r.orientation = "0";
    r.font = "黑体,12";
    r.fontSize = "宋体,11";
    r.rowHeight = "60";
    r.printedFields = "1,1,1";
    r.hideUnprintedOnClose = true;
    r.captionRow = 0;
    r.titleLocked = true;
    common::openPrintOnlySettings(r);
}

void AccountingSettingsWindow::printChart() {
    // Starts from an empty sheet, so nothing of an earlier print remains in the report.
    chartReport_ = rt::ReportSheet();
    common::GridReportRequest r;
    r.grid = chartGrid_;
    r.sheet = &chartReport_;
    r.sourceName = "数据源1";
    r.providerName = "通用提供者1";
    r.settingsFile = module_->ctx.unitFile("dycc.ini");
    r.section = kChartSection;
    r.title = "一级科目设置表";
    r.paper = "2";
    r.orientation = "0";
    r.font = "黑体,12";
    r.fontSize = "宋体,11";
    r.rowHeight = "60";
    r.layout = 2;
    r.leftText = "核算单位：" + module_->ctx.acctUnitName;
    r.leftBound = 3;
    common::printGridReport(r);
    // An empty chart was refused above with its message; the empty report still goes out as
    // 预览 says.
    common::showReportAsSectionSays(chartReport_, r.settingsFile, r.section, "一级科目设置汇总表");
}

// ---- Detail accounts -------------------------------------------------------------------------------

void AccountingSettingsWindow::addDetailAccount() {
    const std::string name = textOf(detailNameBox_);
    // The last argument tells the core whether the account has multi-column entries, judged by the
    // column list on screen.
    if (!common::showResult(
            accounting::addDetailAccount(*module_, selectedAccountName(), name, columnList_->count() > 0)))
        return;
    detailList_->add(name);
    detailNameBox_->clear();
    detailInput_.noteAtRest();
    detailNameBox_->setFocus();
}

void AccountingSettingsWindow::deleteDetailAccount() {
    if (!setupRightGranted(*module_)) return;
    const int i = detailList_->current();
    // A negative index means nothing is chosen, and the call ends without a message. Otherwise the
    // same index supplies the name for the core and the item to remove.
    if (i < 0) return;
    if (!common::showResult(accounting::deleteDetailAccount(*module_, selectedAccountName(), detailList_->itemText(i))))
        return;
    detailList_->remove(i);
}

void AccountingSettingsWindow::renameDetailAccount() {
    if (!setupRightGranted(*module_)) return;
    const int i = detailList_->current();
    if (i < 0) return;
    const std::string newName = textOf(detailNameBox_);
    if (!common::showResult(
            accounting::renameDetailAccount(*module_, selectedAccountName(), detailList_->itemText(i), newName)))
        return;
    // Replaced in place, so the list keeps its order and needs no reload.
    detailList_->setItemText(i, newName);
    detailNameBox_->clear();
    detailInput_.noteAtRest();
    detailNameBox_->setFocus();
}

// ---- Import ----------------------------------------------------------------------------------------

void AccountingSettingsWindow::openAccountingImport() {
    // Set before the import window is created, because that window is given this same module.
    module_->state.importMode = 1;
    // The callback captures this window, which is also the parent, so the import window cannot
    // outlive it. WA_DeleteOnClose frees it earlier when it is closed, which is why no pointer is
    // kept.
    auto* window = new AccountingImportWindow(*module_, [this] { loadChartGrid(); }, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(this, true);
}

}  // namespace accounting
