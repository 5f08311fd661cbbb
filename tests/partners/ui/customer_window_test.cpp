// The customer list and its editor over the fixture's customer folder.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <memory>

#include "../core/partners_fixture.h"
#include "partners/core/customer_rules.h"
#include "partners/ui/customer_edit_window.h"
#include "partners/ui/customer_window.h"
#include "partners/ui/partner_lists.h"
#include "partners/ui/partner_search.h"
#include "partners/partners_windows.h"
#include "partners/ui/partners_module.h"
#include "partners/ui/supplier_window.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/timer.h"
#include "support/ui_drive.h"

namespace partnerstest {
namespace {

// Checks the customer list window, its modal editor, the grid loading, width and search functions,
// and the entry that opens partner windows. A test adds its customers first and then calls open(),
// which loads them into the list. Buttons are mostly pressed by calling the toolbar handlers with
// their numbers, and the results are compared in the list, in the stored tables and in the account
// rows. The editor runs inside the list's toolbar call, so its steps are passed to withEditor as a
// callback. List row 0 is the header. The entry tests at the end find their windows by title.
class CustomerWindowTest : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        addLevel("零售", "否", "0.9");
        addLevel("批发", "可", "0.8");
        addRegion(10001, "华东");
    }
    void TearDown() override {
        window_.reset();
        PartnersFixture::TearDown();
    }
    partners::CustomerWindow& open() {
        // The fixture owns the module; the window only borrows it.
        std::shared_ptr<partners::PartnersModule> borrowed(&module_, [](partners::PartnersModule*) {});
        window_ = std::make_unique<partners::CustomerWindow>(borrowed);
        return *window_;
    }
    rt::Grid& list() { return window_->grid(); }
    // Runs the editor on the list's next toolbar button and hands it to act while it is open.
    void withEditor(partners::CustomerButton button, const std::function<void(partners::CustomerEditWindow&)>& act) {
        bool ran = false;
        // The hook must be in place before the toolbar call, which does not return until the
        // editor closes.
        const int hook = rt::onModalShown("CustomerEditWindow", [&](QWidget* w) {
            ran = true;
            act(*static_cast<partners::CustomerEditWindow*>(w));
            // Ends the modal run; without it the toolbar call above would keep waiting.
            w->close();
        });
        window_->onCustomerToolbar(static_cast<int>(button));
        rt::removeModalHook(hook);
        // If the editor never opened, none of the expectations inside act would run and the test
        // would pass without having checked anything.
        EXPECT_TRUE(ran);
    }
    static void setCell(partners::CustomerEditWindow& e, int field, const std::string& text) {
        // In these tests field numbers run one above the list's columns: the name is field 2 here
        // and column 1 there, the points field 8 and column 7.
        const auto [r, c] = partners::CustomerEditWindow::cellOf(field);
        e.form().setText(r, c, text);
    }
    static std::string cell(partners::CustomerEditWindow& e, int field) {
        const auto [r, c] = partners::CustomerEditWindow::cellOf(field);
        return e.form().text(r, c);
    }

    std::unique_ptr<partners::CustomerWindow> window_;
};

TEST_F(CustomerWindowTest, OpensWithTheCardColumnsHiddenAndThePasswordNeverListed) {
    partners::CustomerRecord c = customer("800001", "甲", "零售", 10);
    // What is stored is a hash, and the list must not show even that.
    c.cardPassword = partners::hashCardPassword("1234");
    c.points = 5;
    addCustomer(c);
    open();
    ASSERT_EQ(list().rowCount(), 2);
    ASSERT_EQ(list().colCount(), 15);
    EXPECT_EQ(list().text(0, 12), "储值密码");
    // Hidden means width 0. The columns are still there, and the points are loaded into column 7
    // all the same.
    for (int col : {5, 7, 8, 12}) EXPECT_EQ(list().columnWidth(col), 0) << col;
    EXPECT_EQ(list().columnWidth(1), 207);
    EXPECT_EQ(list().text(1, 7), "5");
    // Shown again, the password column is still empty.
    list().setColumnWidth(12, 69);
    EXPECT_EQ(list().text(1, 12), "");
    // One width for each column, the hidden ones included.
    EXPECT_EQ(window_->currentWidths().size(), 15u);
}

TEST_F(CustomerWindowTest, LoadTableIntoGridWidthsFollowTheLongestText) {
    addCustomer(customer("800001", "甲", "VIP客户"));  // 7 bytes under a 4-byte header
    addCustomer(customer("800003", "乙", "ab"));
    open();
    std::vector<std::string> widths;
    partners::loadTableIntoGrid(module().session, customerPath(), password_, list(), widths, true);
    ASSERT_EQ(widths.size(), 15u);
    // The widths in this test fit 7.5 pixels a byte, rounded down, with two bytes to a Chinese
    // character: VIP客户 is 3 + 4 = 7 bytes, and 52.5 becomes 52.
    EXPECT_EQ(widths[3], "52");
    EXPECT_EQ(list().columnWidth(3), 52);
    EXPECT_EQ(widths[1], "60");  // 单位名称: 8 header bytes beat the 2-byte names
    EXPECT_EQ(widths[12], "60");  // the password is not measured either
    EXPECT_TRUE(list().bold(0, 0));
    EXPECT_EQ(list().rowCount(), 3);

    // 打印字段 hides exactly the columns marked "0".
    rt::IniFile::write(module().state.customerSettingsPath(), "客户高级表", "打印字段", "1,0,1");
    // Three marks are given for fifteen columns. The second one hides column 1, while columns 0
    // and 2 keep the widths that loading gave them.
    partners::applyColumnVisibility(list(), module().state.customerSettingsPath(), "客户高级表", "0");
    EXPECT_EQ(list().columnWidth(0), 60);
    EXPECT_EQ(list().columnWidth(1), 0);
    EXPECT_EQ(list().columnWidth(2), 45);
}

// An empty date shows as an empty cell but widens its column like the date text it stands for.
TEST_F(CustomerWindowTest, EmptyDatesShowEmptyAndStillCountFourteenBytes) {
    open();
    // A bare grid outside any window: the loader needs only a grid with its columns and header
    // set, and works for the level table as well as for customers.
    rt::Grid levels;
    levels.setColCount(11);
    std::vector<std::string> header;
    for (const auto& f : partners::customerLevelTable().fields) header.push_back(f.name);
    levels.setRowTexts(0, header);
    std::vector<std::string> widths;
    partners::loadTableIntoGrid(module().session, levelPath(), password_, levels, widths, true);
    ASSERT_EQ(levels.rowCount(), 3);
    EXPECT_EQ(levels.text(1, 9), "");
    // Fourteen bytes at 7.5 pixels make 105.
    EXPECT_EQ(widths[9], "105");
    EXPECT_EQ(levels.text(2, 0), "批发");
}

TEST_F(CustomerWindowTest, APickShowsOnlyTheCustomerWithThePickedCodeAndName) {
    addCustomer(customer("800001", "甲"));
    // Two customers share one code, so the code alone cannot settle the pick; the name has to
    // match too.
    addCustomer(customer("800001", "乙"));
    addCustomer(customer("800003", "丙"));
    open();
    window_->showPickedCustomer("800001", "乙");
    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().text(1, 1), "乙");
    EXPECT_EQ(list().cursorRow(), 1);
    // The header's own words match no customer, so the list shrinks to its header instead of
    // keeping the last pick.
    window_->showPickedCustomer("编号", "名称");
    EXPECT_EQ(list().rowCount(), 1);
}

TEST_F(CustomerWindowTest, FitColumnToTextKeepsTheWidestText) {
    addCustomer(customer("800001", "长长长长长长", "零售"));  // 12 bytes: 90 px
    addCustomer(customer("800003", "短", "零售"));
    open();
    std::vector<std::string> widths;
    partners::loadTableIntoGrid(module().session, customerPath(), password_, list(), widths, true);
    ASSERT_EQ(widths[1], "90");
    const struct {
        int row;
        std::string text;
        bool newRow;
        std::string expected;
    } cases[] = {
        {2, "乙", false, "90"},                  // a short text for a short one: nothing moves
        {1, "长长长长长长长长", false, "120"},    // wider than any: the column follows
        {1, "中", false, "60"},                  // the widest got shorter: back to the header
        {2, "长长长长长长长长长长", true, "150"}, // a new row only ever widens
    };
    for (const auto& c : cases) {
        // The call comes before setText, so the cell still holds its old text while the width is
        // worked out. The third case depends on this: the text being replaced was the widest, and
        // with 中 and 乙 left the 8-byte header decides, giving 60.
        partners::fitColumnToText(list(), 1, c.row, c.text, widths, c.newRow);
        list().setText(c.row, 1, c.text);
        EXPECT_EQ(widths[1], c.expected) << c.text;
        EXPECT_EQ(list().columnWidth(1), std::stoi(c.expected)) << c.text;
    }
    // A hidden column keeps width 0 while its item follows.
    list().setColumnWidth(1, 0);
    // Thirty bytes at 7.5 pixels make 225, which goes into the stored item while the column on
    // screen stays hidden.
    partners::fitColumnToText(list(), 1, 2, std::string(30, 'x'), widths, false);
    EXPECT_EQ(widths[1], "225");
    EXPECT_EQ(list().columnWidth(1), 0);
}

TEST_F(CustomerWindowTest, ASecondLoadWhileOneRunsIsIgnored) {
    addCustomer(customer("800001", "甲"));
    open();
    // A period of 500 stands for a load still running, and 0 below for none.
    window_->loadGuard().setPeriod(500);
    // The list is cut to its header first, so a load that did run would show up as a second row.
    list().setRowCount(1);
    window_->loadCustomerList(customerPath());
    EXPECT_EQ(list().rowCount(), 1);
    window_->loadGuard().setPeriod(0);
    window_->loadCustomerList(customerPath());
    EXPECT_EQ(list().rowCount(), 2);
}

TEST_F(CustomerWindowTest, NewReservesTheNextCodeAndTheEditorAddsTheCustomerToTheList) {
    addCustomer(customer("800001", "甲", "零售"));
    open();
    withEditor(partners::CustomerButton::New, [&](partners::CustomerEditWindow& e) {
        EXPECT_EQ(cell(e, 1), "800003");
        setCell(e, 2, "安心");
        // The button fills the shortcut from the name: 安心 gives the initials ax.
        drive::click(rt::find<QPushButton>(&e, "按钮1"), Qt::LeftButton);
        EXPECT_EQ(cell(e, 14), "ax");
        setCell(e, 4, "批发");
        setCell(e, 12, "350.25");
        {
            // The first save is refused because no region is set. The form keeps what was typed,
            // so adding the region is enough for the second try.
            rt::DialogScript script;
            e.onToolbar(static_cast<int>(partners::CustomerEditButton::Save));
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择区域"});
        }
        setCell(e, 11, "华东");
        rt::DialogScript script;
        e.onToolbar(static_cast<int>(partners::CustomerEditButton::Save));
        // Saving a new customer says nothing when it succeeds, so any message here would be a
        // refusal.
        EXPECT_TRUE(script.shown().empty());
    });
    ASSERT_EQ(list().rowCount(), 3);
    EXPECT_EQ(list().text(2, 1), "安心");
    // Nobody typed this discount; it comes from the chosen level 批发.
    EXPECT_EQ(list().text(2, 14), "0.8");
    EXPECT_EQ(list().cursorRow(), 2);
    const auto stored = records(customerPath()).at(1);
    EXPECT_EQ(stored.at("快捷方式"), "ax");
    EXPECT_EQ(stored.at("所属区域"), "华东");
    // The amount entered in field 12 becomes a receivable row under the customer's name. It is the
    // first account row, since 甲 was added with no account.
    EXPECT_EQ(rows(accountPath()).at(0), (std::vector<std::string>{"", "", "应收账款", "安心", "350.25", "真"}));
}

// The user's road: 所属区域 picked from its drop-down list and 保存 on the toolbar clicked straight
// away. The pick is still in the cell's editor when the button is pressed; one 保存 saves it.
TEST_F(CustomerWindowTest, ARegionPickedAndSavedAtOnceIsSavedWithOneClick) {
    addCustomer(customer("800001", "甲", "零售"));
    open();
    withEditor(partners::CustomerButton::New, [&](partners::CustomerEditWindow& e) {
        ASSERT_TRUE(drive::waitForActive(&e));
        setCell(e, 2, "安心");
        setCell(e, 4, "批发");
        rt::Grid& form = e.form();
        const auto [r, c] = partners::CustomerEditWindow::cellOf(11);
        const QPoint region = form.visualRect(form.gridModel().index(r, c)).center();
        // The click and double click bring up the cell's editor, which for the region is a combo
        // box.
        drive::click(form.viewport(), Qt::LeftButton, {}, region);
        drive::doubleClick(form.viewport(), Qt::LeftButton, {}, region);
        QComboBox* box = nullptr;
        // The viewport may hold hidden combo boxes as well; the visible one is the open editor.
        for (QComboBox* b : form.viewport()->findChildren<QComboBox*>())
            if (b->isVisible()) box = b;
        ASSERT_NE(box, nullptr);
        box->showPopup();
        QAbstractItemView* items = box->view();
        // SetUp adds a single region, so the list has one entry, and index 0 is 华东.
        ASSERT_EQ(items->model()->rowCount(), 1);
        drive::click(items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(0, 0)).center());
        ASSERT_EQ(box->currentText().toStdString(), "华东");
        auto* toolbar = rt::find<rt::ToolBar>(&e, "工具条1");
        ASSERT_NE(toolbar, nullptr);
        rt::DialogScript script;
        // The real button is clicked, because calling the handler directly would skip the path by
        // which an open editor hands its value to the form.
        drive::click(toolbar->widgetForAction(toolbar->actionAt(static_cast<int>(partners::CustomerEditButton::Save))));
        // If the save is refused, the first message is printed with the failure.
        EXPECT_TRUE(script.shown().empty()) << (script.shownTexts().empty() ? "" : script.shownTexts()[0]);
    });
    ASSERT_EQ(list().rowCount(), 3);
    EXPECT_EQ(records(customerPath()).at(1).at("所属区域"), "华东");
}

// A narrowed listing leaves hidden cells empty; the editor reads the customer from the table, so
// 修改 keeps what the list did not show.
TEST_F(CustomerWindowTest, ModifyAfterANarrowedListingKeepsPointsAndCardBalance) {
    partners::CustomerRecord c = customer("800001", "甲", "零售", 0);
    c.points = 45;
    c.cardBalance = 300;
    c.cardPassword = partners::hashCardPassword("1234");
    addCustomer(c);
    open();
    list().setCursor(1, 0);
    // Blanks the two hidden cells as a narrowed listing would. An editor that read the list would
    // now show no points and save that.
    for (int col : {7, 8}) list().setText(1, col, "");
    withEditor(partners::CustomerButton::Modify, [&](partners::CustomerEditWindow& e) {
        EXPECT_EQ(cell(e, 8), "45");
        // The editor shows stars in place of the password.
        EXPECT_EQ(cell(e, 13), "******");
        EXPECT_EQ(e.levelGrid().text(3, 1), "0.9");
        setCell(e, 10, "555");
        rt::DialogScript script;
        // Part of the question is enough to match it; the full text is checked below.
        script.answerMessage(rt::kOk, "数据将被替换");
        e.onToolbar(static_cast<int>(partners::CustomerEditButton::Modify));
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"数据将被替换且不可修复，确认吗？", "成功！"}));
    });
    const auto stored = records(customerPath()).at(0);
    EXPECT_EQ(stored.at("联系电话"), "555");
    EXPECT_EQ(stored.at("积分"), "45");
    EXPECT_EQ(stored.at("储值金额"), "300");
    // Had the stars been saved as a new password, 1234 would no longer verify.
    EXPECT_TRUE(partners::verifyCardPassword(stored.at("储值密码"), "1234"));
    // The modify also refills the list row from the customer, so the blanked points return while
    // the password cell stays empty.
    EXPECT_EQ(list().text(1, 7), "45");
    EXPECT_EQ(list().text(1, 12), "");
}

TEST_F(CustomerWindowTest, TheEditorStepsThroughTheListAndStopsAtBothEnds) {
    addCustomer(customer("800001", "甲", "零售"));
    addCustomer(customer("800003", "乙", "批发"));
    open();
    list().setCursor(1, 0);
    withEditor(partners::CustomerButton::Modify, [&](partners::CustomerEditWindow& e) {
        const auto step = [&](partners::CustomerEditButton b) { e.onToolbar(static_cast<int>(b)); };
        {
            rt::DialogScript script;
            step(partners::CustomerEditButton::Previous);
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"到顶了"});
        }
        step(partners::CustomerEditButton::Next);
        // The step moves the list's cursor along with the form, so both show the same customer.
        EXPECT_EQ(list().cursorRow(), 2);
        EXPECT_EQ(cell(e, 2), "乙");
        // The level panel follows the customer too: 乙 is on 批发, which has 可.
        EXPECT_EQ(e.levelGrid().text(4, 1), "可");
        rt::DialogScript script;
        step(partners::CustomerEditButton::Next);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"到底了"});
        EXPECT_EQ(list().cursorRow(), 2);
    });
}

TEST_F(CustomerWindowTest, DeleteAsksFirstAndNeedsTheLevelRight) {
    addCustomer(customer("800001", "甲"));
    addCustomer(customer("800003", "乙"));
    // An account row for 甲 with amount 0, so the test can see that deleting the customer takes it
    // away.
    addAccount("应收账款", "甲", 0, "真");
    open();
    {
        rt::DialogScript script;
        // Nothing has been chosen since the list opened, so the button asks for a choice and not
        // for a confirmation.
        window_->onCustomerToolbar(static_cast<int>(partners::CustomerButton::Delete));
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择删除对象"});
    }
    list().setCursor(1, 0);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kCancel, "确定要删除该客户吗？");
        window_->onCustomerToolbar(static_cast<int>(partners::CustomerButton::Delete));
    }
    EXPECT_EQ(records(customerPath()).size(), 2u);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "确定要删除该客户吗？");
        window_->onCustomerToolbar(static_cast<int>(partners::CustomerButton::Delete));
    }
    EXPECT_EQ(records(customerPath()).size(), 1u);
    EXPECT_TRUE(rows(accountPath()).empty());
    EXPECT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().text(1, 1), "乙");
    // 乙 has moved up into the deleted row and the cursor is on it, so the next press would have a
    // customer to delete.
    EXPECT_EQ(list().cursorRow(), 1);

    // The right is taken away while the window is open and still counts, so it is looked up at the
    // press. The refusal comes without the delete question.
    module().state.partnersSubRights.levels = false;
    rt::DialogScript script;
    window_->onCustomerToolbar(static_cast<int>(partners::CustomerButton::Delete));
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"你没有操作权限"});
    EXPECT_EQ(records(customerPath()).size(), 1u);
}

TEST_F(CustomerWindowTest, TheCardButtonOpensTheCardWindowOnlyWithTheStoredValueRight) {
    open();
    int opened = 0;
    // Puts a counter in the slot that would open the card window, so the test sees the call and
    // its owner without opening one.
    partners::partnerWindows().storedValueCards = [&](const std::shared_ptr<partners::PartnersModule>&, QWidget* owner) {
        EXPECT_EQ(owner, window_.get());
        ++opened;
    };
    {
        rt::DialogScript script;
        window_->onSetupToolbar(static_cast<int>(partners::CustomerSetupButton::Cards));
        EXPECT_TRUE(script.shownTexts().empty());
    }
    EXPECT_EQ(opened, 1);
    module().state.partnersSubRights.storedValue = false;
    rt::DialogScript script;
    window_->onSetupToolbar(static_cast<int>(partners::CustomerSetupButton::Cards));
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"你没有操作权限"});
    EXPECT_EQ(opened, 1);
    // The slot holds a lambda that refers to the local counter, so it must be put back before the
    // test ends.
    partners::resetPartnerWindowSlots();
}

TEST_F(CustomerWindowTest, QuickSearchListsShortcutHitsAndEnterGoesToTheFirst) {
    for (const auto& [code, shortcut] : {std::pair{"800001", "zs"}, std::pair{"800003", "zsf"}, std::pair{"800004", "ls"}}) {
        partners::CustomerRecord c = customer(code, "客户" + std::string(code));
        c.shortcut = shortcut;
        addCustomer(c);
    }
    rt::Grid results;
    // The grid gets a fixed size because the search sets the column widths as shares of it: 20
    // percent of 200 is 40.
    results.resize(200, 100);
    results.setColCount(2);
    results.setRowTexts(0, {"编号", "名称"});
    partners::onPartnerSearchChanged(module().session, customerPath(), password_, "zs", results);
    ASSERT_EQ(results.rowCount(), 3);
    EXPECT_EQ(results.text(2, 0), "800003");
    EXPECT_EQ(results.columnWidth(0), results.width() * 20 / 100);
    // 13 is the code of the Enter key. It moves the cursor to row 1, the first hit below the
    // header.
    partners::onPartnerSearchKey(results, 13);
    EXPECT_EQ(results.cursorRow(), 1);
    partners::onPartnerSearchChanged(module().session, customerPath(), password_, "ZS", results);
    // A search with no match also clears the hits of the one before.
    EXPECT_EQ(results.rowCount(), 1);
}

// The editor asks before a close, 上一条 or 下一条 drops a changed form: 否 keeps the customer shown
// with the change, 是 lets the step go; a form as loaded, or modified since, goes without a question.
TEST_F(CustomerWindowTest, TheEditorAsksBeforeACloseOrAStepDropsAChangedForm) {
    addCustomer(customer("800001", "甲", "零售"));
    addCustomer(customer("800003", "乙", "批发"));
    open();
    list().setCursor(1, 0);
    const auto before = rows(customerPath());
    withEditor(partners::CustomerButton::Modify, [&](partners::CustomerEditWindow& e) {
        // Runs one action under its own script and returns how many dialogs came up. An answer of
        // 0 scripts nothing, for steps that should not ask; otherwise the step's name completes
        // the expected question.
        const auto asked = [&](int answer, const char* step, const std::function<void()>& act) {
            rt::DialogScript script;
            if (answer) script.answerMessage(answer, std::string("以下窗口中有尚未保存的内容：\n客户资料编辑\n") + step + "后");
            act();
            return script.shown().size();
        };
        // Returns the press as a function, so that it runs inside asked while the script is alive.
        const auto press = [&](partners::CustomerEditButton b) { return [&e, b] { e.onToolbar(static_cast<int>(b)); }; };
        EXPECT_EQ(asked(0, "", press(partners::CustomerEditButton::Next)), 0u);  // nothing changed
        EXPECT_EQ(cell(e, 2), "乙");
        setCell(e, 3, "王");
        EXPECT_EQ(asked(rt::kNo, "打开其他客户", press(partners::CustomerEditButton::Previous)), 1u);
        // A refused step must leave the list's cursor alone as well, or the list and the form
        // would show different customers.
        EXPECT_EQ(list().cursorRow(), 2);
        EXPECT_EQ(cell(e, 3), "王");
        // Starts as true so that the check below fails unless close() ran and reported a refusal.
        bool closed = true;
        EXPECT_EQ(asked(rt::kNo, "关闭", [&] { closed = e.close(); }), 1u);
        EXPECT_FALSE(closed);
        EXPECT_EQ(asked(rt::kYes, "打开其他客户", press(partners::CustomerEditButton::Previous)), 1u);
        EXPECT_EQ(list().cursorRow(), 1);
        EXPECT_EQ(cell(e, 2), "甲");
        // 王 was dropped with the step and never reached the table.
        EXPECT_EQ(rows(customerPath()), before);

        setCell(e, 3, "李");
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "数据将被替换");
        // The modify makes the changed form count as saved, so withEditor's own close meets no
        // question; none is scripted for it.
        e.onToolbar(static_cast<int>(partners::CustomerEditButton::Modify));
        EXPECT_EQ(records(customerPath()).at(0).at("联系人"), "李");
    });  // the hook's close: no question after the modify
}

// 新增 over a changed form asks first: 否 keeps the customer shown with the change, 是 clears the form
// with nothing written; a form as loaded, or freshly cleared, is cleared without a question.
TEST_F(CustomerWindowTest, TheEditorAsksBeforeNewClearsAChangedForm) {
    addCustomer(customer("800001", "甲", "零售"));
    open();
    list().setCursor(1, 0);
    const auto before = rows(customerPath());
    withEditor(partners::CustomerButton::Modify, [&](partners::CustomerEditWindow& e) {
        // Returns the number of dialogs shown, with 0 again meaning that no question is expected.
        const auto pressNew = [&](int answer) {
            rt::DialogScript script;
            if (answer) script.answerMessage(answer, "以下窗口中有尚未保存的内容：\n客户资料编辑\n新增客户后");
            e.onToolbar(static_cast<int>(partners::CustomerEditButton::NewCustomer));
            return script.shown().size();
        };
        setCell(e, 3, "王");
        EXPECT_EQ(pressNew(rt::kNo), 1u);
        // The name is checked beside the changed contact, as a refused 新增 must leave the whole
        // form as it was.
        EXPECT_EQ(cell(e, 2), "甲");
        EXPECT_EQ(cell(e, 3), "王");
        EXPECT_EQ(pressNew(rt::kYes), 1u);
        EXPECT_EQ(cell(e, 2), "");
        EXPECT_EQ(cell(e, 3), "");
        // Clearing sets a new starting point: the empty form does not count as a change against 甲,
        // so the next press asks nothing.
        EXPECT_FALSE(e.holdsUnsavedInput());
        EXPECT_EQ(pressNew(0), 0u);  // a fresh form
        EXPECT_EQ(rows(customerPath()), before);
    });
}

// Holds no window of its own, because the entry opens windows that live on after the call. The
// tests look them up by title and close them.
class PartnersEntryTest : public PartnersFixture {};

// The entry opens the customer list as a window of its own and leaves it running.
TEST_F(PartnersEntryTest, CustomerTypeOpensTheCustomerListNotModal) {
    addCustomer(customer("800001", "甲"));
    common::ModuleContext ctx;
    ctx.customerFolder = partners::kCustomerFolder;
    ctx.accountingFolder = accounting::kAccountingFolder;
    partners::openPartnersModule(ctx, partners::PartnerWindow::Customers, {false, false, true});
    QWidget* w = rt::findTopLevelByTitle("公司客户设置");
    ASSERT_NE(w, nullptr);
    auto* list = rt::find<rt::Grid>(w, "客户高级表");
    ASSERT_NE(list, nullptr);
    // The table password of an empty context opens nothing here; the header still comes from the definition.
    EXPECT_EQ(list->text(0, 1), "单位名称");
    w->close();
    // The closed window is still found until the pending events have run.
    rt::processPendingEvents();
    EXPECT_EQ(rt::findTopLevelByTitle("公司客户设置"), nullptr);
}

// Each opening has a module of its own: opening the supplier list later neither closes the
// customer window's tables nor hands it the later operator or rights.
TEST_F(PartnersEntryTest, ALaterOpeningLeavesAnOpenWindowsModuleAlone) {
    common::ModuleContext first;
    first.customerFolder = partners::kCustomerFolder;
    first.accountingFolder = accounting::kAccountingFolder;
    first.operatorName = "甲";
    // The first opening gets all three rights and the second none, so a module shared by both
    // would show up as a lost right or a changed operator.
    partners::openPartnersModule(first, partners::PartnerWindow::Customers, {true, true, true});
    // The cast gives null if the window under this title is of another type, and the assertion
    // then stops the test.
    auto* customers = qobject_cast<partners::CustomerWindow*>(rt::findTopLevelByTitle("公司客户设置"));
    ASSERT_NE(customers, nullptr);
    common::ModuleContext second = first;
    second.operatorName = "乙";
    partners::openPartnersModule(second, partners::PartnerWindow::Suppliers, {});
    auto* suppliers = qobject_cast<partners::SupplierWindow*>(rt::findTopLevelByTitle("供应商设置"));
    ASSERT_NE(suppliers, nullptr);
    // Compares addresses: two windows, two modules.
    EXPECT_NE(&customers->module(), &suppliers->module());
    EXPECT_EQ(customers->module().state.partnersOperatorName, "甲");
    EXPECT_TRUE(customers->module().state.partnersSubRights.storedValue);
    EXPECT_EQ(suppliers->module().state.partnersOperatorName, "乙");
    suppliers->close();
    customers->close();
    // Lets both windows finish closing before the fixture is torn down.
    rt::processPendingEvents();
}

}  // namespace
}  // namespace partnerstest
