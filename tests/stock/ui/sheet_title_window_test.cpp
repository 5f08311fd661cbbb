/*
 * Drives the window that retitles the three tabs of a sheet, with a real tab control as its target
 * and a counter for its callback. A test's steps run from the modal hook while the window is up,
 * and what they leave open is closed there. Titles typed into the boxes reach the tabs only
 * through 按钮1, so the tabs and the counter together tell a taken edit from a refused or dropped
 * one.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "stock/ui/sheet_title_window.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace {

class SheetTitleWindowTest : public testing::Test {
protected:
    SheetTitleWindowTest() {
        for (const char* t : {"描述1", "描述2", "描述3"}) tabs->addPage(t);
    }
    // setText replaces what the box held, so an empty title can be entered too; Qt raises
    // textChanged for it but not textEdited.
    static void type(QWidget* w, const char* box, const QString& text) {
        rt::find<QLineEdit>(w, box)->setText(text);
    }
    std::vector<std::string> titles() const { return {tabs->pageTitle(0), tabs->pageTitle(1), tabs->pageTitle(2)}; }
    // Opens the window over the sheet and runs drive in it; a window drive leaves open is closed
    // by its frame, its typed titles let go through the question.
    void open(const std::function<void(QWidget*)>& drive) {
        rt::onModalShown(stock::kSheetTitleCaption, [&](QWidget* w) {
            drive(w);
            if (!w->isVisible()) return;
            rt::DialogScript letGo;
            // The answer is scripted only when the window reports unsaved input. The cast is to a
            // reference, so a window of another type throws instead of being skipped.
            if (dynamic_cast<stock::SheetTitleWindow&>(*w).holdsUnsavedInput())
                letGo.answerMessage(rt::kYes, "以下窗口中有尚未保存的内容：");
            w->close();
        });
        stock::openSheetTitleWindow(*tabs, [this] { ++applied; }, &sheet);
    }

    QWidget sheet;
    // The tab control is a child of sheet, which deletes it; sheet has to be declared first
    // because its address is used here.
    rt::TabControl* tabs = new rt::TabControl(&sheet);
    int applied = 0;
};

// Titles are taken literally: the blanks around 材质 stay, an empty title is accepted, and the third
// box, left alone, keeps 描述3.
TEST_F(SheetTitleWindowTest, TheTabsTakeTheTitlesAsTyped) {
    open([&](QWidget* w) {
        EXPECT_EQ(rt::find<QLineEdit>(w, "编辑框1")->text(), "描述1");
        EXPECT_EQ(rt::find<QLineEdit>(w, "编辑框3")->text(), "描述3");
        type(w, "编辑框1", " 材质 ");
        type(w, "编辑框2", "");
        drive::click(rt::find<QPushButton>(w, "按钮1"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(titles(), (std::vector<std::string>{" 材质 ", "", "描述3"}));
    EXPECT_EQ(applied, 1);
}

TEST_F(SheetTitleWindowTest, ASeparatorIsRefusedAndTheFrameDiscardsTheEdits) {
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "不能含有");
    open([&](QWidget* w) {
        type(w, "编辑框2", "产地|年份");
        drive::click(rt::find<QPushButton>(w, "按钮1"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
    });
    // The one message counted here is the refusal of the bar in 产地|年份; the question at closing is
    // answered by the inner script of open.
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(titles(), (std::vector<std::string>{"描述1", "描述2", "描述3"}));
    EXPECT_EQ(applied, 0);
}

// The frame over a title typed and not taken by 确定 asks first; 否 keeps the window and the text.
TEST_F(SheetTitleWindowTest, ClosingOverATypedTitleAsksFirst) {
    const auto openWindow = [this] {
        return std::unique_ptr<rt::Window>(new stock::SheetTitleWindow(*tabs, [this] { ++applied; }));
    };
    const auto stored = [this] { return testsupport::joinedRows(std::vector<std::vector<std::string>>{titles()}); };
    const testsupport::UnsavedCloseSubject subject{
        "a title typed", openWindow, [](rt::Window& w) { type(&w, "编辑框2", "产地"); },
        [](rt::Window& w) { drive::click(rt::find<QPushButton>(&w, "按钮1"), Qt::LeftButton); }, stored,
        [](rt::Window& w) { return rt::find<QLineEdit>(&w, "编辑框2")->text() == "产地"; }};
    testsupport::expectCloseAsksOverUnsavedInput(subject);
}

}  // namespace
