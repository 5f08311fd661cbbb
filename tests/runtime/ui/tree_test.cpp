// The tree control: the content byte form, the pre-order index, selection causes, editing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <functional>
#include <tuple>

#include "runtime/ui/tree.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace {

// Writes an entry by hand, independently of the encoder: title, NUL, five little-endian int32.
void entry(std::string& out, const std::string& title, int image, int selImage, int value, int flag, int level) {
    out += title;
    out.push_back('\0');
    for (int v : {image, selImage, value, flag, level})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF));
}

std::string sampleContent() {
    std::string bytes;
    entry(bytes, "全部", 0, 1, 0, 0, 1);
    entry(bytes, "食品", 2, 3, 1, 0, 2);
    entry(bytes, "饮料", 2, 3, 2, 1, 2);
    entry(bytes, "日用品", 0, 1, 3, 0, 1);
    entry(bytes, "洗涤", 4, 5, 4, -1, 3);  // two levels below the item before it
    return bytes;
}

struct CauseSpy {
    std::vector<std::pair<int, int>> events;
    explicit CauseSpy(rt::Tree& t) {
        QObject::connect(&t, &rt::Tree::selectionChangedBy, [this](int item, int cause) { events.emplace_back(item, cause); });
    }
};

TEST(Tree, ContentLoadsLevelsParentsAndRoundTrips) {
    rt::Tree tree;
    const std::string bytes = sampleContent();
    EXPECT_EQ(tree.setContent(bytes), 5);
    ASSERT_EQ(tree.itemCount(), 5);
    const int parents[] = {-1, 0, 0, -1, 3};
    const int levels[] = {1, 2, 2, 1, 3};
    const char* titles[] = {"全部", "食品", "饮料", "日用品", "洗涤"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tree.parentOf(i), parents[i]);
        EXPECT_EQ(tree.level(i), levels[i]);
        EXPECT_EQ(tree.title(i), titles[i]);
        EXPECT_EQ(tree.value(i), i);  // the writer stored each item's position as its value
        EXPECT_EQ(tree.indexOf(tree.treeItem(i)), i);
    }
    EXPECT_TRUE(tree.hasChildren(0));
    EXPECT_FALSE(tree.hasChildren(2));
    EXPECT_EQ(tree.image(4), 4);
    EXPECT_EQ(tree.selectedImage(4), 5);
    EXPECT_EQ(tree.positionFlag(4), -1);
    EXPECT_EQ(tree.path(4), "日用品\\洗涤");
    EXPECT_EQ(tree.path(2, "/"), "全部/饮料");
    EXPECT_EQ(tree.content(), bytes);
    EXPECT_EQ(tree.treeItem(5), nullptr);
    EXPECT_EQ(tree.treeItem(-1), nullptr);
    EXPECT_EQ(tree.parentOf(9), -1);
}

TEST(Tree, MalformedTailKeepsTheItemsReadSoFar) {
    const std::string good = sampleContent();
    struct Case {
        const char* name;
        std::string bytes;
        int items;
    } cases[] = {
        {"title without its numbers", good + "半截", 5},
        {"numbers cut short", good + std::string("坏\0\1\0\0", 7), 5},
        {"empty", "", 0},
        {"first entry cut", good.substr(0, 10), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Tree tree;
        tree.addItem(-1, "旧");
        EXPECT_EQ(tree.setContent(c.bytes), c.items);
        EXPECT_EQ(tree.itemCount(), c.items);
        if (c.items) {
            EXPECT_EQ(tree.title(4), "洗涤");
        }
    }
}

TEST(Tree, SelectionChangeCarriesItsCause) {
    rt::Tree tree;
    tree.setContent(sampleContent());
    tree.expandAll();
    tree.resize(300, 300);
    tree.show();
    ASSERT_TRUE(drive::waitForExposed(&tree));
    CauseSpy spy(tree);

    tree.setCurrent(1);
    const QRect r = tree.visualItemRect(tree.treeItem(3));
    drive::click(tree.viewport(), Qt::LeftButton, {}, r.center());
    drive::key(&tree, Qt::Key_Down);
    tree.setCurrent(-1);

    const std::vector<std::pair<int, int>> expected{{1, 0}, {3, 1}, {4, 2}, {-1, 0}};
    EXPECT_EQ(spy.events, expected);
    EXPECT_EQ(tree.current(), -1);
}

TEST(Tree, AddDeleteAndClearKeepTheIndexRight) {
    rt::Tree tree;
    tree.setContent(sampleContent());
    tree.setCurrent(1);
    CauseSpy spy(tree);

    EXPECT_EQ(tree.addItem(0, "糖果"), 3);   // last child of 0, so before 日用品
    EXPECT_EQ(tree.level(3), 2);
    EXPECT_EQ(tree.parentOf(3), 0);
    EXPECT_EQ(tree.title(4), "日用品");
    EXPECT_EQ(tree.addItem(-1, "其他", 6, 7), 6);
    EXPECT_EQ(tree.level(6), 1);
    EXPECT_EQ(tree.selectedImage(6), 7);
    EXPECT_EQ(tree.addItem(42, "x"), -1);
    EXPECT_EQ(tree.addItem(-2, "x"), -1);
    EXPECT_EQ(tree.current(), 1);          // adding never selects
    EXPECT_TRUE(spy.events.empty());
    tree.setCurrent(3);                     // an added item can be chosen at once
    EXPECT_EQ(spy.events, (std::vector<std::pair<int, int>>{{3, 0}}));
    EXPECT_EQ(tree.current(), 3);

    EXPECT_TRUE(tree.deleteItem(0));        // with its three children
    EXPECT_EQ(tree.itemCount(), 3);
    EXPECT_EQ(spy.events.back().second, 0);  // the current item went with them
    EXPECT_EQ(tree.title(0), "日用品");
    EXPECT_EQ(tree.parentOf(1), 0);
    EXPECT_FALSE(tree.deleteItem(3));
    tree.clearItems();
    EXPECT_EQ(tree.itemCount(), 0);
    EXPECT_EQ(tree.current(), -1);
}

TEST(Tree, InPlaceEditReportsTextAndWhetherItWasAccepted) {
    rt::Tree tree;
    tree.setContent(sampleContent());
    tree.expandAll();
    tree.show();
    ASSERT_TRUE(drive::waitForExposed(&tree));
    std::vector<std::tuple<int, std::string, bool>> ends;
    QObject::connect(&tree, &rt::Tree::editFinished,
                     [&](int item, const std::string& text, bool accepted) { ends.emplace_back(item, text, accepted); });

    struct Case {
        int key;
        bool accepted;
        const char* title;
    } cases[] = {{Qt::Key_Return, true, "零食"}, {Qt::Key_Escape, false, "零食"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(tree.beginEdit(1));
        auto* editor = tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(c.accepted ? "零食" : "作废");
        drive::key(editor, static_cast<Qt::Key>(c.key));
        QCoreApplication::processEvents();  // Enter commits through a queued call
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
        EXPECT_EQ(tree.title(1), c.title);
    }
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], std::make_tuple(1, std::string("零食"), true));
    EXPECT_EQ(std::get<2>(ends[1]), false);
    EXPECT_FALSE(tree.beginEdit(99));
}

TEST(Tree, EncodeAndDecodeAgree) {
    std::vector<rt::TreeEntry> entries{{"甲", 1, 2, 3, 4, 1}, {"", 0, 0, -7, 0, 2}, {"丙", 0, 0, 0, 0, 1}};
    const auto back = rt::decodeTreeContent(rt::encodeTreeContent(entries));
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].title, entries[i].title);
        EXPECT_EQ(back[i].value, entries[i].value);
        EXPECT_EQ(back[i].level, entries[i].level);
        EXPECT_EQ(back[i].image, entries[i].image);
    }
}

// The content form ends a title at its NUL, so a NUL inside one would shift every later entry of
// a tree file. Titles holding one are refused where they enter, and by the encoder.
TEST(Tree, TitlesHoldingANulAreRefused) {
    const std::string nul("半\0截", 5);
    rt::Tree tree;
    tree.setContent(sampleContent());
    struct Case {
        const char* name;
        bool ok;
        std::function<bool()> call;
    } cases[] = {
        {"setTitle with a NUL", false, [&] { return tree.setTitle(1, nul); }},
        {"setTitle with a NUL at the end", false, [&] { return tree.setTitle(1, std::string("食品\0", 7)); }},
        {"setTitle past the end", false, [&] { return tree.setTitle(9, "x"); }},
        {"addItem with a NUL", false, [&] { return tree.addItem(0, nul) >= 0; }},
        {"addItem at the top with a NUL", false, [&] { return tree.addItem(-1, nul) >= 0; }},
        {"setTitle plain", true, [&] { return tree.setTitle(2, "果汁"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.ok);
    }
    EXPECT_EQ(tree.itemCount(), 5);
    EXPECT_EQ(tree.title(1), "食品");
    EXPECT_EQ(tree.title(2), "果汁");

    EXPECT_EQ(rt::encodeTreeContent({{"甲", 0, 0, 1, 0, 1}, {nul, 0, 0, 2, 0, 1}}), "");
    // Reached through the raw item, the title still never reaches a file: the content is refused whole.
    tree.treeItem(3)->setText(0, QString::fromStdString(nul));
    EXPECT_EQ(tree.content(), "");
}

TEST(Tree, InPlaceEditWithANulRevertsTheTitle) {
    rt::Tree tree;
    tree.setContent(sampleContent());
    tree.expandAll();
    tree.show();
    ASSERT_TRUE(drive::waitForExposed(&tree));
    std::vector<std::tuple<int, std::string, bool>> ends;
    QObject::connect(&tree, &rt::Tree::editFinished,
                     [&](int item, const std::string& text, bool accepted) { ends.emplace_back(item, text, accepted); });
    ASSERT_TRUE(tree.beginEdit(1));
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(std::string("零\0食", 7)));
    drive::key(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.title(1), "食品");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_tuple(1, std::string("食品"), false));
}

// The base classes delete the model while they run, and it then resets: by then no handler of
// the tree may still be connected, since the tree's own members are gone.
TEST(Tree, HandlersAreCutBeforeTheBaseClassesGo) {
    auto* tree = new rt::Tree;
    tree->setContent(sampleContent());
    tree->setCurrent(1);
    std::vector<bool> stillConnected;
    QObject probe;
    // destroyed() comes from ~QWidget, after ~Tree and before the model is deleted.
    QObject::connect(tree, &QObject::destroyed, &probe, [&] {
        stillConnected = {QObject::disconnect(tree, &QTreeWidget::currentItemChanged, tree, nullptr),
                          QObject::disconnect(tree, &QTreeWidget::itemActivated, tree, nullptr),
                          QObject::disconnect(tree, &QTreeWidget::itemDoubleClicked, tree, nullptr)};
    });
    delete tree;
    EXPECT_EQ(stillConnected, (std::vector<bool>{false, false, false}));
}

}  // namespace

namespace {

// Whether an item's title fits the room the view gives it (its cell, after the indentation).
bool titleShowsWhole(rt::Tree& t, int index) {
    QTreeWidgetItem* item = t.treeItem(index);
    const QRect cell = t.visualRect(t.indexFromItem(item));
    const int margins = 2 * (t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1);
    return QFontMetrics(t.font()).horizontalAdvance(item->text(0)) + margins <= cell.width();
}

}  // namespace

// A title deep in a tree shows whole: the column grows past a narrow view, which scrolls
// sideways to it; a shallow tree's column still fills the view's width, where a selection shows.
TEST(Tree, DeepTitlesShowWholeAndShallowOnesFillTheView) {
    rt::Tree t;
    t.resize(160, 200);
    t.show();
    std::string deep;
    const char* titles[] = {"服装鞋帽", "男士服装", "上装", "衬衫", "长袖衬衫", "商务正装衬衫",
                            "纯棉免烫系列", "春夏新款", "华东区域专供", "大码加肥系列", "条纹印花款", "二零二六年限定款"};
    int level = 0;
    for (const char* title : titles) entry(deep, title, 0, 0, 0, 0, ++level);
    ASSERT_EQ(t.setContent(deep), 12);
    t.expandAll();
    QCoreApplication::processEvents();
    for (int i = 0; i < t.itemCount(); ++i) EXPECT_TRUE(titleShowsWhole(t, i)) << t.title(i);
    EXPECT_GT(t.horizontalScrollBar()->maximum(), 0);
    // Folded again, only the top titles show, and the column is the view's width once more.
    t.collapseAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.header()->sectionSize(0), t.viewport()->width());

    ASSERT_EQ(t.setContent(sampleContent()), 5);
    t.expandAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.header()->sectionSize(0), t.viewport()->width());
    EXPECT_EQ(t.horizontalScrollBar()->maximum(), 0);
}
