// The grid on screen: cursor rules, edit permissions, in-place editors and the
// events callers connect to, driven by real key and mouse events under the offscreen platform.
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "support/ui_drive.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A shown grid: header row plus `dataRows` rows, four columns of 60 px.
struct ShownGrid {
    // Built without a parent, so the grid is a top-level window of its own. As a member it is
    // destroyed with the ShownGrid, so tests that loop over cases get a fresh grid on each pass.
    rt::Grid g{nullptr, "物流高级表"};
    // The default gives rows 0 to 3: the header and data rows 1 to 3. The shape is set before the
    // texts and widths because a width given to a column past the last one is ignored.
    explicit ShownGrid(int dataRows = 3) {
        g.setColCount(4);
        g.setRowCount(dataRows + 1);
        for (int c = 0; c < 4; ++c) {
            g.setText(0, c, "列" + std::to_string(c));
            g.setColumnWidth(c, 60);
        }
        g.resize(400, 300);
        g.show();
        // The wait has to come last in the setup: centre() and the mouse helpers need a laid-out,
        // exposed window. EXPECT is used because gtest's ASSERT macros return from the function
        // and cannot stand in a constructor.
        EXPECT_TRUE(drive::waitForExposed(&g));
    }
    // The point is in viewport coordinates, which is why click() sends its events to the viewport
    // and not to the grid itself. For a row scrolled out of view the point lies outside the
    // viewport.
    QPoint centre(int r, int c) { return g.visualRect(g.gridModel().index(r, c)).center(); }
    void click(int r, int c, Qt::MouseButton button = Qt::LeftButton) { drive::click(g.viewport(), button, {}, centre(r, c)); }
    // The open editor; closed ones linger hidden until their deferred delete.
    template <class T = QLineEdit> T* editor() {
        // The search goes through all descendants, so asking for a QLineEdit also finds the one
        // inside an editable combo box. The drop-down cases of the typing test rely on that. With
        // no visible editor the result is null, which tests use to prove that no editor opened.
        for (T* w : g.viewport()->findChildren<T*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }
    QLineEdit* lineEditor() { return editor<QLineEdit>(); }
    // Enter in an editor commits through a queued call.
    static void press(QWidget* editor, Qt::Key key) {
        // Order matters: processEvents runs the queued commit, and only then is there a closed
        // editor to delete. Deferred deletes are sent explicitly because processEvents alone does
        // not deliver them here. After an accepted Return or an Escape the caller's editor pointer
        // must not be used again.
        drive::key(editor, key);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Each case runs on its own grid with data rows 1 to 3. Deleting a row puts the cursor in column 0
// of the same row number, or of the new last row: (3, 2) becomes (2, 0). Deleting the last column
// keeps the row and steps back one column. When no data row is left the cursor becomes (-1, -1).
TEST(GridCursor, DeleteInsertAndCutKeepTheCursorWhereTheRulesSay) {
    struct Case {
        const char* name;
        rt::GridCell before;
        std::function<void(rt::Grid&)> act;
        rt::GridCell after;
    };
    // Two cases need a closer look. In "delete every data row" the cut to two rows leaves the
    // cursor on (1, 1) and must stay silent, since one move is expected for the whole act. In
    // "insert a row" the cursor stays at (2, 1) by number, so it now stands on what was row 1
    // before.
    const std::vector<Case> cases = {
        {"delete the cursor row", {1, 2}, [](rt::Grid& g) { g.deleteRow(1); }, {1, 0}},
        {"delete the last row", {3, 2}, [](rt::Grid& g) { g.deleteRow(3); }, {2, 0}},
        {"delete a row above", {3, 1}, [](rt::Grid& g) { g.deleteRow(1); }, {2, 0}},
        {"delete every data row", {1, 1}, [](rt::Grid& g) { g.setRowCount(2); g.deleteRow(1); }, {-1, -1}},
        {"cut to the header", {2, 1}, [](rt::Grid& g) { g.setRowCount(1); }, {-1, -1}},
        {"insert a row", {2, 1}, [](rt::Grid& g) { g.insertRow(1); }, {2, 1}},
        {"delete the cursor column", {1, 3}, [](rt::Grid& g) { g.deleteColumn(3); }, {1, 2}},
        {"clear from code", {2, 2}, [](rt::Grid& g) { g.setCursor(-1, -1); }, {-1, -1}},
        {"outside the grid", {2, 2}, [](rt::Grid& g) { g.setCursor(9, 0); }, {-1, -1}},
        {"no cursor stays none", {-1, -1}, [](rt::Grid& g) { g.deleteRow(1); }, {-1, -1}},
    };
    for (const auto& k : cases) {
        ShownGrid s;
        s.g.setCursor(k.before.row, k.before.col);
        ASSERT_EQ(s.g.cursor(), k.before) << k.name;
        // The spy starts after the cursor has been placed, so the count covers the act alone.
        QSignalSpy moved(&s.g, &rt::Grid::cursorMoved);
        k.act(s.g);
        EXPECT_EQ(s.g.cursor(), k.after) << k.name;
        // The grid's cursor and the view's current index are separate readings that must not drift
        // apart: a cursor of (-1, -1) has to go with an invalid current index.
        EXPECT_EQ(s.g.currentIndex().isValid(), k.after.row >= 0) << k.name << ": the view agrees";
        // An act that ends where it began must report nothing; any other must report exactly once
        // and give the final cell, with no intermediate stops.
        if (k.after == k.before) {
            EXPECT_EQ(moved.count(), 0) << k.name;
        } else {
            ASSERT_EQ(moved.count(), 1) << k.name;
            EXPECT_EQ(moved.at(0).at(0).toInt(), k.after.row) << k.name;
            EXPECT_EQ(moved.at(0).at(1).toInt(), k.after.col) << k.name;
        }
    }
}

// The four acts give three moves: none to (1, 1), then (2, 1), then (2, 2). Only the first and the
// last enter a new column, so cursorEntersColumn fires twice, with column 2 as the last one.
TEST(GridCursor, EveryCursorChangeIsReported) {
    ShownGrid s;
    QSignalSpy moved(&s.g, &rt::Grid::cursorMoved);
    QSignalSpy column(&s.g, &rt::Grid::cursorEntersColumn);
    s.g.setCursor(1, 1);                 // from code
    s.g.setCursor(1, 1);                 // no change, no event
    s.click(2, 1);                       // by mouse, same column
    drive::key(&s.g, Qt::Key_Right);
    ASSERT_EQ(moved.count(), 3);
    EXPECT_EQ(moved.at(1), (QList<QVariant>{2, 1}));
    EXPECT_EQ(moved.at(2), (QList<QVariant>{2, 2}));
    EXPECT_EQ(s.g.cursor(), (rt::GridCell{2, 2}));
    ASSERT_EQ(column.count(), 2);
    EXPECT_EQ(column.at(1).at(0).toInt(), 2);
}

// A row added at the end and given the cursor at once (a new record) is scrolled fully into
// sight, also when the view already stood at its last row.
TEST(GridCursor, CursorOnARowJustAddedShowsThatRowWhole) {
    struct Case {
        const char* name;
        int startRow;   // the cursor before the row is added; -1 none
    };
    for (const Case& c :
         std::vector<Case>{{"no cursor yet", -1}, {"view at its top", 1}, {"view at its last row", 40}}) {
        SCOPED_TRACE(c.name);
        // With 40 data rows the last row is 40, so the rows added below are 41 and 42.
        ShownGrid s(40);
        if (c.startRow >= 0) s.g.setCursor(c.startRow, 0);
        // The view settles its layout and scroll position first, so that each case really starts
        // from the position its name gives.
        QCoreApplication::processEvents();
        // The second round starts with the view already scrolled to the row the first round added,
        // and so repeats the append at the end of the list in every case.
        for (int added = 0; added < 2; ++added) {
            const int row = s.g.appendRow();
            s.g.setCursor(row, 0);
            // No events are processed between the append and this reading, so the new row has to
            // be laid out and scrolled to by the time setCursor returns.
            const QRect shown = s.g.visualRect(s.g.gridModel().index(row, 0));
            EXPECT_TRUE(s.g.viewport()->rect().contains(shown)) << "row " << row << " at " << shown.y() << ".."
                                                                << shown.bottom() << " of "
                                                                << s.g.viewport()->height();
        }
    }
}

// Tab leaves a grid nobody types into for the window's next control (a ledger's year box after
// its lines), with or without a cursor; in a grid that takes input it moves to the next cell.
TEST(GridCursor, TabLeavesAReadOnlyGridAndMovesAlongAnEditableOne) {
    // focusLeaves tells whether Tab reaches the line edit after the grid; after is the cursor cell
    // expected once Tab has been handled. On a read-only grid the cursor stays as it was, even
    // though the focus goes.
    struct Case {
        const char* name;
        bool editable;
        rt::GridCell cursor;   // before Tab; {-1, -1} none
        bool focusLeaves;
        rt::GridCell after;
    };
    const std::vector<Case> cases = {
        {"read-only, no cursor", false, {-1, -1}, true, {-1, -1}},
        {"read-only, on a line", false, {2, 1}, true, {2, 1}},
        {"editable, on a line", true, {2, 1}, false, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* g = new rt::Grid(&window, "三栏表");
        auto* after = new QLineEdit(&window);
        g->setGeometry(0, 30, 300, 200);
        after->move(0, 240);
        g->setColCount(4);
        g->setRowCount(4);
        g->setEditable(c.editable);
        // The chain is before, grid, after. Qt links one pair per call, so the pairs are given in
        // sequence for the grid to stand between the two line edits.
        QWidget::setTabOrder(before, g);
        QWidget::setTabOrder(g, after);
        window.resize(320, 280);
        window.show();
        ASSERT_TRUE(drive::waitForExposed(&window));
        // hasFocus() is true only in the active window, so without this the checks below could
        // fail whatever the grid does with Tab.
        window.activateWindow();
        if (c.cursor.row >= 0) g->setCursor(c.cursor.row, c.cursor.col);
        g->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(g->hasFocus());
        drive::key(g, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(after->hasFocus(), c.focusLeaves);
        EXPECT_EQ(g->cursor(), c.after);
        // Tab must not leave a trail of selected cells: at most the cursor cell is selected, and
        // the loop below checks that whatever is selected lies under the fixed rows.
        EXPECT_TRUE(g->selectionModel()->selectedIndexes().size() <= 1);
        for (const QModelIndex& i : g->selectionModel()->selectedIndexes())
            EXPECT_GE(i.row(), g->fixedRows()) << "no title cell shows as chosen";
    }
}

TEST(GridCursor, UserCannotPutTheCursorOnTitlesAndFocusKeepsNone) {
    ShownGrid s;
    s.g.setFixedCols(1);
    QSignalSpy moved(&s.g, &rt::Grid::cursorMoved);
    s.g.setFocus();
    QCoreApplication::processEvents();
    // Qt's item views choose a current cell by themselves when they receive the focus by Tab and
    // have none yet. The event is sent directly so that this path runs regardless of how setFocus
    // was handled above.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&s.g, &focus);
    EXPECT_EQ(s.g.cursor(), (rt::GridCell{-1, -1})) << "getting the focus sets no cursor";
    s.click(0, 2);                        // the header row
    s.click(2, 0);                        // the fixed column
    EXPECT_EQ(s.g.cursor(), (rt::GridCell{-1, -1}));
    EXPECT_EQ(moved.count(), 0);
    s.click(1, 2);
    // From (1, 2), Up is blocked by the header, the first Left reaches (1, 1) and the second is
    // blocked by fixed column 0. With the click that makes two moves, so a blocked key must not be
    // reported as a move.
    drive::key(&s.g, Qt::Key_Up);    // up into the header: stays
    drive::key(&s.g, Qt::Key_Left);
    drive::key(&s.g, Qt::Key_Left);  // left into the fixed column: stays
    EXPECT_EQ(s.g.cursor(), (rt::GridCell{1, 1}));
    EXPECT_EQ(s.g.currentIndex(), s.g.gridModel().index(1, 1));
    EXPECT_EQ(moved.count(), 2);
    s.g.setCursor(0, 3);                  // code may
    EXPECT_EQ(s.g.cursor(), (rt::GridCell{0, 3}));
}

// A cell opens an editor only if every condition agrees: it is outside the fixed rows and columns,
// not read-only, in an unlocked column of an editable grid, and not of a kind that works without
// an editor, such as Check.
TEST(GridEditing, PermissionsCombine) {
    struct Case {
        const char* name;
        std::function<void(rt::Grid&)> set;
        int row, col;
        bool editable;
    };
    const std::vector<Case> cases = {
        {"plain data cell", [](rt::Grid&) {}, 1, 1, true},
        {"fixed row", [](rt::Grid&) {}, 0, 1, false},
        {"fixed column", [](rt::Grid& g) { g.setFixedCols(1); }, 1, 0, false},
        {"read-only range", [](rt::Grid& g) { g.setReadOnly({1, 0, 2, 2}, true); }, 2, 1, false},
        {"read-only range lifted", [](rt::Grid& g) { g.setReadOnly({1, 0, 2, 2}, true); g.setReadOnly({1, 1, 1, 1}, false); }, 1, 1, true},
        {"column locked", [](rt::Grid& g) { g.setColumnEditable(1, false); }, 2, 1, false},
        {"editing off", [](rt::Grid& g) { g.setEditable(false); }, 1, 1, false},
        {"check cell", [](rt::Grid& g) { g.setColumnKind(1, rt::CellKind::Check); }, 1, 1, false},
    };
    for (const auto& k : cases) {
        ShownGrid s;
        k.set(s.g);
        // The rule is checked in two places, the model's editable flag and what F2 really does,
        // because a flag that disagrees with the view would mislead other users of the model.
        // Placing the cursor on title cell (0, 1) works here since setCursor may go where the user
        // may not.
        EXPECT_EQ(bool(s.g.gridModel().flags(s.g.gridModel().index(k.row, k.col)) & Qt::ItemIsEditable), k.editable)
            << k.name;
        s.g.setCursor(k.row, k.col);
        drive::key(&s.g, Qt::Key_F2);
        EXPECT_EQ(s.lineEditor() != nullptr, k.editable) << k.name;
    }
}

// allowEditCursorCell acts on the cell the cursor stands on at the time of the call. Allowing (2,
// 1) therefore leaves the lock on (1, 1), which only a second call made from (1, 1) lifts.
TEST(GridEditing, CursorCellLockStaysWithTheCell) {
    ShownGrid s;
    s.g.setCursor(1, 1);
    s.g.allowEditCursorCell(false);
    s.g.setCursor(2, 1);
    s.g.allowEditCursorCell(true);
    EXPECT_FALSE(s.g.cellEditable(1, 1)) << "the lock stays after the cursor leaves";
    EXPECT_TRUE(s.g.cellEditable(2, 1));
    s.g.setCursor(1, 1);
    EXPECT_FALSE(s.g.cellEditable(1, 1)) << "and is still there when it comes back";
    s.g.allowEditCursorCell(true);
    EXPECT_TRUE(s.g.cellEditable(1, 1));
}

TEST(GridEditing, TypedEditReportsEachStepAndKeepsRawText) {
    ShownGrid s;
    s.g.setColumnKind(1, rt::CellKind::Numeric, 2);
    // One shared log is used instead of separate spies because the order between the signals is
    // what matters: start, one entry per change of the text, edited, end.
    std::vector<std::string> log;
    QObject::connect(&s.g, &rt::Grid::editStarting, [&](int r, int c, bool*) { log.push_back("start " + std::to_string(r) + "," + std::to_string(c)); });
    QObject::connect(&s.g, &rt::Grid::contentChanging, [&](int, int, const std::string& t) { log.push_back("typing " + t); });
    QObject::connect(&s.g, &rt::Grid::cellEdited, [&](int, int) { log.push_back("edited"); });
    QObject::connect(&s.g, &rt::Grid::editEnded, [&](int r, int c) { log.push_back("end " + std::to_string(r) + "," + std::to_string(c)); });
    QSignalSpy chars(&s.g, &rt::Grid::charTyped);

    s.g.setCursor(1, 1);
    drive::key(&s.g, Qt::Key_F2);
    QLineEdit* editor = s.lineEditor();
    ASSERT_NE(editor, nullptr);
    drive::type(editor, "a5");      // every key is kept; a numeric cell refuses the text that is no number
    // The refused Return must leave the very same editor open and the cell empty, and it adds
    // neither "edited" nor "end" to the log. That is why the editor pointer can still be used for
    // the second try.
    ShownGrid::press(editor, Qt::Key_Return);
    ASSERT_EQ(s.lineEditor(), editor);
    EXPECT_EQ(s.g.text(1, 1), "");
    editor->selectAll();
    drive::type(editor, "5");
    ShownGrid::press(editor, Qt::Key_Return);
    EXPECT_EQ(s.g.text(1, 1), "5");
    EXPECT_EQ(s.g.displayText(1, 1), "5.00");
    EXPECT_EQ(log, (std::vector<std::string>{"start 1,1", "typing a", "typing a5", "typing 5", "edited", "end 1,1"}));

    log.clear();
    drive::key(&s.g, Qt::Key_F2);
    ASSERT_NE(s.lineEditor(), nullptr);
    ShownGrid::press(s.lineEditor(), Qt::Key_Escape);
    // The end is reported for an abandoned edit too, so a caller can pair every start with an end;
    // only cellEdited tells that something was stored.
    EXPECT_EQ(log, (std::vector<std::string>{"start 1,1", "end 1,1"})) << "an abandoned edit changes nothing";

    drive::key(&s.g, Qt::Key_Return);
    // This Return goes to the grid, with no editor open, and arrives as character code 13. Only
    // the last entry is compared because earlier keys may have been reported as well.
    ASSERT_GE(chars.count(), 1);
    EXPECT_EQ(chars.last().at(0).toInt(), 13);
}

// A number typed in an input method's full-width forms is kept as the ASCII number every reader
// of the cell takes; a text cell keeps what was typed.
TEST(GridEditing, AFullWidthNumberIsKeptInASCIIWhereTheCellTakesNumbers) {
    // The ideographic full stop is taken as a decimal point: "－３。２５" is kept as "-3.25". A column
    // that takes only numbers keeps a leading plus and, being of kind Text, shows "+80" without
    // added decimals. A letter among the digits refuses the whole text.
    const struct {
        const char* cell;
        rt::CellKind kind;
        bool numbersOnly;
        const char* typed;
        const char* kept;   // nullptr: refused, the editor stays open
        const char* shown;
    } cases[] = {
        {"number", rt::CellKind::Numeric, false, "１２．５", "12.5", "12.50"},
        {"number", rt::CellKind::Numeric, false, "－３。２５", "-3.25", "-3.25"},
        {"number", rt::CellKind::Numeric, false, "７", "7", "7.00"},
        {"number", rt::CellKind::Numeric, false, "１２ａ", nullptr, ""},
        {"numbers only", rt::CellKind::Text, true, "＋８０", "+80", "+80"},
        {"text", rt::CellKind::Text, false, "１２．５", "１２．５", "１２．５"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.typed);
        ShownGrid s;
        s.g.setColumnKind(1, c.kind, 2);
        s.g.setColumnNumbersOnly(1, c.numbersOnly);
        rt::DialogScript script;
        // The answer has to be in place before Return is pressed, because the refusal message
        // comes up while the edit is being committed.
        if (!c.kept) script.answerMessage(rt::kOk, rt::kNotANumberMessage);
        s.g.setCursor(1, 1);
        drive::key(&s.g, Qt::Key_F2);
        ASSERT_NE(s.lineEditor(), nullptr);
        // The text goes in through the input method and not as key presses, so the conversion must
        // also work for text that arrives as a whole.
        drive::typeWithInputMethod(s.lineEditor(), QString::fromUtf8(c.typed));
        ShownGrid::press(s.lineEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (!c.kept) {
            EXPECT_NE(s.lineEditor(), nullptr);
            EXPECT_EQ(s.g.text(1, 1), "");
            continue;
        }
        EXPECT_EQ(s.lineEditor(), nullptr);
        EXPECT_EQ(s.g.text(1, 1), c.kept);
        EXPECT_EQ(s.g.displayText(1, 1), c.shown);
    }
}

// The total must follow an edit made through the editor as it follows setText. Rows 1 to 3 hold 1
// each, and after the edit the sum is 1 + 10.5 + 1 = 12.5: raw "12.5" in the cell, "12.50" on
// screen.
TEST(GridEditing, UserEditOfATotalledColumnUpdatesTheTotal) {
    ShownGrid s(4);                       // rows 1–3 data, row 4 totals
    s.g.setColumnKind(2, rt::CellKind::Numeric, 2);
    for (int r = 1; r <= 3; ++r)
        s.g.setText(r, 2, "1");
    s.g.setColumnTotal(2, 1, 3, 4);
    EXPECT_EQ(s.g.displayText(4, 2), "3.00");
    s.g.setCursor(2, 2);
    drive::key(&s.g, Qt::Key_F2);
    ASSERT_NE(s.lineEditor(), nullptr);
    // F2 keeps the old text with the cursor at its end, so without this the typed number would
    // become "110.5" and the total 112.5.
    s.lineEditor()->clear();
    drive::type(s.lineEditor(), "10.5");
    ShownGrid::press(s.lineEditor(), Qt::Key_Return);
    EXPECT_EQ(s.g.text(4, 2), "12.5");
    EXPECT_EQ(s.g.gridModel().data(s.g.gridModel().index(4, 2), Qt::DisplayRole).toString(), "12.50");
}

// The cell holds plain text, not a date value. The editor parses that text when it opens, here
// with a one-digit month and day, and writes the chosen date back in the same form.
TEST(GridKinds, DateCellsStoreDateText) {
    ShownGrid s;
    s.g.setColumnKind(1, rt::CellKind::Date);
    s.g.setText(1, 1, "2024年4月5日");
    s.g.setCursor(1, 1);
    drive::key(&s.g, Qt::Key_F2);
    auto* box = s.editor<QDateEdit>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->date(), QDate(2024, 4, 5));
    box->setDate(QDate(2025, 12, 31));
    ShownGrid::press(box, Qt::Key_Return);
    EXPECT_EQ(s.g.text(1, 1), "2025年12月31日");
}

// A password cell keeps what is typed, shows one mask per character while it is typed and after,
// and never puts the secret back in sight: not in its cell, not in the box of a second edit.
TEST(GridKinds, PasswordCellsMaskWhatIsTypedAndWhatIsKept) {
    ShownGrid s;
    s.g.setColumnKind(1, rt::CellKind::Password);
    // The text is five bytes in UTF-8 but three characters, so a mask counted by bytes would show
    // five marks and give away more than the length.
    s.g.setText(2, 1, "9密3");   // one mask for each character, whatever its bytes
    const auto shown = [&](int r, int c) {
        return s.g.gridModel().data(s.g.gridModel().index(r, c), Qt::DisplayRole).toString();
    };
    const QString three = QString(3, QChar(0x25CF));
    EXPECT_EQ(shown(2, 1), three);
    EXPECT_EQ(s.g.displayText(2, 1), three.toStdString());
    EXPECT_EQ(shown(0, 1), "列1") << "the title row is no secret";

    s.click(1, 1);
    drive::type(&s.g, "a");   // a typed key opens the editor with it
    QLineEdit* editor = s.lineEditor();
    ASSERT_NE(editor, nullptr);
    drive::type(editor, "bc9");
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    ASSERT_EQ(editor->displayText().size(), editor->text().size());
    // The mask character of a line edit depends on the style, so the check is that every shown
    // character equals the first one, not that it is a particular sign.
    EXPECT_EQ(editor->displayText(), QString(editor->text().size(), editor->displayText().at(0)));
    EXPECT_FALSE(editor->displayText().contains(QStringLiteral("bc9")));
    ShownGrid::press(editor, Qt::Key_Return);
    EXPECT_EQ(s.g.text(1, 1), "abc9");
    EXPECT_EQ(shown(1, 1), QString(4, QChar(0x25CF)));

    // Opened again on a kept password, the box masks it too.
    s.g.setCursor(2, 1);
    drive::key(&s.g, Qt::Key_F2);
    editor = s.lineEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(editor->displayText().contains(QStringLiteral("9密3")));
    ShownGrid::press(editor, Qt::Key_Escape);
    EXPECT_EQ(s.g.text(2, 1), "9密3");
}

TEST(GridEditing, TypingOnAReadOnlyGridOnlyReportsTheCharacter) {
    ShownGrid s;
    // Row 2 starts with "9" on purpose: Qt's item views jump to a matching row when a key is
    // typed, and this row is what such a search would find.
    s.g.setRowTexts(2, {"9号", "x"});
    s.g.setEditable(false);
    s.g.setCursor(1, 0);
    QSignalSpy chars(&s.g, &rt::Grid::charTyped);
    drive::type(&s.g, "9");
    EXPECT_EQ(s.g.cursor(), (rt::GridCell{1, 0})) << "no jump to the row starting with 9";
    ASSERT_EQ(chars.count(), 1);
    EXPECT_EQ(chars.at(0).at(0).toInt(), int('9'));
}

TEST(GridEditing, EditStartingCanVeto) {
    ShownGrid s;
    // The handler answers through the pointer, so it has to run before the editor is created; a
    // direct connection does that. It writes false for the other columns, and column 1 still
    // opens.
    QObject::connect(&s.g, &rt::Grid::editStarting, [](int, int c, bool* cancel) { *cancel = c == 2; });
    s.g.setCursor(1, 2);
    drive::key(&s.g, Qt::Key_F2);
    EXPECT_EQ(s.lineEditor(), nullptr);
    s.g.setCursor(1, 1);
    drive::key(&s.g, Qt::Key_F2);
    EXPECT_NE(s.lineEditor(), nullptr);
}

TEST(GridKinds, DropDownInputKinds) {
    struct Case { int inputKind; bool typed; const char* result; };
    // Typing is tried only for the free kind, since a list-only box is not editable. The result
    // "丙" is not among the items, which proves that free text is stored as typed; the other two
    // cases pick the second item.
    const Case cases[] = {
        {rt::kDropDownFree, true, "丙"},        // free text is kept
        {rt::kDropDownFree, false, "乙"},
        {rt::kDropDownListOnly, false, "乙"},   // only list items
    };
    for (const auto& k : cases) {
        ShownGrid s;
        s.g.setColumnKind(1, rt::CellKind::DropDown);
        s.g.setColumnInputKind(1, k.inputKind);
        // The list is shared and filled for the column at every edit start.
        QObject::connect(&s.g, &rt::Grid::editStarting, [&](int, int, bool*) { s.g.setDropDownItems({"甲", "乙"}); });
        s.g.setCursor(1, 1);
        drive::key(&s.g, Qt::Key_F2);
        auto* box = s.editor<QComboBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isEditable(), k.inputKind == rt::kDropDownFree);
        // Two entries show that the items set in the editStarting handler reached the box, so the
        // box has to be filled after that signal has returned.
        ASSERT_EQ(box->count(), 2);
        if (k.typed)
            box->setEditText(QString::fromUtf8("丙"));
        else
            box->setCurrentIndex(1);
        ShownGrid::press(box, Qt::Key_Return);
        EXPECT_EQ(s.g.text(1, 1), k.result) << k.inputKind;
    }
}

// The count of valueChanged runs: two clicks make 2, the read-only click adds none, Space makes 3,
// switching the mark off from code makes 4, and switching it off again adds none.
TEST(GridKinds, CheckCellsToggleAndReport) {
    ShownGrid s;
    s.g.setColumnKind(1, rt::CellKind::Check);
    s.g.setReadOnly({3, 1, 1, 1}, true);
    QSignalSpy changed(&s.g, &rt::Grid::valueChanged);

    s.click(1, 1);
    EXPECT_TRUE(s.g.checked(1, 1));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0), (QList<QVariant>{1, 1}));
    s.click(1, 1);
    EXPECT_FALSE(s.g.checked(1, 1));
    EXPECT_EQ(s.g.text(1, 1), "") << "the mark is independent of the text";

    s.click(3, 1);                       // read-only: no toggle
    EXPECT_FALSE(s.g.checked(3, 1));
    EXPECT_EQ(changed.count(), 2);

    s.g.setCursor(2, 1);
    drive::key(&s.g, Qt::Key_Space);
    EXPECT_TRUE(s.g.checked(2, 1));
    s.g.setChecked(2, 1, false);         // a program change is a value change too
    s.g.setChecked(2, 1, false);         // but not when nothing changes
    EXPECT_EQ(changed.count(), 4);
}

TEST(GridEvents, MouseWheelKeysAndResizeAreReported) {
    ShownGrid s;
    s.g.setColumnKind(3, rt::CellKind::Activate);
    QSignalSpy activated(&s.g, &rt::Grid::cellActivated);
    QSignalSpy doubled(&s.g, &rt::Grid::cellDoubleClicked);
    QSignalSpy keys(&s.g, &rt::Grid::keyDown);
    QSignalSpy wheel(&s.g, &rt::Grid::wheelTurned);
    QSignalSpy resized(&s.g, &rt::Grid::columnResized);

    s.click(2, 3);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0), (QList<QVariant>{2, 3}));

    s.g.setReadOnly({2, 0, 1, 4}, true);   // no editor gets in the way
    drive::doubleClick(s.g.viewport(), Qt::LeftButton, {}, s.centre(2, 1));
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).toInt(), 2);
    EXPECT_EQ(doubled.at(0).at(1).toInt(), 1);

    s.g.setCursor(1, 1);
    // Every key must be reported, even when the cursor cannot follow: Up on row 1 is stopped by
    // the header and still counts. The codes are the Windows virtual-key codes, 37 to 40 for the
    // arrows and 46 for Delete, not Qt's own key values.
    for (auto key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Delete})
        drive::key(&s.g, key);
    std::vector<int> codes;
    for (const auto& k : keys)
        codes.push_back(k.at(0).toInt());
    EXPECT_EQ(codes, (std::vector<int>{37, 38, 39, 40, 46}));

    QPoint at = s.centre(1, 1);
    // An angle of 120 is one notch of a common wheel; the minus sign means towards the user. The
    // signal must pass the value on with its sign.
    QWheelEvent turn(at, s.g.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.g.viewport(), &turn);
    ASSERT_EQ(wheel.count(), 1);
    EXPECT_EQ(wheel.at(0).at(0).toInt(), -120);

    s.g.setColumnWidth(1, 90);             // from code: no event
    EXPECT_EQ(resized.count(), 0);
    s.g.horizontalHeader()->resizeSection(2, 120);   // what a drag on the header does
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0).at(0).toInt(), 2);
    EXPECT_EQ(s.g.columnWidth(2), 120);
}

TEST(GridSizes, CellRectCoversAMerge) {
    ShownGrid s;
    QRect one = s.g.cellRect(1, 1);
    ASSERT_TRUE(one.isValid());
    EXPECT_NEAR(one.width(), 60, 1);      // less the grid line
    s.g.merge({1, 1, 1, 2});
    // The grid line between two merged cells belongs to the merged cell. If one cell measures 59,
    // being 60 less its line, the merge measures 59 + 60 = 119, not 118.
    EXPECT_EQ(s.g.cellRect(1, 1).width(), one.width() + 60);
    EXPECT_EQ(s.g.cellRect(1, 1).top(), one.top());
    EXPECT_FALSE(s.g.cellRect(9, 9).isValid());
}

TEST(GridSizes, ZeroHidesColumnsAndRows) {
    ShownGrid s;
    s.g.setColumnWidth(2, 0);
    s.g.setRowHeight(1, 0);
    EXPECT_TRUE(s.g.isColumnHidden(2));
    EXPECT_TRUE(s.g.isRowHidden(1));
    EXPECT_EQ(s.g.columnWidth(2), 0);
    s.g.setColumnWidth(2, 50);
    s.g.setRowHeight(1, 30);
    EXPECT_FALSE(s.g.isColumnHidden(2));
    // The base class is named explicitly to read the width the view really uses, not the one Grid
    // answers with. A column that was hidden with 0 must come back at its new size in both.
    EXPECT_EQ(s.g.QTableView::columnWidth(2), 50);
    EXPECT_EQ(s.g.QTableView::rowHeight(1), 30);
}

} // namespace

// Typing on a cell replaces its text, in a plain cell and in a drop-down cell alike; F2 and a
// double click keep the text with the cursor at its end, where Backspace and Ctrl+A work.
TEST(GridEditing, TypingReplacesAndF2OrDoubleClickEditsAtTheEnd) {
    struct Case {
        const char* name;
        rt::CellKind kind;
        std::function<void(ShownGrid&)> open;
        std::function<void(QLineEdit*)> type;
        const char* result;
    };
    auto typeKey = [](ShownGrid& s) { drive::key(&s.g, Qt::Key_3); };
    auto f2 = [](ShownGrid& s) { drive::key(&s.g, Qt::Key_F2); };
    auto doubleClick = [](ShownGrid& s) {
        // As the window system delivers it: press, release, then the second press as a double click.
        drive::click(s.g.viewport(), Qt::LeftButton, {}, s.centre(1, 1));
        drive::doubleClick(s.g.viewport(), Qt::LeftButton, {}, s.centre(1, 1));
    };
    auto nothing = [](QLineEdit*) {};
    auto add7 = [](QLineEdit* e) { drive::key(e, Qt::Key_7); };
    auto backspace = [](QLineEdit* e) { drive::key(e, Qt::Key_Backspace); };
    auto selectAllAnd5 = [](QLineEdit* e) {
        drive::key(e, Qt::Key_A, Qt::ControlModifier);
        drive::key(e, Qt::Key_5);
    };
    // The cell starts as "12", so each result shows what happened to the old text: "3" means it
    // was replaced, "127" that the key went in at the end, "1" that Backspace took the last
    // character. "123" or "712" would mean a wrong selection or cursor position.
    const std::vector<Case> cases = {
        {"typed into a text cell", rt::CellKind::Text, typeKey, nothing, "3"},
        {"typed into a numeric cell", rt::CellKind::Numeric, typeKey, nothing, "3"},
        {"typed into a drop-down cell", rt::CellKind::DropDown, typeKey, nothing, "3"},
        {"typed, then more", rt::CellKind::DropDown, typeKey, add7, "37"},
        {"F2 then a key", rt::CellKind::Numeric, f2, add7, "127"},
        {"F2 in a drop-down", rt::CellKind::DropDown, f2, add7, "127"},
        {"double click then a key", rt::CellKind::Text, doubleClick, add7, "127"},
        {"F2 then Backspace", rt::CellKind::DropDown, f2, backspace, "1"},
        {"F2 then Ctrl+A", rt::CellKind::DropDown, f2, selectAllAnd5, "5"},
    };
    for (const auto& k : cases) {
        ShownGrid s;
        s.g.setColumnKind(1, k.kind);
        s.g.setText(1, 1, "12");
        s.g.setCursor(1, 1);
        s.g.setFocus();
        k.open(s);
        // For a drop-down cell this is the line edit inside the combo box, so the keys and the
        // Return below go to that inner box and must still commit the cell.
        QLineEdit* line = s.lineEditor();
        ASSERT_NE(line, nullptr) << k.name;
        k.type(line);
        ShownGrid::press(line, Qt::Key_Return);
        EXPECT_EQ(s.g.text(1, 1), k.result) << k.name;
    }
}

TEST(GridEditing, DeleteEmptiesAnEditableCellUnlessTheWindowGivesItAnotherMeaning) {
    ShownGrid s;
    s.g.setText(1, 1, "12");
    s.g.setText(2, 1, "12");
    s.g.setReadOnly({2, 1, 1, 1}, true);
    QSignalSpy edited(&s.g, &rt::Grid::cellEdited);
    QSignalSpy keys(&s.g, &rt::Grid::keyDown);
    s.g.setCursor(1, 1);
    drive::key(&s.g, Qt::Key_Delete);
    EXPECT_EQ(s.g.text(1, 1), "");
    EXPECT_EQ(edited.count(), 1);
    s.g.setCursor(2, 1);
    drive::key(&s.g, Qt::Key_Delete);
    EXPECT_EQ(s.g.text(2, 1), "12") << "a read-only cell keeps its text";

    // The first Delete emptied the cell, so it needs a text again for the next check to mean
    // anything.
    s.g.setText(1, 1, "12");
    s.g.setDeleteKeyClearsCell(false);
    s.g.setCursor(1, 1);
    drive::key(&s.g, Qt::Key_Delete);
    EXPECT_EQ(s.g.text(1, 1), "12");
    // The three presses are on the editable cell, on the read-only cell and with clearing switched
    // off. keyDown comes for all of them, whether or not the cell was emptied.
    EXPECT_EQ(keys.count(), 3) << "the key is reported every time";
}

TEST(GridCursor, ClickOnTheCurrentCellIsReportedAsAMove) {
    // A user's click on the cursor cell counts as choosing it again, so a caller that reacts to
    // cursorMoved must expect the same cell twice in a row.
    ShownGrid s;
    QSignalSpy moved(&s.g, &rt::Grid::cursorMoved);
    s.click(2, 1);
    ASSERT_EQ(moved.count(), 1);
    s.click(2, 1);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(1), (QList<QVariant>{2, 1}));
    s.g.setCursor(2, 1);
    EXPECT_EQ(moved.count(), 2) << "code that sets the same cell again moves nothing";
}

// The owner's guard is asked before every act of the user's that would move or choose the cursor
// again: refused, the cursor, the current index and the selection stay and nothing fires; allowed,
// the act does what it always did. Title cells and code moves are not asked about.
TEST(GridCursor, AMoveTheGuardRefusesLeavesTheCursorAndSelection) {
    struct Case {
        const char* name;
        std::function<void(ShownGrid&)> act;
        std::vector<std::pair<int, int>> asked;  // fromRow, toRow
        rt::GridCell allowedTo;                  // where the act puts the cursor when allowed
    };
    // The move event names no button as its cause but has the left button held, which is how Qt
    // describes a drag. The three events go straight to the viewport in the order press, move,
    // release.
    const auto drag = [](ShownGrid& s, rt::GridCell from, rt::GridCell to) {
        const QPoint a = s.centre(from.row, from.col), b = s.centre(to.row, to.col);
        QMouseEvent press(QEvent::MouseButtonPress, a, s.g.viewport()->mapToGlobal(a), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, b, s.g.viewport()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, b, s.g.viewport()->mapToGlobal(b), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        for (QMouseEvent* e : {&press, &move, &release}) QApplication::sendEvent(s.g.viewport(), e);
    };
    // All cases start from (2, 1). The drag is asked twice when allowed: (2, 2) for the press on
    // the cursor cell, then (2, 3) when it reaches row 3. The guard gets rows only, so a move
    // within a row is asked with equal numbers. An empty list means the guard must not be called
    // at all.
    const std::vector<Case> cases = {
        {"click on another row", [](ShownGrid& s) { s.click(3, 2); }, {{2, 3}}, {3, 2}},
        {"click on another cell of the row", [](ShownGrid& s) { s.click(2, 3); }, {{2, 2}}, {2, 3}},
        {"click on the cursor cell", [](ShownGrid& s) { s.click(2, 1); }, {{2, 2}}, {2, 1}},
        // The view moves its current cell on every button, not only the left one.
        {"right click on another row", [](ShownGrid& s) { s.click(3, 2, Qt::RightButton); }, {{2, 3}}, {3, 2}},
        {"middle click on another row", [](ShownGrid& s) { s.click(1, 3, Qt::MiddleButton); }, {{2, 1}}, {1, 3}},
        {"right click on the cursor cell", [](ShownGrid& s) { s.click(2, 1, Qt::RightButton); }, {}, {2, 1}},
        {"double click on another row", [](ShownGrid& s) { drive::doubleClick(s.g.viewport(), Qt::LeftButton, {}, s.centre(1, 1)); },
         {{2, 1}}, {1, 1}},
        {"key down", [](ShownGrid& s) { drive::key(&s.g, Qt::Key_Down); }, {{2, 3}}, {3, 1}},
        {"home", [](ShownGrid& s) { drive::key(&s.g, Qt::Key_Home); }, {{2, 2}}, {2, 0}},
        {"drag from the cursor cell to another row", [&](ShownGrid& s) { drag(s, {2, 1}, {3, 1}); },
         {{2, 2}, {2, 3}}, {3, 1}},
        {"key up into the titles", [](ShownGrid& s) { s.g.setCursor(1, 1); drive::key(&s.g, Qt::Key_Up); }, {}, {1, 1}},
        {"click on a title", [](ShownGrid& s) { s.click(0, 1); }, {}, {2, 1}},
        {"code", [](ShownGrid& s) { s.g.setCursor(3, 0); }, {}, {3, 0}},
    };
    for (const bool allow : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (allow ? ", allowed" : ", refused"));
            ShownGrid s;
            // Editing is switched off so that no editor opens on a double click or a key and takes
            // part in the result.
            s.g.setEditable(false);
            s.g.setFocus();
            s.g.setCursor(2, 1);
            std::vector<std::pair<int, int>> asked;
            s.g.setCursorMoveGuard([&](int from, int to) {
                asked.emplace_back(from, to);
                return allow;
            });
            QSignalSpy moved(&s.g, &rt::Grid::cursorMoved);
            QSignalSpy doubleClicked(&s.g, &rt::Grid::cellDoubleClicked);
            const rt::GridCell start = s.g.cursor();
            c.act(s);
            // A refused act asks once; an allowed drag is asked at each cell it passes.
            const auto expectedAsked = allow ? c.asked
                                             : std::vector<std::pair<int, int>>(c.asked.begin(),
                                                                                c.asked.begin() + std::min<size_t>(1, c.asked.size()));
            EXPECT_EQ(asked, expectedAsked);
            // Where nothing is asked, the guard's answer cannot matter, so those cases must end at
            // allowedTo in both rounds. That also covers the key-up case, whose act first moves
            // the cursor to (1, 1) from code.
            const bool refused = !allow && !c.asked.empty();
            const rt::GridCell now = refused ? start : c.allowedTo;
            EXPECT_EQ(s.g.cursor(), now);
            EXPECT_EQ(s.g.currentIndex(), s.g.gridModel().index(now.row, now.col));
            if (!c.asked.empty())
                EXPECT_EQ(s.g.selectionModel()->selectedIndexes(),
                          QModelIndexList{s.g.gridModel().index(now.row, now.col)});
            if (refused) {
                EXPECT_EQ(moved.count(), 0);
                EXPECT_EQ(doubleClicked.count(), 0);
            } else if (!c.asked.empty()) {
                // At least one, not exactly one, because a single act such as the drag can report
                // more than one move.
                EXPECT_GE(moved.count(), 1);
            }
        }
}

// The menu of a right press belongs to the row pressed: refused, the press opens no menu, so
// nothing acts on the row the cursor stayed on; the menu key's menu is the cursor row's and opens.
TEST(GridCursor, ARefusedRightPressOpensNoContextMenu) {
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "refused");
        ShownGrid s;
        s.g.setEditable(false);
        s.g.setCursor(2, 1);
        s.g.setCursorMoveGuard([&](int, int) { return allow; });
        // With this policy Qt emits a signal in place of opening a menu, so the requests can be
        // counted.
        s.g.setContextMenuPolicy(Qt::CustomContextMenu);
        QSignalSpy menus(&s.g, &QWidget::customContextMenuRequested);
        const QPoint at = s.centre(3, 1);
        QMouseEvent press(QEvent::MouseButtonPress, at, s.g.viewport()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(s.g.viewport(), &press);
        // Events sent by hand do not bring a context menu request after a right press as the
        // window system does, so the request is sent separately.
        QContextMenuEvent byMouse(QContextMenuEvent::Mouse, at, s.g.viewport()->mapToGlobal(at));
        QApplication::sendEvent(s.g.viewport(), &byMouse);
        EXPECT_EQ(menus.count(), allow ? 1 : 0);
        EXPECT_EQ(s.g.cursorRow(), allow ? 3 : 2);
        // The point is the same as for the mouse request; only the reason differs. The refusal of
        // the press must therefore not linger and block a menu asked for by key, which makes the
        // count 1 when refused and 2 when allowed.
        QContextMenuEvent byKey(QContextMenuEvent::Keyboard, at, s.g.viewport()->mapToGlobal(at));
        QApplication::sendEvent(s.g.viewport(), &byKey);
        EXPECT_EQ(menus.count(), allow ? 2 : 1);
    }
}

namespace {

// The share of pixels in which two pictures of one size differ.
double differingShare(const QImage& a, const QImage& b) {
    // Pictures of different sizes, and empty ones, count as wholly different. This keeps pixel()
    // within bounds and the division below away from zero, and a failed grab cannot pass as a
    // match.
    if (a.size() != b.size() || a.isNull()) return 1.0;
    // Both are brought to one format without alpha, so that only visible colour is compared. For
    // example, 240 differing pixels in a 400 by 60 picture give 240 / 24000 = 0.01.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long differ = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) differ += x.pixel(c, r) != y.pixel(c, r);
    return double(differ) / (double(x.width()) * x.height());
}

// A long list under two caption rows, the first merged across two columns, scrolled: the captions
// stay where they stood (drawn alike, but for a grid line's end), and the band they stand in
// answers as the captions.
TEST(GridCaptions, CaptionRowsStayInPlaceWhileTheRowsScroll) {
    ShownGrid s(200);
    rt::Grid& g = s.g;
    g.setFixedRows(2);
    g.merge({0, 0, 1, 2});
    g.setText(0, 0, "商品");
    for (int c = 0; c < 4; ++c) g.setText(1, c, "尺码" + std::to_string(c + 35));
    for (int r = 2; r < g.rowCount(); ++r) g.setText(r, 0, "货" + std::to_string(r));
    g.setCursor(-1, -1);
    QApplication::processEvents();
    const int band = g.rowHeight(0) + g.rowHeight(1);
    const QRect captions(0, 0, g.viewport()->width(), band);
    const QImage atTop = g.viewport()->grab(captions).toImage();
    // At the top the captions stand in their normal place, so nothing is pinned and the height is
    // 0. Once scrolled it equals the heights of both caption rows together.
    EXPECT_EQ(g.pinnedCaptionHeight(), 0);

    // The end of the list comes first, then a place in the middle, so the captions are checked
    // after scrolling down and after scrolling back up.
    for (int to : {g.verticalScrollBar()->maximum(), 57}) {
        g.verticalScrollBar()->setValue(to);
        QApplication::processEvents();
        EXPECT_EQ(g.pinnedCaptionHeight(), band);
        EXPECT_LT(differingShare(g.viewport()->grab(captions).toImage(), atTop), 0.02) << "scrolled to " << to;
    }

    // A click on the kept captions does not pick the row scrolled under them.
    g.setCursor(100, 1);
    g.scrollTo(g.gridModel().index(100, 1), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    EXPECT_GE(g.visualRect(g.gridModel().index(100, 1)).top(), band) << "the cursor row stands below the captions";
    const int under = g.indexAt(QPoint(5, band - 3)).row();
    // This makes the click below meaningful: a data row really lies under the captions at that
    // point. If a caption row were there anyway, the unmoved cursor would prove nothing.
    ASSERT_GE(under, 2);
    drive::click(g.viewport(), Qt::LeftButton, {}, QPoint(5, band - 3));
    EXPECT_EQ(g.cursorRow(), 100);
    // Moving up row by row keeps the cursor row in sight below them.
    for (int i = 0; i < 30; ++i) {
        // A view that knew nothing of the captions would scroll the row only to the top of the
        // viewport, behind the band. The check therefore runs after every step, and 30 steps up
        // from row 100 must end on row 70 with none lost.
        drive::key(&g, Qt::Key_Up);
        const QRect at = g.visualRect(g.gridModel().index(g.cursorRow(), 1));
        ASSERT_GE(at.top(), band) << "row " << g.cursorRow();
    }
    EXPECT_EQ(g.cursorRow(), 70);
}

}  // namespace
