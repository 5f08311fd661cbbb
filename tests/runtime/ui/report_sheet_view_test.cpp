// The sheet on screen: cursor events, in-place editing, read-only cells,
// window-supplied editors and template loading.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>

#include "runtime/ui/lists.h"
#include "runtime/ui/report_sheet_view.h"
#include "support/temp_dir.h"
#include "support/ui_drive.h"

namespace {

using rt::ReportSheet;
using rt::ReportSheetView;

// A small card: a title merged over the top row, a label with its value cell,
// and a read-only label.
ReportSheet card() {
    ReportSheet s;
    s.setSize(3, 3);
    s.setText(1, 1, "档案卡");
    s.merge({1, 1, 1, 3});
    s.setText(2, 1, "姓名");
    s.setReadOnly({2, 1, 1, 1}, true);
    s.setColumnWidths(1, 3, 250);   // 100 px each
    s.setRowHeights(1, 3, 75);      // 30 px each
    s.setColumnWidth(3, 0);
    return s;
}

void typeInto(ReportSheetView& view, int row, int col, const QString& text) {
    view.setCursor(row, col);
    view.edit(view.model()->index(row - 1, col - 1));
    // The open editor is the visible line edit over the cell; closed ones linger hidden.
    QLineEdit* line = nullptr;
    for (QLineEdit* e : view.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) line = e;
    if (line) {
        line->selectAll();
        line->insert(text);   // QTest types ASCII only
        drive::key(line, Qt::Key_Return);
        QCoreApplication::processEvents();   // the delegate commits on a queued call
    }
}

TEST(ReportSheetView, ShowsTheSheetAndReportsEveryCursorMove) {
    ReportSheetView view;
    view.setSheet(card());
    view.show();
    EXPECT_EQ(view.columnSpan(0, 0), 3);
    EXPECT_EQ(view.columnWidth(0), 100);
    EXPECT_EQ(view.rowHeight(0), 30);
    EXPECT_TRUE(view.isColumnHidden(2));   // width 0

    QSignalSpy moved(&view, &ReportSheetView::cursorMoved);
    view.setCursor(2, 2);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 2);
    EXPECT_EQ(moved[0][1].toInt(), 2);
    EXPECT_EQ(view.sheet().cursorRow(), 2);
    drive::key(view.viewport(), Qt::Key_Left);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved[1][1].toInt(), 1);
    view.setCursor(0, 0);
    EXPECT_EQ(view.cursorRow(), -1);
    EXPECT_EQ(view.cursorCol(), -1);
}

TEST(ReportSheetView, EditsStoreTextExceptOnReadOnlyCells) {
    ReportSheetView view;
    view.setSheet(card());
    view.show();
    QApplication::setActiveWindow(&view);
    QSignalSpy edited(&view, &ReportSheetView::cellEdited);

    typeInto(view, 2, 2, "张三");
    EXPECT_EQ(view.sheet().text(2, 2), "张三");
    ASSERT_EQ(edited.count(), 1);

    typeInto(view, 2, 1, "changed");            // read-only: no editor opens
    EXPECT_EQ(view.sheet().text(2, 1), "姓名");

    view.setEditable(false);
    typeInto(view, 3, 2, "locked");
    EXPECT_EQ(view.sheet().text(3, 2), "");
    EXPECT_EQ(edited.count(), 1);
}

TEST(ReportSheetView, AWindowEditorReplacesTheLineEditorOverTheCell) {
    ReportSheetView view;
    view.setSheet(card());
    view.show();
    QApplication::setActiveWindow(&view);
    QComboBox* combo = nullptr;
    int askedRow = 0, askedCol = 0;
    view.setEditorFactory([&](QWidget* parent, int row, int col) {
        askedRow = row;
        askedCol = col;
        combo = new QComboBox(parent);
        combo->addItems({"男", "女"});
        return rt::CellEditor{combo, [c = combo] { return c->currentText().toStdString(); }, {}};
    });
    QSignalSpy started(&view, &ReportSheetView::editStarted);
    view.setCursor(3, 2);
    view.edit(view.model()->index(2, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(askedRow, 3);
    EXPECT_EQ(askedCol, 2);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(view.cellRect(3, 2).intersects(combo->geometry()));
    combo->setCurrentIndex(1);
    view.setCursor(2, 2);                       // moving away ends the edit and stores it
    EXPECT_EQ(view.sheet().text(3, 2), "女");
}

// A key typed on a cell opens its editor and replaces the text, whether the cell has the plain line
// editor or a window's editable list that shows the start of a long text.
TEST(ReportSheetView, AKeyTypedOnACellReplacesItsText) {
    for (const bool ownList : {false, true}) {
        SCOPED_TRACE(ownList ? "editable list" : "line editor");
        ReportSheetView view;
        ReportSheet sheet = card();
        sheet.setText(3, 2, "a rather long old number");
        view.setSheet(sheet);
        view.show();
        QApplication::setActiveWindow(&view);
        if (ownList)
            view.setEditorFactory([&view](QWidget* parent, int row, int col) {
                auto* box = new rt::ComboBox(parent);
                box->setEditable(true);
                box->setText(view.sheet().text(row, col));
                QPointer<rt::ComboBox> guard(box);
                return rt::CellEditor{box, [guard] { return guard ? guard->text() : std::string(); }, {}};
            });
        view.setCursor(3, 2);
        drive::key(view.viewport(), '5');
        drive::key(QApplication::focusWidget(), '7');
        view.setCursor(2, 2);
        EXPECT_EQ(view.sheet().text(3, 2), "57");
    }
}

// A picker larger than its cell keeps its own size at the cell's corner, and ends the edit itself
// once the user has chosen; leaving the cell without a choice stores what the editor says.
TEST(ReportSheetView, AnEditorOfItsOwnSizeEndsTheEditWhenItSays) {
    ReportSheetView view;
    view.setSheet(card());
    view.resize(400, 300);
    view.show();
    QApplication::setActiveWindow(&view);
    QComboBox* picker = nullptr;
    view.setEditorFactory([&](QWidget* parent, int, int) {
        picker = new QComboBox(parent);
        picker->addItems({"甲", "乙"});
        return rt::CellEditor{picker, [c = picker] { return c->currentText().toStdString(); }, QSize(150, 80)};
    });
    view.setCursor(3, 2);
    view.edit(view.model()->index(2, 1));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->size(), QSize(150, 80));
    EXPECT_EQ(picker->pos(), view.cellRect(3, 2).topLeft());
    picker->setCurrentIndex(1);
    QPointer<QComboBox> open(picker);
    view.finishEdit(picker);
    EXPECT_EQ(view.sheet().text(3, 2), "乙");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull()) << "the editor is closed";
    view.finishEdit(nullptr);   // nothing open: nothing happens
    EXPECT_EQ(view.sheet().text(3, 2), "乙");
}

TEST(ReportSheetView, TemplatesLoadWithTheirCursorAndSaveBack) {
    testsupport::TempDir dir;
    ReportSheet s = card();
    s.setCursor(2, 2);
    ASSERT_TRUE(s.save(dir.file("drk.grd")));
    ReportSheetView view;
    ASSERT_TRUE(view.loadTemplateFile(dir.file("drk.grd")));
    EXPECT_EQ(view.cursorRow(), 2);
    EXPECT_EQ(view.cursorCol(), 2);
    EXPECT_EQ(view.sheet().text(2, 1), "姓名");
    EXPECT_FALSE(view.loadTemplate("{broken"));
    EXPECT_EQ(view.sheet().text(2, 1), "姓名");
    ASSERT_TRUE(view.loadTemplateFile(dir.file("missing.grd")));
    EXPECT_EQ(view.model()->rowCount(), 0);
}

}  // namespace
