/*
 * Edits two stored tables in one modal window: the share ratios and the add-on objects. The
 * constructor loads each table into its own grid and then keeps a copy of the grid's texts. Edits
 * live only in the grids until that grid's 保存 writes all its rows and renews the copy, and closing
 * compares grids with copies. Names imported in a batch go from the candidate list into the object
 * grid, so they too reach the table only through 保存. A read error noted while loading blocks
 * saving for that table alone.
 */
#include "commission/ui/business_add_on_window.h"

#include <QFrame>
#include <algorithm>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "commission/core/add_on_settings.h"
#include "commission/core/commission_persons.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace commission {

namespace {

constexpr int kGrey = 0xC0C0C0;    // RGB (192, 192, 192)
constexpr int kYellow = 0x00D8D8;  // RGB (216, 216, 0), in the grid's BGR order
constexpr int kRatioColumns = 5, kLinkColumns = 3;
constexpr int kToolbarWidth = 260, kToolbarHeight = 30, kRatioBoxHeight = 230, kNoteHeight = 20;
constexpr int kPanelWidth = 220;
// The values are compared with the index that buttonClicked reports, so they must follow the order
// in which the constructor adds the captions.
enum RatioButton { kRatioAdd = 0, kRatioDelete = 1, kRatioSave = 2, kRatioPrint = 3 };
// 打印 has no handler here, yet its value keeps the place that makes 导入 number 4.
enum LinkButton { kLinkAdd = 0, kLinkDelete = 1, kLinkSave = 2, kLinkPrint = 3, kLinkImport = 4 };
const std::vector<std::string> kShareModes = {kFixedShareLabel, kTierShareLabel};

}  // namespace

BusinessAddOnWindow::BusinessAddOnWindow(CommissionModule& module, QWidget* parent)
    : rt::Window(parent), module_(module) {
    setObjectName("BusinessAddOnWindow");
    setCaption("业务附加管理");
    resize(760, 560);

    linkBox_ = rt::makeControl<QGroupBox>(this, "编辑业务附加对象", {}, "编辑业务附加对象");
    linkGrid_ = new rt::Grid(linkBox_, "关联表");
    linkGrid_->setColCount(kLinkColumns);
    linkGrid_->setFixedRows(1);
    // Only the header row exists at first, so data rows start at 1, which is why reads, saves and
    // deletes of this grid all begin there.
    linkGrid_->setRowCount(1);
    linkGrid_->setRowTexts(0, {"附加对象名称", "相关提成人", "分成方式"});
    linkGrid_->setBold({0, 0, 1, kLinkColumns}, true);
    for (int c : {1, 2}) {
        linkGrid_->setColumnKind(c, rt::CellKind::DropDown);
        linkGrid_->setColumnInputKind(c, rt::kDropDownListOnly);
    }
    linkToolbar_ = rt::makeControl<rt::ToolBar>(linkBox_, "工具条44");
    for (const char* caption : {"增加", "删除", "保存", "打印", "导入"}) linkToolbar_->addButton(caption);

    batchPanel_ = rt::makeControl<QFrame>(linkBox_, "图片框1");
    batchPanel_->setFrameShape(QFrame::Box);
    batchPanel_->setAutoFillBackground(true);
    batchTitle_ = rt::makeControl<QLabel>(batchPanel_, "批量添加标题", {4, 2, 150, 20}, "  批量添加附加对象");
    batchClose_ = rt::makeControl<QPushButton>(batchPanel_, "×", {}, "×");
    batchList_ = rt::makeControl<rt::CheckedListBox>(batchPanel_, "选择列表框1");
    batchAdd_ = rt::makeControl<QPushButton>(batchPanel_, "添加", {}, "添加");
    batchPanel_->hide();

    ratioBox_ = rt::makeControl<QGroupBox>(this, "编辑业务附加比例", {}, "编辑业务附加比例");
    ratioGrid_ = new rt::Grid(ratioBox_, "比例表");
    ratioNote_ = rt::makeControl<QLabel>(ratioBox_, "比例说明", {}, "一个点填0.01，降低主体20%要填0.8");
    ratioToolbar_ = rt::makeControl<rt::ToolBar>(ratioBox_, "工具条33");
    for (const char* caption : {"增加", "删除", "保存", "打印"}) ratioToolbar_->addButton(caption);

    // The layout has to come before loadRatios, which replaces the starting rows only if the table
    // yields some.
    layOutRatioGrid();
    const CommissionContext& c = module_.context;
    std::string personsError;
    persons_ = loadCommissionPersons(module_.session, c.commHrFolder, c.commDbPassword, &personsError);
    loadLinks();
    loadRatios();
    // Both copies are taken after loading and include the starting ratio rows, so a window opened
    // on an empty table does not count as changed.
    ratiosAtRest_ = common::gridCellTexts(*ratioGrid_, kFixedShareRow);
    linksAtRest_ = common::gridCellTexts(*linkGrid_, 1);
    // Said once: the grid of a table that cannot be read stays as the window starts it, and its
    // 保存 is refused, so the table is neither shown as empty nor written over.
    const std::string& unread = !linksError_.empty() ? linksError_ : !ratiosError_.empty() ? ratiosError_ : personsError;
    // Only one message appears, the objects' error before the ratios' and that before the
    // persons'. A ratio error hidden this way is shown when its 保存 is pressed. A persons error
    // blocks no save.
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));

    connect(ratioGrid_, &rt::Grid::editStarting, this,
            [](int row, int col, bool* cancel) { *cancel = !ratioCellEditable(row, col); });
    // setDropDownItems takes no column, so the choices are set each time an edit starts, to suit
    // the column about to be edited.
    connect(linkGrid_, &rt::Grid::editStarting, this, [this](int, int col, bool*) {
        if (col == 1) linkGrid_->setDropDownItems(persons_);
        if (col == 2) linkGrid_->setDropDownItems(kShareModes);
    });
    connect(ratioToolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) {
        if (index == kRatioAdd) addTierRow();
        if (index == kRatioDelete) deleteTierRow();
        if (index == kRatioSave) saveRatios();
        // 打印 has no action.
    });
    connect(linkToolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) {
        if (index == kLinkAdd) addLinkRow();
        if (index == kLinkDelete) deleteLinkRow();
        if (index == kLinkSave) saveLinks();
        if (index == kLinkImport) importCandidates();
    });
    connect(batchClose_, &QPushButton::clicked, batchPanel_, &QWidget::hide);
    connect(batchAdd_, &QPushButton::clicked, this, [this] { addTicked(); });
    // Most controls were made without a geometry; this first call places them.
    onResized(width(), height());
    setStartPosition(2);
}

// Builds the two-level header and the two starting rows, the fixed share and the first tier.
// Merges are given as row, column, rows, columns: {0, 1, 1, 2} spreads 金额区间 over the two bound
// columns, while {0, 3, 2, 1} lets 降低主体 span both header rows.
void BusinessAddOnWindow::layOutRatioGrid() {
    rt::Grid& g = *ratioGrid_;
    g.setColCount(kRatioColumns);
    g.setFixedRows(kRatioHeaderRows);
    g.setRowCount(4);
    g.setText(0, 0, "类别");
    g.merge({0, 0, 2, 1});
    g.setText(0, 1, "金额区间");
    g.merge({0, 1, 1, 2});
    g.setText(1, 1, "起点（含）");
    g.setText(1, 2, "最高（不含）");
    g.setText(0, 3, "降低主体");
    g.merge({0, 3, 2, 1});
    g.setText(0, 4, "分成比例");
    g.merge({0, 4, 2, 1});
    g.setBold({0, 0, kRatioHeaderRows, kRatioColumns}, true);
    g.setAlignment({0, 0, kRatioHeaderRows, kRatioColumns}, 5);
    g.setText(kFixedShareRow, 0, kFixedShareLabel);
    // The fixed share has no amount interval, so its two bound cells are grey.
    g.setBackColor({kFixedShareRow, 1, 1, 2}, kGrey);
    // The label is derived from the grid's row count including the headers, here 4; addTierRow
    // passes the count in the same way.
    g.setText(kFirstTierRow, 0, tierRowLabel(4));
    g.setBackColor({kFirstTierRow, 0, 1, 1}, kYellow);
}

// Sets colours only. Whether a cell accepts input is decided by ratioCellEditable when an edit
// starts.
void BusinessAddOnWindow::colourTierRow(int row) {
    ratioGrid_->setBackColor({row, 0, 1, 1}, kYellow);
    ratioGrid_->setBackColor({row, kReductionColumn, 1, 1}, kGrey);
}

void BusinessAddOnWindow::loadRatios() {
    const CommissionContext& c = module_.context;
    const TextRows rows =
        loadTableRows(module_.session, addOnRatioTable().pathIn(c.commDataFolder), c.commDbPassword, &ratiosError_);
    // No rows also covers a failed read, in which case ratiosError_ is set and saveRatios refuses.
    if (rows.empty()) return;  // the four starting rows stay
    // Cutting back to the headers drops the starting rows, so the stored ones replace them instead
    // of following them. The first stored row is taken as the fixed share and the others as tiers.
    ratioGrid_->setRowCount(kRatioHeaderRows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = ratioGrid_->appendRow();
        if (i == 0) ratioGrid_->setBackColor({row, 1, 1, 2}, kGrey);
        else colourTierRow(row);
        // Cells beyond the grid's five columns are ignored, and a shorter row leaves its last
        // cells unfilled.
        for (size_t j = 0; j < rows[i].size() && j < static_cast<size_t>(kRatioColumns); ++j)
            ratioGrid_->setText(row, static_cast<int>(j), rows[i][j]);
    }
}

// Appends below whatever the grid holds without clearing it, so it is meant to run once, on the
// grid that has only its header.
void BusinessAddOnWindow::loadLinks() {
    const CommissionContext& c = module_.context;
    for (const auto& cells :
         loadTableRows(module_.session, addOnLinkTable().pathIn(c.commDataFolder), c.commDbPassword, &linksError_)) {
        const int row = linkGrid_->appendRow();
        for (size_t j = 0; j < cells.size() && j < static_cast<size_t>(kLinkColumns); ++j)
            linkGrid_->setText(row, static_cast<int>(j), cells[j]);
    }
}

void BusinessAddOnWindow::addTierRow() {
    const int row = ratioGrid_->appendRow();
    colourTierRow(row);
    // The count is read after the append: adding to the four starting rows gives tierRowLabel(5).
    ratioGrid_->setText(row, 0, tierRowLabel(ratioGrid_->rowCount()));
}

void BusinessAddOnWindow::deleteTierRow() {
    // The header rows, the fixed row and the first tier always stay.
    if (ratioGrid_->cursorRow() > kFirstTierRow) ratioGrid_->deleteRow(ratioGrid_->cursorRow());
}

bool BusinessAddOnWindow::saveRatios() {
    if (!ratiosError_.empty()) return common::showResult(common::RuleResult::failure(ratiosError_, common::NoticeIcon::Error));
    const TextRows rows = common::gridCellTexts(*ratioGrid_, kFixedShareRow);
    if (auto refused = addOnRatioRefusal(rows)) {
        // The refusal counts rows from the first one handed over, so the fixed row's index is
        // added: row 0 is the fixed share and row 1 the first tier.
        common::refuseEntry(refused->message, *ratioGrid_, kFixedShareRow + refused->row, refused->column);
        return false;
    }
    const CommissionContext& c = module_.context;
    const common::RuleResult result = saveTableRows(module_.session, addOnRatioTable().pathIn(c.commDataFolder),
                                                    c.commDbPassword, addOnRatiosAsStored(rows));
    // The copy keeps the grid's own texts, not the form from addOnRatiosAsStored, because
    // holdsUnsavedInput compares it with the grid. After a failed save the old copy stays and the
    // edits still count as unsaved.
    if (result.ok) ratiosAtRest_ = rows;
    return common::showResult(result);
}

void BusinessAddOnWindow::addLinkRow() { linkGrid_->appendRow(); }

void BusinessAddOnWindow::deleteLinkRow() {
    // Row 0 holds the captions and is never deleted.
    if (linkGrid_->cursorRow() >= 1) linkGrid_->deleteRow(linkGrid_->cursorRow());
}

bool BusinessAddOnWindow::saveLinks() {
    if (!linksError_.empty()) return common::showResult(common::RuleResult::failure(linksError_, common::NoticeIcon::Error));
    const CommissionContext& c = module_.context;
    const TextRows rows = common::gridCellTexts(*linkGrid_, 1);
    const common::RuleResult result =
        saveTableRows(module_.session, addOnLinkTable().pathIn(c.commDataFolder), c.commDbPassword, rows);
    if (result.ok) linksAtRest_ = rows;
    return common::showResult(result);
}

// Compares texts and keeps no changed flag, so a cell typed back to its former value no longer
// counts as a change.
bool BusinessAddOnWindow::holdsUnsavedInput() const {
    return common::gridCellTexts(*ratioGrid_, kFixedShareRow) != ratiosAtRest_ ||
           common::gridCellTexts(*linkGrid_, 1) != linksAtRest_;
}

bool BusinessAddOnWindow::queryClose() { return common::unsavedInputMayClose(*this); }

void BusinessAddOnWindow::importCandidates() {
    placeBatchPanel();
    batchPanel_->show();
    // The panel and the grid share a parent and overlap, so the panel must be raised to lie on
    // top.
    batchPanel_->raise();
    // The list is filled afresh, so a second import does not list every customer twice.
    batchList_->clear();
    const CommissionContext& c = module_.context;
    std::string unread;
    const std::vector<std::string> candidates =
        addOnCandidates(module_.session, c.commCustomerLevelsPath, c.commCustomersPath, c.commDbPassword, &unread);
    // A read error does not end the import: the panel stays open and lists whatever names came
    // back.
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    for (const auto& name : candidates)
        batchList_->add(name);
}

// Copies ticked candidates into the object grid. With A in the grid and A and B ticked, A is
// unticked and only B goes on to namesToAdd. With no candidates listed, the button just closes the
// panel.
void BusinessAddOnWindow::addTicked() {
    if (batchList_->count() == 0) {
        batchPanel_->hide();
        return;
    }
    std::vector<std::string> existing;
    for (int r = 1; r < linkGrid_->rowCount(); ++r) existing.push_back(linkGrid_->text(r, 0));
    std::vector<std::string> ticked;
    for (int i : batchList_->checkedIndexes()) {
        const std::string name = batchList_->itemText(i);
        bool there = false;
        for (const auto& e : existing) there = there || e == name;
        if (there) batchList_->setChecked(i, false);
        else ticked.push_back(name);
    }
    for (const auto& name : namesToAdd(ticked, existing)) {
        // Only the name is filled in; the person and the share mode are left for the user to
        // choose.
        const int row = linkGrid_->appendRow();
        linkGrid_->setText(row, 0, name);
    }
}

// The ratio box keeps its fixed height at the bottom and the object box takes the rest. At 760 by
// 560 the ratio box starts at 560 - 230 - 6 = 324, and the object box runs from 6 to 318, one
// margin above it.
void BusinessAddOnWindow::onResized(int width, int height) {
    const int margin = 6;
    ratioBox_->setGeometry(margin, height - kRatioBoxHeight - margin, width - 2 * margin, kRatioBoxHeight);
    linkBox_->setGeometry(margin, margin, width - 2 * margin, height - kRatioBoxHeight - 3 * margin);

    const int rw = ratioBox_->width(), rh = ratioBox_->height();
    ratioToolbar_->setGeometry(rw - kToolbarWidth - 2, 16, kToolbarWidth, kToolbarHeight);
    ratioNote_->setGeometry(8, 20, rw - kToolbarWidth - 16, kNoteHeight);
    ratioGrid_->setGeometry(2, 16 + kToolbarHeight + 2, rw - 4, rh - kToolbarHeight - 22);
    // The shares add up to 0.97 and each width is cut to whole pixels: a grid 744 wide gives 148,
    // 141, 178, 126 and 126, 719 in all.
    const double ratioWidths[] = {0.2, 0.19, 0.24, 0.17, 0.17};
    for (int c = 0; c < kRatioColumns; ++c)
        ratioGrid_->setColumnWidth(c, static_cast<int>(ratioGrid_->width() * ratioWidths[c]));

    const int lw = linkBox_->width(), lh = linkBox_->height();
    // This toolbar is 60 wider than the ratio one, which has one button fewer.
    linkToolbar_->setGeometry(lw - kToolbarWidth - 2 - 60, lh - kToolbarHeight - 2, kToolbarWidth + 60, kToolbarHeight);
    linkGrid_->setGeometry(2, 16, lw - 4, lh - 16 - kToolbarHeight - 4);
    const double linkWidths[] = {0.55, 0.2, 0.2};
    for (int c = 0; c < kLinkColumns; ++c)
        linkGrid_->setColumnWidth(c, static_cast<int>(linkGrid_->width() * linkWidths[c]));

    // Must follow the object grid's placement, because the panel's position is computed from that
    // grid's geometry.
    placeBatchPanel();
}

void BusinessAddOnWindow::placeBatchPanel() {
    // The panel lies over the right part of the grid, below its header row so the captions stay readable.
    const QRect g = linkGrid_->geometry();
    // Takes the larger of the header's row height and the place where its first cell really ends,
    // plus a gap of 4.
    const int header = std::max(linkGrid_->rowHeight(0), linkGrid_->cellRect(0, 0).bottom() + 1) + 4;
    // QRect::right() is the last pixel inside, hence the + 1: a grid at 2 with width 744 has
    // right() 745, so the panel starts at 526 and ends flush with the grid.
    batchPanel_->setGeometry(g.right() - kPanelWidth + 1, g.top() + header, kPanelWidth, g.height() - header);
    const int pw = batchPanel_->width(), ph = batchPanel_->height();
    batchClose_->setGeometry(pw - 24 - 4, 2, 24, 22);
    batchAdd_->setGeometry(4, ph - 26 - 8, 72, 26);
    // The list starts at 26, below the title line, and ends at ph - 36, two pixels above the 添加
    // button at ph - 34.
    batchList_->setGeometry(4, 2 + 22 + 2, pw - 8, ph - 26 - 8 - 28);
    batchTitle_->setGeometry(4, 2, pw - 36, 22);
}

// F1 and the Help key end here; other keys go on to the base window so that its own key handling
// still works.
void BusinessAddOnWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Help) {
        rt::help(kCommissionHelpFile, kCommissionHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

void openBusinessAddOnWindow(CommissionModule& module, QWidget* owner) {
    BusinessAddOnWindow w(module);
    w.loadWindow(owner, true);
}

}  // namespace commission
