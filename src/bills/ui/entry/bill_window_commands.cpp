// The bill window's commands (toolbar, menus, hotkeys, grid events) and its layout.
#include <algorithm>

#include <QCheckBox>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bills/bills_windows.h"
#include "bills/core/detail/detail_editing.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/document_types.h"
#include "bills/ui/entry/bill_window.h"
#include "common/core/manual.h"
#include "common/core/setting_entry.h"
#include "common/ui/show_result.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace bills {

namespace {

// Turns toolbar buttons, hotkeys and grid clicks into calls on the window's own methods or the
// module's slots, and places the window's controls in pixels. The ways into a command meet in one
// method, so the goods detail or the checkout behaves alike from a button or a key. Layout runs
// downwards from the window's size: banner, toolbar, tabs and splitter, then footer, side panel
// and line grid, then the header. Later steps read geometry that earlier ones set, so columns must
// be sized before the pickers over them are placed. Toggling the side panel or dragging the
// splitter redoes only part of this.
constexpr int kSidePanelWidth = 180;

}  // namespace

// A button captioned kButtonUnused is refused here for the held action, modify and delete; the
// goods detail and the checkout make that test in their own methods, because hotkeys reach them
// without passing through this switch.
void BillWindow::onBillToolbar(int button) {
    BillModuleState& s = module_.state;
    switch (button) {
    case kHeldAction:
        // An executed order's deposit row is written by the workflow step itself, so nothing is
        // appended here: a second row would count the deposit twice.
        if (toolbarCaption(kHeldAction) != kButtonUnused) processHeldBill();
        break;
    case kMainAction:
        startCheckout();
        break;
    case kGoodsDetail:
        openGoodsDetail();
        break;
    case kPrintBill:
        onPrintBillMenu();
        break;
    case kPrintReceipt:
        billModuleSlots().printReceipt(*this);
        break;
    case kModify:
        if (toolbarCaption(kModify) == kButtonUnused) break;
        // Lines and totals are brought up to date first: the deposit check and the write below
        // take their amounts from the document, which is read off the grids, so old totals would
        // be judged and stored.
        recomputeAllBillLines();
        computeBillTotals();
        // The check shows its own refusal, so the command ends here without a second message.
        if (!modifiedDepositAllowed()) break;
        // A value the held bill's texts cannot keep is refused once, before anything is written.
        if (const auto refusal = heldBillHeader().textRefusal) {
            common::showResult(common::refusalResult(*refusal));
            break;
        }
        // An executed order's deposit row and its books follow in the held bill's own write.
        updateHeldBill();
        rt::messageBox(s.billOperationOk == 1 ? "修改成功" : "数据库操作失败", "", rt::kIconInformation);
        break;
    case kDelete:
        // Cell (0, 1) holds the bill type's name; with none chosen the command ends before
        // deleteBill asks its question.
        if (toolbarCaption(kDelete) == kButtonUnused || headerGrid_->text(0, 1).empty()) break;
        // A cancelled question leaves the bill on screen as it was.
        if (deleteBill(currentHeldBox_->text().toStdString())) resetBillForm();
        break;
    case kSettings:
        unregisterBillHotkeys();
        billModuleSlots().billPrintSettings(*this);
        break;
    case kHelp:
        rt::help(common::kManualFile, "52");
        break;
    default:
        break;
    }
}

void BillWindow::onBillToolbarRightClick(int button, int, int) {
    if (button == kPrintBill) printMenu_->showAt(QCursor::pos());
}

void BillWindow::onPrintBillMenu() {
    // The note is copied by hand because writeDocument fills the hint from this same cell but
    // leaves the checkout part of the document alone.
    module_.document.checkout.reconcileNote = footerGrid_->text(2, 1);
    billModuleSlots().printBill(*this);
}

// Finds the slot whose registered id matches and runs that slot's command. The position in
// hotkeyIds decides the command, so the order of the ids and of the cases must stay in step.
void BillWindow::onBillHotkey(int id) {
    const auto& ids = module_.state.hotkeyIds;
    for (int i = 0; i < 8; ++i) {
        // An id of 0 marks a slot with no registered key and must never match.
        if (ids[i] == 0 || ids[i] != id) continue;
        switch (i) {
        // The pickers go through click(), which Qt ignores on a disabled button, so a locked
        // picker stays locked for its key as well. The last three commands are called directly and
        // have to do their own checking.
        case 0: typeButton_->click(); break;
        case 1: partyButton_->click(); break;
        case 2: warehouseButton_->click(); break;
        case 3: handlerButton_->click(); break;
        case 4: associateButton_->click(); break;
        case 5: openGoodsDetail(); break;
        case 6: startCheckout(); break;
        case 7: onPrintBillMenu(); break;
        default: break;
        }
        return;
    }
}

void BillWindow::onBillLinesDoubleClicked(int row, int col) {
    // Fewer than two rows means only the heading row is there, so a double-click anywhere on an
    // empty bill opens the goods detail.
    if (lineGrid_->rowCount() < 2) {
        onBillToolbar(kGoodsDetail);
        return;
    }
    // A line's colour, size and unit are changed in the goods detail, whose rules keep the cell
    // and the base quantity that move with them; not while the checkout holds the bill's commands.
    if (row >= 1 && row < lineGrid_->rowCount() && chosenInGoodsDetail(col)) {
        if (toolbar_->isEnabled()) openGoodsDetail();
        return;
    }
    // A bill with lines opens the detail only while the goods detail button is in a state other
    // than plain enabled; in normal use the double-click on lines does nothing.
    if (toolbar_->state(kGoodsDetail) != rt::ToolBar::kStateEnabled) openGoodsDetail();
}

// Decides, as the cursor arrives, whether the cell may be typed in: the bill number only when
// numbers are not automatic, the expiry only for order types, the party and the date in every
// case. For other cells nothing is called, so the grid's setting stays as it was.
void BillWindow::onHeaderCursorMoved(int row, int col) {
    const BillModuleState& s = module_.state;
    if (row == 0 && col == 3) headerGrid_->allowEditCursorCell(!s.autoBillNumber);
    else if (row == 1 && col == 1) headerGrid_->allowEditCursorCell(true);
    else if (row == 0 && col == 5) headerGrid_->allowEditCursorCell(true);
    else if (row == 1 && col == 5) headerGrid_->allowEditCursorCell(isOrderType(s.currentBillType));
}

void BillWindow::onHeaderEditStarted(int row, int col, bool*) {
    // Keeps the text from before the edit, which is gone from the cell once typing starts.
    editStartText_ = headerGrid_->text(row, col);
    // The party cell is not typed into directly: the shortcut box that placeHeaderPickers lays
    // over it takes the focus, and the open party list is put away so the two do not compete.
    if (row == 1 && col == 1) {
        partyShortcutBox_->show();
        partyShortcutBox_->raise();
        partyShortcutBox_->setFocus();
        partyList_->hide();
    }
    headerGrid_->setBackColor({row, col, 1, 1}, rt::kGridWhite);
}

// The arrow on the toggle is the state this method reads: "》" means the panel is open and this
// click closes it. Every path that shows or hides the panel must therefore set the arrow and
// setBillSidePanelShown together, since a later resize goes by the latter.
void BillWindow::onSidePanelToggle() {
    const int W = width();
    if (sidePanelToggle_->text() == "》") {
        sidePanelToggle_->move(W - sidePanelToggle_->width(), sidePanelToggle_->y());
        sidePanelToggle_->setText("《");
        sidePanel_->resize(0, sidePanel_->height());
        footerGrid_->resize(W - footerGrid_->x(), footerGrid_->height());
        headerGrid_->resize(footerGrid_->width(), headerGrid_->height());
        lineGrid_->resize(footerGrid_->width(), lineGrid_->height());
        applyNumberDisplayMode(*lineGrid_);
        setBillSidePanelShown(false);
    } else {
        sidePanelToggle_->setText("》");
        // In a window 1200 wide the toggle and the panel start at 1016 and the panel ends at 1196.
        // The line grid becomes 1004 wide, so from x = 8 it ends at 1012, four pixels before the
        // panel.
        sidePanelToggle_->move(W - 184, sidePanelToggle_->y());
        sidePanel_->setGeometry(sidePanelToggle_->x(), sidePanel_->y(), kSidePanelWidth, sidePanel_->height());
        lineGrid_->resize(W - 196, lineGrid_->height());
        applyNumberDisplayMode(*lineGrid_);
        footerGrid_->resize(lineGrid_->width(), footerGrid_->height());
        headerGrid_->resize(footerGrid_->width(), headerGrid_->height());
        setBillSidePanelShown(true);
    }
    footerGrid_->resize(lineGrid_->width(), footerGrid_->height());
    partyPanel_->resize(footerGrid_->width(), partyPanel_->height());
    // Column widths come first, because the pickers are positioned from them.
    layoutHeaderColumns();
    placeHeaderPickers();
}

// Lays out the whole window from its current size. The splitter goes back to B + 126 each time,
// the same place a drag snaps to, so a dragged position does not outlive a resize.
void BillWindow::onBillWindowResized() {
    const int W = width(), H = height();
    const int B = banner_->height();
    banner_->setGeometry(0, 0, W, B);
    // As wide as its buttons with their letters need, so none is hidden behind the bar's extension.
    toolbar_->resize(std::max(toolbar_->width(), toolbar_->sizeHint().width()), toolbar_->height());
    toolbar_->move(W - toolbar_->width(), B / 2);
    tabs_->setGeometry(0, B, W - 2, tabs_->height());
    splitter_->setGeometry(0, B + 126, W, splitter_->height());
    const int splitterBottom = splitter_->y() + splitter_->height();
    if (billSidePanelShown()) {
        // The footer is placed from the bottom edge before the line grid, whose height is what
        // remains between the splitter and the footer, less a gap of 4.
        footerGrid_->setGeometry(lineGrid_->x(), H - footerGrid_->height(), W - 196, footerGrid_->height());
        sidePanel_->setGeometry(W - 182, splitterBottom, kSidePanelWidth, H - splitterBottom);
        lineGrid_->setGeometry(8, sidePanel_->y(), footerGrid_->width(), footerGrid_->y() - sidePanel_->y() - 4);
        sidePanelToggle_->move(sidePanel_->x(), sidePanel_->y());
        sidePanelToggle_->setText("》");
    } else {
        footerGrid_->setGeometry(lineGrid_->x(), H - footerGrid_->height(), W, footerGrid_->height());
        lineGrid_->setGeometry(8, splitterBottom, footerGrid_->width(), footerGrid_->y() - splitterBottom - 4);
        sidePanel_->setGeometry(W, lineGrid_->y(), 0, H - lineGrid_->y());
        sidePanelToggle_->move(W - sidePanelToggle_->width(), sidePanel_->y());
        sidePanelToggle_->setText("《");
    }
    // Both calls follow the geometry above: the lists are fitted to the panel's new height, and
    // the line columns are percentages of the grid's new width.
    layoutSidePanelLists(30);
    applyNumberDisplayMode(*lineGrid_);

    // The left grid ends at the middle of the window, and its neighbour repeats its width after
    // the label. At W = 1200 with the grid at x = 60 it is 540 wide and ends at 600; a label 40
    // wide puts the second grid at 640 to 1180. A window too narrow gives width 0, not a negative
    // one.
    inPeriodGrid_->resize(std::max(0, W / 2 - inPeriodGrid_->x()), inPeriodGrid_->height());
    expiredLabel_->move(inPeriodGrid_->x() + inPeriodGrid_->width(), expiredLabel_->y());
    expiredGrid_->setGeometry(expiredLabel_->x() + expiredLabel_->width(), expiredGrid_->y(), inPeriodGrid_->width(),
                              expiredGrid_->height());
    awaitingGrid_->resize(std::max(0, W / 2 - awaitingGrid_->x()), awaitingGrid_->height());
    returnedLabel_->move(awaitingGrid_->x() + awaitingGrid_->width(), returnedLabel_->y());
    returnedGrid_->setGeometry(returnedLabel_->x() + returnedLabel_->width(), returnedGrid_->y(), expiredGrid_->width(),
                               returnedGrid_->height());
    layoutHeldBillColumns();

    headerGrid_->setGeometry(lineGrid_->x(), frame1_->y() + 2, footerGrid_->width(), headerGrid_->height());
    partyPanel_->setGeometry(headerGrid_->x(), headerGrid_->y(), headerGrid_->width(), partyPanel_->height());
    layoutHeaderColumns();
    placeHeaderPickers();

    // Must stay after the header layout, as it reads the new column width and button position. The
    // tabs' origin is added to the button's, and both lists share one rectangle whose right edge
    // meets the party button's.
    const int col1 = headerGrid_->columnWidth(1);
    const QRect listRect(tabs_->x() + partyButton_->x() + partyButton_->width() - col1,
                         partyButton_->y() + partyButton_->height() + tabs_->y() + 6, col1, 280);
    partyList_->setGeometry(listRect);
    warehouseList_->setGeometry(listRect);
}

// The side panel's two lists and the button row under the first. The kept-bill list ends above
// the held-bill block when that is shown, so neither covers the other, and its buttons sit under
// it rather than over its last rows.
void BillWindow::layoutSidePanelLists(int bottomGap) {
    const int keptTop = importPicture_->y() + importPicture_->height() + 2;
    int keptBottom = sidePanel_->height() - bottomGap;
    // isVisibleTo asks whether the list would show once the panel does, so the answer holds while
    // the window itself is still hidden. With that list at y = 400 and a button 24 high, the kept
    // list ends at 372 at the latest and the button stands from 374 to 398.
    if (heldTypeList_->isVisibleTo(sidePanel_)) keptBottom = std::min(keptBottom, heldTypeList_->y() - 4 - summaryButton_->height());
    keptResultList_->setGeometry(keptResultList_->x(), keptTop, keptResultList_->width(), std::max(0, keptBottom - keptTop));
    const int conditionsBottom = heldTypeList_->y() + heldTypeList_->height();
    heldResultList_->setGeometry(heldResultList_->x(), conditionsBottom + 2, heldResultList_->width(),
                                 std::max(0, sidePanel_->height() - conditionsBottom - 2 - 28));
    summaryButton_->move(summaryButton_->x(), keptResultList_->y() + keptResultList_->height() + 2);
    selectAllBox_->move(selectAllBox_->x(), summaryButton_->y());
}

void BillWindow::onBillSplitterDragged(int position) {
    const int W = width(), H = height();
    const int B = banner_->height();
    // Positions near the top snap to the resting place: with a banner 60 high, 190 becomes 186
    // while 200 is kept.
    if (position < B + 140) position = B + 126;
    splitter_->setGeometry(0, position, W, splitter_->height());
    const int splitterBottom = splitter_->y() + splitter_->height();
    lineGrid_->setGeometry(lineGrid_->x(), splitterBottom, lineGrid_->width(), footerGrid_->y() - splitterBottom - 4);
    tabs_->resize(tabs_->width(), position - tabs_->y());
    // The upper grids end 8 pixels above the splitter; the two lower down copy the height set
    // here, so they must be resized after it.
    inPeriodGrid_->resize(inPeriodGrid_->width(), std::max(0, position - inPeriodGrid_->y() - 8));
    expiredGrid_->resize(expiredGrid_->width(), std::max(0, position - expiredGrid_->y() - 8));
    sidePanel_->setGeometry(sidePanel_->x(), lineGrid_->y(), sidePanel_->width(), H - lineGrid_->y());
    layoutSidePanelLists(30 + summaryButton_->height());
    awaitingGrid_->resize(awaitingGrid_->width(), inPeriodGrid_->height());
    returnedGrid_->resize(returnedGrid_->width(), inPeriodGrid_->height());
    sidePanelToggle_->move(sidePanelToggle_->x(), lineGrid_->y());
}

// Exactly one of the two columns is visible; width 0 hides the other.
void BillWindow::showFirstLineColumn(bool goodsCode) {
    const int width = lineGrid_->width() * 14 / 100;
    lineGrid_->setColumnWidth(kColGoodsCode, goodsCode ? width : 0);
    lineGrid_->setColumnWidth(kColItemNumber, goodsCode ? 0 : width);
}

void BillWindow::applyNumberDisplayMode(rt::Grid& grid) {
    const int G = grid.width();
    // Every column starts hidden and only those given a width below appear, so a column added to
    // the grid stays out of sight until it gets a share.
    for (int c = 0; c < grid.colCount(); ++c) grid.setColumnWidth(c, 0);
    grid.setColumnWidth(numberDisplayMode(module_.state) == "1" ? kColGoodsCode : kColItemNumber, G * 14 / 100);
    const bool noDiscount = module_.context.billGroup != BillGroup::Sales || module_.state.priceStrategy == "2";
    // Each row of shares adds up to 83, which with the first column's 14 fills 97 percent of the
    // grid. In the plain row the seventh column gets 0 and disappears. The shares go to eight
    // columns in sequence from kColGoodsName, so the order of those columns matters.
    static const int kPlain[] = {20, 12, 12, 9, 9, 9, 0, 12};
    static const int kSales[] = {18, 11, 11, 8, 8, 7, 10, 10};
    for (int i = 0; i < 8; ++i) grid.setColumnWidth(kColGoodsName + i, G * (noDiscount ? kPlain[i] : kSales[i]) / 100);
    if (grid.colCount() > kColSize) {
        grid.setText(0, kColColour, module_.context.billLevel1TitleLayout);
        grid.setText(0, kColSize, module_.context.billLevel2TitleLayout);
    }
    grid.setAlignment({0, 0, 1, grid.colCount()}, 5);
    grid.setBold({0, 0, 1, grid.colCount()}, true);
}

void BillWindow::layoutHeaderColumns() {
    // The stamps stand at the right end of the page, beside the header grid and never on its
    // date cells: the grid gives up the room they take.
    const int stampLeft = std::max(0, tabs_->width() - stampBox_->width() - 12);
    stampBox_->move(stampLeft, stampBox_->y());
    if (headerGrid_->x() + headerGrid_->width() > stampLeft - 4)
        headerGrid_->resize(std::max(0, stampLeft - 4 - headerGrid_->x()), headerGrid_->height());
    // The caption columns are as wide as their longest caption, even on a narrow window.
    const int captionRoom = QFontMetrics(footerGrid_->font()).horizontalAdvance(QStringLiteral("往来对账提示：")) + 10;
    for (rt::Grid* g : {headerGrid_, footerGrid_}) {
        // The width is cut into 12.4 parts: three caption columns of one part and three value
        // columns of three, with 0.4 to spare. At width 1240 these are 100 and 300; if captions
        // need 130, the value columns shrink to 270 and the sum stays 1200.
        const float a = static_cast<float>(g->width()) / 12.4f;
        const int narrow = std::max(static_cast<int>(a), captionRoom);
        const int wide = std::max(0, (static_cast<int>(12 * a) - 3 * narrow) / 3);
        for (int c = 0; c < 6; ++c) g->setColumnWidth(c, c % 2 == 0 ? narrow : wide);
    }
    const int panel = static_cast<int>(static_cast<float>(partyPanel_->width()) / 12.4f);
    for (int c = 0; c < 12; ++c) partyPanel_->setColumnWidth(c, panel);
    fitHotkeyCaption();
}

// Lays the pickers over the header cells they fill. Each position builds on the one before, from
// the type button down, so the order of the moves matters; one row height serves for all steps.
void BillWindow::placeHeaderPickers() {
    rt::Grid& h = *headerGrid_;
    const int rowHeight = h.rowHeight(0);
    const int left = h.x() + h.columnWidth(0) + h.columnWidth(1) - 2 * typeButton_->width();
    typeButton_->move(left, h.y());
    partyButton_->move(left, typeButton_->y() + rowHeight);
    warehouseButton_->move(left, partyButton_->y() + rowHeight);
    handlerButton_->move(partyButton_->x() + h.columnWidth(2) + h.columnWidth(3), partyButton_->y());
    associateButton_->move(handlerButton_->x(), handlerButton_->y() + rowHeight);
    // The "…" stand over the right end of their cells: a long partner name ends before them.
    for (int c : {1, 3}) h.setColumnTextRightInset(c, 2 * typeButton_->width());
    // The box ends exactly where the party button begins, so the button stays clickable beside it.
    partyShortcutBox_->setGeometry(partyButton_->x() - h.columnWidth(1) + partyButton_->width(), partyButton_->y(),
                                   std::max(0, h.columnWidth(1) - partyButton_->width()), h.rowHeight(1));
    rt::Grid& f = *footerGrid_;
    // The box stands in row 1 as the grid draws it (below its thin header strip), so it never
    // reaches up into the amount in words of row 0.
    const QRect row1 = f.visualRect(f.model()->index(1, 1)).translated(f.viewport()->mapTo(&f, QPoint(0, 0)));
    currencyBox_->setGeometry(f.x() + f.columnWidth(0) + f.columnWidth(1) - currencyBox_->width() * 3 / 2,
                              f.y() + row1.top(), currencyBox_->width(), std::min(currencyBox_->height(), row1.height()));
    typeList_->setGeometry(tabs_->x() + typeButton_->x() + typeButton_->width() - h.columnWidth(1),
                           typeButton_->y() + typeButton_->height() + tabs_->y() + 6, h.columnWidth(1),
                           typeList_->height());
    // The header is three pairs of caption and value columns, so three times the first pair spans
    // all six.
    frame1_->setGeometry(h.x(), frame1_->y(), 3 * (h.columnWidth(0) + h.columnWidth(1)), frame1_->height());
    frame2_->setGeometry(frame1_->x(), frame1_->y(), std::max(0, frame1_->width() - 2), frame2_->height());
}

// Shares are percentages of each grid's current width, so this runs after the grids are resized.
// They add up to 94 or 96, leaving a little room at the right end.
void BillWindow::layoutHeldBillColumns() {
    struct Shares {
        rt::Grid* grid;
        int share[6];
    };
    const Shares tables[] = {{inPeriodGrid_, {8, 26, 20, 20, 10, 10}},
                             {expiredGrid_, {8, 26, 20, 20, 10, 10}},
                             {awaitingGrid_, {7, 23, 21, 20, 8, 17}},
                             {returnedGrid_, {7, 23, 21, 18, 12, 15}}};
    for (const Shares& t : tables)
        for (int c = 0; c < 6 && c < t.grid->colCount(); ++c)
            t.grid->setColumnWidth(c, t.grid->width() * t.share[c] / 100);
}

}  // namespace bills
