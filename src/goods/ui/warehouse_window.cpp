/*
 * Shows the warehouse table in a grid with three entry boxes below it and passes the user's
 * actions on to the warehouse rules. Choosing a grid row copies it into the boxes; saving,
 * modifying and deleting send the box texts or the row number to the rules and then bring the grid
 * up to date. Grid row n stands for table record n, with the heading in row 0, so the grid must
 * follow the table's order. After each step that sets the boxes itself, the window notes their
 * texts, and a later difference counts as unsaved input. The module is held by reference and must
 * outlive the window.
 */
#include "goods/ui/warehouse_window.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/gbk_length_limit.h"
#include "common/ui/show_result.h"
#include "goods/core/goods_table.h"
#include "goods/core/tables.h"
#include "goods/core/warehouse_rules.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "common/core/kit_layout.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace goods {

namespace {

constexpr int kCentre = 5;  // grid alignment: the middle keypad position

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
    return rt::makeControl<QLabel>(parent, name, {x, y, w, h}, text);
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y) {
    return rt::makeControl<QPushButton>(parent, name, {x, y, 64, 22}, text);
}

}  // namespace

WarehouseWindow::WarehouseWindow(GoodsModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    // The skin draws no caption text; the title names the window to the task bar.
    setCaption("增减仓库设置");
    resize(531, 367);
    // Skinned by the kit, with the picture after the main window's; its controls stay its own.
    (new common::KitSurface(this))
        ->attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""),
                 {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose});
    label(this, "标题标签", "增减仓库设置", 52, 8, 427, 32)->setAlignment(Qt::AlignCenter);
    grid_ = new rt::Grid(this, "仓库表");
    grid_->setGeometry(12, 48, 507, 210);
    grid_->setEditable(false);
    label(this, "标签1", "编号：", 24, 280, 43, 22);
    codeBox_ = rt::makeControl<QLineEdit>(this, "仓库编号框", {72, 280, 96, 22}, "*");
    label(this, "标签5", "名称：", 176, 280, 43, 22);
    nameBox_ = rt::makeControl<QLineEdit>(this, "仓库名称框", {225, 280, 111, 22});
    // Lets eventFilter see the focus arriving in the name box, where a missing code is proposed.
    nameBox_->installEventFilter(this);
    common::capGbkLength(nameBox_, kWarehouseNameWidth);
    label(this, "标签4", "保管员：", 352, 280, 48, 22);
    keeperBox_ = rt::makeControl<rt::ComboBox>(this, "保管框", {409, 282, 102, 20});
    // Must come before lineEdit() is asked for, because a combo box has a line edit only while it
    // is editable.
    keeperBox_->setEditable(true);
    if (QLineEdit* keeperLine = keeperBox_->lineEdit()) common::capGbkLength(keeperLine, kWarehouseKeeperWidth);
    connect(button(this, "新建仓库", "新建(&N)", 240, 316), &QPushButton::clicked, this, [this] { newWarehouse(); });
    connect(button(this, "保存仓库", "保存(&S)", 310, 316), &QPushButton::clicked, this, [this] { saveWarehouse(); });
    connect(button(this, "修改仓库", "修改(&A)", 380, 316), &QPushButton::clicked, this, [this] { modifyWarehouse(); });
    connect(button(this, "删除仓库", "删除(&D)", 451, 316), &QPushButton::clicked, this,
            [this] { deleteSelectedWarehouse(); });
    // Connected after the boxes exist, since the handler writes into all three.
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int row, int) { copyRowToBoxes(row); });

    grid_->setFixedRows(1);
    grid_->setColCount(3);
    fillWarehouseGrid();
    // The shares add up to 94 percent: a grid 507 wide gets columns of 101, 233 and 141, which
    // leaves 32 over.
    setColumnShares(0.28);
    // Without this the noted list would still be empty and differ from the three box texts, so an
    // untouched window would count as holding unsaved input.
    noteBoxesAtRest();
}

// The order is fixed as code, name, keeper, because two of these lists are compared entry by
// entry.
std::vector<std::string> WarehouseWindow::boxTexts() const {
    return {codeBox_->text().toStdString(), nameBox_->text().toStdString(), keeperBox_->currentText().toStdString()};
}

void WarehouseWindow::noteBoxesAtRest() { boxesAtRest_ = boxTexts(); }

// Compares texts and not keystrokes, so input typed and then taken back does not count as unsaved.
bool WarehouseWindow::holdsUnsavedInput() const { return boxTexts() != boxesAtRest_; }

bool WarehouseWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

void WarehouseWindow::setColumnShares(double third) {
    const int w = grid_->width();
    grid_->setColumnWidth(0, static_cast<int>(w * 0.20));
    grid_->setColumnWidth(1, static_cast<int>(w * 0.46));
    grid_->setColumnWidth(2, static_cast<int>(w * third));
}

void WarehouseWindow::fillWarehouseGrid() {
    const GoodsModuleState& st = module_.state;
    // The cursor leaves the rows before they are dropped. Row -1 is ignored by copyRowToBoxes, so
    // a refill does not overwrite what the user has typed.
    grid_->setCursor(-1, -1);
    grid_->setRowCount(1);
    grid_->setRowTexts(0, {"编号", "名称", "保管员"});
    grid_->setBold({0, 0, 1, 3}, true);
    grid_->setAlignment({0, 0, 1, 3}, kCentre);
    for (const WarehouseRecord& w : readWarehouses(module_.session, st.warehouseTablePath)) {
        const int r = grid_->appendRow();
        grid_->setRowTexts(r, {warehouseCodeText(w.code), w.name, w.keeper});
    }
}

void WarehouseWindow::copyRowToBoxes(int row) {
    // Row 0 is the heading and negative rows mean no selection; neither may reach the boxes.
    if (row < 1) return;
    codeBox_->setText(QString::fromStdString(grid_->text(row, 0)));
    nameBox_->setText(QString::fromStdString(grid_->text(row, 1)));
    keeperBox_->setEditText(QString::fromStdString(grid_->text(row, 2)));
    noteBoxesAtRest();
}

// Proposes the next free code and empties the name. The keeper stays, so it can serve for several
// warehouses in a row.
void WarehouseWindow::newWarehouse() {
    codeBox_->clear();
    nameBox_->clear();
    const CodeProposal next = nextFreeWarehouseCode(module_);
    common::showResult(next.result);
    codeBox_->setText(QString::fromStdString(next.code));
    // The proposed code is the window's own text, so closing right after it raises no question
    // about unsaved input.
    noteBoxesAtRest();
}

void WarehouseWindow::saveWarehouse() {
    const std::string code = codeBox_->text().toStdString();
    const std::string name = nameBox_->text().toStdString();
    const std::string keeper = keeperBox_->currentText().toStdString();
    // On refusal the boxes keep their texts and are not noted as at rest, so the user can correct
    // the entry and it still counts as unsaved.
    if (!common::showResult(addWarehouse(module_, code, name, keeper))) {
        // A refused or undone warehouse leaves the list as the table holds it.
        fillWarehouseGrid();
        return;
    }
    codeBox_->clear();
    nameBox_->clear();
    keeperBox_->setEditText(QString());
    fillWarehouseGrid();
    // Goes to the last row, where an appended record appears: with three warehouses and the
    // heading, rowCount is 4 and the row is 3. The boxes are noted after this, as a cursor move
    // may fill them through copyRowToBoxes.
    grid_->setCursor(grid_->rowCount() - 1, 0);
    noteBoxesAtRest();
}

void WarehouseWindow::modifyWarehouse() {
    const int row = grid_->cursorRow();
    if (row < 1) {
        // Record 0 makes the rule itself refuse, which keeps the message for a missing selection
        // in one place.
        common::showResult(renameWarehouse(module_, 0, "", ""));
        return;
    }
    if (common::showResult(
            renameWarehouse(module_, row, nameBox_->text().toStdString(), keeperBox_->currentText().toStdString()))) {
        // Renaming does not touch the code, so two cells are updated in place and the cursor stays
        // on the row.
        grid_->setText(row, 1, nameBox_->text().toStdString());
        grid_->setText(row, 2, keeperBox_->currentText().toStdString());
        noteBoxesAtRest();
    }
}

void WarehouseWindow::deleteSelectedWarehouse() {
    const int row = grid_->cursorRow();
    // As in modifyWarehouse, 0 stands for no selection and leaves the refusal to the rule.
    if (common::showResult(deleteWarehouse(module_, row < 1 ? 0 : row))) {
        codeBox_->clear();
        nameBox_->clear();
        keeperBox_->setEditText(QString());
        noteBoxesAtRest();
    }
    // Refilled whatever the outcome. After a deletion the later records move up, so record 4
    // becomes 3 and the old rows would point at the wrong warehouses.
    fillWarehouseGrid();
}

void WarehouseWindow::onResized(int, int) {
    // A resize can arrive while the constructor is still running, before the grid is made.
    if (grid_) setColumnShares(0.30);
}

// The session belongs to the module and not to this window, so its tables would stay open if they
// were not closed here.
void WarehouseWindow::onDestroying() { module_.session.closeAll(); }

bool WarehouseWindow::eventFilter(QObject* watched, QEvent* event) {
    // Covers the time after a save or deletion, when the code box is empty: entering the name box
    // starts a new entry. The "*" of a freshly opened window is not empty and does not set this
    // off.
    if (watched == nameBox_ && event->type() == QEvent::FocusIn && codeBox_->text().isEmpty()) newWarehouse();
    return rt::Window::eventFilter(watched, event);
}

}  // namespace goods
