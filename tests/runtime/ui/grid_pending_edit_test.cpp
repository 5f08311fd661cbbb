// A cell edit still open when another control of the grid's window acts: the value typed or picked
// is in the grid's model when that control's handler reads it, and it is handed over once.
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/hotkeys.h"
#include "runtime/ui/keys.h"
#include "support/ui_drive.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kTextCol = 1, kListCol = 2;

// A window as the program builds them: a grid, and controls that act on what it holds. Whatever
// acts notes the grid's two cells of row 1 at that moment. The window's own surface acts on a
// release, as the buttons the skin draws on a window do; F1 reaches the window as a key the
// editor leaves unused.
class ActingWindow : public QWidget {
public:
    ActingWindow() {
        resize(520, 320);
        toolbar = new rt::ToolBar(this);
        toolbar->setGeometry(0, 0, 300, 28);
        toolbar->addButton("保存");
        connect(toolbar, &rt::ToolBar::buttonClicked, this, [this](int) { note(); });
        flat = new QPushButton("生成", this);
        flat->setFocusPolicy(Qt::NoFocus);
        flat->setGeometry(420, 40, 80, 24);
        connect(flat, &QPushButton::clicked, this, [this] { note(); });
        plain = new QPushButton("确定", this);
        plain->setGeometry(420, 70, 80, 24);
        connect(plain, &QPushButton::clicked, this, [this] { note(); });
        menuBar = new QMenuBar(this);
        menuBar->setGeometry(300, 0, 120, 24);
        menu = menuBar->addMenu("文件");
        saveItem = menu->addAction("保存");
        connect(saveItem, &QAction::triggered, this, [this] { note(); });
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(QKeySequence(Qt::Key_F9));
        shortcut->setShortcutContext(Qt::WindowShortcut);
        addAction(shortcut);
        connect(shortcut, &QAction::triggered, this, [this] { note(); });
        hotkeyLabel = new rt::HotkeyLabel(this);
        hotkeyLabel->hide();
        hotkey = rt::registerHotkey(hotkeyLabel, hotkeyLabel, 0, rt::vkFromQtKey(Qt::Key_F11));
        connect(hotkeyLabel, &rt::HotkeyLabel::feedback, this, [this](int) { note(); });

        grid = new rt::Grid(this, "明细表");
        grid->setGeometry(10, 40, 400, 200);
        grid->setColCount(3);
        grid->setRowCount(3);
        grid->setColumnKind(kListCol, rt::CellKind::DropDown);
        connect(grid, &rt::Grid::editStarting, this, [this](int, int, bool*) { grid->setDropDownItems({"东区", "西区"}); });
    }
    ~ActingWindow() override { rt::unregisterHotkey(hotkeyLabel, hotkey); }

    std::vector<std::string> seen;
    rt::Grid* grid = nullptr;
    rt::ToolBar* toolbar = nullptr;
    QPushButton *flat = nullptr, *plain = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* menu = nullptr;
    QAction* saveItem = nullptr;
    rt::HotkeyLabel* hotkeyLabel = nullptr;
    int hotkey = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { note(); }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F1) note();
        else QWidget::keyPressEvent(e);
    }

private:
    void note() { seen.push_back(grid->text(1, kTextCol) + "|" + grid->text(1, kListCol)); }
};

QWidget* openEditor(rt::Grid& g) {
    for (QWidget* w : g.viewport()->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) &&
            w->parentWidget() == g.viewport())
            return w;
    return nullptr;
}

// Where the keyboard is: the open editor, or the grid once the edit is over.
QWidget* keyboardOwner(ActingWindow& w) {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == &w ? focus : w.grid;
}

// The edit the user leaves open: a text typed into a cell, or an item picked from a cell's list.
void typeInTextCell(ActingWindow& w) {
    w.grid->setCursor(1, kTextCol);
    w.grid->setFocus();
    // Typed straight onto the cell: the first key opens the editor and goes into it.
    drive::type(w.grid, "L");
    auto* line = qobject_cast<QLineEdit*>(openEditor(*w.grid));
    ASSERT_NE(line, nullptr);
    drive::type(line, "i");
}

void pickInListCell(ActingWindow& w) {
    w.grid->setCursor(1, kListCol);
    w.grid->setFocus();
    drive::key(w.grid, Qt::Key_F2);
    auto* box = qobject_cast<QComboBox*>(openEditor(*w.grid));
    ASSERT_NE(box, nullptr);
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    drive::click(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_FALSE(list->isVisible());
    ASSERT_EQ(box->currentText().toStdString(), "东区");
}

TEST(GridPendingEdit, ReachesTheModelBeforeAnyOtherControlOfTheWindowActs) {
    struct Act {
        const char* name;
        std::function<void(ActingWindow&)> run;
    };
    const std::vector<Act> acts = {
        {"a tool button", [](ActingWindow& w) { drive::click(w.toolbar->widgetForAction(w.toolbar->actionAt(0))); }},
        {"a button that takes no focus", [](ActingWindow& w) { drive::click(w.flat); }},
        {"a button that takes the focus", [](ActingWindow& w) { drive::click(w.plain); }},
        {"the window's drawn surface", [](ActingWindow& w) { drive::click(&w, Qt::LeftButton, {}, QPoint(460, 200)); }},
        {"a menu item",
         [](ActingWindow& w) {
             drive::click(w.menuBar, Qt::LeftButton, {}, w.menuBar->actionGeometry(w.menu->menuAction()).center());
             ASSERT_TRUE(w.menu->isVisible());
             drive::click(w.menu, Qt::LeftButton, {}, w.menu->actionGeometry(w.saveItem).center());
         }},
        {"a shortcut", [](ActingWindow& w) { drive::key(keyboardOwner(w), Qt::Key_F9); }},
        {"a program hotkey", [](ActingWindow& w) { drive::key(keyboardOwner(w), Qt::Key_F11); }},
        {"a key of the window", [](ActingWindow& w) { drive::key(keyboardOwner(w), Qt::Key_F1); }},
    };
    struct Edit {
        const char* name;
        void (*leaveOpen)(ActingWindow&);
        const char* seen;
    };
    const Edit edits[] = {{"typed", typeInTextCell, "Li|"}, {"picked", pickInListCell, "|东区"}};
    for (const Edit& edit : edits)
        for (const Act& act : acts) {
            SCOPED_TRACE(std::string(edit.name) + " then " + act.name);
            ActingWindow w;
            w.show();
            ASSERT_TRUE(drive::waitForActive(&w));
            QSignalSpy edited(w.grid, &rt::Grid::cellEdited);
            QSignalSpy ended(w.grid, &rt::Grid::editEnded);
            edit.leaveOpen(w);
            ASSERT_NE(openEditor(*w.grid), nullptr);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            act.run(w);
            QCoreApplication::processEvents();
            EXPECT_EQ(w.seen, std::vector<std::string>{edit.seen});
            EXPECT_EQ(edited.count(), 1);
            EXPECT_EQ(ended.count(), 1);
            EXPECT_EQ(openEditor(*w.grid), nullptr) << "the editor closes with the hand-over";
            // Once: acting again hands nothing over a second time. (The offscreen platform leaves
            // no window active once a popup has closed; a desktop gives the activation back.)
            if (QApplication::activeWindow() != &w) {
                w.activateWindow();
                ASSERT_TRUE(drive::waitForActive(&w));
            }
            act.run(w);
            QCoreApplication::processEvents();
            EXPECT_EQ(w.seen.size(), 2u);
            EXPECT_EQ(edited.count(), 1);
            EXPECT_EQ(ended.count(), 1);
        }
}

// A press inside the grid (another cell, its editor) and a click in another window leave the
// edit to the grid's own rules: the editor of a cell stays open while the user works in it.
TEST(GridPendingEdit, StaysOpenForPressesInsideTheGridAndInOtherWindows) {
    ActingWindow w;
    w.show();
    ASSERT_TRUE(drive::waitForActive(&w));
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(drive::waitForExposed(&other));
    QSignalSpy edited(w.grid, &rt::Grid::cellEdited);
    typeInTextCell(w);
    QWidget* editor = openEditor(*w.grid);
    ASSERT_NE(editor, nullptr);
    drive::click(editor);
    drive::click(&other);
    drive::key(editor, Qt::Key_Shift);
    EXPECT_EQ(openEditor(*w.grid), editor);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(w.grid->text(1, kTextCol), "");
    // Code hands it over as the window's controls do.
    rt::commitCellEdits(&w);
    EXPECT_EQ(w.grid->text(1, kTextCol), "Li");
    EXPECT_EQ(edited.count(), 1);
    EXPECT_FALSE(w.grid->commitEdit());
}

}  // namespace
