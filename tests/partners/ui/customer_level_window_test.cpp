// The customer level window: the grid is the working copy, 保存 writes it whole and pushes the
// discounts, 删除 asks first, and changed widths are kept.

#include <gtest/gtest.h>

#include "../core/partners_fixture.h"
#include "partners/ui/customer_level_window.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "support/ui_drive.h"
#include "support/unsaved_close.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QLineEdit>
#include <QPointer>

namespace partnerstest {
namespace {

using partners::LevelButton;

// Drives the customer level window through its toolbar handler, its grid and simulated mouse and
// key input, then checks what reached the level table, the customer table and the settings file.
// SetUp adds two levels and a customer on each before it builds the window, so the grid opens with
// both levels loaded. Grid row 0 is the header, so grid row n is stored row n-1. The grid shows
// pending edits while rows() and records() read what is stored, and comparing the two tells an
// edit from a save. The window goes before the fixture's own teardown because it was built on the
// fixture's module.
class CustomerLevelWindowTest : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        addLevel("零售", "否", "0.9");
        addLevel("批发", "可", "0.8");
        addCustomer(customer("800001", "甲", "零售"));
        addCustomer(customer("800003", "乙", "批发"));
        window_ = std::make_unique<partners::CustomerLevelWindow>(module());
    }
    void TearDown() override {
        window_.reset();
        PartnersFixture::TearDown();
    }
    // Calls the handler directly, with no mouse click and no change of focus. Tests that have a
    // cell editor open click the real button or commit the edit first.
    void press(LevelButton b) { window_->onLevelToolbar(static_cast<int>(b)); }
    rt::Grid& grid() { return window_->grid(); }

    std::unique_ptr<partners::CustomerLevelWindow> window_;
};

TEST_F(CustomerLevelWindowTest, SaveWritesTheGridAndARenamedLevelKeepsItsCustomers) {
    // The header plus the two levels from SetUp.
    ASSERT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(grid().text(0, 0), partners::kLevelName);
    EXPECT_EQ(grid().text(1, 0), "零售");
    EXPECT_EQ(grid().cellKind(1, 1), rt::CellKind::DropDown);
    // Name and discount change together in one row: 甲 was stored under 零售 and must follow to 金卡
    // and 0.7, while 乙 stays on 批发 at 0.8.
    grid().setText(1, 0, "金卡");
    grid().setText(1, 3, "0.7");
    // The new level goes below the last one, so with rows 1 and 2 taken it is row 3.
    press(LevelButton::Add);
    grid().setText(3, 0, "散客");
    rt::DialogScript script;
    press(LevelButton::Save);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"保存成功"});
    const auto levels = rows(levelPath());
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].at(0), "金卡");
    EXPECT_EQ(levels[2].at(0), "散客");
    const auto customers = records(customerPath());
    EXPECT_EQ(customers[0].at(partners::kCustomerLevel), "金卡");
    EXPECT_EQ(customers[0].at(partners::kCustomerDiscount), "0.7");
    EXPECT_EQ(customers[1].at(partners::kCustomerDiscount), "0.8");
}

TEST_F(CustomerLevelWindowTest, DeleteAsksAndChangesTheTableOnlyWithTheNextSave) {
    // Delete works on the cursor row, here 批发.
    grid().setCursor(2, 0);
    {
        // The block ends this script before the next one starts, so the cancel cannot answer the
        // second question.
        rt::DialogScript script;
        script.answerMessage(rt::kCancel, "确定要删除本级别内容吗");
        press(LevelButton::Delete);
    }
    EXPECT_EQ(grid().rowCount(), 3);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "确定要删除本级别内容吗");
        press(LevelButton::Delete);
    }
    EXPECT_EQ(grid().rowCount(), 2);
    // The grid is down to the header and 零售, but the table still holds both levels until the save
    // below.
    EXPECT_EQ(rows(levelPath()).size(), 2u);
    rt::DialogScript script;
    press(LevelButton::Save);
    EXPECT_EQ(rows(levelPath()).size(), 1u);
}

TEST_F(CustomerLevelWindowTest, ChangedWidthsAreWrittenWhenTheWindowCloses) {
    const std::string ini = module().state.customerSettingsPath();
    EXPECT_EQ(window_->currentWidths().at(9), "90");
    window_.reset();
    // The default comes back, so closing with untouched widths wrote no entry at all.
    EXPECT_EQ(rt::IniFile::read(ini, "客户级别设置", "设置列宽", "<none>"), "<none>");

    window_ = std::make_unique<partners::CustomerLevelWindow>(module());
    grid().setColumnWidth(0, 120);
    // The width is set from code, so the test sends the signal itself, in place of a user dragging
    // the column edge.
    emit grid().columnResized(0);
    window_.reset();
    // All eleven widths are written as one list, not just the changed one.
    EXPECT_EQ(rt::IniFile::read(ini, "客户级别设置", "设置列宽", ""), "120,60,60,60,60,60,60,60,60,90,90");
}

// A discount or an amount mended by typing on its end (0.9 with 0.8 typed is 0.90.8): 保存 does
// not store the old figure under a "保存成功"; the cell says its text is no number and waits.
TEST_F(CustomerLevelWindowTest, ANumberCellTypedIntoNoNumberStopsTheSave) {
    constexpr int kDiscountColumn = 3, kAmountColumn = 5;
    struct Case {
        const char* name;
        int column;
        const char *before, *typed, *mended;
    } cases[] = {{"a discount", kDiscountColumn, "0.9", "0.8", "0.8"}, {"an amount", kAmountColumn, "500", "..5", "500.5"}};
    // Each round first saves a good figure, so the table has a known value to keep. Typing on its
    // end then gives 0.90.8 or 500..5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new window is built before the assignment destroys the old one, so for a moment both
        // exist on the same module.
        window_ = std::make_unique<partners::CustomerLevelWindow>(module());
        window_->show();
        // Typed keys need an active window to reach the editor.
        ASSERT_TRUE(drive::waitForActive(window_.get()));
        grid().setText(1, c.column, c.before);
        {
            rt::DialogScript first;
            press(LevelButton::Save);
        }
        const QPoint at = grid().visualRect(grid().gridModel().index(1, c.column)).center();
        drive::click(grid().viewport(), Qt::LeftButton, {}, at);
        drive::doubleClick(grid().viewport(), Qt::LeftButton, {}, at);
        // The pointer turns null if the editor is deleted, so the later check can tell a closed
        // editor from an open one without touching freed memory.
        QPointer<QLineEdit> line;
        for (QLineEdit* w : grid().viewport()->findChildren<QLineEdit*>())
            if (w->isVisible()) line = w;
        ASSERT_TRUE(line);
        drive::type(line, c.typed);
        auto* bar = rt::find<rt::ToolBar>(window_.get(), "工具条1");
        // The button's own widget is clicked, because the point is what happens to an open edit
        // when the user leaves it for the toolbar.
        QWidget* save = bar->widgetForAction(bar->actionAt(static_cast<int>(LevelButton::Save)));
        ASSERT_NE(save, nullptr);
        rt::DialogScript script;
        drive::click(save);
        QCoreApplication::processEvents();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{rt::kNotANumberMessage});
        // A plain processEvents can leave deleteLater requests waiting. Sending them now makes
        // sure an editor on its way out is really gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(line && line->isVisible()) << "the edit stays open";
        EXPECT_EQ(line->text().toStdString(), std::string(c.before) + c.typed);
        EXPECT_EQ(rows(levelPath())[0].at(static_cast<size_t>(c.column)), c.before);

        // Selecting everything makes the new figure replace the bad text instead of adding to it.
        line->selectAll();
        drive::type(line, c.mended);
        drive::click(save);
        QCoreApplication::processEvents();
        // The same script is still listening, so its list holds the earlier refusal and then the
        // success.
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{rt::kNotANumberMessage, "保存成功"}));
        EXPECT_EQ(rows(levelPath())[0].at(static_cast<size_t>(c.column)), c.mended);
    }
}

// A level name the table refuses is told with the field and the character at its cell, and
// neither the levels nor the customers that follow them change.
TEST_F(CustomerLevelWindowTest, ALevelNameHoldingAControlCharacterIsRefusedWithItsWords) {
    const auto levels = rows(levelPath());
    const auto customers = records(customerPath());
    const std::pair<std::string, std::string> cases[] = {
        {"金\t卡", "填写有误：级别名称不能含制表符"},
        {"金\n卡", "填写有误：级别名称不能含换行"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(message);
        // The second round overwrites the same cell, so each save meets one bad name and reports
        // one message.
        grid().setText(1, 0, name);
        rt::DialogScript script;
        press(LevelButton::Save);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{message});
    }
    EXPECT_EQ(rows(levelPath()), levels);
    EXPECT_EQ(records(customerPath()), customers);
}

// Closing over a changed level grid asks first; as loaded, or saved, it closes without a question.
// A discount still in its cell's editor counts as typed.
TEST_F(CustomerLevelWindowTest, ClosingOverAChangedGridAsksFirst) {
    // The helper builds its own windows through the factory below, so the fixture's window is
    // closed first.
    window_.reset();
    const auto discount = [](rt::Window& w) { return &static_cast<partners::CustomerLevelWindow&>(w).grid(); };
    for (const bool inEditor : {false, true}) {
        // The rounds type different figures, so 0.75 is still a change if the table already holds
        // 0.85 from the first round.
        const char* typed = inEditor ? "0.75" : "0.85";
        testsupport::expectCloseAsksOverUnsavedInput({
            inEditor ? "still in the editor" : "typed",
            [&] { return std::make_unique<partners::CustomerLevelWindow>(module()); },
            [&](rt::Window& w) {
                ASSERT_TRUE(drive::waitForActive(&w));
                rt::Grid* g = discount(w);
                if (!inEditor) {
                    drive::typeIntoCell(g, 1, 3, typed);
                    return;
                }
                g->setFocus();
                g->setCursor(1, 3);
                // The first key goes to the grid and opens the cell's editor. The rest go to
                // whatever has the focus then, which is that editor, and the edit is left open.
                QTest::keyClicks(g, QString(typed).left(1));
                QTest::keyClicks(QApplication::focusWidget(), QString(typed).mid(1));
            },
            [](rt::Window& w) {
                // As a click on the toolbar does, the open edit is handed over before 保存 acts.
                ASSERT_TRUE(rt::commitCellEdits(&w));
                static_cast<partners::CustomerLevelWindow&>(w).onLevelToolbar(static_cast<int>(LevelButton::Save));
            },
            [&] { return testsupport::joinedRows(rows(levelPath())); },
            [&](rt::Window& w) { return discount(w)->text(1, 3) == typed; },
        });
    }
}

}  // namespace
}  // namespace partnerstest
