// Standard controls: tool bar indexes, status parts, tab pages, links, pictures, menus, texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QToolButton>

#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace {

// The indent is room in front of the first button: the buttons move right, a click at a
// button's centre still reaches that button, and the indexes do not count the indent.
TEST(ToolBar, AnIndentMovesTheButtonsAndKeepsTheirIndexes) {
    QWidget window;
    window.resize(600, 60);
    rt::ToolBar bar(&window);
    bar.setGeometry(0, 0, 600, 40);
    bar.addButton("新建");
    bar.addSeparatorItem();
    bar.addButton("修改");
    window.show();
    ASSERT_TRUE(drive::waitForExposed(&window));
    // Separators have actions too, so index 2 is the second button here. The widget is looked up
    // on every call, so no pointer is kept across the change of indent.
    auto button = [&](int i) { return bar.widgetForAction(bar.actionAt(i)); };
    // Read only after the window is exposed, when the bar has been laid out; it is the baseline
    // for both later position checks.
    const int plainX = button(0)->x();
    bar.setIndent(300);
    // Qt lays widgets out again through posted events, so the new positions can be read only after
    // these have run.
    QApplication::processEvents();
    EXPECT_EQ(bar.indent(), 300);
    EXPECT_GE(button(0)->x(), plainX + 300);
    EXPECT_GT(button(2)->x(), button(0)->x());
    EXPECT_EQ(bar.itemCount(), 3);
    EXPECT_EQ(bar.caption(2), "修改");
    std::vector<int> clicked;
    QObject::connect(&bar, &rt::ToolBar::buttonClicked, [&](int i) { clicked.push_back(i); });
    drive::click(button(0), Qt::LeftButton, {}, button(0)->rect().center());
    // The second button is hit-tested without a click: childAt must find it at its own centre, and
    // the list of clicks therefore still holds just 0.
    EXPECT_EQ(window.childAt(button(2)->mapTo(&window, button(2)->rect().center())), button(2));
    EXPECT_EQ(clicked, std::vector<int>{0});
    bar.setIndent(0);
    QApplication::processEvents();
    EXPECT_EQ(button(0)->x(), plainX);
}

TEST(ToolBar, SeparatorsCountInTheIndexes) {
    rt::ToolBar bar;
    // The layout a bill window uses: buttons at 0, 2, 4 with separators between.
    EXPECT_EQ(bar.addButton("新增"), 0);
    EXPECT_EQ(bar.addSeparatorItem(), 1);
    EXPECT_EQ(bar.addButton("保存"), 2);
    EXPECT_EQ(bar.addSeparatorItem(), 3);
    EXPECT_EQ(bar.addButton("打印"), 4);
    std::vector<int> clicks;
    // Connected before the first click, because the final check covers clicks made by the program
    // and by the mouse in one list.
    QObject::connect(&bar, &rt::ToolBar::buttonClicked, [&](int i) { clicks.push_back(i); });

    EXPECT_TRUE(bar.click(2));
    EXPECT_FALSE(bar.click(1));  // a separator is not a button
    EXPECT_TRUE(bar.isSeparatorAt(3));
    EXPECT_EQ(bar.caption(4), "打印");
    EXPECT_EQ(bar.caption(1), "");
    EXPECT_EQ(bar.state(0), rt::ToolBar::kStateEnabled);
    // The state is a set of flags; 0 clears the enabled one, and the button then refuses click().
    bar.setState(4, 0);
    EXPECT_EQ(bar.state(4), 0);
    EXPECT_FALSE(bar.click(4));  // disabled
    bar.setCaption(0, "不可用");
    EXPECT_EQ(bar.caption(0), "不可用");
    // The left click further down needs this, since a disabled button 4 would not report it.
    bar.enableAll();
    EXPECT_EQ(bar.state(4), rt::ToolBar::kStateEnabled);

    bar.show();
    auto* printButton = qobject_cast<QToolButton*>(bar.widgetForAction(bar.actionAt(4)));
    ASSERT_NE(printButton, nullptr);
    drive::click(printButton, Qt::LeftButton);
    std::vector<std::tuple<int, int, int>> right;
    QObject::connect(&bar, &rt::ToolBar::buttonRightClicked, [&](int i, int x, int y) { right.emplace_back(i, x, y); });
    // The point is given in the button's own coordinates and must come back as 3, 4. Measured from
    // the bar it would differ, as other items stand before this button.
    drive::click(printButton, Qt::RightButton, {}, QPoint(3, 4));
    // click(2) adds 2 and the left mouse click adds 4; the refused clicks on 1 and 4 and the right
    // click add nothing.
    EXPECT_EQ(clicks, (std::vector<int>{2, 4}));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0], std::make_tuple(4, 3, 4));
}

// Alt with a button's letter clicks it while its window is active: the letter its caption marks
// with "&", or one given apart, which shows after the caption and outlives a new caption. A
// disabled or hidden button takes no key, and neither does a button of another window.
TEST(ToolBar, AltWithAButtonsLetterClicksIt) {
    QWidget window;
    window.resize(600, 80);
    rt::ToolBar bar(&window);
    bar.setGeometry(0, 0, 600, 40);
    auto* box = new QLineEdit(&window);
    box->setGeometry(0, 44, 100, 22);
    bar.addButton("保存(&B)");
    bar.addSeparatorItem();
    const int receipt = bar.addButton("小票打印");
    const int plain = bar.addButton("打印");
    // The letter is given in lower case, yet it is shown as "(P)" and answers Alt+P.
    ASSERT_TRUE(bar.setShortcutLetter(receipt, 'p'));
    EXPECT_FALSE(bar.setShortcutLetter(1, 'Q'));  // a separator
    EXPECT_FALSE(bar.setShortcutLetter(plain, '5'));
    window.show();
    ASSERT_TRUE(drive::waitForActive(&window));
    // The keys go to the edit box and not to the bar, so the letters have to work from wherever
    // the focus is in the window.
    box->setFocus();
    std::vector<int> clicks;
    QObject::connect(&bar, &rt::ToolBar::buttonClicked, [&](int i) { clicks.push_back(i); });
    // Reads what the button displays, which can differ from caption(): the letter given apart
    // appears only here.
    auto shown = [&](int i) { return qobject_cast<QToolButton*>(bar.widgetForAction(bar.actionAt(i)))->text(); };

    drive::key(box, Qt::Key_B, Qt::AltModifier);
    drive::key(box, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(clicks, (std::vector<int>{0, receipt}));
    EXPECT_EQ(shown(0), QStringLiteral("保存(B)"));
    EXPECT_EQ(shown(receipt), QStringLiteral("小票打印(P)"));
    EXPECT_EQ(bar.caption(receipt), "小票打印");
    EXPECT_EQ(bar.shortcutLetter(0), 'B');
    // 0 stands for a button without a letter, and passing 0 to setShortcutLetter takes the letter
    // away again.
    EXPECT_EQ(bar.shortcutLetter(plain), 0);

    bar.setCaption(receipt, "不可用");
    EXPECT_EQ(shown(receipt), QStringLiteral("不可用(P)"));
    EXPECT_EQ(bar.caption(receipt), "不可用");
    clicks.clear();
    bar.setState(0, 0);
    // The enabled flag stays set, so hiding alone has to block the key; button 0 covers the
    // disabled case.
    bar.setState(receipt, rt::ToolBar::kStateEnabled | rt::ToolBar::kStateHidden);
    drive::key(box, Qt::Key_B, Qt::AltModifier);
    drive::key(box, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(clicks.empty());

    // Enabled and visible again, so that the missing letter is the only reason Alt+P does nothing
    // below.
    bar.setState(receipt, rt::ToolBar::kStateEnabled);
    ASSERT_TRUE(bar.setShortcutLetter(receipt, 0));
    EXPECT_EQ(shown(receipt), QStringLiteral("不可用"));
    drive::key(box, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(clicks.empty());

    // Another window's keys are its own.
    QWidget other;
    auto* otherBox = new QLineEdit(&other);
    other.show();
    ASSERT_TRUE(drive::waitForActive(&other));
    // Button 0 was disabled above; it has to be enabled here, or the check would pass without
    // testing which window is active.
    bar.setState(0, rt::ToolBar::kStateEnabled);
    drive::key(otherBox, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(clicks.empty());
}

TEST(StandardControls, StatusPartsTabPagesAndTexts) {
    rt::StatusBar status;
    // Parts run from 0 to 3, so part 4 below is the first index out of range and is refused.
    EXPECT_EQ(status.partCount(), 4);
    EXPECT_TRUE(status.setPartText(3, "操作员：张三"));
    EXPECT_EQ(status.partText(3), "操作员：张三");
    EXPECT_FALSE(status.setPartText(4, "x"));

    rt::TabControl tabs;
    std::vector<int> pages;
    // Connected before any page exists: the first page added becomes current and reports 0,
    // setCurrentPage(2) reports 2, and the refused page 5 reports nothing.
    QObject::connect(&tabs, &rt::TabControl::pageChanged, [&](int i) { pages.push_back(i); });
    tabs.addPage("基本");
    tabs.addPage("价格");
    tabs.addPage("库存");
    EXPECT_TRUE(tabs.setCurrentPage(2));
    EXPECT_EQ(tabs.currentPage(), 2);
    EXPECT_EQ(tabs.pageTitle(1), "价格");
    tabs.setPageEnabled(1, false);
    EXPECT_FALSE(tabs.isTabEnabled(1));
    EXPECT_FALSE(tabs.setCurrentPage(5));
    EXPECT_EQ(pages, (std::vector<int>{0, 2}));

    QLineEdit edit;
    int changes = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changes; });
    EXPECT_TRUE(rt::setTextOf(&edit, "抹零"));  // a program change raises the text event too
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rt::textOf(&edit), "抹零");

    rt::RichEdit rich;
    rich.setText("A4\r\nA5");
    // Line ends are normalised: CR LF goes in and a single LF comes out, so the text read back can
    // be shorter than the text set.
    EXPECT_EQ(rich.text(), "A4\nA5");

    rt::DateBox date;
    std::vector<rt::DateTime> dates;
    QObject::connect(&date, &rt::DateBox::changed, [&](const rt::DateTime& d) { dates.push_back(d); });
    date.setValue(rt::DateTime{2024, 2, 29});
    EXPECT_EQ(date.value(), (rt::DateTime{2024, 2, 29}));
    ASSERT_EQ(dates.size(), 1u);
    // A default-constructed date does not clear the box; the last value stays.
    date.setValue(rt::DateTime{});
    EXPECT_EQ(date.value(), (rt::DateTime{2024, 2, 29}));
}

TEST(StandardControls, HyperlinkOpensThroughTheLauncherOnClick) {
    rt::HyperlinkBox link;
    link.setAddress("http://www.example.com");
    link.resize(200, 20);
    link.show();
    drive::click(&link, Qt::LeftButton);
    // Asserted rather than expected, because the next lines index entry 0.
    ASSERT_EQ(rt::launchedForTests().size(), 1u);
    EXPECT_EQ(rt::launchedForTests()[0].kind, rt::LaunchRequest::Url);
    EXPECT_EQ(rt::launchedForTests()[0].target, "http://www.example.com");
}

TEST(StandardControls, PictureBoxReadsGifAndRefusesJunk) {
    // Sides of different length let the size check notice a swapped width and height.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        SCOPED_TRACE(format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, format));
        rt::PictureBox box;
        // The length is passed explicitly, since encoded image data may contain zero bytes. Only
        // the size is compared afterwards: JPG is lossy, so its pixels need not come back exactly.
        EXPECT_TRUE(box.loadBytes(std::string_view(bytes.constData(), bytes.size())));
        EXPECT_EQ(box.picture().size(), QSize(4, 3));
    }
    // Qt writes no GIF, so a 1x1 one spelled out byte by byte.
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                 0x44, 0x01, 0x00, 0x3B};
    rt::PictureBox gifBox;
    // sizeof takes in the whole array; a view made from the pointer alone would end at the first
    // zero byte.
    EXPECT_TRUE(gifBox.loadBytes(std::string_view(reinterpret_cast<const char*>(gif), sizeof gif)));
    EXPECT_EQ(gifBox.picture().size(), QSize(1, 1));
    rt::PictureBox box;
    // Refused data returns false and leaves the box without a picture; a file that cannot be read
    // is likewise reported by the return value.
    EXPECT_FALSE(box.loadBytes("not a picture"));
    EXPECT_FALSE(box.hasPicture());
    EXPECT_FALSE(box.loadFile("/nonexistent/x.gif"));
}

TEST(StandardControls, PopupMenuNeverBlocksAndReportsTheChoice) {
    rt::PopupMenu menu;
    menu.addItem("修改");
    menu.addSeparatorItem();
    menu.addItem("删除");
    std::vector<int> chosen;
    QObject::connect(&menu, &rt::PopupMenu::chosenItem, [&](int i) { chosen.push_back(i); });
    menu.showAt(QPoint(10, 10));  // returns at once
    // Indexes count the separator, as in the tool bar: 0 and 2 are items, 1 is the separator and
    // cannot be chosen.
    EXPECT_TRUE(menu.choose(2));
    EXPECT_FALSE(menu.choose(1));
    menu.setItemEnabled(0, false);
    EXPECT_FALSE(menu.choose(0));
    // The refused choices, separator 1 and disabled item 0, raise no signal.
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace
