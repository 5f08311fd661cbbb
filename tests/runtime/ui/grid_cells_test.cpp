// Grid content without user input: shape, texts, kinds, colours, merges,
// totals, formulas and content files.
#include "runtime/ui/grid.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/colors.h"

#include "support/temp_dir.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A grid with a header row and `dataRows` rows, cell (r, c) holding "r,c".
std::unique_ptr<rt::Grid> filledGrid(int dataRows, int cols) {
    auto g = std::make_unique<rt::Grid>(nullptr, "表格");
    g->setColCount(cols);
    g->setRowCount(dataRows + 1);
    for (int r = 0; r <= dataRows; ++r)
        for (int c = 0; c < cols; ++c)
            g->setText(r, c, std::to_string(r) + "," + std::to_string(c));
    return g;
}

std::vector<std::string> column(const rt::Grid& g, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < g.rowCount(); ++r)
        out.push_back(g.text(r, c));
    return out;
}

TEST(GridCells, NumericCellKeepsRawTextAndShowsDecimals) {
    struct Case { const char* text; int decimals; const char* shown; };
    const Case cases[] = {
        {"5", 2, "5.00"},        // the raw "5" is what callers read back
        {"2.345", 2, "2.35"},    // half away from zero
        {"-2.345", 2, "-2.35"},
        {"-0.001", 2, "0.00"},   // never "-0.00"
        {"12", 0, "12"},
        {"abc", 2, "abc"},       // a word is shown as typed
        {"", 2, ""},
    };
    rt::Grid g;
    g.setColCount(2);
    g.setRowCount(2);
    for (const auto& k : cases) {
        g.setColumnKind(1, rt::CellKind::Numeric, k.decimals);
        g.setText(1, 1, k.text);
        EXPECT_EQ(g.text(1, 1), k.text);
        EXPECT_EQ(g.displayText(1, 1), k.shown) << k.text;
        EXPECT_EQ(g.gridModel().data(g.gridModel().index(1, 1), Qt::DisplayRole).toString().toStdString(), k.shown);
    }
    g.setText(0, 1, "2024");
    EXPECT_EQ(g.displayText(0, 1), "2024") << "a column kind leaves the title row alone";
    // A cell kind overrides its column's.
    g.setCellKind({1, 1, 1, 1}, rt::CellKind::Text);
    g.setText(1, 1, "5");
    EXPECT_EQ(g.displayText(1, 1), "5");
    auto copy = g.cellWithKind(1, 1);
    g.setCellWithKind(1, 0, {"7", rt::CellKind::Numeric, 1, false});
    EXPECT_EQ(g.displayText(1, 0), "7.0");
    EXPECT_EQ(copy.kind, rt::CellKind::Text);
}

TEST(GridCells, ColoursReadBackExactly) {
    rt::Grid g;
    g.setColCount(3);
    g.setRowCount(3);
    EXPECT_EQ(g.backColor(1, 1), 0xFFFFFF);   // a data cell no one coloured
    EXPECT_EQ(g.foreColor(1, 1), 0x000000);
    struct Case { int set; int read; };
    const Case cases[] = {
        {0x00FFFF, 0x00FFFF},          // yellow
        {0xFF0000, 0xFF0000},          // blue
        {14612478, 14612478},          // RGB(254, 247, 222)
        {0xFFFFFF, 0xFFFFFF},
        {int(0xFF000000u), 0xFFFFFF},  // back to the grid's own
        {0x01000000, 0xFFFFFF},
    };
    for (const auto& k : cases) {
        g.setBackColor({1, 0, 1, 3}, k.set);
        g.setForeColor({1, 0, 1, 3}, k.set);
        EXPECT_EQ(g.backColor(1, 2), k.read) << k.set;
        EXPECT_EQ(g.foreColor(1, 2), rt::isDefaultColor(k.set) ? 0 : k.set);
        EXPECT_EQ(g.backColor(2, 2), 0xFFFFFF);   // outside the range
    }
    g.setBackColor({1, 0, 1, 1}, 0x00FFFF);
    g.setRowCount(1);
    g.setRowCount(3);
    EXPECT_EQ(g.backColor(1, 0), 0xFFFFFF) << "a new row starts plain";
}

TEST(GridCells, RangeStylesReadBackAndReachTheView) {
    rt::Grid g;
    g.setColCount(3);
    g.setRowCount(4);
    g.setColumnKind(2, rt::CellKind::Numeric, 2);
    EXPECT_EQ(g.alignment(1, 0), 4) << "text sits mid-left";
    EXPECT_EQ(g.alignment(1, 2), 6) << "numbers mid-right";
    EXPECT_EQ(g.fontName(1, 1), "宋体");

    g.setBold({-1, 1, 99, 99}, true);           // ranges are cut to the grid
    g.setUnderline({1, 0, 1, 1}, true);
    g.setFontName({2, 0, 1, 3}, "黑体");
    g.setFontSize({2, 0, 1, 3}, 14);
    g.setAlignment({3, 0, 1, 3}, 2);            // top-centre
    EXPECT_TRUE(g.bold(0, 1));
    EXPECT_TRUE(g.bold(3, 2));
    EXPECT_FALSE(g.bold(3, 0));
    EXPECT_TRUE(g.underline(1, 0));
    EXPECT_EQ(g.fontName(2, 1), "黑体");
    EXPECT_EQ(g.fontSize(2, 1), 14);
    EXPECT_EQ(g.alignment(3, 2), 2);

    const auto& m = g.gridModel();
    QFont f = m.data(m.index(2, 1), Qt::FontRole).value<QFont>();
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(f.pointSize(), 14);
    EXPECT_EQ(m.data(m.index(3, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignTop | Qt::AlignHCenter));
    g.setBackColor({1, 1, 1, 1}, 0x0000FF);     // 0x0000FF is red
    EXPECT_EQ(m.data(m.index(1, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(240, 240, 240))
        << "title cells look apart";
    g.setAlignment({3, 0, 1, 1}, 0);            // no code: back to the kind's
    EXPECT_EQ(g.alignment(3, 0), 4);
}

TEST(GridCells, MergedRangeHoldsItsValueInTheTopLeftCell) {
    auto g = filledGrid(3, 3);
    ASSERT_TRUE(g->merge({1, 0, 1, 2}));
    EXPECT_EQ(g->text(1, 0), "1,0");
    EXPECT_EQ(g->text(1, 1), "1,0");          // any cell of the merge reads its value
    g->setText(1, 1, "模块");
    EXPECT_EQ(g->text(1, 0), "模块");
    ASSERT_TRUE(g->mergeAt(1, 1).has_value());
    EXPECT_EQ(*g->mergeAt(1, 1), (rt::GridRange{1, 0, 1, 2}));
    EXPECT_FALSE(g->merge({1, 1, 2, 2})) << "overlaps the first merge";
    EXPECT_FALSE(g->merge({3, 2, 2, 1})) << "runs past the last row";
    g->unmergeAll();
    EXPECT_FALSE(g->mergeAt(1, 1).has_value());
    EXPECT_EQ(g->text(1, 1), "1,1");          // the hidden cell kept its own text
}

// A window that stands a button over a cell's right end keeps that room free: the text ends
// before it, in a column with the room kept, and runs to the cell's end elsewhere.
TEST(GridCells, AColumnsRightInsetKeepsItsCellsTextShortOfIt) {
    rt::Grid g(nullptr, "表格");
    g.setColCount(2);
    g.setRowCount(2);
    g.setColumnWidth(0, 160);
    g.setColumnWidth(1, 160);
    g.resize(360, 80);
    const std::string wide(40, 'W');
    g.setText(1, 0, wide);
    g.setText(1, 1, wide);
    g.setColumnTextRightInset(1, 50);
    EXPECT_EQ(g.columnTextRightInset(1), 50);
    EXPECT_EQ(g.columnTextRightInset(0), 0);
    const QImage shot = g.grab().toImage();
    auto inkIn = [&](int col, int fromRight, int toRight) {
        const QRect cell = g.cellRect(1, col);
        int ink = 0;
        for (int x = cell.right() - fromRight; x <= cell.right() - toRight; ++x)
            for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
                if (qGray(shot.pixel(x, y)) < 128) ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(0, 40, 6), 0) << "the text runs to the end of a cell without the room";
    EXPECT_EQ(inkIn(1, 46, 6), 0) << "no text under the kept room";
    g.setColumnTextRightInset(1, 0);
    EXPECT_EQ(g.columnTextRightInset(1), 0);
}

TEST(GridCells, NewGridHasItsHeaderRow) {
    rt::Grid g;
    EXPECT_EQ(g.rowCount(), 1);
    g.setColCount(2);
    g.setText(0, 1, "名称");
    EXPECT_EQ(g.text(0, 1), "名称");
    EXPECT_EQ(g.cursor(), (rt::GridCell{-1, -1}));
}

TEST(GridCells, RowAndColumnCountsCutAndExtend) {
    auto g = filledGrid(4, 2);
    g->setRowCount(1);
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, 1), "0,1") << "row count 1 keeps the header";
    g->setRowCount(3);
    EXPECT_EQ(column(*g, 0), (std::vector<std::string>{"0,0", "", ""}));
    g->setColCount(1);
    EXPECT_EQ(g->text(0, 1), "");
    EXPECT_EQ(g->colCount(), 1);
    g->setColumnWidth(5, 40);                 // past the last column: ignored
    EXPECT_EQ(g->columnWidth(5), 0);
}

TEST(GridCells, InsertAndDeleteShapeTheGrid) {
    struct Case {
        const char* name;
        std::function<void(rt::Grid&)> act;
        int rows, cols;
        std::vector<std::string> col0, row0;
    };
    const std::vector<Case> cases = {
        {"insert row", [](rt::Grid& g) { g.insertRow(1, "新"); }, 4, 2, {"0,0", "新", "1,0", "2,0"}, {"0,0", "0,1"}},
        {"append row", [](rt::Grid& g) { EXPECT_EQ(g.appendRow(), 3); }, 4, 2, {"0,0", "1,0", "2,0", ""}, {"0,0", "0,1"}},
        {"delete row", [](rt::Grid& g) { g.deleteRow(1); }, 2, 2, {"0,0", "2,0"}, {"0,0", "0,1"}},
        {"delete out of range", [](rt::Grid& g) { g.deleteRow(7); }, 3, 2, {"0,0", "1,0", "2,0"}, {"0,0", "0,1"}},
        {"insert column", [](rt::Grid& g) { g.insertColumn(1, "标题"); }, 3, 3, {"0,0", "1,0", "2,0"}, {"0,0", "标题", "0,1"}},
        {"delete column", [](rt::Grid& g) { g.deleteColumn(0); }, 3, 1, {"0,1", "1,1", "2,1"}, {"0,1"}},
    };
    for (const auto& k : cases) {
        auto g = filledGrid(2, 2);
        k.act(*g);
        EXPECT_EQ(g->rowCount(), k.rows) << k.name;
        EXPECT_EQ(g->colCount(), k.cols) << k.name;
        EXPECT_EQ(column(*g, 0), k.col0) << k.name;
        std::vector<std::string> row0;
        for (int c = 0; c < g->colCount(); ++c)
            row0.push_back(g->text(0, c));
        EXPECT_EQ(row0, k.row0) << k.name;
    }
}

TEST(GridCells, MergesFollowInsertedAndDeletedRows) {
    auto g = filledGrid(4, 3);
    ASSERT_TRUE(g->merge({2, 0, 2, 2}));
    g->insertRow(1);
    EXPECT_EQ(*g->mergeAt(3, 0), (rt::GridRange{3, 0, 2, 2}));
    g->deleteRow(3);
    EXPECT_EQ(*g->mergeAt(3, 0), (rt::GridRange{3, 0, 1, 2}));
    g->deleteColumn(0);
    EXPECT_FALSE(g->mergeAt(3, 0)) << "a merge of one cell is no merge";
}

TEST(GridTotals, ColumnTotalFollowsEveryChange) {
    rt::Grid g;
    g.setColCount(3);
    g.setRowCount(5);           // header, three data rows, totals row 4
    g.setColumnKind(1, rt::CellKind::Numeric, 2);
    for (int r = 1; r <= 3; ++r)
        g.setText(r, 1, std::to_string(r));
    g.setColumnTotal(1, 1, 3, 4);
    EXPECT_EQ(g.text(4, 1), "6");
    EXPECT_EQ(g.displayText(4, 1), "6.00");

    g.setText(2, 1, "2.5");     // an edit
    EXPECT_EQ(g.text(4, 1), "6.5");
    g.setText(3, 1, "x");       // no number counts 0
    EXPECT_EQ(g.text(4, 1), "3.5");
    g.setText(0, 1, "100");     // outside the range
    EXPECT_EQ(g.text(4, 1), "3.5");

    g.insertRow(2);             // the range grows with an inserted row
    g.setText(2, 1, "10");
    EXPECT_EQ(g.text(5, 1), "13.5");
    g.deleteRow(1);             // and shrinks with a deleted one
    EXPECT_EQ(g.text(4, 1), "12.5");
    g.setRowTexts(1, {"", "1"});
    EXPECT_EQ(g.text(4, 1), "3.5");

    g.removeColumnTotal(1);
    g.setText(1, 1, "100");
    EXPECT_EQ(g.text(4, 1), "3.5") << "a removed total stays as it was";
    g.setColumnTotal(1, 1, 3, 4);
    g.recalc();
    EXPECT_EQ(g.text(4, 1), "102.5");
}

TEST(GridTotals, FormulasFillEveryDataRow) {
    struct Case { char op; const char* a; const char* b; const char* result; };
    const Case cases[] = {
        {'+', "1.5", "2", "3.5"},
        {'/', "7", "2", "3.5"},
        {'/', "7", "0", ""},            // division by zero leaves the cell empty
        {'/', "7", "0.00000001", ""},   // so does a divisor within 1e-7
        {'/', "7", "", ""},
        {'+', "", "", ""},              // a blank row stays blank
        {'+', "2", "", "2"},
    };
    for (const auto& k : cases) {
        rt::Grid g;
        g.setColCount(3);
        g.setRowCount(3);
        g.setText(0, 2, "标题");
        ASSERT_TRUE(g.setFormula(2, 0, k.op, 1));
        g.setText(1, 0, k.a);
        g.setText(1, 1, k.b);
        EXPECT_EQ(g.text(1, 2), k.result) << k.a << k.op << k.b;
        EXPECT_EQ(g.text(0, 2), "标题") << "fixed rows keep their text";
    }
    rt::Grid g;
    g.setColCount(3);
    EXPECT_FALSE(g.setFormula(2, 2, '+', 1)) << "a column cannot feed itself";
    EXPECT_FALSE(g.setFormula(2, 0, '*', 1));
}

TEST(GridTotals, QuotientOfTotalsInTheTotalsRow) {
    // Amount / quantity per row, and in the totals row the quotient of the two totals.
    rt::Grid g;
    g.setColCount(3);
    g.setRowCount(4);
    g.setFormula(2, 1, '/', 0);
    g.setRowTexts(1, {"2", "10"});
    g.setRowTexts(2, {"3", "20"});
    g.setColumnTotal(0, 1, 2, 3);
    g.setColumnTotal(1, 1, 2, 3);
    EXPECT_EQ(g.text(1, 2), "5");
    EXPECT_EQ(g.text(3, 2), "6");
    g.setText(2, 0, "0");
    EXPECT_EQ(g.text(2, 2), "");
    EXPECT_EQ(g.text(3, 2), "15");
    g.clearFormula(2);
    g.setText(1, 0, "1");
    EXPECT_EQ(g.text(1, 2), "5");
}

// A row filled with its check marks in one step ends as the texts and setChecked one by one leave
// it: the view hears of the row once, and valueChanged comes for each mark that turned on.
TEST(GridCells, ARowsTextsAndCheckMarksGoInTogether) {
    rt::Grid one, each;
    for (rt::Grid* g : {&one, &each}) {
        g->setColCount(4);
        g->setRowCount(2);
        g->setChecked(1, 1, true);
    }
    QSignalSpy marks(&one, &rt::Grid::valueChanged);
    QSignalSpy viewTold(one.model(), &QAbstractItemModel::dataChanged);
    one.setRowTexts(1, {"a", "b"}, {1, 3});
    each.setRowTexts(1, {"a", "b"});
    each.setChecked(1, 1, true);
    each.setChecked(1, 3, true);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(one.text(1, c), each.text(1, c)) << c;
        EXPECT_EQ(one.checked(1, c), each.checked(1, c)) << c;
    }
    ASSERT_EQ(marks.count(), 1);  // column 1 was checked already
    EXPECT_EQ(marks.at(0).at(1).toInt(), 3);
    ASSERT_EQ(viewTold.count(), 1);  // past the texts, up to the new mark
    EXPECT_EQ(viewTold.at(0).at(1).value<QModelIndex>().column(), 3);
}

TEST(GridCells, ClearEmptiesCellsAndMergesButKeepsShape) {
    auto g = filledGrid(2, 2);
    g->merge({1, 0, 1, 2});
    g->setBold({0, 0, 1, 2}, true);
    g->setColumnKind(1, rt::CellKind::Numeric, 2);
    g->clear();
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(0, 0), "");
    EXPECT_FALSE(g->mergeAt(1, 0));
    EXPECT_FALSE(g->bold(0, 0));
    EXPECT_EQ(g->cellKind(1, 1), rt::CellKind::Numeric);
}

TEST(GridContent, HiddenCopyHoldsTheSameContentAndStaysApart) {
    QWidget window;
    auto* g = new rt::Grid(&window, "总数量表");
    g->setColCount(3);
    g->setRowCount(4);
    g->setRowTexts(1, {"红", "1", "2"});
    g->setColumnTotal(1, 1, 2, 3);
    g->merge({2, 0, 1, 2});
    g->setBackColor({1, 0, 1, 1}, 0x00FFFF);
    auto* copy = rt::cloneHidden(g);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isVisibleTo(&window));
    EXPECT_EQ(copy->objectName(), "") << "a look-up by name finds the original";
    EXPECT_EQ(copy->text(1, 0), "红");
    EXPECT_EQ(copy->backColor(1, 0), 0x00FFFF);
    EXPECT_TRUE(copy->mergeAt(2, 1).has_value());
    copy->setText(2, 1, "5");                 // the copy's total is live on its own
    EXPECT_EQ(copy->text(3, 1), "1");         // (2, 1) lies in the merge, so it went to (2, 0)
    copy->setText(1, 1, "4");
    EXPECT_EQ(copy->text(3, 1), "4");
    EXPECT_EQ(g->text(1, 1), "1");
    EXPECT_EQ(g->text(3, 1), "1");
}

TEST(GridContent, SaveAndLoadCarryCellsKindsStylesAndMerges) {
    testsupport::TempDir dir;
    auto g = filledGrid(3, 3);
    g->setColumnKind(2, rt::CellKind::Numeric, 2);
    g->setCellKind({1, 1, 1, 1}, rt::CellKind::Check);
    g->setChecked(1, 1, true);
    g->setBackColor({2, 0, 1, 3}, 0x00FFFF);
    g->setBold({0, 0, 1, 3}, true);
    g->setFontName({0, 0, 1, 1}, "黑体");
    g->setAlignment({3, 0, 1, 1}, 5);
    g->setColumnWidth(1, 0);
    g->setRowHeight(2, 40);
    g->merge({3, 0, 1, 2});
    const std::string path = dir.file("表格内容.json");
    ASSERT_TRUE(g->saveContent(path));

    rt::Grid other;
    ASSERT_TRUE(other.loadContent(path));
    EXPECT_EQ(other.rowCount(), 4);
    EXPECT_EQ(other.colCount(), 3);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(other.text(r, c), g->text(r, c));
            EXPECT_EQ(other.backColor(r, c), g->backColor(r, c));
            EXPECT_EQ(other.bold(r, c), g->bold(r, c));
        }
    EXPECT_EQ(other.cellKind(1, 1), rt::CellKind::Check);
    EXPECT_TRUE(other.checked(1, 1));
    EXPECT_EQ(other.displayText(2, 2), g->displayText(2, 2));
    EXPECT_EQ(other.fontName(0, 0), "黑体");
    EXPECT_EQ(other.alignment(3, 0), 5);
    EXPECT_EQ(other.columnWidth(1), 0);
    EXPECT_EQ(other.rowHeight(2), 40);
    EXPECT_EQ(*other.mergeAt(3, 1), (rt::GridRange{3, 0, 1, 2}));

    // Content that is not ours leaves the grid as it was.
    for (const char* bad : {"", "{", "[1,2]", R"({"format":"grid-content","rows":-1,"cols":2})"}) {
        EXPECT_FALSE(other.setContentJson(bad)) << bad;
        EXPECT_EQ(other.text(1, 0), "1,0");
    }
    EXPECT_FALSE(other.loadContent(dir.file("missing.json")));
}

// Every number a content file gives is checked before it sizes or measures anything: a file past
// the caps fails as a whole and the grid keeps what it had.
TEST(GridContent, NumbersPastTheCapsFailTheLoadAndChangeNothing) {
    auto g = filledGrid(2, 2);
    g->setColumnWidth(1, 33);
    const std::string before = g->contentJson();
    // A small, valid file with one part replaced by each case.
    auto file = [](const std::string& shape, const std::string& extra = "") {
        return R"({"format":"grid-content","version":1,)" + shape + extra + "}";
    };
    const std::string ok = R"("rows":3,"cols":2)";
    const std::string cases[] = {
        file(R"("rows":2147483647,"cols":0)"),
        file(R"("rows":1000001,"cols":0)"),
        file(R"("rows":1,"cols":1001)"),
        file(R"("rows":10000,"cols":1000)"),               // 10 million cells
        file(R"("rows":1e20,"cols":2)"),
        file(R"("rows":2.5,"cols":2)"),
        file(R"("rows":"3","cols":2)"),
        file(ok, R"(,"fixedRows":2147483647)"),
        file(ok, R"(,"fixedCols":-1)"),
        file(ok, R"(,"columns":[{"width":2147483647}])"),
        file(ok, R"(,"columns":[{"width":-1}])"),
        file(ok, R"(,"columns":[{"width":1e12}])"),
        file(ok, R"(,"columns":[{"kind":100000}])"),
        file(ok, R"(,"styles":[{},{"size":1000000000}])"),
        file(ok, R"(,"styles":[{},{"fore":1e20}])"),
        file(ok, R"(,"cells":[[1e20,0,"x",0,0]])"),
        file(ok, R"(,"cells":[[1,0,"x",-1,0]])"),
        file(ok, R"(,"cells":[[1,0,"x",0,256]])"),
        file(ok, R"(,"rowHeights":[[1,2147483647]])"),
        file(ok, R"(,"rowHeights":[[1,-5]])"),
        file(ok, R"(,"merges":[[0,0,2147483647,2147483647]])"),
        file(ok, R"(,"merges":[[2147483647,0,2,2]])"),
        file(ok, R"(,"merges":[[-1,0,2,2]])"),
    };
    for (const std::string& bad : cases) {
        EXPECT_FALSE(g->setContentJson(bad)) << bad;
        EXPECT_EQ(g->contentJson(), before) << bad;
        EXPECT_EQ(g->columnWidth(1), 33) << bad;
    }

    // At the caps a file still loads; a merge that does not fit the grid is left out as before.
    ASSERT_TRUE(g->setContentJson(file(R"("rows":3,"cols":2)",
                                       R"(,"columns":[{"width":10000},{"width":0}],"rowHeights":[[1,2000]],)"
                                       R"("cells":[[1,1,"右",0,0],[9,0,"outside",0,0]],"merges":[[2,0,5,2]])")));
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->columnWidth(0), 10000);
    EXPECT_EQ(g->rowHeight(1), 2000);
    EXPECT_EQ(g->text(1, 1), "右");
    EXPECT_FALSE(g->mergeAt(2, 0).has_value());

    rt::GridModel tall;
    ASSERT_TRUE(tall.fromJson(file(R"("rows":1000000,"cols":0)")));
    EXPECT_EQ(tall.rows(), rt::kGridMaxRows);
}

} // namespace
