// The voucher window as a user drives it: navigation, the account picker, balancing, saving,
// modifying, allocating and printing, with every message scripted.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <QLineEdit>
#include <QPushButton>

#include "../core/books_fixture.h"
#include "common/core/kit_layout.h"
#include "common/core/manual.h"
#include "common/ui/kit_facade.h"
#include "common/core/table_store.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "accounting/accounting.h"
#include "support/kit_test.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_allocation.h"
#include "vouchers/core/voucher_save.h"
#include "vouchers/ui/voucher_sheet.h"
#include "vouchers/ui/voucher_window.h"

namespace voucherstest {
namespace {

using namespace vouchers;

// Common ground for the window tests: a fixed date, five accounts and no window yet. Tests first
// put lines in the store, then call open(), so the window finds them as it starts. Some add lines
// or accounts after open() on purpose, to see whether a command looks at the books as they are
// now. The window is created but not shown, so its methods are called directly; tests that need it
// on screen show it themselves.
class VoucherWindowTest : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        // With the date held at 10 March 2026, the window starts on that month and new vouchers
        // are dated the 10th. The month lists, and the ledger row the allocation test compares,
        // rest on this date.
        rt::setClockForTests([] {
            rt::DateTime d;
            d.year = 2026;
            d.month = 3;
            d.day = 10;
            return d;
        });
        // The third value is what a picked line shows in kColDirection. Helpers pick the first
        // match of a typed shortcut, and the first two letters (xj, yh, ys, gl, zy) differ for all
        // five accounts, so two letters are enough to single one out. A new account should keep
        // that so.
        addAccount("现金", "xj", "真");
        addAccount("银行存款", "yhck", "真");
        addAccount("应收账款", "yszk", "真");
        addAccount("管理费用", "glfy", "真");
        addAccount("主营业务收入", "zyyw", "假");
        // The detail makes a picked 应收账款 a line of kDetailKind, and the columns make a picked 管理费用
        // one of kMultiColumnKind. The accounts left without either give plain lines.
        addDetail("应收账款", "甲公司");
        addColumns("管理费用", {"工资", "房租"});
        // The sink is shared by the whole process, so jobs of an earlier test would otherwise be
        // counted in this one.
        rt::printSinkForTests().clear();
    }
    void TearDown() override {
        // The window goes first, while the clock and the books it was opened on are still in
        // place; the base class clears up last.
        window_.reset();
        rt::setClockForTests(nullptr);
        BooksFixture::TearDown();
    }
    void open() {
        auto m = std::make_unique<VoucherModule>();
        m->acctFolder = acctFolder();
        m->acctOperator = kOperator;
        m->password = kPassword;
        window_ = std::make_unique<VoucherWindow>(std::move(m));
    }
    // Looks a control up by type and object name. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value, so a missing control is reported by name and null still goes
    // back to the caller.
    template <class T>
    T* find(const char* name) {
        T* w = rt::find<T>(window_.get(), name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    rt::Grid* grid() { return find<rt::Grid>("凭证表"); }
    rt::ListBox* numbers() { return find<rt::ListBox>("电子号列表框"); }
    std::string boxText(const char* name) { return find<QLineEdit>(name)->text().toStdString(); }
    void setBox(const char* name, const std::string& t) { find<QLineEdit>(name)->setText(QString::fromStdString(t)); }
    std::string balanceText() { return find<QLabel>("平衡编辑框")->text().toStdString(); }

    // A new line at the end, its account typed by shortcut and picked from the list.
    int addLineByShortcut(const std::string& typed, const std::string& debit, const std::string& credit) {
        // Rows 0 and 1 of the grid are headings, so a voucher without lines has rowCount() 2.
        // After the first insert it is 3, and the new line is row 2; the tests count on this when
        // they name rows 2 and 3.
        window_->runCommand(VoucherCommand::InsertRow);
        const int r = grid()->rowCount() - 1;
        // editVoucherCell works on the cursor's cell, so the cursor has to be placed first. Typing
        // in the follow box then narrows the account list, and item 0 is the first match.
        grid()->setCursor(r, kColAccount);
        window_->editVoucherCell();
        find<QLineEdit>("跟随框")->setText(QString::fromStdString(typed));
        find<rt::ListBox>("科目列表框")->setCurrent(0);
        window_->pickFromAccountList();
        // Amounts are written straight into the cells after the pick, without a key or an editor.
        // An empty string leaves that side blank, as a group head needs before its details are
        // added.
        grid()->setText(r, kColDebit, debit);
        grid()->setText(r, kColCredit, credit);
        return r;
    }
    // A continuation line with the detail at `index` of the list of the account above.
    int addDetailLine(int index, const std::string& debit) {
        window_->runCommand(VoucherCommand::InsertRow);
        const int r = grid()->rowCount() - 1;
        // With the cursor in the detail column the same list offers the details of the account
        // above, so a head line must already stand there. The same index may be taken twice, which
        // gives two lines for one detail.
        grid()->setCursor(r, kColDetail);
        window_->editVoucherCell();
        find<rt::ListBox>("科目列表框")->setCurrent(index);
        window_->pickFromAccountList();
        grid()->setText(r, kColDebit, debit);
        return r;
    }
    std::vector<std::string> numberItems() { return numbers()->items(); }

    std::unique_ptr<VoucherWindow> window_;
};

// Vouchers 3 and 31 are chosen because one number is the beginning of the other: a search for "3"
// that matched parts of numbers could stop at 31. Number 31 has two lines and still appears once
// in the list.
TEST_F(VoucherWindowTest, OpensOnTheLastVoucherOfTheMonthAndSearchFindsWholeNumbers) {
    addLine(line(2026, 3, 3, 1, "现金", 8, 0));
    addLine(line(2026, 3, 31, 1, "现金", 9, 0));
    addLine(line(2026, 3, 31, 2, "银行存款", 0, 9));
    open();
    EXPECT_EQ(window_->caption(), kVoucherWindowTitle);
    EXPECT_EQ(numberItems(), (std::vector<std::string>{"3", "31"}));
    EXPECT_EQ(boxText("电子号框"), "31");
    // Two heading rows and the two lines of voucher 31. A voucher read from the store can be
    // modified but not saved as new.
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_TRUE(window_->commandEnabled(VoucherCommand::Modify));
    EXPECT_FALSE(window_->commandEnabled(VoucherCommand::Save));
    EXPECT_EQ(balanceText(), kBalancedText);

    setBox("查询编辑框", "3");
    window_->findVoucherNumber();
    EXPECT_EQ(boxText("电子号框"), "3");
    EXPECT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(grid()->text(2, kColDebit), "8");
}

TEST_F(VoucherWindowTest, LoadedLinesShowTheirKindInColourAndMarker) {
    struct Case {
        std::string kind;
        int colour;
        rt::CellKind allocation;
    };
    const std::vector<Case> cases{{kMultiColumnKind, kVioletRgb, rt::CellKind::Picture},
                                  {kDetailKind, kBlueRgb, rt::CellKind::Text},
                                  {kPlainKind, kBlackRgb, rt::CellKind::Text}};
    // The three lines form voucher 1 and share one account, so the stored kind is all that can
    // make them look different. 管理费用 has columns in the chart, yet its line stored as kDetailKind
    // has to show blue with a text cell.
    for (size_t i = 0; i < cases.size(); ++i) {
        auto l = line(2026, 3, 1, static_cast<int>(i) + 1, "管理费用", 1, 0);
        l.columnKind = cases[i].kind;
        addLine(l);
    }
    open();
    ASSERT_EQ(grid()->rowCount(), 2 + static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const int r = 2 + static_cast<int>(i);
        EXPECT_EQ(grid()->foreColor(r, kColDebit), cases[i].colour) << cases[i].kind;
        EXPECT_EQ(grid()->cellKind(r, kColAllocation), cases[i].allocation) << cases[i].kind;
    }
}

TEST_F(VoucherWindowTest, ChangingTheYearAsksAndNoRestoresIt) {
    // Replaces the fixture's clock before the window is built, so that it starts in 2025 while the
    // stored voucher is of 2026 and is not listed.
    rt::setClockForTests([] {
        rt::DateTime d;
        d.year = 2025;
        d.month = 3;
        d.day = 10;
        return d;
    });
    addLine(line(2026, 3, 4, 1, "现金", 8, 0));
    open();
    EXPECT_TRUE(numberItems().empty());
    // Stepping the year to 2026 asks nothing by itself; the question comes when a month is chosen.
    // Months count from 0, so 2 is March.
    find<rt::SpinEdit>("电子年框")->stepBy(1);
    rt::DialogScript script;
    script.answerMessage(rt::kNo, "是否改变当前会计年度为2026");
    window_->selectMonth(2);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "询问?");
    // 否 puts the year box back to 2025 and loads nothing, so the box never disagrees with the
    // list.
    EXPECT_EQ(find<rt::SpinEdit>("电子年框")->value(), 2025);
    EXPECT_TRUE(numberItems().empty());

    find<rt::SpinEdit>("电子年框")->stepBy(1);
    script.answerMessage(rt::kYes, "是否改变当前会计年度为2026");
    // 是 takes two steps: the first choice changes the year and leaves no month selected, and the
    // second, which asks nothing more, lists the vouchers of March 2026.
    window_->selectMonth(2);
    EXPECT_EQ(find<rt::ListBox>("电子月列表框")->current(), -1);
    window_->selectMonth(2);
    EXPECT_EQ(numberItems(), (std::vector<std::string>{"4"}));
}

TEST_F(VoucherWindowTest, PickerFillsTheLineAndHeadsShowTheirDetails) {
    open();
    window_->runCommand(VoucherCommand::New);
    // The store holds no voucher for the month, so numbering starts at 1.
    EXPECT_EQ(boxText("电子号框"), "1");
    const int bank = addLineByShortcut("yh", "", "20");
    EXPECT_EQ(grid()->text(bank, kColAccount), "银行存款");
    EXPECT_EQ(grid()->text(bank, kColLineNo), "1");
    EXPECT_EQ(grid()->text(bank, kColDirection), "真");
    EXPECT_EQ(grid()->text(bank, kColPosted), "银行存款");

    // The head gets no amount of its own. Its allocation cell is locked, unlike that of a
    // multi-column line further down, which opens the allocation dialog.
    const int head = addLineByShortcut("ys", "", "");
    EXPECT_EQ(grid()->text(head, kColKind), kDetailKind);
    EXPECT_EQ(grid()->foreColor(head, kColDebit), kBlueRgb);
    EXPECT_TRUE(grid()->readOnly(head, kColAllocation));
    const int first = addDetailLine(0, "12.5");
    const int second = addDetailLine(0, "7.5");
    // A line picked as a detail carries the check in kColSystemMade and posts to the account of
    // its head, not to the detail's name.
    EXPECT_TRUE(grid()->checked(first, kColSystemMade));
    EXPECT_EQ(grid()->text(second, kColPosted), "应收账款");

    const int cost = addLineByShortcut("gl", "", "");
    EXPECT_EQ(grid()->text(cost, kColKind), kMultiColumnKind);
    EXPECT_EQ(grid()->foreColor(cost, kColDebit), kVioletRgb);
    EXPECT_FALSE(grid()->readOnly(cost, kColAllocation));
    EXPECT_EQ(grid()->cellKind(cost, kColAllocation), rt::CellKind::Picture);
    // The cost line has no amount and was needed just for its looks. Without it, Balance works on
    // the bank line and the receivables group alone.
    grid()->deleteRow(cost);

    window_->runCommand(VoucherCommand::Balance);
    // The head is filled with the sum of its details, 12.5 + 7.5 = 20. The debit total is also 20
    // and not 40, because the head's figure repeats its details and is left out; it then equals
    // the bank's credit of 20.
    EXPECT_EQ(grid()->text(head, kColDebit), "20");
    EXPECT_EQ(find<rt::Grid>("合计表")->text(0, 1), "20");
    EXPECT_EQ(find<rt::Grid>("合计表")->text(0, 2), "20");
    EXPECT_EQ(balanceText(), kBalancedText);
}

// What a line is (a group head, a plain line) is kept with the line, not in how its cells look:
// a head painted black and its marker cell unlocked is still a head that the totals leave out.
TEST_F(VoucherWindowTest, ALineKeepsItsKindWhateverItsCellsLookLike) {
    open();
    window_->runCommand(VoucherCommand::New);
    addLineByShortcut("yh", "", "20");
    const int head = addLineByShortcut("ys", "", "");
    addDetailLine(0, "12.5");
    addDetailLine(0, "7.5");
    // Takes away the two visible marks of a head. If Balance judged the line by colour or lock, it
    // would treat it as plain: the 20 of its details would not be filled in and the blue would not
    // come back.
    grid()->setForeColor({head, kColDebit, 1, 2}, kBlackRgb);
    grid()->setReadOnly({head, kColAllocation, 1, 1}, false);

    window_->runCommand(VoucherCommand::Balance);
    EXPECT_EQ(grid()->text(head, kColDebit), "20");
    EXPECT_EQ(grid()->foreColor(head, kColDebit), kBlueRgb);  // shown as a head again
    EXPECT_TRUE(grid()->readOnly(head, kColAllocation));
    EXPECT_EQ(find<rt::Grid>("合计表")->text(0, 1), "20");
    EXPECT_EQ(balanceText(), kBalancedText);
}

// A pick that shows another voucher or month, or 新建, over a voucher changed in the window asks
// first: 否 keeps the change with the voucher, month and number shown; 是 takes the step.
TEST_F(VoucherWindowTest, APickOverAChangedVoucherAsksFirst) {
    // February has voucher 8; March has 3 and 31, both balanced. In the lists this makes February
    // item 1 and March item 2, with number 3 at item 0 and 31 at item 1.
    addLine(line(2026, 2, 8, 1, "现金", 4, 0));
    addLine(line(2026, 3, 3, 1, "现金", 8, 0));
    addLine(line(2026, 3, 3, 2, "银行存款", 0, 8));
    addLine(line(2026, 3, 31, 1, "现金", 9, 0));
    addLine(line(2026, 3, 31, 2, "银行存款", 0, 9));
    open();
    rt::ListBox* months = find<rt::ListBox>("电子月列表框");
    // Sets the item and then emits chosen by hand, as a user's click would end. By the time the
    // window asks, the highlight has therefore already moved.
    const auto pick = [](rt::ListBox* list, int item) {
        list->setCurrent(item);
        emit list->chosen(item);
    };
    // One way of leaving the voucher: a name for the failure trace, the opening words of the
    // question it must ask, the step itself, and what must be seen after 是. The lambdas capture
    // locals by reference and run inside this test.
    struct Road {
        const char* name;
        const char* step;
        std::function<void()> take;
        std::function<void()> taken;
    } roads[] = {
        {"another number", "打开其他凭证", [&] { pick(numbers(), 0); },
         [&] { EXPECT_EQ(boxText("电子号框"), "3"); }},
        {"查询", "打开其他凭证",
         [&] {
             setBox("查询编辑框", "3");
             find<QPushButton>("查询按钮")->click();
         },
         [&] { EXPECT_EQ(boxText("电子号框"), "3"); }},
        {"another month", "打开其他月份", [&] { pick(months, 1); },
         [&] {
             // Choosing a month lists its numbers but opens no voucher, so just the two heading
             // rows remain.
             EXPECT_EQ(grid()->rowCount(), 2);
             EXPECT_EQ(numberItems(), std::vector<std::string>{"8"});
         }},
        {"新建", "新建凭证", [&] { window_->runCommand(VoucherCommand::New); },
         [&] {
             // The new number follows the highest of March: 31 + 1 = 32. The fresh voucher is
             // empty and so does not count as unsaved input.
             EXPECT_EQ(boxText("电子号框"), "32");
             EXPECT_EQ(grid()->rowCount(), 2);
             EXPECT_FALSE(window_->holdsUnsavedInput());
         }},
    };
    for (const auto& road : roads) {
        for (const int answer : {rt::kNo, rt::kYes}) {
            SCOPED_TRACE(std::string(road.name) + (answer == rt::kYes ? " 是" : " 否"));
            // March's last voucher shown, its first debit changed.
            pick(months, 2);
            // Whatever the last pass left behind, this loads voucher 31 from the store again. No
            // answer is scripted here, since the voucher on show at this point must be unchanged
            // and its leaving must raise no question.
            pick(numbers(), 1);
            ASSERT_EQ(boxText("电子号框"), "31");
            // Both sides go from 9 to 80, which keeps the voucher balanced. Nothing is saved in
            // this test, so each pass finds 9 in the store again.
            grid()->setText(2, kColDebit, "80");
            grid()->setText(3, kColCredit, "80");
            ASSERT_TRUE(window_->holdsUnsavedInput());
            {
                // The script lives for this one step, so the count of one below covers just the
                // question raised by take().
                rt::DialogScript script;
                script.answerMessage(answer, std::string(road.step) + "后，未保存的内容会丢失。");
                road.take();
                EXPECT_EQ(script.shown().size(), 1u);
            }
            if (answer == rt::kYes) {
                road.taken();
                continue;
            }
            EXPECT_EQ(boxText("电子号框"), "31");
            EXPECT_EQ(grid()->text(2, kColDebit), "80");
            // The pick had already moved the highlight, so after 否 the window has to move it back
            // to March and to number 31; otherwise the lists would point at a voucher that is not
            // shown.
            EXPECT_EQ(months->current(), 2);
            EXPECT_EQ(numbers()->current(), 1);
            // Let go, so the next case starts from the stored voucher.
            rt::DialogScript script;
            // The voucher still holds the 80, so the pick below asks once more and this answers
            // it.
            script.answerMessage(rt::kYes);
            pick(numbers(), 0);
        }
    }
}

// The window's own close lets a changed voucher go without a question; the lock and the exit, which
// close every window, still ask about it.
TEST_F(VoucherWindowTest, ItsOwnCloseLetsAChangedVoucherGoWithoutAQuestion) {
    addLine(line(2026, 3, 3, 1, "现金", 8, 0));
    addLine(line(2026, 3, 3, 2, "银行存款", 0, 8));
    open();
    window_->show();
    rt::ListBox* months = find<rt::ListBox>("电子月列表框");
    months->setCurrent(2);
    emit months->chosen(2);
    numbers()->setCurrent(0);
    emit numbers()->chosen(0);
    ASSERT_EQ(boxText("电子号框"), "3");
    ASSERT_EQ(grid()->text(2, kColDebit), "8");
    grid()->setText(2, kColDebit, "80");
    ASSERT_TRUE(window_->holdsUnsavedInput());
    // No answer is scripted: any message would be recorded in shown(). The text after << is
    // evaluated on failure only, so front() is not reached while the list is empty.
    rt::DialogScript script;
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(script.shown().empty()) << script.shownTexts().front();
}

TEST_F(VoucherWindowTest, SaveChecksBalanceMakerAndNumbersAgainstTheStore) {
    open();
    window_->runCommand(VoucherCommand::New);
    // A new voucher holds unsaved input once a line is filled, not for a line inserted blank, and
    // until a save goes through (the lock asks about it).
    window_->runCommand(VoucherCommand::InsertRow);
    EXPECT_FALSE(window_->holdsUnsavedInput());
    // Takes the blank row out again, so the two lines added next are rows 2 and 3.
    window_->runCommand(VoucherCommand::DeleteRow);
    addLineByShortcut("xj", "250", "");
    EXPECT_TRUE(window_->holdsUnsavedInput());
    // Leaves the voucher out of balance by 250 - 240.5 = 9.5, the difference shown after the
    // refused save. The balance is checked before the maker and the number, so each refusal below
    // needs the earlier cause put right first.
    addLineByShortcut("zy", "", "240.5");
    {
        rt::DialogScript script;
        window_->runCommand(VoucherCommand::Save);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kUnbalancedMessage}));
    }
    EXPECT_EQ(balanceText(), "借贷相差：9.5");

    grid()->setText(3, kColCredit, "250");
    // Any maker other than the operator the window was opened with is refused, even though the
    // voucher now balances.
    setBox("电子制单框", "李四");
    {
        rt::DialogScript script;
        window_->runCommand(VoucherCommand::Save);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请不要用别人的名义制作凭证，你这样做是行不通的"}));
    }
    setBox("电子制单框", kOperator);

    // A card posting took number 1 after the window opened.
    addLine(line(2026, 3, 1, 1, "现金", 1, 0));
    {
        rt::DialogScript script;
        window_->runCommand(VoucherCommand::Save);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kDuplicateNumberMessage}));
    }
    // A refused save leaves the list as it was and the input still unsaved, so the user can change
    // the number and try again.
    EXPECT_TRUE(numberItems().empty());
    EXPECT_TRUE(window_->holdsUnsavedInput());

    setBox("电子号框", "2");
    {
        rt::DialogScript script;
        window_->runCommand(VoucherCommand::Save);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kSavedMessage}));
    }
    // The saved number joins the list. Number 1, put in the store from outside, is not shown by
    // this.
    EXPECT_EQ(numberItems(), (std::vector<std::string>{"2"}));
    EXPECT_FALSE(window_->holdsUnsavedInput());
    EXPECT_TRUE(window_->commandEnabled(VoucherCommand::Modify));
    EXPECT_FALSE(window_->commandEnabled(VoucherCommand::Save));
    EXPECT_EQ(grid()->rowCount(), 4);
    int saved = 0;
    // Counts the stored lines of voucher 2: two, so neither the refused attempts nor the good one
    // left a line missing or doubled.
    for (const auto& l : linesOf(storePath())) saved += l.number == 2;
    EXPECT_EQ(saved, 2);
}

TEST_F(VoucherWindowTest, ModifyRefusesGeneratedAndTakenNumbersAndReplacesTheShownVoucher) {
    auto generated = line(2026, 3, 4, 1, "现金", 5, 0);
    generated.systemMade = true;
    addLine(generated);
    addLine(line(2026, 3, 5, 1, "现金", 6, 0));
    addLine(line(2026, 3, 5, 2, "银行存款", 0, 6));
    addLine(line(2026, 3, 6, 1, "现金", 7, 0));
    addLine(line(2026, 3, 6, 2, "银行存款", 0, 7));
    open();
    // One script serves the whole test and its messages pile up, which is why the checks look at
    // back().
    rt::DialogScript script;
    window_->loadVoucher(0);
    window_->runCommand(VoucherCommand::Modify);
    EXPECT_EQ(script.shownTexts().back(), kGeneratedVoucherMessage);

    window_->loadVoucher(1);
    EXPECT_FALSE(window_->holdsUnsavedInput());
    // The shown voucher is 5, and 6 belongs to another one, so modifying it under that number is
    // refused before the store is touched.
    setBox("电子号框", "6");
    window_->runCommand(VoucherCommand::Modify);
    EXPECT_EQ(script.shownTexts().back(), kDuplicateNumberMessage);

    // A voucher's own number is not a duplicate of itself, so 5 is accepted again.
    setBox("电子号框", "5");
    grid()->setText(2, kColDebit, "60");
    grid()->setText(3, kColCredit, "60");
    // A shown voucher changed and not yet modified in the store.
    EXPECT_TRUE(window_->holdsUnsavedInput());
    window_->runCommand(VoucherCommand::Modify);
    EXPECT_EQ(script.shownTexts().back(), kSavedMessage);
    EXPECT_FALSE(window_->holdsUnsavedInput());
    std::map<int, double> debitOf;
    // Adds up the debits by voucher number. Modify has to replace the old lines: voucher 5 gives
    // 60, where new lines added beside the old would give 66. Vouchers 4 and 6 keep their 5 and 7.
    for (const auto& l : linesOf(storePath())) debitOf[l.number] += l.debit;
    EXPECT_EQ(debitOf, (std::map<int, double>{{4, 5}, {5, 60}, {6, 7}}));
}

// The window stays open while 会计设置 changes the chart: an account added there is offered at the
// next pick, and a voucher that still holds a renamed account's old name is refused on 修改, so the
// store keeps the new name.
TEST_F(VoucherWindowTest, TheAccountListAndTheSaveFollowTheChartAsItIsNow) {
    open();
    rt::DialogScript script;
    window_->runCommand(VoucherCommand::New);
    // Added after the window was opened, so the pick on the next line finds it only if the list is
    // read from the chart at that time.
    addAccount("广告费", "ggf", "真");
    addLineByShortcut("gg", "100", "");
    addLineByShortcut("yh", "", "100");
    ASSERT_EQ(grid()->text(2, kColAccount), "广告费");
    window_->runCommand(VoucherCommand::Save);
    ASSERT_EQ(script.shownTexts().back(), kSavedMessage);
    const std::string number = boxText("电子号框");

    // Renames the account in the books while the window's grid still says 广告费. The changed summary
    // below gives Modify something to write, and it also shows whether a refused Modify wrote
    // anything.
    renameAccountInBooks("广告费", "宣传费");
    grid()->setText(2, kColSummary, "宣传");
    const auto before = linesOf(storePath());
    window_->runCommand(VoucherCommand::Modify);
    EXPECT_EQ(script.shownTexts().back(), accountNotInChartMessage("广告费"));
    std::vector<std::string> accounts;
    for (const auto& l : linesOf(storePath()))
        if (std::to_string(l.number) == number) accounts.push_back(l.firstLevel + "/" + l.posted + "/" + l.summary);
    // The store has the new name and the summaries are still empty, so the refusal left both lines
    // alone. The line count is compared too, in case lines were added or dropped.
    EXPECT_EQ(accounts, (std::vector<std::string>{"宣传费/宣传费/", "银行存款/银行存款/"}));
    EXPECT_EQ(linesOf(storePath()).size(), before.size());

    // Picked again, the account is offered under its new name and the voucher saves with it.
    grid()->setCursor(2, kColAccount);
    // The renamed account keeps its shortcut, so "gg" still finds it, now as 宣传费. This pick
    // replaces the old name on the line, after which the same Modify goes through.
    window_->editVoucherCell();
    find<QLineEdit>("跟随框")->setText("gg");
    find<rt::ListBox>("科目列表框")->setCurrent(0);
    window_->pickFromAccountList();
    ASSERT_EQ(grid()->text(2, kColAccount), "宣传费");
    window_->runCommand(VoucherCommand::Modify);
    EXPECT_EQ(script.shownTexts().back(), kSavedMessage);
    accounts.clear();
    for (const auto& l : linesOf(storePath()))
        if (std::to_string(l.number) == number) accounts.push_back(l.firstLevel + "/" + l.posted + "/" + l.summary);
    EXPECT_EQ(accounts, (std::vector<std::string>{"宣传费/宣传费/宣传", "银行存款/银行存款/"}));
}

TEST_F(VoucherWindowTest, AllocationGoesThroughTheDialogAndReachesTheLedgerOnSave) {
    open();
    window_->runCommand(VoucherCommand::New);
    const int cost = addLineByShortcut("gl", "", "");
    addLineByShortcut("xj", "", "30");
    rt::DialogScript script;
    // The allocation cell opens its dialog only for a line with an amount on one side. With none,
    // and then with 30 on both, the cell answers with a message instead.
    grid()->setCursor(cost, kColAllocation);
    window_->editVoucherCell();
    EXPECT_EQ(script.shownTexts().back(), kNoAmountMessage);
    grid()->setText(cost, kColDebit, "30");
    grid()->setText(cost, kColCredit, "30");
    window_->editVoucherCell();
    EXPECT_EQ(script.shownTexts().back(), kBothSidesMessage);
    grid()->setText(cost, kColCredit, "");

    window_->runCommand(VoucherCommand::Save);
    EXPECT_EQ(script.shownTexts().back(), kNotAllocatedMessage1);

    // Closed without 保存, the dialog leaves a new line unallocated.
    std::string shownAmount;
    // The dialog is modal and editVoucherCell does not return until it closes, so what to do
    // inside it must be registered beforehand. The hook is removed afterwards, or it would also
    // close the dialog at its next opening.
    int hook = rt::onModalShown(accounting::kCostAllocationTitle, [&](QWidget* w) {
        shownAmount = rt::find<QLineEdit>(w, "编辑框1")->text().toStdString();
        w->close();
    });
    window_->editVoucherCell();
    rt::removeModalHook(hook);
    EXPECT_EQ(shownAmount, "30");
    // The save is still refused, now with the second message: the first one belonged to a line
    // whose dialog had not been opened yet.
    window_->runCommand(VoucherCommand::Save);
    EXPECT_EQ(script.shownTexts().back(), kNotAllocatedMessage2);

    // 保存 with no share typed: the amount goes to the first column, after saying so.
    hook = rt::onModalShown(accounting::kCostAllocationTitle,
                            [&](QWidget* w) { drive::click(rt::find<QPushButton>(w, "按钮2"), Qt::LeftButton); });
    window_->editVoucherCell();
    rt::removeModalHook(hook);
    EXPECT_EQ(script.shownTexts().back(), accounting::kAllocationMismatch);
    window_->runCommand(VoucherCommand::Save);
    EXPECT_EQ(script.shownTexts().back(), kSavedMessage);
    // The row carries the fixed date, voucher number 1 and the debit of 30. Its last two fields
    // are the shares of the two columns, 30 for the first and 0 for the second.
    EXPECT_EQ(dumpTable(accounting::ledgerRowsPath(acctFolder(), "管理费用")), "2026|3|10|1||30|0|0|1|真|30|0;");
    // The work table holds the shares until the voucher is saved; once they are in the ledger it
    // has to be gone.
    EXPECT_FALSE(rt::exists(allocationWorkTablePath("管理费用")));
}

// A multi-column account picked over a damaged work table of its allocations is refused once,
// with the file named, and the line stays empty.
TEST_F(VoucherWindowTest, PickingOverADamagedAllocationWorkTableNamesItAndLeavesTheLine) {
    open();
    window_->runCommand(VoucherCommand::New);
    // A new voucher starts without work tables; one is left as a line allocated before.
    const std::string work = leaveAllocation("管理费用", 1);
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        const testsupport::DamagedTableFile damaged(work, damage, kPassword);
        rt::DialogScript script;
        // The helper inserts a fresh row on each pass, so r is a new line for each kind of damage.
        // The message list must hold exactly one entry, and the file must not be rewritten by the
        // refused pick.
        const int r = addLineByShortcut("gl", "", "");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(work)});
        EXPECT_EQ(grid()->text(r, kColAccount), "");
        EXPECT_TRUE(damaged.untouched());
    }
}

TEST_F(VoucherWindowTest, PrintsTheShownVoucherAsItsSettingsSay) {
    // Four debits of 10 against one credit of 40 make a balanced voucher of five lines.
    for (int n = 1; n <= 4; ++n) addLine(line(2026, 3, 2, n, "现金", 10, 0));
    auto last = line(2026, 3, 2, 5, "银行存款", 0, 40);
    addLine(last);
    open();
    setBox("附件框", "3");
    window_->runCommand(VoucherCommand::Print);
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    // No print setting has been written yet, so a preview is the default.
    EXPECT_TRUE(job->preview);
    ASSERT_EQ(job->pages.size(), 1u);
    const auto& lines = job->pages[0].lines;
    ASSERT_EQ(lines.size(), 14u);
    // Reads a cell of the recorded page, whose rows are tab-separated text. Rows and columns count
    // from 1: in "a\tb", column 2 gives "b" and column 3 gives "?", so a row that is too short
    // fails the comparison instead of reading past the end.
    auto cell = [&](int row, int col) {
        std::vector<std::string> cells;
        std::string s = lines[static_cast<size_t>(row - 1)];
        size_t at = 0;
        for (size_t tab; (tab = s.find('\t', at)) != std::string::npos; at = tab + 1) cells.push_back(s.substr(at, tab - at));
        cells.push_back(s.substr(at));
        return static_cast<size_t>(col) <= cells.size() ? cells[static_cast<size_t>(col - 1)] : std::string("?");
    };
    EXPECT_EQ(cell(7, 7), "附");
    EXPECT_EQ(cell(8, 7), "件");
    EXPECT_EQ(cell(9, 7), "3");
    EXPECT_EQ(cell(10, 7), "张");
    EXPECT_EQ(cell(7, 1), "摘要2");
    EXPECT_EQ(cell(13, 1), "金  额  合  计");
    const std::string blanks(13, ' ');
    EXPECT_EQ(cell(14, 1), "会计主管：" + blanks + "出纳：" + blanks + "审核：" + blanks + " 制单：" + kOperator);

    const std::string ini = acctFolder() + "\\dycc.ini";
    struct Case {
        std::string preview;
        int jobs;
        bool previewJob;
    };
    // 假 prints at once, 真 shows a preview and 否 makes no job. The window stays open throughout, so
    // the setting must be read anew at each print.
    for (const Case& c : std::vector<Case>{{"假", 1, false}, {"真", 1, true}, {"否", 0, false}}) {
        // Drops the recorded jobs, so the job pointer and the lines reference taken above must not
        // be used from here on.
        rt::printSinkForTests().clear();
        ASSERT_TRUE(rt::IniFile::write(ini, kPrintSection, "预览", c.preview));
        window_->runCommand(VoucherCommand::Print);
        ASSERT_EQ(static_cast<int>(rt::printSinkForTests().jobs().size()), c.jobs) << c.preview;
        if (c.jobs) {
            EXPECT_EQ(rt::printSinkForTests().lastJob()->preview, c.previewJob) << c.preview;
        }
    }
}

TEST_F(VoucherWindowTest, ArrowKeysLeaveTheFollowBoxAndEnterUnderAnEmptyRowListsNothing) {
    open();
    window_->runCommand(VoucherCommand::New);
    window_->runCommand(VoucherCommand::InsertRow);
    window_->runCommand(VoucherCommand::InsertRow);
    auto* follow = find<QLineEdit>("跟随框");
    // The ASSERT leaves just this lambda, not the test, so the steps after a failed call still
    // run.
    auto editAt = [&](int row) {
        grid()->setCursor(row, kColAccount);
        window_->editVoucherCell();
        ASSERT_FALSE(follow->isHidden());
    };
    editAt(2);
    drive::key(follow, Qt::Key_Up);  // the first line: nowhere to go
    EXPECT_EQ(grid()->cursor(), (rt::GridCell{2, kColAccount}));
    EXPECT_FALSE(follow->isHidden());
    drive::key(follow, Qt::Key_Down);
    EXPECT_EQ(grid()->cursor(), (rt::GridCell{3, kColAccount}));
    EXPECT_TRUE(follow->isHidden());

    editAt(3);
    // Neither end of the grid lets the cursor out: Up on row 2 and Down on row 3 both stay where
    // they are.
    drive::key(follow, Qt::Key_Down);  // the last row
    EXPECT_EQ(grid()->cursor(), (rt::GridCell{3, kColAccount}));
    // Row 2 is empty, so nothing may be started under it.
    drive::key(follow, Qt::Key_Return);
    EXPECT_TRUE(find<rt::ListBox>("科目列表框")->isHidden());
    drive::key(follow, Qt::Key_Left);
    EXPECT_EQ(grid()->cursor(), (rt::GridCell{3, kColSummary}));
    // The Left key has moved the cursor away from the account column, so the cell is opened again
    // before Right is tried.
    editAt(3);
    drive::key(follow, Qt::Key_Right);
    EXPECT_EQ(grid()->cursor(), (rt::GridCell{3, kColDetail}));
}

TEST_F(VoucherWindowTest, EnterInTheAccountListKeepsThePickedAccount) {
    open();
    window_->runCommand(VoucherCommand::New);
    window_->runCommand(VoucherCommand::InsertRow);
    const int r = grid()->rowCount() - 1;
    grid()->setCursor(r, kColAccount);
    window_->editVoucherCell();
    auto* follow = find<QLineEdit>("跟随框");
    auto* list = find<rt::ListBox>("科目列表框");
    drive::type(follow, "xj");
    // The first Enter opens the list for the typed shortcut and the second, sent to the list,
    // takes its first item. The other helper calls pickFromAccountList directly and would not
    // notice a key passed on to the grid.
    drive::key(follow, Qt::Key_Return);
    ASSERT_FALSE(list->isHidden());
    // The key goes to the list as a user presses it; it must not reach the grid after the pick.
    drive::key(list, Qt::Key_Return);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(grid()->text(r, kColAccount), "现金");
    EXPECT_EQ(grid()->text(r, kColDirection), "真");
    EXPECT_FALSE(grid()->text(r, kColKind).empty());
}

// The whole road of a hand-made voucher with the user's own keys and clicks, each sent where the
// focus is at that moment, so a control that hands the focus on is seen as a user sees it.
class VoucherByHandTest : public VoucherWindowTest {
protected:
    // Keyboard focus needs a window that is shown and active, so this waits for it. The ASSERT
    // ends this helper alone; the calling test goes on.
    void openShown() {
        open();
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(drive::waitForActive(window_.get()));
    }
    QWidget* focus() {
        QWidget* w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr) << "nothing has the focus";
        return w;
    }
    void press(Qt::Key k) { drive::key(focus(), k); }
    // Asks for the focus again before each character, because the first one typed into a cell may
    // open an editor that takes the focus, and the rest must go there.
    void typeKeys(const QString& text) {
        for (const QChar c : text) drive::type(focus(), QString(c));
    }
    // cellRect is in the grid's coordinates while clicks go to its viewport, so the point has to
    // be mapped across.
    QPoint cellCentre(int row, int col) {
        return grid()->viewport()->mapFrom(grid(), grid()->cellRect(row, col).center());
    }
    void clickCell(int row, int col) { drive::click(grid()->viewport(), Qt::LeftButton, {}, cellCentre(row, col)); }
    void doubleClickItem(rt::ListBox* list, const std::string& item) {
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i) == item) {
                const QRect r = list->visualItemRect(list->item(i));
                drive::doubleClick(list->viewport(), Qt::LeftButton, {}, r.center());
                return;
            }
        ADD_FAILURE() << "no item " << item;
    }
    // 插入行, a summary typed into its cell, the account by shortcut (Enter, Enter), then Right to
    // the amount columns and the amount typed.
    void typeLine(const QString& summary, const QString& shortcut, const QString& debit, const QString& credit) {
        kittest::click(window_.get(), "voucherToolButton2");
        const int r = grid()->rowCount() - 1;
        ASSERT_EQ(grid()->cursor(), (rt::GridCell{r, kColSummary}));
        typeKeys(summary);
        press(Qt::Key_Return);
        clickCell(r, kColAccount);
        press(Qt::Key_Return);
        auto* follow = find<QLineEdit>("跟随框");
        ASSERT_FALSE(follow->isHidden());
        EXPECT_EQ(follow->text(), "") << "the follow box opens empty";
        typeKeys(shortcut);
        press(Qt::Key_Return);
        ASSERT_EQ(focus(), find<rt::ListBox>("科目列表框"));
        press(Qt::Key_Return);
        ASSERT_EQ(grid()->cursor(), (rt::GridCell{r, kColAccount})) << "the pick stays on its line";
        ASSERT_EQ(focus(), grid());
        press(Qt::Key_Right);  // 明细科目
        press(Qt::Key_Right);  // 借方金额
        if (!debit.isEmpty()) {
            typeKeys(debit);
            press(Qt::Key_Return);
        }
        if (!credit.isEmpty()) {
            // Without a debit the cursor is still in the debit column and one Right brings it to
            // credit. If Enter after a debit has already moved it on, another Right would
            // overshoot.
            if (grid()->cursorCol() == kColDebit) press(Qt::Key_Right);
            ASSERT_EQ(grid()->cursorCol(), kColCredit);
            typeKeys(credit);
            press(Qt::Key_Return);
        }
    }
};

TEST_F(VoucherByHandTest, ATwoLineVoucherTypedAsAUserWouldLandsInTheStore) {
    openShown();
    kittest::click(window_.get(), "voucherToolButton1");  // 新建
    // Taken before saving, so the stored lines can be matched to the number the user saw.
    const std::string number = boxText("电子号框");
    // QTest types ASCII keys only; a summary typed through an input method is the same edit.
    typeLine("rent", "yh", "50", "");
    typeLine("rent", "xj", "", "50");
    EXPECT_EQ(grid()->text(2, kColAccount), "银行存款");
    EXPECT_EQ(grid()->text(3, kColAccount), "现金");
    {
        rt::DialogScript script;
        kittest::click(window_.get(), "voucherToolButton4");  // 保存
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kSavedMessage}));
    }
    struct Stored {
        int number;
        std::string account, posted, summary;
        double debit, credit;
        bool operator==(const Stored&) const = default;
    };
    // Reads back the whole store, not just this number, so a line saved twice or under another
    // number also fails the comparison.
    std::vector<Stored> stored;
    for (const auto& l : linesOf(storePath()))
        stored.push_back({l.number, l.firstLevel, l.posted, l.summary, l.debit, l.credit});
    const int n = std::stoi(number);
    EXPECT_EQ(stored, (std::vector<Stored>{{n, "银行存款", "银行存款", "rent", 50, 0}, {n, "现金", "现金", "rent", 0, 50}}));
}

// The last amount typed and 保存 clicked at once, with no Enter between: the amount is still in the
// cell's editor when the button is pressed, and it is saved with the voucher. Both roads to 保存:
// the button drawn on the window and the side bar's.
TEST_F(VoucherByHandTest, AnAmountTypedAndSavedAtOnceIsSaved) {
    struct Road {
        const char* name;
        std::function<void()> save;
    };
    const Road roads[] = {
        {"the drawn 保存", [this] { kittest::click(window_.get(), "voucherToolButton4"); }},
        {"the side bar's 保存",
         [this] {
             // Command values count from 1 and the bar's actions from 0, hence the subtraction.
             auto* bar = find<rt::ToolBar>("工具条2");
             drive::click(bar->widgetForAction(bar->actionAt(static_cast<int>(VoucherCommand::Save) - 1)));
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        openShown();
        kittest::click(window_.get(), "voucherToolButton1");  // 新建
        // The second road runs on a store that already holds the first road's voucher, so the
        // number is read from the box and the stored lines are filtered by it.
        const int number = std::stoi(boxText("电子号框"));
        typeLine("rent", "yh", "50", "");
        // With both amounts empty typeLine stops in the debit column, and the one Right that
        // follows reaches credit.
        typeLine("rent", "xj", "", "");
        press(Qt::Key_Right);
        ASSERT_EQ(grid()->cursorCol(), kColCredit);
        typeKeys("50");
        // Guards the point of the test: had the grid taken the amount already, the save would
        // prove nothing about an open editor.
        ASSERT_NE(grid()->text(3, kColCredit), "50") << "the amount is still in the cell's editor";
        {
            rt::DialogScript script;
            road.save();
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kSavedMessage}));
        }
        std::vector<std::pair<double, double>> amounts;
        for (const auto& l : linesOf(storePath()))
            if (l.number == number) amounts.emplace_back(l.debit, l.credit);
        EXPECT_EQ(amounts, (std::vector<std::pair<double, double>>{{50, 0}, {0, 50}}));
        // Destroys this window before the next one is built. open() alone would create the new
        // window first and drop the old one after.
        window_.reset();
    }
}

TEST_F(VoucherByHandTest, APickFromTheFullListByMouseFillsTheLine) {
    openShown();
    kittest::click(window_.get(), "voucherToolButton1");
    kittest::click(window_.get(), "voucherToolButton2");
    auto* follow = find<QLineEdit>("跟随框");
    auto* list = find<rt::ListBox>("科目列表框");
    // Both picks go to row 2, so the second has to replace all that the first filled in. The
    // follow box must open empty even though the cell already holds an account.
    for (const char* account : {"主营业务收入", "现金"}) {
        SCOPED_TRACE(account);
        clickCell(2, kColAccount);
        press(Qt::Key_Return);
        ASSERT_FALSE(follow->isHidden());
        EXPECT_EQ(follow->text(), "");
        typeKeys("q");  // a shortcut nothing has: the list is empty, and the box is left for the full list
        drive::doubleClick(follow);
        ASSERT_FALSE(list->isHidden());
        // The full list offers the fixture's five accounts, whatever shortcut was typed.
        EXPECT_EQ(list->count(), 5);
        doubleClickItem(list, account);
        EXPECT_TRUE(list->isHidden());
        EXPECT_EQ(grid()->cursor(), (rt::GridCell{2, kColAccount}));
        EXPECT_EQ(grid()->text(2, kColAccount), account);
        EXPECT_EQ(grid()->text(2, kColPosted), account);
        EXPECT_EQ(grid()->text(2, kColKind), "假");
    }
}

TEST_F(VoucherWindowTest, HelpOpensItsManualPageAndSettingsOpenWithoutBlocking) {
    open();
    const std::string page = rt::helpPagePath(common::kManualFile, "72");
    // The page is created here, folder included, so that Help has a file to open; the launch
    // itself is recorded and not carried out.
    std::filesystem::create_directories(std::filesystem::path(page).parent_path());
    ASSERT_TRUE(rt::writeAll(page, "<html></html>"));
    rt::clearLaunchedForTests();
    window_->runCommand(VoucherCommand::Help);
    ASSERT_EQ(rt::launchedForTests().size(), 1u);
    EXPECT_NE(rt::launchedForTests()[0].target.find("72.htm"), std::string::npos);

    window_->runCommand(VoucherCommand::PrintSettings);
    // No modal hook is set, so reaching this line at all shows that the settings window did not
    // block runCommand.
    QWidget* settings = rt::findTopLevelByTitle("会计凭证打印设置");
    ASSERT_NE(settings, nullptr);
    settings->close();
}

}  // namespace
// A skin picture narrower than the window leaves the right end of the caption row on the
// window's white: the close, maximise and minimise buttons are still drawn so that they are seen.
TEST_F(VoucherWindowTest, TheCaptionButtonsShowOnTheWhiteOfAWideWindow) {
    // A dark picture 300 wide on a window 1280 wide leaves 980 of the caption row uncovered, and
    // the buttons stand there.
    QImage picture(300, 120, QImage::Format_RGB32);
    picture.fill(QColor(28, 58, 96));
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG"));
    rt::createFolder("skin");
    rt::createFolder("skin\\bk");
    ASSERT_TRUE(rt::writeAll(common::secondBackgroundPicturePath(rt::dataRoot()), jpg.toStdString()));
    // The picture has to be in place before the window is built on it.
    open();
    window_->showNormal();
    window_->resize(1280, 780);
    window_->show();
    ASSERT_TRUE(drive::waitForExposed(window_.get()));
    // Pending layout and paint events are worked off first, so the button positions and the
    // picture grabbed below belong to the same size.
    QCoreApplication::processEvents();
    common::KitSurface* kit = kittest::surfaceOf(window_.get());
    ASSERT_NE(kit, nullptr);
    const QImage shot = window_->grab().toImage();
    for (int flag : {common::kCaptionClose, common::kCaptionMaximise, common::kCaptionMinimise}) {
        // Where the kit finds the button on the window: its caption row.
        const int id = kit->captionButtonId(flag);
        // Starts as an empty box: x at the window's width so that the first hit lowers it, and h
        // at 0 to mark that no row has been found. Rows are scanned from the top, so the first hit
        // gives y.
        common::ItemRect r{window_->width(), 0, 0, 0};
        int right = -1, bottom = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < window_->width(); ++x)
                if (kit->itemAt(x, y) == id) {
                    r.x = std::min(r.x, x), right = std::max(right, x), bottom = std::max(bottom, y);
                    if (r.h == 0) r.y = y, r.h = 1;
                }
        // If no point matched, right is still -1 and the width comes out as -1 - 1280 + 1 = -1280,
        // which the check below catches before any pixel is read.
        r.w = right - r.x + 1, r.h = bottom - r.y + 1;
        ASSERT_GT(r.w, 0) << flag;
        ASSERT_GT(r.x, 300) << "the button stands past the picture";
        unsigned darkest = 0xFFFFFF, lightest = 0;
        // Grey values run from 0 to 255, so these starting values make the first pixel set both
        // the darkest and the lightest colour.
        int darkGrey = 256, lightGrey = -1;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const QRgb p = shot.pixel(x, y);
                if (qGray(p) < darkGrey) darkGrey = qGray(p), darkest = p & 0xFFFFFF;
                if (qGray(p) > lightGrey) lightGrey = qGray(p), lightest = p & 0xFFFFFF;
            }
        // Compares the extremes inside the button's own box. A sign drawn in the colour of its
        // ground would make both the same and fail, whichever of the two is the light one.
        EXPECT_GE(common::contrastRatio(darkest, lightest), 3.0) << "caption button " << flag << " cannot be seen";
    }
}

}  // namespace voucherstest
