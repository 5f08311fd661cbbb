/*
 * Builds a nine-page tabbed settings window, fills the pages from the print settings file in one
 * pass and writes them back as their save buttons are pressed. The constructor builds all the
 * controls first and then loads them. A save copies controls into a plain struct, hands it to a
 * save rule with the file and shows the rule's result. Column widths and hotkeys also have working
 * copies in members, because clicks and key presses change them before anything is saved. When the
 * window goes, the first column choice and the hotkeys are applied once to the bill window through
 * the link.
 */
#include "printing/ui/bill_print_settings_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "common/core/receipt_rows.h"
#include "common/core/text_items.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "printing/printing_windows.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/paper.h"

namespace printing {

namespace {

// QString and std::string convert through UTF-8 both ways, so Chinese text passes between the
// boxes and the save rules without loss.
std::string textOf(const QLineEdit* box) { return box->text().toStdString(); }
void setTextOf(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }

constexpr int kPageWidth = 624;
// Shared place of the save button on the pages. The content page fits its two other buttons to the
// left of it: 320 to 410 and 420 to 510, which leaves 10 pixels before 520.
constexpr int kSaveX = 520, kSaveY = 388;

// The sample texts of the spacing previews.
const common::ReceiptTexts kHeaderLine1 = {"客户名称：示例商贸公司", "出货仓库：总仓", "制单：李明", "编号：PF120316t201"};
const common::ReceiptTexts kHeaderLine2 = {"开单日期：2011年07月20日", "经手人：王芳", "审核：王芳", "电话：010-12345678"};
const common::ReceiptTexts kFooterLine = {"送货车（牌）：       ", "收货人签字：    ", "运费：     ", "第1页/共3页"};

// Both label lists are indexed by row. Row r labels keyBoxes_[r] in the bill group and keyBoxes_[r
// + 8] in the detail group, so moving a label here would attach it to a different stored key.
const char* const kBillKeyLabels[8] = {"单据类别", "客户名称", "对应仓库", "经手提成员工", "业务附加", "商品明细", "结账", "打印"};
const char* const kDetailKeyLabels[8] = {"分类筛选商品", "商品明细导航", "商品编辑表", "条码框", "快捷框", "名称框", "编号框", "保存"};

// These three lists run in step with ShopHeaderPage::flags and texts. Entry 0 is the odd one: its
// tick concerns the whole shop header and its text box holds a font, while entries 1 to 9 are a
// tick and the text that belongs to it.
const char* const kHeaderFlagBoxes[10] = {"用户信息选择框", "用户名框",   "用户地址框", "用户网址框", "用户电话框",
                                          "用户手机框",     "用户传真框", "用户邮箱框", "用户QQ框",   "宣传框"};
const char* const kHeaderFlagCaptions[10] = {"是否打印用户信息", "1、单位名称：", "2、单位地址：", "3、单位网址：", "1、联系电话：",
                                             "2、联系手机：",    "3、传真号码：", "4、联系邮箱：", "5、联系MSN/QQ：", "4、宣传语："};
const char* const kHeaderTextBoxes[10] = {"用户字体框",   "用户名文框",   "用户地址文框", "用户网址文框", "用户电话文框",
                                          "用户手机文框", "用户传真文框", "用户邮箱文框", "用户qq文框",   "用户宣传框"};

// Radio pairs of 显示布局: first of each pair is the "1" choice.
const char* const kDisplayRadios[10] = {"单选框1", "单选框2", "条码框1", "条码框2", "详情框1",
                                        "详情框2", "正方框",  "长方框",  "只图片框", "全部详情框"};
// Same order as kDisplayRadios. A slot number, not the place on the screen, identifies a radio,
// and slots 2n and 2n + 1 are the two answers to one question.
const char* const kDisplayCaptions[10] = {"显示编号", "显示货号", "显示快捷框", "关闭快捷框", "显示描述框",
                                          "关闭描述框", "正方形", "长方形", "只显示图片", "全部显示"};

QPushButton* saveButton(QWidget* page, const char* name, const char* caption = "保存设置") {
    return rt::makeControl<QPushButton>(page, name, {kSaveX, kSaveY, 96, 28}, caption);
}

QLabel* label(QWidget* page, const char* name, const QRect& r, const char* text) {
    return rt::makeControl<QLabel>(page, name, r, text);
}

// Makes the caption follow the tick. Qt does not do this by itself, so it has to be called after
// each change of the tick, by a click or from loading.
void setFlagCaption(QCheckBox* box) { box->setText(box->isChecked() ? "是" : "否"); }

// "是" ticks and captions the box "是", "否" unticks it and captions "否"; anything else leaves it.
void showYesNo(QCheckBox* box, const FlagKey& key) {
    const std::string v = key.trimmed();
    if (v == "是" || v == "否") {
        box->setChecked(v == "是");
        setFlagCaption(box);
    }
}

}  // namespace

// One line per paper, in the order of the paper table, so an index into this list is also an index
// into the table. The paper box on the print page is filled from it without reordering.
std::vector<std::string> paperList() {
    std::vector<std::string> lines;
    for (const rt::Paper& p : rt::paperTable()) lines.push_back(rt::paperListLine(p));
    return lines;
}

// The window owns itself: WA_DeleteOnClose frees it after an accepted close, so the returned
// pointer must not be used after that. The link moves into the window and lives as long as it
// does.
BillPrintSettingsWindow* openBillPrintSettings(const BillPrintSettingsContext& ctx,
                                               std::unique_ptr<BillWindowLink> link, QWidget* over) {
    auto* w = new BillPrintSettingsWindow(ctx, std::move(link));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(over, false);
    return w;
}

BillPrintSettingsWindow::BillPrintSettingsWindow(BillPrintSettingsContext ctx, std::unique_ptr<BillWindowLink> link,
                                                 QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)), link_(std::move(link)) {
    setCaption(kBillPrintSettingsCaption);
    resize(656, 478);
    tabs_ = rt::makeControl<rt::TabControl>(this, "高级页面框1", {8, 8, 640, 462});
    // The order fixes both the builder that fills each page and the page numbers. loadAll disables
    // 快捷方式 by its index 5, so inserting a title before it means changing that number too.
    const char* pages[] = {"单据内容", "打印页面", "对账信息", "用户信息", "小票打印", "快捷方式", "常用折扣表", "显示布局", "其他"};
    std::vector<QWidget*> made;
    for (const char* title : pages) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromUtf8(title) + "页");
        tabs_->addPage(title, page);
        made.push_back(page);
    }
    buildContentPage(made[0]);
    buildPrintPage(made[1]);
    buildReconcilePage(made[2]);
    buildShopHeaderPage(made[3]);
    buildReceiptPage(made[4]);
    buildHotkeyPage(made[5]);
    buildDiscountPage(made[6]);
    buildDisplayPage(made[7]);
    buildOtherPage(made[8]);
    // Has to come after all the builders, since loading writes to controls on each of the pages.
    loadAll();
}

// Catches a window that is destroyed without being closed. The child controls still exist while
// this body runs, because QWidget deletes them later, so finish() can still read the radios.
BillPrintSettingsWindow::~BillPrintSettingsWindow() { finish(); }

// Made anew for each load or save from the folder in ctx_, so no file object is kept between two
// saves.
PrintSettingsFile BillPrintSettingsWindow::file() const { return PrintSettingsFile::inFolder(ctx_.billDocFolder); }

// ---- building ------------------------------------------------------------------------------

void BillPrintSettingsWindow::buildContentPage(QWidget* page) {
    label(page, "表头间距标签", {10, 10, 80, 22}, "表头间距：");
    headerGap_ = rt::makeControl<rt::SpinEdit>(page, "表头微调框", {92, 10, 60, 22});
    headerLine1_ = rt::makeControl<QLineEdit>(page, "第一行内容框", {160, 10, 454, 22});
    headerLine2_ = rt::makeControl<QLineEdit>(page, "第二行内容框", {160, 36, 454, 22});
    label(page, "表尾间距标签", {10, 66, 80, 22}, "表尾间距：");
    footerGap_ = rt::makeControl<rt::SpinEdit>(page, "表尾微调框", {92, 66, 60, 22});
    footerLine_ = rt::makeControl<QLineEdit>(page, "表尾内容框", {160, 66, 454, 22});
    // The three lines are previews computed from the gaps and are not saved, so typing in them is
    // blocked.
    for (QLineEdit* box : {headerLine1_, headerLine2_, footerLine_}) box->setReadOnly(true);

    auto* tableGroup = rt::makeControl<QGroupBox>(page, "表格调整", {10, 96, 604, 74}, "表格调整");
    columnPreview_ = new rt::Grid(tableGroup, "高级表格1");
    columnPreview_->setGeometry(8, 22, 588, 44);
    // Column 0 is kept at zero width, so print column i sits in grid column i + 1, just as it sits
    // in row i + 1 of the width grid below its heading.
    columnPreview_->setColCount(kPrintColumnCount + 1);
    columnPreview_->setRowCount(1);
    columnPreview_->setColumnWidth(0, 0);

    auto* listGroup = rt::makeControl<QGroupBox>(page, "打印的列与列距", {10, 176, 604, 204}, "打印的列与列距");
    columnList_ = new rt::CheckedListBox(listGroup);
    columnList_->setObjectName("选择列表框1");
    columnList_->setGeometry(8, 22, 200, 174);
    // The position of an item in this list is the column number p used by the width memory, both
    // grids and the saved page.
    for (const char* item : kPrintColumnItems) columnList_->add(item);
    columnWidths_ = new rt::Grid(listGroup, "高级表格2");
    columnWidths_->setGeometry(216, 22, 200, 174);
    columnWidths_->setColCount(1);
    columnWidths_->setRowCount(kPrintColumnCount + 1);
    columnWidths_->setText(0, 0, "列宽");
    columnWidths_->setColumnWidth(0, 160);
    // A width typed here is read straight from the grid when the page is saved. It does not go
    // through columnWidthMemory_.
    columnWidths_->setEditable(true);

    auto* defaults = rt::makeControl<QPushButton>(page, "按钮9", {320, kSaveY, 90, 28}, "默认");
    auto* preview = rt::makeControl<QPushButton>(page, "按钮3", {420, kSaveY, 90, 28}, "预览");
    auto* save = saveButton(page, "按钮7", "保存");

    connect(headerGap_, &QSpinBox::valueChanged, this, [this] { relayHeaderPreview(); });
    connect(footerGap_, &QSpinBox::valueChanged, this, [this] { relayFooterPreview(); });
    connect(columnList_, &rt::CheckedListBox::clickedAt, this, [this](int i) { onColumnChosen(i); });
    connect(columnPreview_, &rt::Grid::columnResized, this, [this](int col) {
        // Turns a dragged pixel width into a share of the whole grid, rounded to two decimals: 60
        // pixels of 588 give 10.2 percent, which rounds to 10 and is written as 0.1. The test
        // drops the hidden column 0 and avoids dividing by zero.
        const int width = columnPreview_->width();
        if (col < 1 || col > kPrintColumnCount || width <= 0) return;
        const double share = std::round(columnPreview_->columnWidth(col) * 100.0 / width) / 100;
        columnWidths_->setText(col, 0, rt::numberText(share));
    });
    connect(defaults, &QPushButton::clicked, this, [this] { applyDefaultColumns(); });
    connect(preview, &QPushButton::clicked, this, [this] {
        // The link may be null, so each use of it is guarded and the button then does nothing.
        if (link_) link_->printOpenBill();
    });
    connect(save, &QPushButton::clicked, this, [this] { saveBillContentPage(); });
}

void BillPrintSettingsWindow::buildPrintPage(QWidget* page) {
    label(page, "纸张标签", {10, 10, 50, 22}, "纸张：");
    paper_ = rt::makeControl<rt::ComboBox>(page, "纸张组合框", {62, 10, 270, 22});
    label(page, "方向标签", {350, 10, 50, 22}, "方向：");
    orientation_ = rt::makeControl<rt::ComboBox>(page, "方向组合框", {402, 10, 120, 22});
    // The item index matches the digit in front. Saving passes the whole item text, while loading
    // compares the stored value with "0", so the digit and the order belong together.
    orientation_->add("0、纵向");
    orientation_->add("1、横向");

    label(page, "标题字体标签", {10, 44, 80, 22}, "标题字体：");
    titleFont_ = rt::makeControl<QLineEdit>(page, "标题字体框", {92, 44, 160, 22});
    auto* titleFontButton = rt::makeControl<QPushButton>(page, "标题字体按钮", {256, 44, 32, 22}, "》");
    label(page, "表格字体标签", {310, 44, 80, 22}, "表格字体：");
    tableFont_ = rt::makeControl<QLineEdit>(page, "表格字体框", {392, 44, 160, 22});
    auto* tableFontButton = rt::makeControl<QPushButton>(page, "表格字体按钮", {556, 44, 32, 22}, "》");

    label(page, "行数标签", {10, 78, 50, 22}, "行数：");
    rows_ = rt::makeControl<QLineEdit>(page, "行数框", {62, 78, 60, 22});
    label(page, "份数标签", {150, 78, 50, 22}, "份数：");
    copies_ = rt::makeControl<QLineEdit>(page, "份数框", {202, 78, 60, 22});
    label(page, "行高标签", {290, 78, 50, 22}, "行高：");
    rowHeight_ = rt::makeControl<QLineEdit>(page, "行高框", {342, 78, 60, 22});

    printAtOnce_ = rt::makeControl<QCheckBox>(page, "立即打印单选框", {10, 112, 220, 22}, "是否保存时立即打印");
    // The three radios share the page as parent, so Qt's auto-exclusive rule already makes them
    // one choice and no button group is needed.
    wholeBill_ = rt::makeControl<QRadioButton>(page, "整单单选框", {10, 146, 110, 22}, "整单打印");
    paged_ = rt::makeControl<QRadioButton>(page, "分页单选框", {130, 146, 110, 22}, "分页打印");
    continuous_ = rt::makeControl<QRadioButton>(page, "连续单选框", {250, 146, 110, 22}, "连续打印");

    const char* boxes[4] = {"上框", "下框", "左框", "右框"};
    const char* captions[4] = {"上边距：", "下边距：", "左边距：", "右边距："};
    // The order top, bottom, left, right is also the index order of margins_, which loadAll and
    // savePrintPageSettings repeat by number.
    for (int i = 0; i < 4; ++i) {
        label(page, (std::string(boxes[i]) + "标签").c_str(), {10 + i * 150, 180, 70, 22}, captions[i]);
        margins_[size_t(i)] = rt::makeControl<QLineEdit>(page, boxes[i], {82 + i * 150, 180, 60, 22});
    }
    auto* save = saveButton(page, "打印设置按钮");

    // The last argument makes the fallback apply to a font text without a size as well. The
    // reconcile and shop header fonts pass false and get the fallback only when their box is
    // empty.
    connect(titleFontButton, &QPushButton::clicked, this, [this] { chooseFont(titleFont_, "宋体,14", true); });
    connect(tableFontButton, &QPushButton::clicked, this, [this] { chooseFont(tableFont_, "宋体,12", true); });
    connect(save, &QPushButton::clicked, this, [this] { savePrintPageSettings(); });
}

void BillPrintSettingsWindow::buildReconcilePage(QWidget* page) {
    reconcile_ = rt::makeControl<QCheckBox>(page, "对账信息选择框", {10, 10, 220, 22}, "是否打印对账信息");
    label(page, "对账标题标签", {10, 44, 80, 22}, "对账标题：");
    reconcileTitle_ = rt::makeControl<QLineEdit>(page, "对账标题框", {92, 44, 400, 22});
    label(page, "对账字体标签", {10, 78, 80, 22}, "对账字体：");
    reconcileFont_ = rt::makeControl<QLineEdit>(page, "对账字体框", {92, 78, 160, 22});
    auto* fontButton = rt::makeControl<QPushButton>(page, "按钮8", {256, 78, 32, 22}, "》");
    label(page, "上次编号标签", {10, 112, 130, 22}, "上次单据编号：");
    lastNumber_ = rt::makeControl<QCheckBox>(page, "上次编号选择框", {142, 112, 60, 22}, "是");
    label(page, "往来余额标签", {10, 146, 130, 22}, "往来余额：");
    lastBalance_ = rt::makeControl<QCheckBox>(page, "往来余额选择框", {142, 146, 60, 22}, "是");
    label(page, "目前余额标签", {10, 180, 130, 22}, "目前余额：");
    newBalance_ = rt::makeControl<QCheckBox>(page, "目前余额选择框", {142, 180, 60, 22}, "是");
    auto* save = saveButton(page, "对账信息按钮");

    // clicked fires for the user's clicks but not for setChecked, so loading has to set these
    // captions itself, which showYesNo does.
    for (QCheckBox* box : {lastNumber_, lastBalance_, newBalance_})
        connect(box, &QCheckBox::clicked, this, [box] { setFlagCaption(box); });
    // The caption changes from the question to the answer at the first click. Loading only sets
    // the tick, so until then the question stays.
    connect(reconcile_, &QCheckBox::clicked, this,
            [this] { reconcile_->setText(reconcile_->isChecked() ? "打印" : "不打印"); });
    connect(fontButton, &QPushButton::clicked, this, [this] { chooseFont(reconcileFont_, "宋体,10", false); });
    // The same handler as on 打印页面: the two pages form one saved unit, so pressing either button
    // also saves what stands on the other page.
    connect(save, &QPushButton::clicked, this, [this] { savePrintPageSettings(); });
}

void BillPrintSettingsWindow::buildShopHeaderPage(QWidget* page) {
    headerFlags_[0] = rt::makeControl<QCheckBox>(page, kHeaderFlagBoxes[0], {10, 10, 220, 22}, kHeaderFlagCaptions[0]);
    label(page, "用户字体标签", {300, 10, 50, 22}, "字体：");
    headerTexts_[0] = rt::makeControl<QLineEdit>(page, kHeaderTextBoxes[0], {352, 10, 160, 22});
    auto* fontButton = rt::makeControl<QPushButton>(page, "按钮1", {516, 10, 32, 22}, "》");
    for (int i = 1; i < 10; ++i) {
        // Rows start at 44 and are 36 apart, so the ninth begins at 44 + 8 * 36 = 332 and ends at
        // 354, above the save button at 388.
        const int y = 44 + (i - 1) * 36;
        headerFlags_[size_t(i)] =
            rt::makeControl<QCheckBox>(page, kHeaderFlagBoxes[i], {10, y, 170, 22}, kHeaderFlagCaptions[i]);
        headerTexts_[size_t(i)] = rt::makeControl<QLineEdit>(page, kHeaderTextBoxes[i], {186, y, 428, 22});
    }
    auto* save = saveButton(page, "对账信息按钮1");
    connect(fontButton, &QPushButton::clicked, this, [this] { chooseFont(headerTexts_[0], "宋体,11", false); });
    connect(save, &QPushButton::clicked, this, [this] { saveShopHeaderPage(); });
}

void BillPrintSettingsWindow::buildReceiptPage(QWidget* page) {
    label(page, "小票标题标签", {10, 10, 50, 22}, "标题：");
    receiptTitle_ = rt::makeControl<QLineEdit>(page, "小票标题", {62, 10, 250, 22});
    label(page, "小票方向标签", {330, 10, 50, 22}, "方向：");
    receiptOrientation_ = rt::makeControl<rt::ComboBox>(page, "小票方向", {382, 10, 100, 22});
    // The index is what gets loaded and saved here, and it runs opposite to the print page: 0 is
    // 横向 and 1 is 纵向. Swapping the two lines would turn the meaning of files already stored.
    receiptOrientation_->add("横向");
    receiptOrientation_->add("纵向");
    label(page, "小票分数标签", {500, 10, 50, 22}, "份数：");
    receiptCopies_ = rt::makeControl<QLineEdit>(page, "小票分数", {552, 10, 60, 22});
    label(page, "小票页脚1标签", {10, 44, 60, 22}, "页脚1：");
    receiptFooter1_ = rt::makeControl<QLineEdit>(page, "小票页脚1", {72, 44, 240, 22});
    label(page, "小票页脚2标签", {330, 44, 60, 22}, "页脚2：");
    receiptFooter2_ = rt::makeControl<QLineEdit>(page, "小票页脚2", {392, 44, 220, 22});
    label(page, "页脚说明", {10, 72, 300, 22}, "（页脚为空，将不打印页脚）");
    label(page, "小票纸张标签", {10, 104, 50, 22}, "纸张：");
    receiptPaper_ = rt::makeControl<rt::ComboBox>(page, "小票纸张", {62, 104, 180, 22});
    // Saved by index too. 自定义 must stay at 3, because the size boxes are shown by comparing with
    // that number both here and in loadAll.
    for (const char* p : {"A4 210*297mm", "A5 148*210mm", "12cm帐单", "自定义"}) receiptPaper_->add(p);

    // The six size boxes get a parent of their own so that one setVisible hides or shows them
    // together with their labels.
    customPaper_ = rt::makeControl<QWidget>(page, "图片框2", {10, 136, 310, 110});
    const char* boxes[6] = {"小票宽", "小票高", "小票上", "小票下", "小票左", "小票右"};
    const char* captions[6] = {"宽度：", "高度：", "上边距：", "下边距：", "左边距：", "右边距："};
    for (int i = 0; i < 6; ++i) {
        // Two boxes to a row: i = 3 gives x = 150 and y = 36, the right-hand box of the second
        // row. The order width, height, top, bottom, left, right is also that of receiptSizes_.
        const int x = (i % 2) * 150, y = (i / 2) * 36;
        label(customPaper_, (std::string(boxes[i]) + "标签").c_str(), {x, y, 70, 22}, captions[i]);
        receiptSizes_[size_t(i)] = rt::makeControl<QLineEdit>(customPaper_, boxes[i], {x + 72, y, 70, 22});
    }
    receiptItems_ = rt::makeControl<rt::CheckedListBox>(page, "小票项目", {340, 104, 274, 270});
    for (const char* item : kReceiptItems) receiptItems_->add(item);
    receiptHidden_ = rt::makeControl<QLineEdit>(page, "小票隐藏编辑框", {10, 260, 60, 22});
    receiptHidden_->hide();
    auto* save = saveButton(page, "小票设置按钮");

    connect(receiptPaper_, &rt::ComboBox::chosen, this, [this](int i) { customPaper_->setVisible(i == 3); });
    connect(save, &QPushButton::clicked, this, [this] { saveReceiptPage(); });
}

void BillPrintSettingsWindow::buildHotkeyPage(QWidget* page) {
    auto* billGroup = rt::makeControl<QGroupBox>(page, "单据窗口快捷键", {10, 10, 298, 296}, "单据窗口快捷键");
    auto* detailGroup = rt::makeControl<QGroupBox>(page, "商品明细窗口快捷键", {316, 10, 298, 296}, "商品明细窗口快捷键");
    // Slots 0 to 7 go to the bill window's group and 8 to 15 to the detail window's group. The
    // object names count from 1, as captureKey does, so slot 10 is 名框11.
    for (int k = 0; k < 16; ++k) {
        QWidget* group = k < 8 ? billGroup : detailGroup;
        const int row = k % 8, y = 24 + row * 33;
        const std::string box = "名框" + std::to_string(k + 1);
        label(group, (box + "标签").c_str(), {10, y, 120, 22}, k < 8 ? kBillKeyLabels[row] : kDetailKeyLabels[row]);
        keyBoxes_[size_t(k)] = rt::makeControl<QLineEdit>(group, box.c_str(), {136, y, 150, 22});
        // Sends the key presses of the box to eventFilter first, which records the key instead of
        // letting it be typed.
        keyBoxes_[size_t(k)]->installEventFilter(this);
    }
    label(page, "快捷键说明", {10, 314, 604, 22}, "说明：同一个窗口快捷键不能相同，不同窗口可以采用相同快捷键");
    auto* defaults = rt::makeControl<QPushButton>(page, "按钮6", {kSaveX - 104, kSaveY, 96, 28}, "恢复默认");
    auto* save = saveButton(page, "快捷设置按钮");
    connect(defaults, &QPushButton::clicked, this, [this] { restoreHotkeyDefaults(); });
    connect(save, &QPushButton::clicked, this, [this] { saveHotkeyPage(); });
}

void BillPrintSettingsWindow::buildDiscountPage(QWidget* page) {
    discounts_ = new rt::Grid(page, "高级表格3");
    discounts_->setGeometry(10, 10, 400, 370);
    discounts_->setColCount(2);
    // Row 0 is the heading and is there even when no discount is stored; loadAll writes its texts.
    discounts_->setRowCount(1);
    discounts_->setColumnWidth(0, 200);
    discounts_->setColumnWidth(1, 150);
    discounts_->setEditable(true);
    auto* insert = rt::makeControl<QPushButton>(page, "按钮2", {430, 10, 90, 28}, "插入行");
    auto* remove = rt::makeControl<QPushButton>(page, "按钮4", {430, 46, 90, 28}, "删除行");
    auto* save = saveButton(page, "快捷设置按钮1");
    connect(insert, &QPushButton::clicked, this, [this] {
        // Row 0 is the heading, so a cursor there, or no cursor row at all, adds the new row at
        // the end.
        const int row = discounts_->cursorRow();
        if (row >= 1) discounts_->insertRow(row);
        else discounts_->appendRow();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The lower bound protects the heading from being deleted, and the upper bound covers a
        // cursor past the last row.
        const int row = discounts_->cursorRow();
        if (row >= 1 && row < discounts_->rowCount()) discounts_->deleteRow(row);
    });
    connect(save, &QPushButton::clicked, this, [this] { saveDiscountPage(); });
}

void BillPrintSettingsWindow::buildDisplayPage(QWidget* page) {
    struct Group {
        const char* title;
        QRect rect;
        int first, count;
    } groups[] = {{"首列显示内容", {10, 10, 300, 60}, 0, 2},
                  {"明细窗口布局", {10, 80, 300, 96}, 2, 4},
                  {"详情栏显示方式", {320, 10, 294, 60}, 6, 2},
                  {"详情栏图片调整", {320, 80, 294, 60}, 8, 2}};
    // 正方框/长方框 sit in the fourth group and 只图片框/全部详情框 in the third.
    const int order[10] = {0, 1, 2, 3, 4, 5, 8, 9, 6, 7};
    for (const auto& g : groups) {
        auto* box = rt::makeControl<QGroupBox>(page, g.title, g.rect, g.title);
        for (int i = 0; i < g.count; ++i) {
            // The group's first and count walk through order and not through display_. The third
            // group starts at 6, where order gives slots 8 and 9, so the screen arrangement can
            // differ while the slot pairs stay intact.
            const int slot = order[g.first + i];
            const int x = 10 + (i % 2) * 140, y = 24 + (i / 2) * 34;
            display_[size_t(slot)] = rt::makeControl<QRadioButton>(box, kDisplayRadios[slot], {x, y, 130, 22},
                                                                   kDisplayCaptions[slot]);
        }
    }
    // The second group box holds two pairs. With Qt's default rule its four radios would be a
    // single choice, so each pair gets its own exclusive button group. Slots 2n and 2n + 1 are
    // joined wherever they are drawn.
    for (int pair = 0; pair < 5; ++pair) {
        auto* choice = new QButtonGroup(this);
        choice->addButton(display_[size_t(pair * 2)]);
        choice->addButton(display_[size_t(pair * 2 + 1)]);
    }
    auto* save = saveButton(page, "对账信息按钮3");
    connect(save, &QPushButton::clicked, this, [this] { saveDisplayPage(); });
}

void BillPrintSettingsWindow::buildOtherPage(QWidget* page) {
    label(page, "常用经手员工标签", {10, 12, 120, 22}, "常用经手员工");
    auto* staff = rt::makeControl<QPushButton>(page, "设置经手按钮", {136, 8, 80, 28}, "设置");
    label(page, "审核栏更名标签", {10, 50, 170, 22}, "单据打印审核栏更名：");
    approvalLabel_ = rt::makeControl<QLineEdit>(page, "编辑框1", {182, 50, 200, 22});
    label(page, "对应填列数据标签", {10, 84, 170, 22}, "对应填列数据：");
    approvalItem_ = rt::makeControl<rt::ComboBox>(page, "组合框1", {182, 84, 200, 22});
    // The choice is loaded and saved as an index into this list.
    for (const char* item : kApprovalItems) approvalItem_->add(item);
    auto* save = saveButton(page, "对账信息按钮2");
    connect(staff, &QPushButton::clicked, this, [this] {
        if (link_) link_->openStaffPicker(this);
    });
    connect(save, &QPushButton::clicked, this, [this] { saveOtherPage(); });
}

// ---- loading -------------------------------------------------------------------------------

void BillPrintSettingsWindow::loadAll() {
    const PrintSettingsFile f = file();
    // Only the content, print and reconcile pages depend on the kind of bill, through this group.
    // The receipt, hotkeys, shop header, discounts, approval and display settings are read without
    // one, so a change there is not tied to the current bill group.
    const BillLayoutSection layout = f.billLayout(billPrintGroup(ctx_.billGroup), SettingsReader::settingsWindow);
    const DisplaySections display = f.display();

    // Comes before the captions are copied into the preview grid below; otherwise the preview
    // would keep the old caption for this column.
    columnList_->item(1)->setText(display.numberDisplay().trimmed() == "1" ? "商品编号" : "条码");
    headerGap_->setValue(layout.headerGap().integer());
    footerGap_->setValue(layout.footerGap().integer());
    // Called directly because a spin box reports only a changed value. A stored gap equal to the
    // one already in the box would leave the preview lines empty.
    relayHeaderPreview();
    relayFooterPreview();

    // Fills the memory that onColumnChosen indexes by column; the two grids and the ticks are then
    // drawn from it.
    columnWidthMemory_ = openingColumnWidths(layout);
    for (int i = 0; i < kPrintColumnCount; ++i)
        columnPreview_->setText(0, i + 1, columnList_->item(i)->text().toStdString());
    showColumns(columnWidthMemory_);

    paper_->clearItems();
    for (const auto& line : paperList()) paper_->add(common::trimSpaces(line));
    const int position = storedPaperPosition(layout);
    // A position outside the list leaves nothing selected. If the page is then saved as it stands,
    // the rule gets an empty paper line.
    paper_->setCurrent(position >= 0 && position < paper_->count() ? position : -1);
    // Any stored value other than "0" after trimming selects 横向, including a text that is not a
    // number.
    orientation_->setCurrent(layout.orientation().trimmed() == "0" ? 0 : 1);

    setTextOf(titleFont_, layout.titleFont().text());
    setTextOf(tableFont_, layout.tableFont().text());
    setTextOf(reconcileFont_, layout.reconcileFont().text());
    reconcile_->setChecked(layout.reconcileLines().isOn());
    const std::string atOnce = layout.printAtOnce().trimmed();
    // A text that is neither of the two words leaves the box as it was built.
    if (atOnce == "是" || atOnce == "否") printAtOnce_->setChecked(atOnce == "是");
    setTextOf(rowHeight_, layout.rowHeight().text());
    setTextOf(margins_[0], layout.topMargin().text());
    setTextOf(margins_[1], layout.bottomMargin().text());
    setTextOf(margins_[2], layout.leftMargin().text());
    setTextOf(margins_[3], layout.rightMargin().text());
    setTextOf(rows_, layout.rowsPerPage().text());
    setTextOf(copies_, layout.copies().text());
    setTextOf(reconcileTitle_, layout.messageTitle().text());
    showYesNo(lastNumber_, layout.showLastNumber());
    showYesNo(lastBalance_, layout.showLastBalance());
    showYesNo(newBalance_, layout.showNewBalance());

    const ReceiptSection receipt = f.receipt(SettingsReader::settingsWindow);
    setTextOf(receiptTitle_, receipt.title().text());
    setTextOf(receiptFooter1_, receipt.footer1().text());
    setTextOf(receiptFooter2_, receipt.footer2().text());
    setTextOf(receiptCopies_, receipt.receiptCopiesShown().text());
    setTextOf(receiptHidden_, receipt.reportCopiesShown().text());
    // Each item's caption is also its key in the file, and just the text "真" ticks it. Rewording
    // an entry of kReceiptItems therefore loses the choice stored under the old wording.
    for (int i = 0; i < int(kReceiptItems.size()); ++i)
        receiptItems_->setChecked(i, SettingKey(f.path(), ReceiptSection::kSection, kReceiptItems[size_t(i)], "真").trimmed() == "真");
    // The same order as the boxes made in buildReceiptPage, since the values are matched to them
    // by index.
    const NumberKey sizes[6] = {receipt.paperWidth(), receipt.paperHeight(), receipt.topMargin(),
                                receipt.bottomMargin(), receipt.leftMargin(), receipt.rightMargin()};
    for (size_t i = 0; i < 6; ++i) setTextOf(receiptSizes_[i], sizes[i].text());
    receiptOrientation_->setCurrent(receipt.orientation().integer());
    receiptPaper_->setCurrent(receipt.paper().integer());
    // Set directly so that the size boxes are right from the start, whether or not the combo box
    // reports a choice made by code.
    customPaper_->setVisible(receiptPaper_->current() == 3);

    // The working copy that key presses change and saveHotkeyPage writes; the boxes merely show
    // its names.
    hotkeys_ = loadHotkeys(f);
    showHotkeys();

    const ShopHeaderPage header = loadShopHeader(f);
    for (size_t i = 0; i < 10; ++i) {
        headerFlags_[i]->setChecked(header.flags[i]);
        setTextOf(headerTexts_[i], header.texts[i]);
    }

    const ApprovalSection approval = f.approval(SettingsReader::settingsWindow);
    setTextOf(approvalLabel_, approval.label().text());
    const int item = approval.item().integer();
    // An index that no longer fits the list selects nothing rather than a wrong entry.
    approvalItem_->setCurrent(item >= 0 && item < approvalItem_->count() ? item : -1);
    // The keys of the purchase and warehouse bill windows are not set here.
    if (ctx_.billGroup != 1) tabs_->setPageEnabled(5, false);

    // The stored numbers do not follow the order on the screen: 1 is continuous, 2 paged and 3 the
    // whole bill. With any other value no radio is selected, and saving then passes an empty mode.
    const std::string paging = layout.pagingMode().trimmed();
    if (paging == "1") continuous_->setChecked(true);
    else if (paging == "2") paged_->setChecked(true);
    else if (paging == "3") wholeBill_->setChecked(true);

    const DisplayPage shown = loadDisplay(f);
    const bool choices[5] = {shown.showGoodsCode, shown.showShortcutBox, shown.showDescriptionBox, shown.squarePicture,
                             shown.pictureOnly};
    const std::string shape = display.pictureShape().trimmed(), detail = display.pictureDetail().trimmed();
    // A bool in DisplayPage cannot say that nothing was stored. For the last two pairs the raw
    // text is checked as well, and anything but 1 or 2 leaves both radios off. A known pair 3 with
    // a false choice ticks slot 3 * 2 + 1 = 7, 长方框.
    const bool known[5] = {true, true, true, shape == "1" || shape == "2", detail == "1" || detail == "2"};
    for (int pair = 0; pair < 5; ++pair)
        if (known[pair]) display_[size_t(pair * 2 + (choices[pair] ? 0 : 1))]->setChecked(true);

    const DiscountSection discounts = f.discounts();
    discounts_->setRowTexts(0, {"名称", "折扣"});
    const auto names = discounts.names().items();
    const auto factors = discounts.factors().items();
    // A list of one empty name counts as no discounts, so the grid keeps only its heading instead
    // of showing a blank row.
    if (!names.empty() && !(names.size() == 1 && names[0].empty())) {
        discounts_->setRowCount(int(names.size()) + 1);
        // The names decide the number of rows. A missing factor shows as blank, and factors beyond
        // the last name are not shown.
        for (size_t i = 0; i < names.size(); ++i)
            discounts_->setRowTexts(int(i) + 1, {names[i], i < factors.size() ? factors[i] : std::string()});
    }
}

// Keeps the tick, the width text and the preview of one column in agreement; changing one of them
// elsewhere would let them drift apart. It leaves columnWidthMemory_ alone, which is the caller's
// business.
void BillPrintSettingsWindow::showColumn(int position, const std::string& width) {
    const bool printed = widthIsPrinted(width);
    columnList_->setChecked(position, printed);
    columnWidths_->setText(position + 1, 0, printed ? width : "0");
    const double share = printed ? rt::textToNumber(common::trimSpaces(width)) : 0;
    // The width is a share of the grid and the pixels are cut down, not rounded: 0.14 of 588 is
    // 82.32 and gives 82.
    columnPreview_->setColumnWidth(position + 1, static_cast<int>(share * columnPreview_->width()));
}

void BillPrintSettingsWindow::showColumns(const std::vector<std::string>& widths) {
    // A list shorter than the number of columns is completed with "0", so old or damaged settings
    // cannot read past its end.
    for (int i = 0; i < kPrintColumnCount; ++i) showColumn(i, i < int(widths.size()) ? widths[size_t(i)] : "0");
}

void BillPrintSettingsWindow::relayHeaderPreview() {
    const int n = headerGap_->value();
    // The first call fills in the column widths it used, and the second line is padded to those
    // same widths so that both lines stay aligned. The two calls cannot change places.
    common::ReceiptWidths used{};
    setTextOf(headerLine1_, common::layoutReceiptRow(kHeaderLine1, used, {"36", "18", "14", "18"}, n));
    setTextOf(headerLine2_, common::padReceiptRow(kHeaderLine2, used));
    // The previews show their lines from the start, as they print.
    headerLine1_->setCursorPosition(0);
    headerLine2_->setCursorPosition(0);
}

void BillPrintSettingsWindow::relayFooterPreview() {
    setTextOf(footerLine_, common::joinReceiptColumns(kFooterLine, {"17", "22", "12", "12"}, footerGap_->value(), true));
    footerLine_->setCursorPosition(0);
}

void BillPrintSettingsWindow::showHotkeys() {
    for (int k = 0; k < 8; ++k) {
        // Box k shows bill key k and box k + 8 shows detail key k, the same split that captureKey
        // uses.
        setTextOf(keyBoxes_[size_t(k)], hotkeys_.billNames[size_t(k)]);
        setTextOf(keyBoxes_[size_t(k + 8)], hotkeys_.detailNames[size_t(k)]);
    }
}

// ---- 单据内容 --------------------------------------------------------------------------------

void BillPrintSettingsWindow::onColumnChosen(int p) {
    // Runs after the click has changed the tick, so checked(p) is the new state. The range test
    // also protects the indexing of the width memory below.
    if (p < 0 || p >= kPrintColumnCount) return;
    if (columnList_->checked(p)) {
        const auto recheck = common::splitItems(kColumnRecheckDefaults, "&");
        // A column with no usable width in memory takes its default. The default list is indexed
        // without a check, so it needs an entry for each print column.
        if (!widthIsPrinted(columnWidthMemory_[size_t(p)])) columnWidthMemory_[size_t(p)] = recheck[size_t(p)];
        showColumn(p, columnWidthMemory_[size_t(p)]);
        return;
    }
    // The amount column cannot be switched off. Returning before the memory is cleared means its
    // width survives and only the tick has to be restored.
    if (p == kAmountColumn) {
        rt::messageBox("金额必须打印", "提示", rt::kIconInformation);
        columnList_->setChecked(p, true);
        return;
    }
    // The old width is forgotten, so ticking the column again brings its default and not the width
    // it had before.
    columnWidthMemory_[size_t(p)] = "0";
    showColumn(p, "0");
}

void BillPrintSettingsWindow::applyDefaultColumns() {
    // Only the controls change; the file keeps its values until the page is saved. Changing the
    // two gaps below also redraws the preview lines through their signals.
    showColumns(common::splitItems(kColumnDefaultButtonWidths, "&"));
    headerGap_->setValue(8);
    footerGap_->setValue(16);
}

void BillPrintSettingsWindow::saveBillContentPage() {
    BillContentPage page;
    page.headerGap = std::to_string(headerGap_->value());
    page.footerGap = std::to_string(footerGap_->value());
    for (int i = 0; i < kPrintColumnCount; ++i) {
        page.ticked[size_t(i)] = columnList_->checked(i);
        // Row 0 is the heading, so column i is read from row i + 1.
        page.widths[size_t(i)] = columnWidths_->text(i + 1, 0);
    }
    if (auto refused = columnWidthRefusal(page)) {
        // The refusal counts print columns from 0, so one is added to reach the grid row at fault.
        // Returning here keeps the whole page unsaved, not just that width.
        common::refuseEntry(refused->message, *columnWidths_, static_cast<int>(refused->index) + 1, 0);
        return;
    }
    common::showResult(saveBillContent(file(), ctx_, page));
}

// ---- 打印页面, 对账信息, 用户信息, 小票打印 -----------------------------------------------------------

void BillPrintSettingsWindow::chooseFont(QLineEdit* box, const char* fallback, bool whenFewerThanTwo) {
    const auto items = common::splitItems(textOf(box), ",");
    // With the flag set, "宋体" alone has one item and is replaced, say by "宋体,14"; without it the
    // same text stays and goes to parseFont as it is. The fallback is put into the box first, so
    // the dialog opens on it.
    if (whenFewerThanTwo ? items.size() < 2 : box->text().isEmpty()) setTextOf(box, fallback);
    const FontSpec preset = parseFont(textOf(box));
    // The dialog takes a whole number, so the cast drops any fraction of the size.
    const auto [name, size] = rt::fontDialog(preset.name, static_cast<int>(preset.size));
    setTextOf(box, name + "," + std::to_string(size));
}

void BillPrintSettingsWindow::savePrintPageSettings() {
    PrintPageValues p;
    p.titleFont = textOf(titleFont_);
    p.tableFont = textOf(tableFont_);
    p.reconcileFont = textOf(reconcileFont_);
    p.rowHeight = textOf(rowHeight_);
    p.rowsPerPage = textOf(rows_);
    p.copies = textOf(copies_);
    p.paperPosition = paper_->current();
    // The test keeps itemText from being asked for position -1 when no paper is selected.
    p.paperLine = p.paperPosition >= 0 ? paper_->itemText(p.paperPosition) : std::string();
    p.orientation = orientation_->text();
    p.top = textOf(margins_[0]);
    p.bottom = textOf(margins_[1]);
    p.left = textOf(margins_[2]);
    p.right = textOf(margins_[3]);
    p.reconcileLines = reconcile_->isChecked();
    p.lastNumber = lastNumber_->isChecked();
    p.lastBalance = lastBalance_->isChecked();
    p.newBalance = newBalance_->isChecked();
    p.printAtOnce = printAtOnce_->isChecked();
    p.messageTitle = textOf(reconcileTitle_);
    // The reverse of the mapping in loadAll, and the two must change together. The empty text
    // stands for no radio chosen.
    p.pagingMode = continuous_->isChecked() ? "1" : paged_->isChecked() ? "2" : wholeBill_->isChecked() ? "3" : "";
    common::showResult(savePrintPage(file(), ctx_, p));
}

void BillPrintSettingsWindow::saveShopHeaderPage() {
    ShopHeaderPage page;
    for (size_t i = 0; i < 10; ++i) {
        page.flags[i] = headerFlags_[i]->isChecked();
        page.texts[i] = textOf(headerTexts_[i]);
    }
    if (page.texts[9].empty()) setTextOf(headerTexts_[9], " ");
    common::showResult(saveShopHeader(file(), page));
}

void BillPrintSettingsWindow::saveReceiptPage() {
    ReceiptPage p;
    p.title = textOf(receiptTitle_);
    // The index order is the one the boxes were created in: width, height, top, bottom, left,
    // right.
    p.width = textOf(receiptSizes_[0]);
    p.height = textOf(receiptSizes_[1]);
    p.top = textOf(receiptSizes_[2]);
    p.bottom = textOf(receiptSizes_[3]);
    p.left = textOf(receiptSizes_[4]);
    p.right = textOf(receiptSizes_[5]);
    p.footer1 = textOf(receiptFooter1_);
    p.footer2 = textOf(receiptFooter2_);
    // Orientation and paper are passed as list positions, so the order of their items is part of
    // what is stored.
    p.orientation = receiptOrientation_->current();
    p.paper = receiptPaper_->current();
    for (int i = 0; i < int(kReceiptItems.size()); ++i) p.items[size_t(i)] = receiptItems_->checked(i);
    common::showResult(saveReceipt(file(), p));
}

// ---- 快捷方式 ----------------------------------------------------------------------------------

bool BillPrintSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (int k = 0; k < 16; ++k) {
            if (watched != keyBoxes_[size_t(k)]) continue;
            // A captured key never reaches the box as typed text; a key without a code changes nothing.
            const int code = rt::vkFromEvent(static_cast<QKeyEvent*>(event));
            if (code != 0) captureKey(k + 1, code);
            // Swallows the key even when it has no code, so nothing is typed into the box. This
            // includes Tab, which therefore does not move the focus out of a key box.
            return true;
        }
    }
    return rt::Window::eventFilter(watched, event);
}

void BillPrintSettingsWindow::captureKey(int slot, int code) {
    // Slots count from 1. Slot 11 writes to keyBoxes_[10] and, as (11 - 1) % 8 is 2, to entry 2 of
    // the detail names and codes.
    if (slot < 1 || slot > 16) return;
    QLineEdit* box = keyBoxes_[size_t(slot - 1)];
    setTextOf(box, keyNameForCode(code));
    box->setCursorPosition(box->text().size());
    // Name and code go to the same entry so that they always describe one key; F5, for instance,
    // is stored with the code text "116". Nothing reaches the file here, and a key already used by
    // another slot is accepted at this point.
    const size_t at = size_t((slot - 1) % 8);
    (slot <= 8 ? hotkeys_.billNames : hotkeys_.detailNames)[at] = textOf(box);
    (slot <= 8 ? hotkeys_.billCodes : hotkeys_.detailCodes)[at] = std::to_string(code);
}

void BillPrintSettingsWindow::saveHotkeyPage() {
    const common::RuleResult r = saveHotkeys(file(), hotkeys_);
    // The caption is rebuilt from the saved names, so it is worth reloading only after a
    // successful save. The keys themselves are registered again later, in finish().
    if (r && link_) link_->reloadHotkeyCaption();
    common::showResult(r);
}

void BillPrintSettingsWindow::restoreHotkeyDefaults() {
    const common::RuleResult r = restoreDefaultHotkeys(file(), hotkeys_);
    // Runs whatever the result, so the boxes show what hotkeys_ holds after the call.
    showHotkeys();
    if (r && link_) link_->reloadHotkeyCaption();
    common::showResult(r);
}

// ---- 常用折扣表, 显示布局, 其他 -------------------------------------------------------------------

void BillPrintSettingsWindow::saveDiscountPage() {
    std::vector<DiscountRow> rows;
    // Starts at 1 to leave out the heading row. Blank rows are passed on as they stand, and the
    // save rule decides about them.
    for (int r = 1; r < discounts_->rowCount(); ++r) rows.push_back({discounts_->text(r, 0), discounts_->text(r, 1)});
    const common::RuleResult result = saveDiscounts(file(), rows);
    common::showResult(result);
    // The reload does not depend on the result of the save.
    if (link_) link_->reloadDiscountList();
}

DisplayPage BillPrintSettingsWindow::displayChoice() const {
    DisplayPage p;
    // Only the first radio of each pair is read. A pair with neither radio selected therefore
    // counts as the second choice.
    p.showGoodsCode = display_[0]->isChecked();
    p.showShortcutBox = display_[2]->isChecked();
    p.showDescriptionBox = display_[4]->isChecked();
    p.squarePicture = display_[6]->isChecked();
    p.pictureOnly = display_[8]->isChecked();
    return p;
}

void BillPrintSettingsWindow::saveDisplayPage() { common::showResult(saveDisplay(file(), displayChoice())); }

void BillPrintSettingsWindow::saveOtherPage() {
    // The display choice goes along, so radios changed on 显示布局 are handed to this save too, even
    // if that page's own button was not pressed.
    common::showResult(saveOther(file(), displayChoice(), textOf(approvalLabel_), approvalItem_->current()));
}

// ---- closing -------------------------------------------------------------------------------

void BillPrintSettingsWindow::finish() {
    // Reached from the close event, onDestroying and the destructor, whichever comes first. The
    // flag is set before the link is used, so a call that comes back in the meantime does nothing.
    if (finished_) return;
    finished_ = true;
    if (!link_) return;
    // The first column choice applies to the open bill even when it was not saved.
    link_->showFirstColumn(display_[0]->isChecked());
    // The keys come from the file, so keys captured but not saved have no effect on the bill
    // window.
    link_->registerHotkeys();
}

void BillPrintSettingsWindow::onDestroying() { finish(); }

void BillPrintSettingsWindow::closeEvent(QCloseEvent* event) {
    // The base class goes first because it may refuse the close. The window then stays open, and
    // the bill window must not be touched yet.
    rt::Window::closeEvent(event);
    if (event->isAccepted()) finish();
}

}  // namespace printing
