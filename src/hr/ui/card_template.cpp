/*
 * Builds, loads, saves and edits the two sheets of the registration card, and moves one employee's
 * values onto and off it. The sheets are tied together by position alone: a label and its value
 * cell sit at the same row and column in both, so every change of shape has to be made to both.
 * The reference sheet tells which cells take values and of what type, while the card sheet holds
 * what is shown. Reading values and choosing an input start from the reference; filling goes by
 * the card's labels and empty cells.
 */
#include "hr/ui/card_template.h"

#include <cmath>

#include "hr/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace hr {

namespace {

constexpr int kPhotoModeDesign = 1, kPhotoModeSaved = 3;
constexpr int kTitleFontSize = 88;   // 22 pt

// The value cell starts at col + 1. For 毕业学校 at column 1 with valueCols 3 it covers columns 2 to
// 4, which is why the next label in that row stands at 5.
struct Label {
    int row, col;
    const char* name;
    int valueCols;        // columns the value cell spans
    const char* code;
};

// The default card's labels, each with its value cell to the right.
const Label kDefaultLabels[] = {
    {2, 1, "档案编号", 1, "10"}, {2, 3, "姓名", 1, "10"}, {2, 5, "性别", 1, "10"},
    {3, 1, "民族", 1, "10"}, {3, 3, "出生年月", 1, "8"}, {3, 5, "籍贯", 1, "10"},
    {4, 1, "婚况", 1, "10"}, {4, 3, "部门", 1, "12"}, {4, 5, "身高", 1, "10"},
    {5, 1, "在职职位", 1, "10"}, {5, 3, "入本单位时间", 1, "8"}, {5, 5, "体重", 1, "10"},
    {6, 1, "文化程度", 1, "10"}, {6, 3, "所学专业", 1, "10"}, {6, 5, "职称", 1, "10"},
    {7, 1, "手机号码", 1, "10"}, {7, 3, "住宅电话", 1, "10"}, {7, 5, "电子邮件", 2, "10"},
    {8, 1, "毕业学校", 3, "10"}, {8, 5, "参加工作时间", 2, "8"},
    {9, 1, "银行帐号", 2, "10"}, {9, 4, "养老保险帐号", 3, "10"},
    {10, 1, "医疗保险帐号", 2, "10"}, {10, 4, "身份证号码", 3, "10"},
    {11, 1, "家庭住址", 2, "10"}, {11, 4, "户口所在地", 3, "10"},
};

// Both rows are inclusive: 12 to 21 is a block of ten rows, with the label in column 1 and the
// value in columns 2 to 7.
struct MemoBlock {
    int firstRow, lastRow;
    const char* name;
};
const MemoBlock kDefaultMemos[] = {
    {12, 21, "个人简历"}, {22, 28, "家庭成员"}, {29, 35, "奖惩记录"}, {36, 42, "培训记录"},
};

constexpr int kDefaultRows = 42, kDefaultCols = 7;
const int kDefaultWidths[kDefaultCols] = {263, 257, 254, 311, 257, 245, 303};

// A CellRange is first row, first column, number of rows, number of columns, so the last two are
// counts and not end positions.
rt::CellRange wholeSheet(const rt::ReportSheet& s) { return {1, 1, s.rowCount(), s.colCount()}; }

std::string folderFile(const std::string& hrFolder, const char* name) {
    return rt::nativePath(hrFolder + "\\" + name);
}

// Besides a null date, two fixed dates stand for "no date": 100-01-01 and 1899-12-30, the zero day
// of OLE dates.
bool isEmptyDate(const rt::DateTime& d) {
    return d.isNull() || (d.year == 100 && d.month == 1 && d.day == 1) ||
           (d.year == 1899 && d.month == 12 && d.day == 30);
}

// The first field of that name wins. The pointer leads into the caller's vector and is good only
// while that vector is unchanged. An empty name finds nothing, so a cell without a label is never
// taken for a value cell.
const rt::FieldDef* fieldNamed(const std::vector<rt::FieldDef>& fields, const std::string& name) {
    if (name.empty()) return nullptr;
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace

CardTemplate defaultCardTemplate() {
    CardTemplate t;
    // Both sheets go through the same steps so that they match cell for cell; the type codes are
    // added to the reference afterwards.
    for (rt::ReportSheet* s : {&t.card, &t.reference}) {
        s->setSize(kDefaultRows, kDefaultCols);
        for (int c = 1; c <= kDefaultCols; ++c) s->setColumnWidth(c, kDefaultWidths[c - 1]);
        s->setRowHeight(1, 141);
        // The arguments are first row, count and height: 2 to 9 here, then 10 and 11 singly, 12 to
        // 33, 34 to 39 and 40 to 42, which covers all 42 rows.
        s->setRowHeights(2, 8, 60);
        s->setRowHeight(10, 61);
        s->setRowHeight(11, 60);
        s->setRowHeights(12, 22, 58);
        s->setRowHeights(34, 6, 59);
        s->setRowHeights(40, 3, 57);
        s->setFontName(wholeSheet(*s), "宋体");
        s->setText(1, 1, kCardTitle);
        s->merge({1, 1, 1, kDefaultCols});
        s->setFontSize({1, 1, 1, kDefaultCols}, kTitleFontSize);
        s->setAlignment({1, 1, 1, kDefaultCols}, 5);
        s->setBorder({2, 1, kDefaultRows - 1, kDefaultCols}, 63);
        for (const Label& l : kDefaultLabels) {
            s->setText(l.row, l.col, l.name);
            if (l.valueCols > 1) s->merge({l.row, l.col + 1, 1, l.valueCols});
        }
        for (const MemoBlock& m : kDefaultMemos) {
            const int rows = m.lastRow - m.firstRow + 1;
            s->setText(m.firstRow, 1, m.name);
            s->merge({m.firstRow, 1, rows, 1});
            s->merge({m.firstRow, 2, rows, kDefaultCols - 1});
            s->setAlignment({m.firstRow, 2, rows, kDefaultCols - 1}, 1);
        }
        // The photo: column 7 of rows 2 to 6, one block.
        s->setText(2, 7, kPhotoMark);
        s->merge({2, 7, 5, 1});
        s->setAlignment({2, 7, 5, 1}, 5);
    }
    // The codes go into the first cell of each value block, where a merged block keeps its text.
    // The card's own value cells stay empty, as fillCard needs them.
    for (const Label& l : kDefaultLabels) t.reference.setText(l.row, l.col + 1, l.code);
    for (const MemoBlock& m : kDefaultMemos) t.reference.setText(m.firstRow, 2, kMemoTypeCode);
    t.card.setCursor(2, 2);
    t.reference.setCursor(2, 2);
    // This comes last because it decides each cell's settings from the texts already in place.
    setSavedState(t);
    return t;
}

std::string cardSheetPath(const std::string& hrFolder) { return folderFile(hrFolder, kCardSheetFile); }
std::string referenceSheetPath(const std::string& hrFolder) { return folderFile(hrFolder, kReferenceSheetFile); }

bool loadCardTemplate(const std::string& hrFolder, CardTemplate& out) {
    const bool card = out.card.loadFile(cardSheetPath(hrFolder));
    if (!card) out.card = rt::ReportSheet();
    // The reference is read even when the card failed, so that out never keeps an earlier
    // reference sheet.
    const bool reference = out.reference.loadFile(referenceSheetPath(hrFolder));
    if (!reference) out.reference = rt::ReportSheet();
    return card && reference;
}

bool writeDefaultCardTemplate(const std::string& hrFolder) {
    // The card file alone is tested. saveCardTemplate writes it last, so a card file it wrote had
    // its reference written before, and a user's design is not replaced.
    if (rt::exists(cardSheetPath(hrFolder))) return true;
    CardTemplate t = defaultCardTemplate();
    return saveCardTemplate(hrFolder, t);
}

bool saveCardTemplate(const std::string& hrFolder, CardTemplate& tmpl) {
    // Done before anything can fail, so the caller's sheets are in the saved state even when false
    // is returned.
    setSavedState(tmpl);
    const std::string folder = rt::nativePath(hrFolder);
    if (!rt::isFolder(folder) && !rt::createFolder(folder)) return false;
    // The && carries the order: when the reference cannot be saved, the card file is not touched.
    return tmpl.reference.save(referenceSheetPath(hrFolder)) && tmpl.card.save(cardSheetPath(hrFolder));
}

void setDesignState(CardTemplate& tmpl) {
    rt::ReportSheet& card = tmpl.card;
    card.setReadOnly(wholeSheet(card), false);
    for (int r = 1; r <= card.rowCount(); ++r)
        for (int c = 1; c <= card.colCount(); ++c) {
            card.setFontStyle({r, c, 1, 1}, card.text(r, c).empty() ? rt::kFontBold : 0);
            // The photo cell is known by the reference's mark, whatever the card shows in that
            // place.
            if (tmpl.reference.text(r, c) == kPhotoMark) card.setPictureMode(r, c, kPhotoModeDesign);
        }
}

void setSavedState(CardTemplate& tmpl) {
    rt::ReportSheet& card = tmpl.card;
    for (int r = 1; r <= card.rowCount(); ++r)
        for (int c = 1; c <= card.colCount(); ++c) {
            const rt::CellRange cell{r, c, 1, 1};
            // The test for empty text comes first, so the photo cell gets its picture mode here
            // only while the card has text in it.
            if (card.text(r, c).empty()) {
                card.setReadOnly(cell, false);
                card.setFontStyle(cell, rt::kFontBold);
            } else if (tmpl.reference.text(r, c) == kPhotoMark) {
                card.setReadOnly(cell, false);
                card.setPictureMode(r, c, kPhotoModeSaved);
            } else {
                card.setReadOnly(cell, true);
                card.setFontStyle(cell, 0);
            }
        }
}

// For (12, 2) of the default card the left cell lies in the block of rows 12 to 21 and gives 个人简历.
// Column 1 has no left cell and gives an empty text, which names no field.
std::string leftNeighbour(const rt::ReportSheet& sheet, int row, int col) {
    if (col <= 1) return {};
    if (auto m = sheet.mergeAt(row, col - 1)) return sheet.text(m->row, m->col);
    return sheet.text(row, col - 1);
}

bool isCoveredCell(const rt::ReportSheet& sheet, int row, int col) {
    auto m = sheet.mergeAt(row, col);
    return m && (m->row != row || m->col != col);
}

// The size is compared, not the sign: "10" and "-1" count as codes, "0" does not.
bool isTypeCode(const std::string& text) { return std::fabs(rt::textToNumber(text)) > 1e-7; }

CardLayout scanCardLayout(const rt::ReportSheet& reference) {
    CardLayout l;
    // The row with the first memo code is still read to its end, but no row below it. A photo mark
    // or 档案编号 further down is therefore not found and its position stays 0.
    for (int r = 1; r <= reference.rowCount() && l.memoRow == 0; ++r)
        for (int c = 1; c <= reference.colCount(); ++c) {
            const std::string t = reference.text(r, c);
            if (t == kPhotoMark && l.photoRow == 0) {
                l.photoRow = r;
                l.photoCol = c;
            }
            if (t == kEmployeeFileNumber && l.numberRow == 0 && c < reference.colCount()) {
                l.numberRow = r;
                l.numberCol = c + 1;
                // A merged label is stepped over as a whole: one spanning columns 1 and 2 puts the
                // number in column 3.
                if (auto m = reference.mergeAt(r, c)) l.numberCol = m->lastCol() + 1;
            }
            // 部门 has the memo code "12" as well. Without the neighbour test the default card's
            // memo zone would start at row 4 instead of row 12.
            if (isTypeCode(t) && rt::textToNumber(t) == rt::textToNumber(kMemoTypeCode) && l.memoRow == 0 && leftNeighbour(reference, r, c) != kDepartment) l.memoRow = r;
        }
    return l;
}

// The order of the tests matters. Department comes before memo because both have code 12, and memo
// before date, so a date cell inside the memo zone gets the memo input. On the default card (2, 2)
// gives Options, (3, 4) Date, (4, 4) Department and (12, 2) Memo.
CardInput cardInputFor(const CardTemplate& tmpl, const CardLayout& layout, int row, int col) {
    if (layout.isPhoto(row, col)) return CardInput::Photo;
    const std::string code = tmpl.reference.text(row, col);
    if (!isTypeCode(code)) return CardInput::Plain;
    if (leftNeighbour(tmpl.reference, row, col) == kDepartment) return CardInput::Department;
    if (layout.inMemoZone(row)) return CardInput::Memo;
    if (rt::textToNumber(code) == rt::textToNumber(kDateTypeCode)) return CardInput::Date;
    return CardInput::Options;
}

void insertCardRow(CardTemplate& tmpl, int at) {
    tmpl.card.insertRows(at, 1);
    tmpl.reference.insertRows(at, 1);
}

void deleteCardRow(CardTemplate& tmpl, int row) {
    tmpl.card.deleteRows(row, 1);
    tmpl.reference.deleteRows(row, 1);
}

void insertCardColumn(CardTemplate& tmpl, int at) {
    tmpl.card.insertColumns(at, 1);
    tmpl.reference.insertColumns(at, 1);
}

void deleteCardColumn(CardTemplate& tmpl, int col) {
    tmpl.card.deleteColumns(col, 1);
    tmpl.reference.deleteColumns(col, 1);
}

bool mergeCardCells(CardTemplate& tmpl, const rt::CellRange& range) {
    // Both or neither: a merge the reference refuses must not change the card alone.
    rt::ReportSheet card = tmpl.card;
    if (!card.merge(range)) return false;
    if (!tmpl.reference.merge(range)) return false;
    tmpl.card = std::move(card);
    return true;
}

// The two calls are kept apart from the ||, which would otherwise skip the reference once the card
// had been split.
bool splitCardCells(CardTemplate& tmpl, int row, int col) {
    const bool card = tmpl.card.split(row, col);
    const bool reference = tmpl.reference.split(row, col);
    return card || reference;
}

void placeCardField(CardTemplate& tmpl, int row, int col, const std::string& name, const std::string& typeCode) {
    tmpl.card.setText(row, col, name);
    tmpl.reference.setText(row, col, name);
    // The code belongs right of the whole label: for a label merged over columns 1 and 2 it goes
    // to column 3, where leftNeighbour finds the label again.
    int valueCol = col + 1;
    if (auto m = tmpl.reference.mergeAt(row, col)) valueCol = m->lastCol() + 1;
    tmpl.reference.setText(row, valueCol, name.empty() ? std::string() : typeCode);
}

std::vector<CardFieldValue> cardValues(const CardTemplate& tmpl, const std::vector<rt::FieldDef>& fields) {
    std::vector<CardFieldValue> out;
    const rt::ReportSheet& ref = tmpl.reference;
    for (int r = 1; r <= ref.rowCount(); ++r)
        for (int c = 2; c <= ref.colCount(); ++c) {
            if (isCoveredCell(ref, r, c) || !isTypeCode(ref.text(r, c))) continue;
            // Both labels must name a field. The reference's label admits the cell; the card's
            // label decides which field gets the value.
            if (!fieldNamed(fields, leftNeighbour(ref, r, c))) continue;
            const rt::FieldDef* target = fieldNamed(fields, leftNeighbour(tmpl.card, r, c));
            if (!target) continue;
            out.push_back({target->name, tmpl.card.text(r, c)});
        }
    return out;
}

void fillCard(rt::ReportSheet& card, const std::vector<rt::FieldDef>& fields,
              const std::function<rt::Value(const std::string&)>& valueOf) {
    for (int r = 1; r <= card.rowCount(); ++r)
        for (int c = 2; c <= card.colCount(); ++c) {
            // Labels and values already shown are kept, so showing another employee needs a sheet
            // whose value cells are empty again.
            if (!card.text(r, c).empty() || isCoveredCell(card, r, c)) continue;
            const rt::FieldDef* f = fieldNamed(fields, leftNeighbour(card, r, c));
            if (!f) continue;
            std::string text = cardText(valueOf(f->name), f->kind);
            if (f->name == kDepartment) text = lastPathTitle(text);
            card.setText(r, c, text);
            card.setFontStyle({r, c, 1, 1}, rt::kFontBold);
        }
}

std::string lastPathTitle(const std::string& path) {
    // A path without a backslash is a single title and comes back whole.
    const size_t cut = path.rfind('\\');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string cardText(const rt::Value& value, rt::FieldKind kind) {
    if (kind == rt::FieldKind::DateTime) {
        const rt::DateTime d = value.date();
        return isEmptyDate(d) ? std::string() : rt::dateText(d);
    }
    return value.text();
}

}  // namespace hr
