// The registration card: the built-in default, its files, the cell settings of the two states,
// the designer's commands on both sheets, and an employee put on the card and read back.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "hr/ui/card_template.h"
#include "runtime/data/file_ops.h"
#include "support/temp_dir.h"

namespace {

using hr::CardInput;
using hr::CardTemplate;
using K = rt::FieldKind;

// Built on the first call and shared by reference afterwards. It stands for the roster's columns
// in the fill and read-back test, and it leaves out 民族 on purpose so that the test can check a
// field without a column.
const std::vector<rt::FieldDef>& someFields() {
    static const std::vector<rt::FieldDef> f{
        {"档案编号", K::Text, 20}, {"姓名", K::Text, 30}, {"性别", K::Text, 6}, {"出生年月", K::DateTime, 0},
        {"入本单位时间", K::DateTime, 0}, {"部门", K::Memo, 0}, {"照片", K::Memo, 0},
        {"个人简历", K::Memo, 0}, {"家庭成员", K::Memo, 0}, {"应收款", K::Double, 0}};
    return f;
}

// Both sheets agree in size and in merged blocks.
void expectSameShape(const CardTemplate& t) {
    // Texts are left out of the comparison because the sheets differ there: the reference holds
    // field codes in cells that are empty on the card.
    EXPECT_EQ(t.card.rowCount(), t.reference.rowCount());
    EXPECT_EQ(t.card.colCount(), t.reference.colCount());
    EXPECT_EQ(t.card.merges(), t.reference.merges());
}

TEST(CardTemplate, TheDefaultCardHasItsLabelsCodesAndSizes) {
    const CardTemplate t = hr::defaultCardTemplate();
    ASSERT_EQ(t.card.rowCount(), 42);
    ASSERT_EQ(t.card.colCount(), 7);
    expectSameShape(t);
    const int widths[] = {263, 257, 254, 311, 257, 245, 303};
    // Sheet columns count from 1 and the array from 0, so column 1 is checked against widths[0],
    // 263.
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(t.card.columnWidth(c), widths[c - 1]);
    // Only the rows listed here are checked; a change to the height of row 20, say, would pass.
    const std::map<int, int> heights{{1, 141}, {2, 60}, {9, 60}, {10, 61}, {11, 60}, {12, 58},
                                     {33, 58}, {34, 59}, {39, 59}, {40, 57}, {42, 57}};
    for (const auto& [row, h] : heights) EXPECT_EQ(t.card.rowHeight(row), h) << "row " << row;
    EXPECT_EQ(t.card.text(1, 1), "人 事 档 案 卡");
    // mergeAt takes any cell of a block and gives the whole block as first row, first column,
    // rows, columns. Cell (1, 5) lies in the title, which starts at (1, 1) and is 1 row high and 7
    // columns wide.
    EXPECT_EQ(t.card.mergeAt(1, 5), (rt::CellRange{1, 1, 1, 7}));
    EXPECT_EQ(t.card.style(20, 3).fontName, "宋体");

    struct Cell {
        int row, col;
        const char* label;
        const char* code;
    };
    // A label stands on both sheets, and the cell to its right holds the field code on the
    // reference only. 出生年月 at (3, 3) has "8" at (3, 4) there, while (3, 4) on the card is empty,
    // ready for the value.
    for (const Cell& c : std::vector<Cell>{{2, 1, "档案编号", "10"}, {3, 3, "出生年月", "8"}, {4, 3, "部门", "12"},
                                           {7, 5, "电子邮件", "10"}, {8, 5, "参加工作时间", "8"},
                                           {11, 4, "户口所在地", "10"}, {12, 1, "个人简历", "12"},
                                           {36, 1, "培训记录", "12"}}) {
        EXPECT_EQ(t.card.text(c.row, c.col), c.label);
        EXPECT_EQ(t.reference.text(c.row, c.col), c.label);
        EXPECT_EQ(t.reference.text(c.row, c.col + 1), c.code) << c.label;
        EXPECT_EQ(t.card.text(c.row, c.col + 1), "") << c.label;
    }
    EXPECT_EQ(t.card.mergeAt(8, 3), (rt::CellRange{8, 2, 1, 3}));
    EXPECT_EQ(t.card.mergeAt(15, 4), (rt::CellRange{12, 2, 10, 6}));
    EXPECT_EQ(t.card.mergeAt(4, 7), (rt::CellRange{2, 7, 5, 1}));
    EXPECT_EQ(t.reference.text(2, 7), "照片");

    // The layout is found from the reference sheet alone. The photo position is that of its own
    // label cell, (2, 7), but the number position is the value cell (2, 2), one column right of
    // the label 档案编号 at (2, 1).
    const hr::CardLayout l = hr::scanCardLayout(t.reference);
    EXPECT_EQ(l.photoRow, 2);
    EXPECT_EQ(l.photoCol, 7);
    EXPECT_EQ(l.numberRow, 2);
    EXPECT_EQ(l.numberCol, 2);
    // Code "12" appears first at 部门 in row 4, so taking the first such code as the start of the
    // memo zone would give the wrong row. The zone starts at 个人简历 in row 12.
    EXPECT_EQ(l.memoRow, 12) << "部门's memo code sits above the memo zone";
}

TEST(CardTemplate, SavedAndDesignStatesSetTheCellsAsTheEditorNeedsThem) {
    CardTemplate t = hr::defaultCardTemplate();   // comes in the saved state
    // In the saved state the labels and the title are locked and the value cells are open and
    // bold, so a user filling in the card can change values but not its wording.
    EXPECT_TRUE(t.card.isReadOnly(2, 1));
    EXPECT_EQ(t.card.style(2, 1).fontStyle, 0);
    EXPECT_FALSE(t.card.isReadOnly(2, 2));
    EXPECT_EQ(t.card.style(2, 2).fontStyle, rt::kFontBold);
    EXPECT_FALSE(t.card.isReadOnly(2, 7));
    EXPECT_EQ(t.card.pictureMode(2, 7), 3);
    EXPECT_TRUE(t.card.isReadOnly(1, 1));

    // The design state opens the labels and the title for editing and changes the picture mode of
    // the photo cell. The fonts stay as they were, so bold still marks the value cells.
    hr::setDesignState(t);
    EXPECT_FALSE(t.card.isReadOnly(2, 1));
    EXPECT_FALSE(t.card.isReadOnly(1, 1));
    EXPECT_EQ(t.card.pictureMode(2, 7), 1);
    EXPECT_EQ(t.card.style(2, 2).fontStyle, rt::kFontBold);
    EXPECT_EQ(t.card.style(2, 1).fontStyle, 0);
}

TEST(CardTemplate, TheDefaultIsWrittenOnceAndSavesBackUnchanged) {
    testsupport::TempDir dir;
    const std::string folder = dir.str();
    ASSERT_TRUE(hr::writeDefaultCardTemplate(folder));
    const auto cardBytes = rt::readAll(hr::cardSheetPath(folder));
    const auto referenceBytes = rt::readAll(hr::referenceSheetPath(folder));
    ASSERT_TRUE(cardBytes && referenceBytes);

    CardTemplate loaded;
    ASSERT_TRUE(hr::loadCardTemplate(folder, loaded));
    EXPECT_EQ(loaded.card.text(2, 1), "档案编号");
    // The design state changes locks and the picture mode, yet the files must come out byte for
    // byte as before. Opening the designer and saving without an edit therefore leaves no trace in
    // the template.
    hr::setDesignState(loaded);
    ASSERT_TRUE(hr::saveCardTemplate(folder, loaded));
    EXPECT_EQ(rt::readAll(hr::cardSheetPath(folder)), cardBytes);
    EXPECT_EQ(rt::readAll(hr::referenceSheetPath(folder)), referenceBytes);

    // A card the user has laid out is not overwritten by the default.
    loaded.card.setText(1, 1, "员工卡");
    ASSERT_TRUE(hr::saveCardTemplate(folder, loaded));
    // Finding a card already there counts as success, so a caller can make this call at each start
    // without checking for the files first.
    ASSERT_TRUE(hr::writeDefaultCardTemplate(folder));
    CardTemplate again;
    ASSERT_TRUE(hr::loadCardTemplate(folder, again));
    EXPECT_EQ(again.card.text(1, 1), "员工卡");

    // Missing files load as empty sheets; a damaged one is reported.
    testsupport::TempDir empty;
    CardTemplate none;
    EXPECT_TRUE(hr::loadCardTemplate(empty.str(), none));
    EXPECT_EQ(none.card.rowCount(), 0);
    // Only the card sheet is written, and broken; the reference is still missing. One unreadable
    // sheet is enough to fail the load, while two missing ones are not.
    ASSERT_TRUE(rt::writeAll(hr::cardSheetPath(empty.str()), "{broken"));
    EXPECT_FALSE(hr::loadCardTemplate(empty.str(), none));
}

TEST(CardTemplate, DesignCommandsKeepBothSheetsTheSameShapeAndEveryLabelItsCode) {
    // The rows and cols of a step are the size expected after it and after all the steps before
    // it, not the change it makes.
    struct Step {
        const char* name;
        std::function<void(CardTemplate&)> run;
        int rows, cols;
    };
    // The steps share one template, so their order matters. Rows go 42, 43, 44, 43 and columns 7,
    // 8, 9, 8. An append names the position one past the end, such as row 44 of a 43-row card. The
    // new first column moves the photo to column 8, where it is split, and supplies the empty
    // cells for the merge. The refused merge would need rows 43 and 44 when only 43 are left.
    const std::vector<Step> steps = {
        {"insert a row above row 3", [](CardTemplate& t) { hr::insertCardRow(t, 3); }, 43, 7},
        {"append a row", [](CardTemplate& t) { hr::insertCardRow(t, 44); }, 44, 7},
        {"delete the inserted row", [](CardTemplate& t) { hr::deleteCardRow(t, 3); }, 43, 7},
        {"insert a column before column 1", [](CardTemplate& t) { hr::insertCardColumn(t, 1); }, 43, 8},
        {"append a column", [](CardTemplate& t) { hr::insertCardColumn(t, 9); }, 43, 9},
        {"delete the appended column", [](CardTemplate& t) { hr::deleteCardColumn(t, 9); }, 43, 8},
        {"merge two empty cells", [](CardTemplate& t) { EXPECT_TRUE(hr::mergeCardCells(t, {2, 1, 2, 1})); }, 43, 8},
        {"split the photo", [](CardTemplate& t) { EXPECT_TRUE(hr::splitCardCells(t, 4, 8)); }, 43, 8},
        {"a merge past the end is refused on both",
         [](CardTemplate& t) { EXPECT_FALSE(hr::mergeCardCells(t, {43, 1, 2, 1})); }, 43, 8},
    };
    CardTemplate t = hr::defaultCardTemplate();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run(t);
        EXPECT_EQ(t.card.rowCount(), s.rows);
        EXPECT_EQ(t.card.colCount(), s.cols);
        expectSameShape(t);
    }
    // 档案编号 moved right one column and its code with it.
    EXPECT_EQ(t.card.text(2, 2), "档案编号");
    EXPECT_EQ(t.reference.text(2, 3), "10");
    // The layout is scanned again after the edits because its positions are fixed numbers: the
    // value cell of 档案编号 was in column 2 and is now in column 3.
    EXPECT_EQ(hr::scanCardLayout(t.reference).numberCol, 3);
    EXPECT_FALSE(t.card.mergeAt(4, 8).has_value());
}

TEST(CardTemplate, APickedFieldMakesALabelAndTheEmptyItemClearsIt) {
    CardTemplate t = hr::defaultCardTemplate();
    // An empty label with an empty code clears the label cell on both sheets and the code one
    // column to the right. A code left behind at (2, 4) would tie that cell to a field that has no
    // label.
    hr::placeCardField(t, 2, 3, "", "");   // 姓名 taken off the card
    EXPECT_EQ(t.card.text(2, 3), "");
    EXPECT_EQ(t.reference.text(2, 3), "");
    EXPECT_EQ(t.reference.text(2, 4), "");

    hr::placeCardField(t, 2, 3, "应收款", "6");
    EXPECT_EQ(t.reference.text(2, 4), "6");
}

TEST(CardTemplate, EachValueCellGetsTheInputItsFieldNeeds) {
    const CardTemplate t = hr::defaultCardTemplate();
    const hr::CardLayout l = hr::scanCardLayout(t.reference);
    struct Case {
        int row, col;
        CardInput input;
    };
    // The name decides as well as the code: 部门 carries the memo code but gets the department
    // input. Cell (8, 3) is plain because it lies inside the block that starts at (8, 2), and only
    // a block's first cell takes a value.
    for (const Case& c : std::vector<Case>{{2, 2, CardInput::Options}, {3, 4, CardInput::Date},
                                           {8, 6, CardInput::Date}, {4, 4, CardInput::Department},
                                           {12, 2, CardInput::Memo}, {36, 2, CardInput::Memo},
                                           {2, 7, CardInput::Photo}, {1, 1, CardInput::Plain},
                                           {2, 1, CardInput::Plain}, {8, 3, CardInput::Plain}})
        EXPECT_EQ(hr::cardInputFor(t, l, c.row, c.col), c.input) << c.row << "," << c.col;

    // Without a memo code every row is memo zone.
    CardTemplate plain;
    plain.card.setSize(2, 2);
    plain.reference.setSize(2, 2);
    hr::placeCardField(plain, 1, 1, "出生年月", "8");
    // The code at (1, 2) is the date code, yet the cell gets the memo input: the memo zone
    // outweighs the date code.
    EXPECT_EQ(hr::cardInputFor(plain, hr::scanCardLayout(plain.reference), 1, 2), CardInput::Memo);
}

TEST(CardTemplate, AnEmployeeFillsTheCardAndTheValueCellsReadBack) {
    CardTemplate t = hr::defaultCardTemplate();
    const std::map<std::string, rt::Value> employee{
        {"档案编号", rt::Value("20001")}, {"姓名", rt::Value("王芳")},
        {"出生年月", rt::Value(rt::DateTime{1990, 5, 6})}, {"入本单位时间", rt::Value(rt::DateTime{100, 1, 1})},
        {"部门", rt::Value("门店\\东店")}, {"个人简历", rt::Value("2010 入职\r\n2015 店长")}};
    // A field the employee lacks, such as 照片, yields an empty value instead of failing the fill.
    const auto valueOf = [&](const std::string& name) {
        auto it = employee.find(name);
        return it == employee.end() ? rt::Value() : it->second;
    };
    // A hand-typed label (no code in the reference) shows its value but is never saved.
    hr::insertCardRow(t, 43);
    t.card.setText(43, 1, "姓名");
    // fillCard is given the card sheet without the reference, so it can go only by the label
    // texts. That is why the hand-typed 姓名 in row 43 is filled although it has no code.
    hr::fillCard(t.card, someFields(), valueOf);
    EXPECT_EQ(t.card.text(2, 2), "20001");
    EXPECT_EQ(t.card.text(3, 4), "1990年5月6日");
    EXPECT_EQ(t.card.text(5, 4), "") << "the empty-date text shows empty";
    // The employee holds the path 门店\东店, but the card shows only its last title.
    EXPECT_EQ(t.card.text(4, 4), "东店");
    EXPECT_EQ(t.card.text(12, 2), "2010 入职\r\n2015 店长");
    EXPECT_EQ(t.card.text(13, 2), "") << "cells inside a merged block stay empty";
    EXPECT_EQ(t.card.text(1, 2), "") << "the title names no field";
    EXPECT_EQ(t.card.style(2, 2).fontStyle, rt::kFontBold);
    EXPECT_EQ(t.card.text(43, 2), "王芳");

    t.card.setText(2, 4, "王芳芳");
    const std::vector<hr::CardFieldValue> values = hr::cardValues(t, someFields());
    std::map<std::string, std::string> read;
    // The map keeps one text for each field, and a later entry replaces an earlier one. Repeats
    // are therefore counted on the list itself further down.
    for (const auto& v : values) read[v.field] = v.text;
    EXPECT_EQ(read["档案编号"], "20001");
    EXPECT_EQ(read["姓名"], "王芳芳");
    EXPECT_EQ(read["出生年月"], "1990年5月6日");
    // The path cannot be rebuilt from the card, which gives back the title alone; whoever saves
    // these values has to keep the full path elsewhere.
    EXPECT_EQ(read["部门"], "东店");
    EXPECT_EQ(read["个人简历"], "2010 入职\r\n2015 店长");
    // count is used here because read["民族"] would add the missing entry to the map.
    EXPECT_FALSE(read.count("民族")) << "a field the table lacks is not read";
    int names = 0;
    for (const auto& v : values) names += v.field == "姓名";
    EXPECT_EQ(names, 1) << "the hand-typed label is not saved";
}

}  // namespace
