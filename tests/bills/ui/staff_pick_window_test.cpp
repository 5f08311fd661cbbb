// The staff picker over a roster of three: moving names between the lists, what it refuses, the
// list it stores in jsyg.edb, and a save that fails half-way.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "bills/bills_windows.h"
#include "bills/core/bills_fixture.h"
#include "bills/ui/printing/staff_pick_window.h"
#include "hr/hr.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace {

// Works the staff picker through its buttons: names move between the roster list on the left and
// the chosen list on the right, and saving writes the right list to the handler table. Tests judge
// a save by reading that table again through stored(), not by what the window shows. What is
// stored before the window opens and the module's billOpenFlag decide how it starts, so tests set
// both before opening it.
class StaffPick : public billstest::BillsFixture {
protected:
    void SetUp() override {
        BillsFixture::SetUp();
        for (const common::TableDef* t : {&hr::rosterTable(), &hr::handlerTable()})
            if (!rt::exists(t->programPath())) makeTable(*t);
        // The roster's order is the order of the left list, and the tests pick names by that
        // index.
        for (const char* name : {"甲", "乙", "丙"}) append(hr::rosterTable().programPath(), {rt::Value("0"), rt::Value(name)});
        fillModule(bills::BillGroup::Purchases);
    }
    void TearDown() override {
        // The pointer turns null by itself when a test has already deleted the window, so it is
        // not deleted twice.
        if (window_) delete window_.data();
        BillsFixture::TearDown();
    }
    // Gives null when no window was opened, so callers that could meet this check it first.
    QWidget* open() {
        window_ = bills::openStaffPickWindow(module_, &owner_);
        return window_;
    }
    static rt::ListBox* left(QWidget* w) { return rt::find<rt::ListBox>(w, "列表框1"); }
    static rt::ListBox* right(QWidget* w) { return rt::find<rt::ListBox>(w, "列表框2"); }
    // Static, like the two list lookups, so that lambdas without a captured fixture can call it.
    static void click(QWidget* w, const char* name) { drive::click(rt::find<QPushButton>(w, name), Qt::LeftButton); }
    std::vector<std::string> stored() {
        return hr::staffNames(fx_, hr::handlerTable().programPath(), password_);
    }

    QWidget owner_;
    QPointer<QWidget> window_;
};

TEST_F(StaffPick, ChosenNamesMoveRightAndAreStoredInTheirOrder) {
    // Made before the window opens, so a message from opening, moving or saving would be counted
    // too.
    rt::DialogScript script;
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "经手人过滤");
    ASSERT_EQ(left(w)->items(), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_TRUE(right(w)->items().empty());
    // Index 1 is 乙. Once it is gone, index 0 is still 甲, the second name moved.
    left(w)->setCurrent(1);
    click(w, "按钮1");
    EXPECT_EQ(left(w)->items(), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(left(w)->current(), 1) << "the name that moved up is chosen";
    left(w)->setCurrent(0);
    click(w, "按钮1");
    click(w, "按钮3");
    EXPECT_TRUE(w->isVisible()) << "saving keeps the window open";
    EXPECT_TRUE(script.shown().empty()) << "a save that worked says nothing";
    // The order of picking is stored, not the roster's: 乙 was moved before 甲.
    EXPECT_EQ(stored(), (std::vector<std::string>{"乙", "甲"}));
}

TEST_F(StaffPick, MovingWithNothingChosenAsksForAChoice) {
    struct Case {
        const char* button;
        bool moveLastFirst;  // move the last left name first, which leaves nothing chosen
    } cases[] = {{"按钮1", false}, {"按钮2", false}, {"按钮1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.moveLastFirst ? " after the last name" : ""));
        QWidget* w = open();
        if (c.moveLastFirst) {
            // Index 2 is the last of the three names, so none can move up into its place and the
            // choice is lost.
            left(w)->setCurrent(2);
            click(w, "按钮1");
            EXPECT_EQ(left(w)->current(), -1);
        }
        // Made only after the preparing move, so the single message counted belongs to the click
        // under test.
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "请选择对象");
        click(w, c.button);
        EXPECT_EQ(script.shown().size(), 1u);
        // Each case starts from a new window, with no choice or moved name left from the case
        // before.
        delete w;
    }
}

// The stored handlers stand on the right beside the whole roster; moving them back and saving
// empties the table.
TEST_F(StaffPick, StoredHandlersShowAndAnEmptyListEmptiesTheTable) {
    // The name is stored twice on purpose: neither storing nor showing may merge equal names.
    ASSERT_TRUE(hr::saveHandlerNames(fx_, hr::handlerTable().programPath(), password_, {"乙", "乙"}));
    QWidget* w = open();
    EXPECT_EQ(left(w)->count(), 3);
    EXPECT_EQ(right(w)->items(), (std::vector<std::string>{"乙", "乙"}));
    right(w)->setCurrent(0);
    click(w, "按钮2");
    // Needs no new choice, because the second 乙 moved up into the chosen place after the first
    // click.
    click(w, "按钮2");
    // Names moved back go to the end, even though the roster's own 乙 is already on the left.
    EXPECT_EQ(left(w)->items(), (std::vector<std::string>{"甲", "乙", "丙", "乙", "乙"}));
    click(w, "按钮3");
    EXPECT_TRUE(stored().empty());
}

TEST_F(StaffPick, TypedNamesOnlyWhenTheModuleWasOpenedOnItsOwn) {
    QWidget* w = open();
    EXPECT_FALSE(rt::find<QLineEdit>(w, "编辑框1")->isVisible());
    delete w;

    // The flag is changed between two windows, as the visibility of the box is checked on a newly
    // opened one.
    module_.context.billOpenFlag = 0;
    w = open();
    auto* box = rt::find<QLineEdit>(w, "编辑框1");
    EXPECT_TRUE(box->isVisible());
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "不能加入空项目");
    // The box is still empty here, so the click must be refused and add nothing.
    click(w, "按钮4");
    box->setText(QString::fromUtf8("丁"));
    click(w, "按钮4");
    EXPECT_EQ(right(w)->items(), (std::vector<std::string>{"丁"}));
    EXPECT_TRUE(box->text().isEmpty());
    // Just the one message, so adding 丁 went through without a word.
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"不能加入空项目"}));
}

// A handler table whose 姓名 field takes only dates: the first record is written, the second
// fails, and the table keeps the list it had.
TEST_F(StaffPick, AFailedSaveLeavesTheOldList) {
    const std::string path = hr::handlerTable().programPath();
    // SetUp has already made this table with its usual fields; it must go before one with a date
    // field can take its path.
    ASSERT_TRUE(rt::deleteFile(path));
    makeTable(path, {{hr::kStaffName, rt::FieldKind::DateTime, 8}});
    // A date fits the changed field, so this record can be written again by the save that later
    // fails.
    append(path, {rt::Value("2026-05-01")});
    const auto before = stored();
    ASSERT_EQ(before.size(), 1u);

    rt::DialogScript script;
    script.answerMessage(rt::kOk, "保存失败");
    QWidget* w = open();
    // 乙 is placed behind the stored date on the right. The save therefore writes the date first
    // and only then meets a name that is no date, with the old list already being replaced.
    left(w)->setCurrent(1);
    click(w, "按钮1");
    click(w, "按钮3");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dynamic_cast<bills::StaffPickWindow&>(*w).holdsUnsavedInput()) << "a failed save saved nothing";
    EXPECT_EQ(stored(), before);
}

// The close over handlers moved or typed and not saved asks first; 否 keeps the window and the list.
TEST_F(StaffPick, ClosingOverAnUnsavedListAsksFirst) {
    ASSERT_TRUE(hr::saveHandlerNames(fx_, hr::handlerTable().programPath(), password_, {"乙"}));
    // The typed cases below need the name box, which is shown with this flag at 0.
    module_.context.billOpenFlag = 0;
    // Built directly instead of through open(), so the shared close check owns each window and
    // window_ stays empty.
    const auto openWindow = [this] {
        return std::unique_ptr<rt::Window>(new bills::StaffPickWindow(module_.context, bills::kHandlerFilterMode));
    };
    // The whole stored list becomes one text, so a changed name, number of names or order is seen
    // in one comparison.
    const auto storedText = [this] { return testsupport::joinedRows(std::vector<std::vector<std::string>>{stored()}); };
    const auto save = [](rt::Window& w) { click(&w, "按钮3"); };
    // Each subject gives a label, how to open the window, the change left unsaved, how to save it,
    // how to read what is stored, and a test that the change is still in the window.
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"a name moved right",
         openWindow,
         [](rt::Window& w) {
             // 甲 lands behind the stored 乙, so looking at the last name on the right is enough to
             // recognise it.
             left(&w)->setCurrent(0);
             click(&w, "按钮1");
         },
         save, storedText, [](rt::Window& w) { return right(&w)->items().back() == "甲"; }},
        {"a handler moved back",
         openWindow,
         [](rt::Window& w) {
             // The left list ends in 丙 before the move, so a 乙 at its end can only be the one
             // moved back.
             right(&w)->setCurrent(0);
             click(&w, "按钮2");
         },
         save, storedText, [](rt::Window& w) { return left(&w)->items().back() == "乙"; }},
        {"a name typed and added",
         openWindow,
         [](rt::Window& w) {
             rt::find<QLineEdit>(&w, "编辑框1")->setText(QString::fromUtf8("丁"));
             click(&w, "按钮4");
         },
         save, storedText, [](rt::Window& w) { return right(&w)->items().back() == "丁"; }},
        {"a name typed and not yet added",
         openWindow,
         [](rt::Window& w) { rt::find<QLineEdit>(&w, "编辑框1")->setText(QString::fromUtf8("戊")); },
         [](rt::Window& w) {
             // The typed name is not in the list yet and has to be added before the save can store
             // it.
             click(&w, "按钮4");
             click(&w, "按钮3");
         },
         storedText,
         [](rt::Window& w) { return rt::find<QLineEdit>(&w, "编辑框1")->text() == QString::fromUtf8("戊"); }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

TEST_F(StaffPick, AModeWithoutAListClosesAtOnce) {
    // 提成员工 is a mode this picker has no list for. The opener must answer with null, not with a
    // window that is already closed.
    EXPECT_EQ(bills::openStaffPickWindow(module_, &owner_, "提成员工"), nullptr);
}

}  // namespace
