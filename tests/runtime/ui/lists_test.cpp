// Lists and combo boxes: which changes raise events, items and their data staying aligned.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

#include "runtime/ui/lists.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace {

// Drives list boxes, checked lists and combo boxes both by simulated input and by calls from code,
// and checks which of the two raise events and that data, ticks and texts stay with their items.
// Event tests connect lambdas that record the arguments in local vectors, then compare these with
// the expected sequence. Clicks go to a list's viewport at a point taken from the item's
// rectangle, so a list is shown and exposed before it is clicked.
QPoint rowCentre(QListWidget& list, int row) { return list.visualItemRect(list.item(row)).center(); }

// Three items, shown and exposed, so clicks and keys reach them.
void showPayments(rt::ListBox& list) {
    for (const char* s : {"现金", "刷卡", "挂账"})
        list.add(s);
    list.resize(200, 200);
    list.show();
    // A failed ASSERT only returns from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_TRUE(drive::waitForExposed(&list));
}

TEST(EventOrigin, ListCurrentFromCodeIsSilentAUserChoiceIsNot) {
    rt::ListBox list;
    ASSERT_NO_FATAL_FAILURE(showPayments(list));
    std::vector<int> chosen;
    QObject::connect(&list, &rt::ListBox::chosen, [&](int i) { chosen.push_back(i); });

    list.setCurrent(2);
    EXPECT_EQ(list.current(), 2);
    EXPECT_TRUE(chosen.empty());
    drive::click(list.viewport(), Qt::LeftButton, {}, rowCentre(list, 1));
    drive::click(list.viewport(), Qt::LeftButton, {}, rowCentre(list, 1));  // same item again
    drive::key(&list, Qt::Key_Down);
    list.setCurrent(-1);
    // The two clicks on item 1 give 1 and 1, since choosing the current item again counts, and
    // Down gives 2. The calls setCurrent(2) and setCurrent(-1) add nothing.
    EXPECT_EQ((std::vector<int>{1, 1, 2}), chosen);
    EXPECT_EQ(list.current(), -1);
}

// A user's click or key is asked first; refused, the current item stays and nothing is raised.
// Code choosing an item is never asked.
TEST(EventOrigin, AListChoiceGuardRefusesClicksAndKeys) {
    struct Case {
        const char* name;
        std::function<void(rt::ListBox&)> act;
        std::pair<int, int> asked;  // from, to
    };
    // The expected pairs start from item 1, which each run makes current before it acts.
    const Case cases[] = {
        {"a click on another item", [](rt::ListBox& l) { drive::click(l.viewport(), Qt::LeftButton, {}, rowCentre(l, 2)); }, {1, 2}},
        {"a click on the current item", [](rt::ListBox& l) { drive::click(l.viewport(), Qt::LeftButton, {}, rowCentre(l, 1)); }, {1, 1}},
        {"a right click on another item", [](rt::ListBox& l) { drive::click(l.viewport(), Qt::RightButton, {}, rowCentre(l, 2)); }, {1, 2}},
        {"a middle click on another item", [](rt::ListBox& l) { drive::click(l.viewport(), Qt::MiddleButton, {}, rowCentre(l, 0)); }, {1, 0}},
        {"a double click on another item",
         [](rt::ListBox& l) {
             drive::click(l.viewport(), Qt::LeftButton, {}, rowCentre(l, 0));
             QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, rowCentre(l, 0));
         },
         {1, 0}},
        {"a key down", [](rt::ListBox& l) { drive::key(&l, Qt::Key_Down); }, {1, 2}},
    };
    for (const bool allow : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (allow ? ", allowed" : ", refused"));
            rt::ListBox list;
            ASSERT_NO_FATAL_FAILURE(showPayments(list));
            list.setFocus();
            std::vector<std::pair<int, int>> asked;
            list.setChoiceGuard([&](int from, int to) {
                asked.emplace_back(from, to);
                return allow;
            });
            // The guard is already set, so this also checks that code is not asked: a question
            // here would be recorded ahead of the case's own and fail the comparison with
            // asked.front().
            list.setCurrent(1);
            std::vector<int> chosen, doubleClicked;
            QObject::connect(&list, &rt::ListBox::chosen, [&](int i) { chosen.push_back(i); });
            QObject::connect(&list, &rt::ListBox::doubleClickedAt, [&](int i) { doubleClicked.push_back(i); });
            c.act(list);
            // Calling front() on an empty vector is undefined, so the test stops here if the guard
            // was not asked.
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.front(), c.asked);
            // When allowed, the number of questions and events is left open, as the double click
            // case acts twice; only the first of each is compared.
            if (allow) {
                EXPECT_EQ(list.current(), c.asked.second);
                EXPECT_EQ(chosen.front(), c.asked.second);
            } else {
                // A refused action asks once, even in the double click case, where a click and a
                // double click both land on item 0.
                EXPECT_EQ(asked.size(), 1u);
                EXPECT_EQ(list.current(), 1);
                // Qt keeps the current item and the selection apart, so a refusal has to leave
                // both on item 1.
                EXPECT_EQ(list.selectedItems().size(), 1);
                // value(0) gives a null pointer for an empty selection, so this line fails cleanly
                // where an index would crash.
                EXPECT_EQ(list.selectedItems().value(0), list.item(1));
                EXPECT_TRUE(chosen.empty());
                EXPECT_TRUE(doubleClicked.empty());
            }
        }
}

TEST(EventOrigin, ComboChosenEvenForTheSameItemAndTextChangedAlsoFromCode) {
    rt::ComboBox combo;
    for (const char* s : {"人民币", "美元", "港币"})
        combo.add(s);
    std::vector<int> chosen;
    std::vector<std::string> texts;
    QObject::connect(&combo, &rt::ComboBox::chosen, [&](int i) { chosen.push_back(i); });
    QObject::connect(&combo, &rt::ComboBox::textChanged, [&](const std::string& t) { texts.push_back(t); });

    // A change from code leaves chosen silent but does raise textChanged, which is why texts[0]
    // below is 美元.
    combo.setCurrent(1);
    EXPECT_TRUE(chosen.empty());
    // A user's choice from the list; choosing the current item again still counts.
    emit combo.activated(1);
    emit combo.activated(1);
    // activated is QComboBox's own signal for a user's choice. Emitted twice for item 1, it must
    // give two entries although the index did not change.
    EXPECT_EQ(chosen, (std::vector<int>{1, 1}));

    combo.setEditable(true);
    combo.setText("欧元");
    EXPECT_EQ(combo.text(), "欧元");
    drive::type(combo.lineEdit(), "X");
    // The indexing below needs these entries. The typed text is read with back(), so further
    // changes in between are allowed.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "美元");
    EXPECT_EQ(texts[1], "欧元");
    EXPECT_EQ(texts.back(), "欧元X");
}

TEST(EventOrigin, ComboKeyboardChoiceFiresChosen) {
    rt::ComboBox combo;
    combo.add("甲");
    combo.add("乙");
    combo.show();
    std::vector<int> chosen;
    QObject::connect(&combo, &rt::ComboBox::chosen, [&](int i) { chosen.push_back(i); });
    // QComboBox makes the first item added to it current, so Down moves from 0 to 1.
    drive::key(&combo, Qt::Key_Down);
    EXPECT_EQ(chosen, std::vector<int>{1});
    int opened = 0;
    QObject::connect(&combo, &rt::ComboBox::dropDownAboutToOpen, [&] { ++opened; });
    combo.showPopup();
    combo.hidePopup();
    // Opening the popup from code raises the event too, once, and closing it adds nothing.
    EXPECT_EQ(opened, 1);
}

// A name longer than its editable combo shows its start while the user is not typing in it: the
// line edit puts its cursor, and so its view, at the end of a text it is given.
TEST(Lists, AnEditableComboShowsTheStartOfALongNameUnlessItIsBeingTyped) {
    QWidget window;
    auto* combo = new rt::ComboBox(&window);
    auto* other = new QLineEdit(&window);
    combo->setEditable(true);
    combo->setGeometry(0, 0, 80, 24);
    other->setGeometry(0, 40, 80, 24);
    const std::string longName = "上海市浦东新区张江高科技园区服装批发有限公司";
    combo->add("甲");
    combo->add(longName);
    window.show();
    ASSERT_TRUE(drive::waitForActive(&window));
    // Focus goes to the other box first; with the combo focused, the loop would test the typing
    // state instead.
    other->setFocus();

    // The cases run in order on one combo. The third passes through item 0 so that choosing item 1
    // is a real change, and the last sets the text already there, where the text stays equal but
    // the line edit would still move its cursor to the end.
    for (const auto& [how, set] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"its text set", [&] { combo->setText(longName + "二"); }},
             {"an item chosen from code", [&] { combo->setCurrent(1); }},
             {"a choice from the list", [&] { combo->setCurrent(0); combo->setCurrentIndex(1); }},
             {"the same text set again", [&] { combo->setEditText(combo->currentText()); }}}) {
        set();
        // repaint() paints at once, so anything done at paint time has happened before the cursor
        // is read.
        combo->lineEdit()->repaint();
        EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << how;
    }
    // Typing keeps the cursor where the typing is; leaving the box shows the start again.
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    // The loop left the cursor at the start, where X would go in front of the name.
    combo->lineEdit()->end(false);
    drive::type(combo->lineEdit(), "X");
    EXPECT_EQ(combo->text(), longName + "X");
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), combo->lineEdit()->text().size());
    other->setFocus();
    // Work queued by the focus change has to run before the cursor is read.
    QApplication::processEvents();
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
    EXPECT_EQ(combo->text(), longName + "X");
}

TEST(Lists, ItemDataStaysWithItsItem) {
    rt::ListBox list;
    list.add("甲");
    list.add("丙");
    list.setItemData(0, "001");
    list.setItemData(1, "003");
    EXPECT_TRUE(list.insert(1, "乙"));
    list.setItemData(1, "002");
    EXPECT_FALSE(list.insert(9, "x"));
    EXPECT_TRUE(list.remove(0));
    EXPECT_FALSE(list.remove(5));
    // Inserting 乙 at 1 moved 丙 and its "003" to 2, and removing 甲 moved both down by one, so they
    // are now 0 and 1. The refused insert at 9 and remove at 5 changed nothing.
    EXPECT_EQ(list.items(), (std::vector<std::string>{"乙", "丙"}));
    EXPECT_EQ(list.itemData(0), "002");
    EXPECT_EQ(list.itemData(1), "003");
    EXPECT_TRUE(list.setItemText(1, "丁"));
    EXPECT_EQ(list.itemText(1), "丁");
    // An index past the end reads as an empty text.
    EXPECT_EQ(list.itemText(7), "");

    rt::ComboBox combo;
    combo.add("a");
    combo.add("c");
    combo.setItemData(1, "C");
    // c moves from 1 to 2 and has to take its data "C" along.
    combo.insert(1, "b");
    EXPECT_EQ(combo.itemData(2), "C");
    EXPECT_EQ(combo.items(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Lists, CheckedListTicksAndRemovesTicked) {
    rt::CheckedListBox list;
    for (const char* s : {"一月", "二月", "三月", "四月"})
        list.add(s);
    EXPECT_TRUE(list.checkedIndexes().empty());  // added unticked
    list.setChecked(1, true);
    list.setChecked(3, true);
    EXPECT_EQ(list.checkedIndexes(), (std::vector<int>{1, 3}));
    // Removing 二月 first would shift 四月 from 3 to 2, so a forward walk over the old indexes would
    // miss it. The result is the number removed.
    EXPECT_EQ(list.removeChecked(), 2);
    EXPECT_EQ(list.items(), (std::vector<std::string>{"一月", "三月"}));
    list.checkAll();
    EXPECT_TRUE(list.checked(0) && list.checked(1));
    list.checkAll(false);
    EXPECT_TRUE(list.checkedIndexes().empty());

    list.resize(200, 200);
    list.show();
    ASSERT_TRUE(drive::waitForExposed(&list));
    std::vector<std::pair<int, bool>> clicks;
    // The tick is read inside the handler, so the vector keeps the state as it was when the event
    // was raised.
    QObject::connect(&list, &rt::CheckedListBox::clickedAt, [&](int i) { clicks.emplace_back(i, list.checked(i)); });
    // Clicking the tick box toggles it; the event sees the new state.
    const QRect r = list.visualItemRect(list.item(1));
    drive::click(list.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, 1);
    // Comparing that state with the final one shows up a tick that changes only after the event.
    EXPECT_EQ(clicks[0].second, list.checked(1));
}

}  // namespace
