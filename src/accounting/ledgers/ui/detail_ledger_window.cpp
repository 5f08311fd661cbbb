/*
 * Shows one month's ledger of a second-level account, built from the loaded year's voucher lines.
 * Picking a first-level account fills the detail list and remembers that account's direction;
 * picking a detail account builds the ledger, provided the year box still matches the loaded year.
 * If it does not, the user is asked about reloading and the pick has to be made again. A busy
 * timer guards against picks that arrive while a year is loading. Printing takes the grid and the
 * title as they stand.
 */
#include "accounting/ledgers/ui/detail_ledger_window.h"

#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/ledgers/core/detail_ledger.h"
#include "accounting/ledgers/ui/ledger_window_parts.h"
#include "common/core/manual.h"
#include "common/ui/grid_report.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"

namespace accounting {

namespace {

constexpr int kHelpTopic = 73;
constexpr const char* kPrintSection = "一级科目账";
constexpr int kRed = 0x0000FF;  // BGR
constexpr int kPanelWidth = 220;
const char* const kCaptions[7] = {"月", "日", "号", "摘要", "借方金额", "贷方金额", "余额"};
// Percent of the grid's width. They add up to 96, so a little room is left over: a 700 pixel grid
// gives 28, 28, 42, 280 and three times 98, or 672 in all.
constexpr double kWidths[7] = {4, 4, 6, 40, 14, 14, 14};

void setText(QLineEdit* box, const std::string& t) { box->setText(QString::fromStdString(t)); }

}  // namespace

SecondLevelLedgerWindow::SecondLevelLedgerWindow(const AccountingContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx) {
    setObjectName("SecondLevelLedgerWindow");
    setCaption(kDetailLedgerTitle);
    resize(1000, 680);
    std::string picture;
    kit_ = attachLedgerSkin(this, &picture);
    // The callback may come before the controls exist; layoutDetailLedgerWindow returns while
    // grid_ is still null.
    kit_->setResizeCallback([this](int, int) { layoutDetailLedgerWindow(); });

    title_ = makeLedgerTitle(this, "三栏标题", kDetailLedgerTitle);
    referenceLabel_ = rt::makeControl<QLabel>(this, "标签2", {0, 0, 80, 22}, "上月参考：");
    referenceLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detailLabel_ = rt::makeControl<QLabel>(this, "明细科目标签", {16, 0, 80, 22}, "");
    const char* referenceNames[3] = {"编辑框2", "编辑框3", "编辑框7"};
    // From left to right the boxes take the earlier debit, the earlier credit and the previous
    // balance, in the order buildDetailLedger fills them.
    for (int i = 0; i < 3; ++i) {
        referenceBoxes_[i] = rt::makeControl<QLineEdit>(this, referenceNames[i], {0, 0, 100, 22});
        referenceBoxes_[i]->setReadOnly(true);
        QLineEdit* box = referenceBoxes_[i];
        connect(box, &QLineEdit::textChanged, this, [box] { colourReferenceBox(box); });
    }

    periodPanel_ = rt::makeControl<QFrame>(this, "图片框1", {0, 0, kPanelWidth, 150});
    yearLabel_ = rt::makeControl<QLabel>(periodPanel_, "透明标签3", {8, 8, 90, 22}, "年度：");
    yearBox_ = rt::makeControl<QLineEdit>(periodPanel_, "编辑框5", {100, 8, 110, 22});
    rt::makeControl<QLabel>(periodPanel_, "透明标签4", {8, 36, 90, 22}, "月份：");
    monthBox_ = rt::makeControl<QLineEdit>(periodPanel_, "编辑框6", {100, 36, 110, 22});
    rt::makeControl<QLabel>(periodPanel_, "透明标签5", {8, 64, 200, 22}, "选择一级科目：");
    accountBox_ = rt::makeControl<rt::ComboBox>(periodPanel_, "组合框1", {8, 88, 202, 24});
    rt::makeControl<QLabel>(periodPanel_, "透明标签6", {8, 120, 200, 22}, "选择二级科目");
    detailList_ = rt::makeControl<rt::ListBox>(this, "名称列表", {0, 0, kPanelWidth, 200});
    printPanel_ = rt::makeControl<QFrame>(this, "打印框", {0, 0, kPanelWidth, 44});
    printButton_ = rt::makeControl<QPushButton>(printPanel_, "三栏打印按钮", {8, 8, 90, 28}, "打印");
    busy_ = rt::makeControl<rt::Timer>(this, "时钟1");

    // Made after the other controls: layoutDetailLedgerWindow takes a non-null grid_ to mean that
    // the rest exist too.
    grid_ = rt::makeControl<rt::Grid>(this, "三栏表", {16, 82, 700, 500});
    grid_->setColCount(7);
    grid_->setRowCount(2);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setEditable(false);
    for (int c = 0; c < 7; ++c) grid_->setText(0, c, kCaptions[c]);
    grid_->setAlignment({0, 0, 1, 7}, 5);
    grid_->setBold({0, 0, 2, 7}, true);

    connect(accountBox_, &rt::ComboBox::chosen, this, &SecondLevelLedgerWindow::chooseFirstLevel);
    connect(detailList_, &rt::ListBox::chosen, this, &SecondLevelLedgerWindow::chooseDetail);
    connect(printButton_, &QPushButton::clicked, this, &SecondLevelLedgerWindow::printDetailLedger);

    // The year has to be in its box before loadYear runs below, because the load takes it from
    // there.
    const QDate today = QDate::currentDate();
    setText(yearBox_, std::to_string(today.year()));
    setText(monthBox_, std::to_string(today.month()));

    // Without the account table the window still opens, with no first-level account to choose.
    const std::string slkm = detailAccountTable().pathIn(ctx_.acctFolder);
    if (!rt::exists(slkm)) {
        rt::messageBox("尚未设置相应科目");
    } else {
        std::string error;
        // Items are added in the order of accounts_, so a combo index is also an index into
        // accounts_; chooseFirstLevel depends on that.
        accounts_ = ownerAccounts(readUnitTable<DetailAccount>(ctx_.acctFolder, ctx_.tablePassword(), &error));
        if (!error.empty()) rt::messageBox(error);
        for (const OwnerAccount& a : accounts_) accountBox_->add(a.name);
    }
    accountBox_->setCurrent(-1);
    loadYear();
    layoutDetailLedgerWindow();
    maximise();
}

void SecondLevelLedgerWindow::resizeEvent(QResizeEvent* event) {
    rt::Window::resizeEvent(event);
    layoutDetailLedgerWindow();
}

void SecondLevelLedgerWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, kHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

// The grid's width comes first, since the reference boxes are placed from it. At a window width of
// 1000 the grid gets 1000 - 220 - 40 = 740, each box 740 * 14 / 100 = 103, and the first box
// starts at 16 + 399 + 14 = 429. The 54 percent is the sum of the first four column widths, which
// puts the boxes roughly over the three amount columns; change kWidths and these figures must
// follow.
void SecondLevelLedgerWindow::layoutDetailLedgerWindow() {
    if (!grid_) return;
    const int w = width(), h = height();
    const int gridTop = title_->height() + referenceBoxes_[0]->height() + 20;
    grid_->setGeometry(16, gridTop, std::max(100, w - periodPanel_->width() - 40), std::max(60, h - gridTop - 8));
    title_->setGeometry(16, 16, std::max(100, w - 32), 40);
    const int gw = grid_->width();
    const int boxWidth = gw * 14 / 100;
    const int boxTop = gridTop - referenceBoxes_[0]->height() - 4;
    for (int i = 0; i < 3; ++i)
        referenceBoxes_[i]->setGeometry(16 + gw * 54 / 100 + 14 + i * boxWidth, boxTop, boxWidth, 22);
    referenceLabel_->move(referenceBoxes_[0]->x() - referenceLabel_->width(), boxTop);
    detailLabel_->setGeometry(16, boxTop, std::max(0, referenceLabel_->x() - 20), 22);
    // The name is shortened to the label's width, so this has to come after the label is resized.
    showDetailName();
    for (int c = 0; c < 7; ++c) grid_->setColumnWidth(c, static_cast<int>(gw * kWidths[c] / 100));
    const int panelLeft = w - periodPanel_->width() - 16;
    periodPanel_->move(panelLeft, gridTop);
    printPanel_->move(panelLeft, h - printPanel_->height() - 8);
    const int listTop = gridTop + periodPanel_->height();
    detailList_->setGeometry(panelLeft, listTop, periodPanel_->width(), std::max(40, printPanel_->y() - listTop));
}

void SecondLevelLedgerWindow::setBusy(bool on) { setLedgerBusy(busy_, this, on); }

// loadedYear_ is kept as text, and chooseDetail compares it with the year box to tell whether
// books_ still fits what the user sees.
void SecondLevelLedgerWindow::loadYear() {
    loadedYear_ = loadLedgerYear(ctx_, yearBox_, &books_);
}

// The direction is remembered here for the later build. An index outside accounts_, such as -1 for
// no selection, gives an empty direction instead of reading past the vector.
void SecondLevelLedgerWindow::chooseFirstLevel(int index) {
    selectedDirection_ = index >= 0 && index < static_cast<int>(accounts_.size()) ? accounts_[static_cast<size_t>(index)].direction
                                                                                   : std::string();
    detailList_->clear();
    const std::string account = accountBox_->text();
    std::string error;
    // The table is read again on each pick, and a read error is shown after the list has been
    // refilled.
    for (const DetailAccount& d : readUnitTable<DetailAccount>(ctx_.acctFolder, ctx_.tablePassword(), &error))
        if (d.firstLevel == account) detailList_->add(d.name);
    if (!error.empty()) rt::messageBox(error);
}

// A changed year ends the pick even when the reload succeeds: the user picks the detail account
// again, and that pick builds the ledger.
void SecondLevelLedgerWindow::chooseDetail(int index) {
    if (busy_->busy() || index < 0) return;
    if (boxText(yearBox_) != loadedYear_) {
        reloadLedgerYear();
        return;
    }
    detailName_ = "明细科目：" + detailList_->itemText(index);
    showDetailName();
    buildDetailLedger();
}

// A name longer than the row's room ends in "…"; the whole name is in the tip.
void SecondLevelLedgerWindow::showDetailName() {
    const QString name = QString::fromStdString(detailName_);
    detailLabel_->setText(detailLabel_->fontMetrics().elidedText(name, Qt::ElideRight, detailLabel_->width()));
    detailLabel_->setToolTip(name);
}

void SecondLevelLedgerWindow::reloadLedgerYear() {
    // A year the box does not hold is refused before the question: 是 would load no year.
    if (refuseLedgerYear(yearBox_)) return;
    if (!confirmLedgerYear(boxText(yearBox_))) {
        setText(yearBox_, loadedYear_);
        return;
    }
    // The rows on show belong to the old year, so they go before the new one is loaded.
    grid_->setRowCount(1);
    setBusy(true);
    loadYear();
    // Picks that queued up during the load are delivered here, while the busy state is still on,
    // so that chooseDetail can drop them. Ending the busy state first would let them through.
    QCoreApplication::processEvents();
    setBusy(false);
}

// Rebuilds the grid from the boxes and the current selections. The old rows are removed before the
// checks, so a refused build leaves an empty ledger and not one that contradicts the new title.
void SecondLevelLedgerWindow::buildDetailLedger() {
    const std::string account = accountBox_->text();
    title_->setText(QString::fromStdString(boxText(yearBox_) + "年" + boxText(monthBox_) + "月" + account + "明细账"));
    grid_->setRowCount(1);
    // Checked before the busy strip shows: a message over it would leave it standing unpainted.
    if (boxText(yearBox_).empty() || boxText(monthBox_).empty()) {
        rt::messageBox("请填写会计时间");
        return;
    }
    if (account.empty()) {
        rt::messageBox("请选择会计科目");
        return;
    }
    setBusy(true);
    DetailLedgerQuery q;
    q.year = boxNumber(yearBox_);
    q.month = boxNumber(monthBox_);
    q.account = account;
    q.detail = detailList_->current() >= 0 ? detailList_->itemText(detailList_->current()) : std::string();
    q.direction = selectedDirection_;
    // The qualified name is needed: inside the class, buildDetailLedger alone would find this
    // method and not the free function. Lines are asked for up to the chosen month, not just for
    // that month, because the ledger also carries the earlier debit and credit.
    const DetailLedger ledger =
        accounting::buildDetailLedger(books_.lines.ofDetailUpTo(q.account, q.detail, q.month), books_.openingDetail, q);
    // The store is read as the ledger is built: one that can no longer be read shows an empty ledger
    // and says why, once the strip is gone.
    const std::string unread = books_.lines.error();
    setText(referenceBoxes_[0], rt::numberText(ledger.earlierDebit));
    setText(referenceBoxes_[1], rt::numberText(ledger.earlierCredit));
    if (ledger.hasPreviousBalance) setText(referenceBoxes_[2], rt::numberText(ledger.previousBalance));

    const std::vector<LedgerGridRow> rows = detailLedgerRows(ledger);
    for (const LedgerGridRow& r : rows) {
        const int row = grid_->appendRow();
        grid_->setRowTexts(row, std::vector<std::string>(r.cells.begin(), r.cells.end()));
        // Column 3 holds the summary text: red on summary rows, left-aligned on the others. The
        // three amount columns from 4 on are right-aligned on both.
        if (r.summaryRow) grid_->setForeColor({row, 3, 1, 1}, kRed);
        else grid_->setAlignment({row, 3, 1, 1}, 4);
        grid_->setAlignment({row, 4, 1, 3}, 6);
    }
    setBusy(false);
    if (!unread.empty()) rt::messageBox(unread);
}

void SecondLevelLedgerWindow::printDetailLedger() {
    // Each print starts from an empty sheet, so nothing of an earlier report is carried over.
    report_ = rt::ReportSheet();
    common::GridReportRequest r =
        ledgerReportRequest(grid_, &report_, ctx_, "数据源2", kPrintSection, title_->text().toStdString(), "7");
    // The header line names the unit over the first four columns and the detail account over
    // the last three.
    r.leftText = "核算单位：" + ctx_.acctUnitName;
    // With no detail account selected the label is printed without a name.
    const int current = detailList_->current();
    r.rightText = "明细科目：" + (current >= 0 ? detailList_->itemText(current) : std::string());
    r.leftBound = 4;
    r.middleBound = 4;
    r.rightBound = 7;
    printLedgerReport(r);
}

}  // namespace accounting
