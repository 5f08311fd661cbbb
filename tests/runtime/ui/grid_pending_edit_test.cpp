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

constexpr int kTextCol = 1, kListCol = 2, kNumberCol = 3;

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
        grid->setColCount(4);
        grid->setRowCount(3);
        grid->setColumnKind(kListCol, rt::CellKind::DropDown);
        grid->setColumnKind(kNumberCol, rt::CellKind::Numeric, 2);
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

struct Act {
    const char* name;
    std::function<void(ActingWindow&)> run;
};

// Whatever of the window acts on what its grid holds.
std::vector<Act> windowActs() {
    return {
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
}

TEST(GridPendingEdit, ReachesTheModelBeforeAnyOtherControlOfTheWindowActs) {
    const std::vector<Act> acts = windowActs();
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

namespace {

// A number cell holding 0.75, double-clicked and typed on as a person mends a discount: the text
// goes on the end, so 0.8 typed gives 0.750.8.
QLineEdit* typeOnANumber(ActingWindow& w, const QString& typed) {
    w.grid->setText(1, kNumberCol, "0.75");
    w.grid->setCursor(1, kNumberCol);
    w.grid->setFocus();
    const QPoint at = w.grid->visualRect(w.grid->gridModel().index(1, kNumberCol)).center();
    drive::click(w.grid->viewport(), Qt::LeftButton, {}, at);
    drive::doubleClick(w.grid->viewport(), Qt::LeftButton, {}, at);
    auto* line = qobject_cast<QLineEdit*>(openEditor(*w.grid));
    if (line) drive::type(line, typed);
    return line;
}

}  // namespace

// A number cell whose edit is no number keeps its value and the edit open on what was typed,
// says so once, and nothing acts on the old value meanwhile: not the window's controls, nor a
// move to another cell. Once mended the edit goes in as any other; Esc gives it up.
TEST(GridNumberEdit, ATextThatIsNoNumberIsRefusedAndStaysOpenToBeMended) {
    // A menu whose title is pressed while the edit is refused does not open.
    std::vector<Act> ends;
    for (Act& act : windowActs())
        if (std::string(act.name) != "a menu item") ends.push_back(std::move(act));
    ends.push_back({"a menu", [](ActingWindow& w) {
                        drive::click(w.menuBar, Qt::LeftButton, {}, w.menuBar->actionGeometry(w.menu->menuAction()).center());
                        if (w.menu->isVisible())
                            drive::click(w.menu, Qt::LeftButton, {}, w.menu->actionGeometry(w.saveItem).center());
                    }});
    const auto cellCentre = [](ActingWindow& w, int r, int c) {
        return w.grid->visualRect(w.grid->gridModel().index(r, c)).center();
    };
    ends.push_back({"Enter", [](ActingWindow& w) { drive::key(openEditor(*w.grid), Qt::Key_Return); }});
    ends.push_back({"Tab", [](ActingWindow& w) { drive::key(openEditor(*w.grid), Qt::Key_Tab); }});
    ends.push_back({"the arrow down", [](ActingWindow& w) { drive::key(openEditor(*w.grid), Qt::Key_Down); }});
    ends.push_back({"a click on another cell", [cellCentre](ActingWindow& w) {
                        drive::click(w.grid->viewport(), Qt::LeftButton, {}, cellCentre(w, 2, kTextCol));
                    }});
    ends.push_back({"code handing it over", [](ActingWindow& w) {
                        if (rt::commitCellEdits(&w)) w.seen.push_back("handed over");
                    }});
    for (const Act& end : ends) {
        SCOPED_TRACE(end.name);
        ActingWindow w;
        w.show();
        ASSERT_TRUE(drive::waitForActive(&w));
        QSignalSpy edited(w.grid, &rt::Grid::cellEdited);
        QLineEdit* line = typeOnANumber(w, "0.8");
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->text().toStdString(), "0.750.8") << "every key typed is kept";
        EXPECT_TRUE(w.grid->editRefused());
        rt::DialogScript script;
        end.run(w);
        // Enter ends an edit through a queued call, and the message follows the end it refused.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{rt::kNotANumberMessage});
        ASSERT_EQ(openEditor(*w.grid), line) << "the edit stays open";
        EXPECT_EQ(line->text().toStdString(), "0.750.8");
        EXPECT_EQ(w.grid->text(1, kNumberCol), "0.75");
        EXPECT_EQ(w.grid->cursor(), (rt::GridCell{1, kNumberCol}));
        EXPECT_TRUE(w.seen.empty()) << "acted on the old value";
        EXPECT_EQ(edited.count(), 0);
        if (QApplication::activeWindow() != &w) {
            w.activateWindow();
            ASSERT_TRUE(drive::waitForActive(&w));
        }
        EXPECT_TRUE(line->hasFocus()) << "the keyboard is back in the editor";

        // Mended, the same end hands it over and acts.
        line->selectAll();
        drive::type(line, "0.8");
        end.run(w);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(script.shownTexts().size(), 1u);
        EXPECT_EQ(w.grid->text(1, kNumberCol), "0.8");
        EXPECT_EQ(edited.count(), 1);
    }
}

TEST(GridNumberEdit, EscGivesARefusedEditUpAndAClearedCellOrANumberIsTaken) {
    ActingWindow w;
    w.show();
    ASSERT_TRUE(drive::waitForActive(&w));
    rt::DialogScript script;
    QLineEdit* line = typeOnANumber(w, "-");
    ASSERT_NE(line, nullptr);
    drive::key(line, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(openEditor(*w.grid), nullptr);
    EXPECT_EQ(w.grid->text(1, kNumberCol), "0.75");
    EXPECT_TRUE(script.shownTexts().empty());

    struct Case {
        const char *typed, *kept;
    } taken[] = {{"", ""}, {" 12 ", " 12 "}, {"-3.5", "-3.5"}, {".5", ".5"}};
    for (const Case& c : taken) {
        SCOPED_TRACE(c.typed);
        QLineEdit* box = typeOnANumber(w, "");
        ASSERT_NE(box, nullptr);
        box->selectAll();
        box->del();
        drive::type(box, c.typed);
        drive::key(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openEditor(*w.grid), nullptr);
        EXPECT_EQ(w.grid->text(1, kNumberCol), c.kept);
    }

    // A cell showing a text no number reads as (a money figure with its thousands comma) is opened
    // and left as it was: nothing new was typed, so nothing is refused.
    w.grid->setText(1, kNumberCol, "1,234.50");
    w.grid->setCursor(1, kNumberCol);
    w.grid->setFocus();
    drive::key(w.grid, Qt::Key_F2);
    QWidget* shown = openEditor(*w.grid);
    ASSERT_NE(shown, nullptr);
    drive::key(shown, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openEditor(*w.grid), nullptr);
    EXPECT_EQ(w.grid->text(1, kNumberCol), "1,234.50");
    EXPECT_TRUE(script.shownTexts().empty());
}

namespace {

// Opens the cell on 1 with F2 and types on to its end, as "1.2." comes of ".2." typed on a 1.
QLineEdit* typeOnTheEnd(rt::Grid& grid, int col, const QString& typed) {
    grid.setText(1, col, "1");
    grid.setCursor(1, col);
    grid.setFocus();
    drive::key(&grid, Qt::Key_F2);
    QWidget* editor = openEditor(grid);
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (auto* box = qobject_cast<QComboBox*>(editor)) line = box->lineEdit();
    if (!line) return nullptr;
    line->end(false);
    drive::type(line, typed);
    return line;
}

}  // namespace

// A text cell or a list cell one may type into, marked numbers-only, refuses what is no number as a
// number cell does: the message once, the editor kept on the text, the cell's value unchanged.
TEST(GridNumberEdit, ANumbersOnlyColumnOfAnotherKindRefusesAsANumberCellDoes) {
    const struct {
        const char* name;
        int col;
        bool numbersOnly;
        const char* typed;
        bool refused;
    } cases[] = {
        {"a text column", kTextCol, true, ".2.", true},
        {"a list column", kListCol, true, ".2.", true},
        {"a text column", kTextCol, true, ".25", false},
        {"an unmarked text column", kTextCol, false, ".2.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.typed);
        ActingWindow w;
        w.grid->setColumnInputKind(kListCol, rt::kDropDownFree);
        w.grid->setColumnNumbersOnly(c.col, c.numbersOnly);
        EXPECT_EQ(w.grid->columnNumbersOnly(c.col), c.numbersOnly);
        w.show();
        ASSERT_TRUE(drive::waitForActive(&w));
        QSignalSpy edited(w.grid, &rt::Grid::cellEdited);
        rt::DialogScript script;
        QLineEdit* line = typeOnTheEnd(*w.grid, c.col, c.typed);
        ASSERT_NE(line, nullptr);
        const std::string text = line->text().toStdString();
        drive::key(line, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.refused) {
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{rt::kNotANumberMessage});
            EXPECT_NE(openEditor(*w.grid), nullptr) << "the edit stays open";
            EXPECT_EQ(w.grid->text(1, c.col), "1");
            EXPECT_EQ(edited.count(), 0);
        } else {
            EXPECT_TRUE(script.shownTexts().empty());
            EXPECT_EQ(openEditor(*w.grid), nullptr);
            EXPECT_EQ(w.grid->text(1, c.col), text);
        }
    }
}
