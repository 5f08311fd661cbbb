/*
 * Builds and runs the dialog that edits how finance documents print. The constructor lays out the
 * controls, fills them from the settings file through load() and then keeps a text snapshot of
 * what they show. That snapshot decides whether there is unsaved input when the window is asked to
 * close, and a successful save renews it before closing. runFinanceDocPrintSettings() creates the
 * window for one modal run and deletes it afterwards.
 */
#include "printing/ui/finance_doc_print_settings_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/ui/settings_boxes.h"
#include "common/ui/show_result.h"
#include "printing/core/finance_doc_settings.h"
#include "printing/core/print_settings_file.h"
#include "runtime/data/paths.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace printing {

FinanceDocPrintSettingsWindow::FinanceDocPrintSettingsWindow(std::string settingsPath, QWidget* parent)
    : rt::Window(parent), path_(std::move(settingsPath)) {
    setCaption(kFinanceDocPrintSettingsCaption);
    resize(470, 300);
    rt::makeControl<QLabel>(this, "纸张标签", {16, 16, 64, 22}, "打印纸张");
    paperBox_ = rt::makeControl<rt::ComboBox>(this, "纸张组合框", {84, 16, 250, 22});
    // The stored paper choice is a position in this list, so the order of financePaperItems()
    // decides which paper a saved setting selects.
    for (const auto& item : financePaperItems()) paperBox_->add(item);
    rt::makeControl<QLabel>(this, "方向标签", {16, 48, 64, 22}, "打印方向");
    orientationBox_ = rt::makeControl<rt::ComboBox>(this, "方向组合框", {84, 48, 110, 22});
    // Portrait must stay at position 0 and landscape at 1: load() and saveSettings() translate the
    // landscape flag through these positions.
    orientationBox_->add(kFinancePortrait);
    orientationBox_->add(kFinanceLandscape);
    titleFontBox_ = common::labelledBox(this, "标题字体标签", "标题字体", "标题字体框", 16, 80, 64, 200);
    auto* titleFont = rt::makeControl<QPushButton>(this, "标题字体按钮", {290, 80, 44, 22}, "》");
    tableFontBox_ = common::labelledBox(this, "表格字体标签", "表格字体", "表格字体框", 16, 112, 64, 200);
    auto* tableFont = rt::makeControl<QPushButton>(this, "表格字体按钮", {290, 112, 44, 22}, "》");
    rowsBox_ = common::labelledBox(this, "行数标签", "表格每页行数", "行数框", 16, 144, 92, 60);
    copiesBox_ = common::labelledBox(this, "份数标签", "打印份数", "份数框", 190, 144, 64, 60);
    rowHeightBox_ = common::labelledBox(this, "行高标签", "表格行高", "行高框", 16, 176, 92, 60);
    printAtOnceBox_ = rt::makeControl<QCheckBox>(this, "立即打印单选框", {190, 176, 180, 22}, "是否保存时立即打印");
    const char* sides[] = {"上", "下", "左", "右"};
    // Runs parallel to sides, so both arrays need the same order; otherwise a margin would be
    // typed under the wrong label.
    QLineEdit** boxes[] = {&topBox_, &bottomBox_, &leftBox_, &rightBox_};
    for (int i = 0; i < 4; ++i) {
        // The four groups start at 16, 126, 236 and 346; the last unit label ends at 346 + 80 + 26
        // = 452, inside the 470 wide window.
        const int x = 16 + i * 110;
        const std::string side = sides[i];
        *boxes[i] = common::labelledBox(this, (side + "标签").c_str(), sides[i], (side + "框").c_str(), x, 212, 18, 56);
        rt::makeControl<QLabel>(this, (side + "单位").c_str(), {x + 80, 212, 26, 22}, "mm");
    }
    auto* save = rt::makeControl<QPushButton>(this, "按钮1", {270, 256, 88, 30}, "保存设置");
    auto* exit = rt::makeControl<QPushButton>(this, "按钮2", {366, 256, 88, 30}, "退出");

    connect(titleFont, &QPushButton::clicked, this, [this] { common::chooseFontInto(titleFontBox_, "宋体,12"); });
    connect(tableFont, &QPushButton::clicked, this, [this] { common::chooseFontInto(tableFontBox_, "宋体,11"); });
    connect(save, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    load();
    // Has to follow load(): a snapshot of the still empty boxes would make the loaded values count
    // as unsaved input.
    atRest_ = shownSettings();
}

// Turns every editable control into text in a fixed order, so that one vector comparison detects a
// change. A control added to the window must be added here too, or edits to it go unnoticed at
// closing.
std::vector<std::string> FinanceDocPrintSettingsWindow::shownSettings() const {
    std::vector<std::string> texts = {std::to_string(paperBox_->current()), std::to_string(orientationBox_->current()),
                                      printAtOnceBox_->isChecked() ? "1" : "0"};
    for (const QLineEdit* box : {titleFontBox_, tableFontBox_, rowsBox_, copiesBox_, rowHeightBox_, topBox_,
                                 bottomBox_, leftBox_, rightBox_})
        texts.push_back(common::boxText(box));
    return texts;
}

// Compares texts, not meanings: a value typed over and then restored is no change, while "2"
// turned into "02" is one.
bool FinanceDocPrintSettingsWindow::holdsUnsavedInput() const { return shownSettings() != atRest_; }

bool FinanceDocPrintSettingsWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

void FinanceDocPrintSettingsWindow::load() {
    const FinanceDocSettingsEntry e = readFinanceDocSettings(path_);
    paperBox_->setCurrent(e.paperItem);
    orientationBox_->setCurrent(e.landscape ? 1 : 0);
    common::setBoxText(titleFontBox_, e.titleFont);
    common::setBoxText(tableFontBox_, e.tableFont);
    // When the entry carries no value for the tick, the check box keeps the state it was built
    // with.
    if (e.printAtOnce) printAtOnceBox_->setChecked(*e.printAtOnce);
    common::setBoxText(rowHeightBox_, e.rowHeight);
    common::setBoxText(topBox_, e.top);
    common::setBoxText(bottomBox_, e.bottom);
    common::setBoxText(leftBox_, e.left);
    common::setBoxText(rightBox_, e.right);
    common::setBoxText(rowsBox_, e.rowsPerPage);
    common::setBoxText(copiesBox_, e.copies);
}

bool FinanceDocPrintSettingsWindow::saveSettings() {
    FinanceDocSettingsEntry e;
    e.paperItem = paperBox_->current();
    e.landscape = orientationBox_->current() == 1;
    e.titleFont = common::boxText(titleFontBox_);
    e.tableFont = common::boxText(tableFontBox_);
    e.rowHeight = common::boxText(rowHeightBox_);
    e.rowsPerPage = common::boxText(rowsBox_);
    e.copies = common::boxText(copiesBox_);
    e.top = common::boxText(topBox_);
    e.bottom = common::boxText(bottomBox_);
    e.left = common::boxText(leftBox_);
    e.right = common::boxText(rightBox_);
    e.printAtOnce = printAtOnceBox_->isChecked();
    // A failed save returns before the snapshot and the close, so the window stays open with
    // everything the user typed.
    if (!common::showResult(saveFinanceDocSettings(path_, e))) return false;
    // Renewed before close(), because closing asks queryClose(), which would otherwise still see
    // the values just saved as unsaved.
    atRest_ = shownSettings();
    close();
    return true;
}

void runFinanceDocPrintSettings(QWidget* owner) {
    // The QPointer turns null if the window is destroyed during the modal run, for example
    // together with its owner; the delete below then does nothing instead of freeing it twice.
    QPointer<FinanceDocPrintSettingsWindow> w =
        new FinanceDocPrintSettingsWindow(printSettingsPath(rt::dataRoot()), owner);
    w->loadWindow(owner, true);
    delete w.data();
}

}  // namespace printing
