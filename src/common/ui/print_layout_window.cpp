/*
 * Builds a form over one section of a print settings file, fills it from that section and the
 * request's defaults, and writes it back on save. The constructor builds, loads and then takes a
 * snapshot, in that order, since loading needs the controls and the snapshot needs the loaded
 * values. Saving and the check for unsaved input read the controls through the same function, so
 * both see the same form. An accepted close may then set columns of the caller's grid to width 0,
 * going by the settings file and not by the form.
 */
#include "common/ui/print_layout_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/core/text_items.h"
#include "common/ui/settings_boxes.h"
#include "common/ui/show_result.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace common {


// grid_ is initialised from request_, not from the parameter, which has been moved from by then.
// This relies on request_ being declared before grid_ in the class.
PrintLayoutWindow::PrintLayoutWindow(PrintOnlySettingsRequest request, QWidget* parent)
    : rt::Window(parent), request_(std::move(request)), grid_(request_.grid) {
    setCaption(request_.caption.empty() ? kPrintLayoutFormTitle : request_.caption);
    resize(580, 400);
    build();
    load();
    // Taken from the controls and not from the loaded entry, so a value that a control shows
    // differently from the file does not count as an edit.
    atRest_ = shownSettings();
}

// Flattens the form to strings so that two states compare with a single !=. The ticks share one
// string: preview on, numbered off, select all on and columns 1, 0, 1 give "101|101". The
// defaultBox_ tick is left out, as it is not part of the entry.
std::vector<std::string> PrintLayoutWindow::shownSettings() const {
    const PrintLayoutEntry e = entry();
    std::vector<std::string> texts = {e.title, e.titleFont, e.bodyFont, e.rowsPerPage, e.top, e.bottom, e.left,
                                      e.right, e.rowHeight, std::to_string(e.paperItem),
                                      std::to_string(e.orientationItem), std::to_string(e.lineStyle)};
    std::string ticks;
    for (bool on : {e.preview, e.numbered, e.selectAll}) ticks += on ? '1' : '0';
    ticks += '|';
    for (bool on : e.fields) ticks += on ? '1' : '0';
    texts.push_back(ticks);
    return texts;
}

bool PrintLayoutWindow::holdsUnsavedInput() const { return shownSettings() != atRest_; }

bool PrintLayoutWindow::queryClose() { return unsavedInputMayGo(*this, "关闭"); }

void PrintLayoutWindow::build() {
    // The frame first, so every control stands above it.
    auto* frame = rt::makeControl<QFrame>(this, "外形框1", {4, 4, 572, 392});
    frame->setFrameShape(QFrame::Box);

    titleBox_ = labelledBox(this, "标签1", "打印标题", "标题编辑框", 16, 16, 64, 276);
    rt::makeControl<QLabel>(this, "标签2", {16, 48, 64, 22}, "打印纸型");
    paperBox_ = rt::makeControl<rt::ComboBox>(this, "纸型组合框", {84, 48, 110, 22});
    for (const auto& item : printLayoutPaperItems()) paperBox_->add(item);
    rt::makeControl<QLabel>(this, "标签4", {206, 48, 64, 22}, "打印方向");
    orientationBox_ = rt::makeControl<rt::ComboBox>(this, "打印方向组合框", {274, 48, 86, 22});
    orientationBox_->add("#纵向");
    orientationBox_->add("#横向");
    rowsBox_ = labelledBox(this, "标签3", "每页行数", "行数编辑框", 16, 80, 64, 110);
    rowHeightBox_ = labelledBox(this, "标签12", "打印行高", "行高", 206, 80, 64, 86);
    titleFontBox_ = labelledBox(this, "标签5", "标题字体", "字体编辑框", 16, 112, 64, 230);
    auto* titleFontButton = rt::makeControl<QPushButton>(this, "按钮3", {318, 112, 42, 22}, ">>");
    bodyFontBox_ = labelledBox(this, "标签6", "表格字体", "字体大小", 16, 144, 64, 230);
    auto* bodyFontButton = rt::makeControl<QPushButton>(this, "按钮1", {318, 144, 42, 22}, ">>");

    auto* margins = rt::makeControl<QGroupBox>(this, "分组框3", {16, 178, 344, 58}, "边距");
    topBox_ = labelledBox(margins, "上标签", "上", "上编辑框", 10, 24, 18, 58);
    bottomBox_ = labelledBox(margins, "下标签", "下", "下编辑框", 94, 24, 18, 58);
    leftBox_ = labelledBox(margins, "左标签", "左", "左编辑框", 178, 24, 18, 58);
    rightBox_ = labelledBox(margins, "右标签", "右", "右编辑框", 262, 24, 18, 58);

    // Qt makes radio buttons with the same parent exclusive, so placing all four in this group box
    // is what keeps one line style chosen at a time.
    auto* lines = rt::makeControl<QGroupBox>(this, "分组框2", {16, 244, 344, 70}, "线条类别:");
    for (int i = 0; i < 4; ++i) {
        const int x = 10 + i * 84;
        const std::string n = std::to_string(i + 1);
        lineStyles_[i] = rt::makeControl<QRadioButton>(lines, ("线型" + n).c_str(), {x, 30, 20, 22});
        // The picture beside each radio shows its border style.
        auto* picture = rt::makeControl<QFrame>(lines, ("图片框" + n).c_str(), {x + 22, 24, 50, 34});
        picture->setFrameShape(QFrame::Box);
        picture->setLineWidth(i + 1);
    }

    numberedBox_ = rt::makeControl<QCheckBox>(this, "序号", {16, 324, 100, 22}, "加序号");
    previewBox_ = rt::makeControl<QCheckBox>(this, "单选框1", {120, 324, 240, 22}, "是否启用打印预览画面");

    auto* fields = rt::makeControl<QGroupBox>(this, "分组框1", {374, 16, 190, 262}, "选择需要打印栏");
    fieldList_ = rt::makeControl<rt::CheckedListBox>(fields, "选择列表框", {8, 24, 174, 230});
    selectAllBox_ = rt::makeControl<QCheckBox>(this, "全部选择框", {378, 288, 80, 22}, "全选");
    defaultBox_ = rt::makeControl<QCheckBox>(this, "全部选择框1", {470, 288, 80, 22}, "默认");
    auto* save = rt::makeControl<QPushButton>(this, "保存按钮", {378, 352, 88, 30}, "保存设置");
    auto* exit = rt::makeControl<QPushButton>(this, "推出按钮", {476, 352, 88, 30}, "退出(&E)");

    // clicked fires for the user's action but not for setChecked. With toggled instead, restoring
    // the select all tick in load() would run the handler and overwrite the column ticks just read
    // from the file.
    connect(selectAllBox_, &QCheckBox::clicked, this, [this] { selectAllClicked(); });
    connect(defaultBox_, &QCheckBox::clicked, this, [this] { defaultFieldsClicked(); });
    connect(titleFontButton, &QPushButton::clicked, this,
            [this] { chooseFontInto(titleFontBox_, request_.font.empty() ? "宋体,11" : request_.font); });
    connect(bodyFontButton, &QPushButton::clicked, this,
            [this] { chooseFontInto(bodyFontBox_, request_.fontSize.empty() ? "宋体,11" : request_.fontSize); });
    connect(save, &QPushButton::clicked, this, [this] { saveLayout(); });
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
}

// request_.fontSize holds a whole "name,size" text despite its name, which is why it becomes the
// default of bodyFont.
PrintLayoutDefaults PrintLayoutWindow::defaults() const {
    PrintLayoutDefaults d;
    d.title = request_.title;
    d.paper = request_.paper;
    d.orientation = request_.orientation;
    d.rowsPerPage = request_.rows;
    d.titleFont = request_.font;
    d.bodyFont = request_.fontSize;
    d.fields = request_.printedFields;
    return d;
}

void PrintLayoutWindow::load() {
    const int columns = grid_ ? grid_->colCount() : 0;
    const PrintLayoutEntry e = readPrintLayout(request_.settingsFile, request_.section, defaults(), columns);
    // Any value other than 1 falls back to row 0.
    const int captionRow = request_.captionRow == 1 ? 1 : 0;
    for (size_t i = 0; i < e.fields.size(); ++i) {
        // Entry i of the fields belongs to grid column i, counted from 0, so the list must be
        // filled in column order for entry() to read the ticks back in the same order.
        const int at = fieldList_->add(grid_->text(captionRow, static_cast<int>(i)));
        fieldList_->setChecked(at, e.fields[i]);
    }
    previewBox_->setChecked(e.preview);
    setBoxText(topBox_, e.top);
    setBoxText(bottomBox_, e.bottom);
    setBoxText(leftBox_, e.left);
    setBoxText(rightBox_, e.right);
    setBoxText(rowHeightBox_, e.rowHeight);
    titleBox_->setEnabled(!request_.titleLocked);
    setBoxText(titleBox_, e.title);
    paperBox_->setCurrent(e.paperItem);
    orientationBox_->setCurrent(e.orientationItem);
    setBoxText(rowsBox_, e.rowsPerPage);
    // Line styles count from 1 and the array from 0, so style 3 checks lineStyles_[2]. The value
    // must lie within 1 to 4 here.
    lineStyles_[e.lineStyle - 1]->setChecked(true);
    setBoxText(bodyFontBox_, e.bodyFont);
    setBoxText(titleFontBox_, e.titleFont);
    numberedBox_->setChecked(e.numbered);
    selectAllBox_->setChecked(e.selectAll);
}

void PrintLayoutWindow::selectAllClicked() {
    if (selectAllBox_->isChecked()) {
        defaultBox_->setChecked(false);
        fieldList_->checkAll(true);
    } else {
        fieldList_->checkAll(false);
    }
}

// Ticks the columns by the request's own default list: "1,0,1" over three columns ticks the first
// and third, and any item other than "0" counts as ticked. Unticking the box changes nothing. When
// the list's length differs from the number of columns, the ticks stay as they are, though select
// all has already been cleared.
void PrintLayoutWindow::defaultFieldsClicked() {
    if (!defaultBox_->isChecked()) return;
    selectAllBox_->setChecked(false);
    auto items = splitItems(request_.printedFields, ",");
    if (static_cast<int>(items.size()) != fieldList_->count()) return;
    for (int i = 0; i < fieldList_->count(); ++i) fieldList_->setChecked(i, trimSpaces(items[static_cast<size_t>(i)]) != "0");
}

PrintLayoutEntry PrintLayoutWindow::entry() const {
    PrintLayoutEntry e;
    e.preview = previewBox_->isChecked();
    e.title = boxText(titleBox_);
    for (int i = 0; i < fieldList_->count(); ++i) e.fields.push_back(fieldList_->checked(i));
    e.titleFont = boxText(titleFontBox_);
    e.bodyFont = boxText(bodyFontBox_);
    e.paperItem = paperBox_->current();
    e.orientationItem = orientationBox_->current();
    e.rowsPerPage = boxText(rowsBox_);
    // Style 1 stands when no radio is checked, which keeps the value within the range load() can
    // index with.
    e.lineStyle = 1;
    for (int i = 0; i < 4; ++i)
        if (lineStyles_[i]->isChecked()) e.lineStyle = i + 1;
    e.numbered = numberedBox_->isChecked();
    e.selectAll = selectAllBox_->isChecked();
    e.top = boxText(topBox_);
    e.bottom = boxText(bottomBox_);
    e.left = boxText(leftBox_);
    e.right = boxText(rightBox_);
    e.rowHeight = boxText(rowHeightBox_);
    return e;
}

// A failed save returns before anything else changes, so the window stays open with its input.
// After a successful one the snapshot is renewed before close(), so holdsUnsavedInput() is false
// by the time the window closes.
bool PrintLayoutWindow::saveLayout() {
    if (!showResult(savePrintLayout(request_.settingsFile, request_.section, entry(), defaults()))) return false;
    atRest_ = shownSettings();
    close();
    return true;
}

// Works at most once per window, and only if the request asks for it and the grid still exists;
// grid_ is a QPointer and turns null when the grid is destroyed. Items match columns from 0, so
// "1,0,1" gives column 1 the width 0. The loop stops at the shorter of the item list and the
// column count.
void PrintLayoutWindow::hideUnprintedColumns() {
    if (hidden_ || !request_.hideUnprintedOnClose || !grid_) return;
    hidden_ = true;
    // What the file holds now decides, whether the window saved or not.
    const auto items = printedFieldItems(request_.settingsFile, request_.section, request_.printedFields);
    for (size_t i = 0; i < items.size() && static_cast<int>(i) < grid_->colCount(); ++i)
        if (items[i] == "0") grid_->setColumnWidth(static_cast<int>(i), 0);
}

void PrintLayoutWindow::closeEvent(QCloseEvent* event) {
    // The base class decides first whether the window may close. Hiding columns before that would
    // alter the caller's grid even when the close is refused.
    rt::Window::closeEvent(event);
    if (event->isAccepted()) hideUnprintedColumns();
}

namespace {

// The window deletes itself after closing, so the returned pointer is good only until then. Qt
// defers that deletion to the event loop, which lets saveLayout() still return normally after its
// close().
template <class W>
QWidget* openLayoutWindow(const PrintOnlySettingsRequest& r) {
    auto* w = new W(r, r.window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(r.window, false);
    return w;
}

}  // namespace

QWidget* openPrintOnlySettings(const PrintOnlySettingsRequest& request) {
    return openLayoutWindow<PrintLayoutWindow>(request);
}

QWidget* openStatisticsPrintOnlySettings(const PrintOnlySettingsRequest& request) {
    return openLayoutWindow<StatisticsPrintLayoutWindow>(request);
}

}  // namespace common
