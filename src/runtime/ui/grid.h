#pragma once
// rt::Grid: the program's editable table control. A QTableView over GridModel,
// a table model of our own that keeps every cell compactly (text, a style id
// and a few flags), so grids of 100k rows need no widget per cell.
//
// Rows and columns count from 0, and row 0 is the header row, held inside the
// grid like any other row (fixed rows 0 … F−1 are styled and not editable).
// Colours are 0x00BBGGRR integers; values >= 0x01000000 mean "the grid's own".
// Column widths and row heights are pixels; 0 hides the column or row and
// drops a column from print. Print lengths are 0.1 mm.
//
// Everything a caller reads (texts, kinds, styles, merges, totals) lives in the
// model, so tests and hidden copies work without showing the view. A new grid
// has its header row and no columns.

#include "runtime/ui/app_runtime.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rt {

class PrintSink;
class ReportSheet;

struct GridRange {
    int row = 0, col = 0, rows = 1, cols = 1;
    int lastRow() const { return row + rows - 1; }
    int lastCol() const { return col + cols - 1; }
    bool contains(int r, int c) const { return r >= row && r <= lastRow() && c >= col && c <= lastCol(); }
    friend bool operator==(const GridRange&, const GridRange&) = default;
};

struct GridCell {
    int row = -1, col = -1;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// Cell kinds. Text and Numeric carry the codes callers pass (0 and 2), and 6 is
// the cell that only reacts to activation; the other codes are our own.
enum class CellKind : int {
    Text = 0,
    Numeric = 2,      // shows the number rounded to `decimals`; the stored text stays as typed
    Check = 3,        // a tick, `checked`, independent of the text
    Date = 4,         // edited with a date box; the text is in dateText form
    DropDown = 5,     // edited with the grid's shared drop-down list
    Activate = 6,     // activation (click, Enter) fires cellActivated
    Button = 7,       // drawn as a button; activation fires cellActivated
    Picture = 8,      // a 20×20 marker
    Password = 9,     // a secret: shown as one mask per character, typed into a masking box
};

// Input kinds of a drop-down cell.
constexpr int kDropDownFree = 1;      // the list offers texts, any text may be typed
constexpr int kDropDownListOnly = 4;  // only an item of the list can be chosen

// The largest content a grid takes from a content file; past these the file is taken as damaged.
// Heights and widths are pixels, capped so that a grid of the most rows still measures within an int.
constexpr int kGridMaxRows = 1'000'000, kGridMaxCols = 1'000, kGridMaxCells = 5'000'000;
constexpr int kGridMaxRowHeight = 2'000, kGridMaxColumnWidth = 10'000;
constexpr int kGridMaxFontSize = 1'000;   // points

constexpr int kGridDefaultColor = static_cast<int>(0xFF000000u);   // any value >= 0x01000000 or < 0
constexpr int kGridWhite = 0xFFFFFF;
constexpr int kGridFixedBack = 0xF0F0F0;                          // background of fixed cells

// A cell together with its kind, for copying a cell into another grid or row.
struct GridCellValue {
    std::string text;
    CellKind kind = CellKind::Text;
    int decimals = 0;
    bool checked = false;
    friend bool operator==(const GridCellValue&, const GridCellValue&) = default;
};

// Grid print settings, kept with the grid until print().
struct GridPrintSettings {
    std::string title, titleFont = "宋体";
    int titleSize = 16;   // points
    // left, right, top, bottom, header, footer, title gap; 0.1 mm
    std::array<int, 7> margins{100, 100, 100, 100, 50, 50, 30};
    // Options are stored and read back but change nothing in the output.
    std::map<int, int> options;
};

class GridModel;

// What a number cell says of an edit that is not a number; the edit stays open on what was typed.
inline constexpr const char* kNotANumberMessage = "请输入数字";

// Every grid of `window` with a cell edit open hands it over (Grid::commitEdit); null: every grid.
// False when a cell refused its edit: whatever wanted the value must not act on the old one.
bool commitCellEdits(const QWidget* window);

class Grid : public QTableView, public HiddenClonable {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr, const std::string& objectName = "");
    ~Grid() override;

    // Everything but the cursor and the name: cells, styles, merges, columns,
    // totals, formulas and print settings.
    void copyFrom(const Grid& other);
    QWidget* makeHiddenClone(QWidget* parent) const override;

    GridModel& gridModel() { return *model_; }
    const GridModel& gridModel() const { return *model_; }

    // ---- shape ----
    int rowCount() const;
    void setRowCount(int rows);          // cuts, or adds blank rows; row count 1 keeps the header
    int colCount() const;
    void setColCount(int cols);
    int fixedRows() const;
    void setFixedRows(int n);
    int fixedCols() const;
    void setFixedCols(int n);

    // ---- cells ----
    // A merged range has one value, held by its top-left cell: any cell of the
    // range reads it and writing any of them writes it. "" outside the grid.
    std::string text(int row, int col) const;
    void setText(int row, int col, const std::string& text);
    // Fills row `row` from column 0 with the given texts in one step.
    void setRowTexts(int row, const std::vector<std::string>& texts);
    void setRowTexts(int row, std::vector<std::string>&& texts);  // takes the texts over: a long fill copies none
    // The same, with the check marks of the listed columns set too: the view is told of one change
    // of the row, and valueChanged fires for each mark that turned on.
    void setRowTexts(int row, std::vector<std::string>&& texts, const std::vector<int>& checkedCols);
    // The text as the cell shows it (a numeric cell rounded to its decimals).
    std::string displayText(int row, int col) const;
    bool checked(int row, int col) const;
    void setChecked(int row, int col, bool on);   // a change fires valueChanged, from code too
    GridCellValue cellWithKind(int row, int col) const;
    void setCellWithKind(int row, int col, const GridCellValue& value);
    // Cells, check marks, cell styles and merges; shape, columns and totals stay.
    void clear();

    // ---- rows and columns ----
    // Merges, totals and formulas follow the rows and columns they were set on.
    // The cursor keeps its index (clamped); a deleted row sends it to column 0 of
    // the same row index, or of the last row past the end; with no data row left
    // (row count <= fixed rows) there is none.
    int appendRow();                                             // the new row's index
    void insertRow(int row, const std::string& firstCellText = "");
    void deleteRow(int row);
    void insertColumn(int col, const std::string& title = "");
    void deleteColumn(int col);

    // ---- cursor ----
    using QTableView::setCursor;        // the mouse cursor, still reachable
    GridCell cursor() const;            // {-1, -1} when there is none
    int cursorRow() const { return cursor().row; }
    int cursorCol() const { return cursor().col; }
    // (-1, -1) or a cell outside clears it. Every change fires cursorMoved, from
    // code or user; code may put it on a title cell, the user cannot.
    void setCursor(int row, int col);
    // Asked before a click (of any button), key or drag of the user's moves the cursor, and before a
    // left click on the cursor's own cell, which chooses it again (both fire cursorMoved): the row
    // the cursor is on (-1 for none) and the row it would go to. False refuses the act: the cursor
    // and the selection stay as they were, nothing fires and a refused right press opens no menu. A window whose form holds what the chosen row would
    // replace asks its question here. Moves by code (setCursor, row changes) are not asked.
    using CursorMoveGuard = std::function<bool(int fromRow, int toRow)>;
    void setCursorMoveGuard(CursorMoveGuard guard);

    // ---- styles over a range ----
    void setBold(const GridRange& r, bool on);
    void setUnderline(const GridRange& r, bool on);
    void setFontName(const GridRange& r, const std::string& name);
    void setFontSize(const GridRange& r, int points);
    void setForeColor(const GridRange& r, int bgr);
    void setBackColor(const GridRange& r, int bgr);    // >= 0x01000000: the grid's own
    void setAlignment(const GridRange& r, int code);             // 1–9, keypad positions
    void setReadOnly(const GridRange& r, bool on);
    void setCellKind(const GridRange& r, CellKind kind, int decimals = 0);
    bool bold(int row, int col) const;
    bool underline(int row, int col) const;
    std::string fontName(int row, int col) const;
    int fontSize(int row, int col) const;
    int foreColor(int row, int col) const;                       // 0x000000 by default
    int backColor(int row, int col) const;                       // 0xFFFFFF by default
    int alignment(int row, int col) const;                       // 1–9
    bool readOnly(int row, int col) const;

    // ---- kinds ----
    void setColumnKind(int col, CellKind kind, int decimals = 0);
    CellKind cellKind(int row, int col) const;
    int decimals(int row, int col) const;
    void setColumnInputKind(int col, int inputKind);             // kDropDownFree / kDropDownListOnly
    int columnInputKind(int col) const;
    // A column of another kind (text, a drop-down of numbers) whose typed text must still be a
    // number: its edits are refused as a number cell's are (editRefused).
    void setColumnNumbersOnly(int col, bool on);
    bool columnNumbersOnly(int col) const;
    // True once a user edit has changed a cell's text (its window's typed input).
    bool typedInto() const { return typedInto_; }
    // The one drop-down list of the grid, usually refilled from editStarting.
    void setDropDownItems(const std::vector<std::string>& items);
    const std::vector<std::string>& dropDownItems() const;

    // ---- editing ----
    void setEditable(bool on);                        // editing on or off for the whole grid
    bool editable() const;
    void setColumnEditable(int col, bool on);
    bool columnEditable(int col) const;
    // Locks or unlocks the cursor cell; the state stays with that cell.
    void allowEditCursorCell(bool on);
    bool cellEditable(int row, int col) const;        // every rule above together
    // Hands an open cell edit (typed or picked) to the model and closes the editor, as leaving the
    // cell does: cellEdited when the text changed, then editEnded. False when none was open, or
    // when the cell refused the edit (editRefused).
    // The grid does this itself before another control of its window acts on a click, a shortcut
    // or a program hotkey, so a value just picked is in the model when a button reads it; a click,
    // shortcut or hotkey whose hand-over was refused does not act.
    bool commitEdit();
    // True while an edit the cell refused is held open: a number cell's (or a numbers-only
    // column's) text that is not a number
    // (an empty text is a cleared cell, and taken). However the edit was to end, its editor stays
    // open on the typed text, the cursor stays on the cell, kNotANumberMessage is shown once, and
    // the cell keeps its value until the text is mended; Esc gives the edit up.
    bool editRefused() const;
    // The Delete key empties an editable cursor cell (as an edit: editStarting, cellEdited,
    // editEnded). A window whose Delete means something else turns this off; keyDown(46) fires
    // either way.
    void setDeleteKeyClearsCell(bool on);

    // ---- sizes (pixels) ----
    int columnWidth(int col) const;
    void setColumnWidth(int col, int px);             // past the last column: ignored
    int rowHeight(int row) const;
    void setRowHeight(int row, int px);
    // The height at which `rows` rows of the default height show whole inside the frame and
    // under the column handle, so the grid needs no scroll bar for them.
    int heightShowingRows(int rows) const;
    // The cell's rectangle (the whole merge for a merged cell) in grid coordinates,
    // for placing a list or box over or under it. Empty while the cell is not laid out.
    QRect cellRect(int row, int col) const;
    // Room kept free at the right end of every cell of a column, for a control the window
    // stands over that end (a picker's "…"): the text ends, elided, before it. By index.
    void setColumnTextRightInset(int col, int px);
    int columnTextRightInset(int col) const;
    // A cell whose text breaks into lines at its spaces when it is wider than the cell, for a
    // caption given a row of several lines' height. A plain cell shows one line.
    void setCellWrapsText(int row, int col, bool on);
    bool cellWrapsText(int row, int col) const;

    // ---- merges ----
    bool merge(const GridRange& r);                   // false when outside or overlapping
    void unmergeAll();
    std::optional<GridRange> mergeAt(int row, int col) const;

    // ---- totals and formulas ----
    // Column `col`, rows first…last summed into `targetRow`, kept live: every
    // change counts, whether a read or the next turn of the event loop shows it.
    // Cells count by textToNumber (a word is 0), the target row never counts
    // itself, and the total holds numberText(sum), shown with the column's decimals.
    // One total per column; setting another replaces it.
    void setColumnTotal(int col, int firstRow, int lastRow, int targetRow);
    void removeColumnTotal(int col);
    void recalc();
    // Column `target` = a + b or a / b in every non-fixed row, kept live.
    // op is '+' or '/'; a divisor within 1e-7 of 0 leaves the cell empty.
    bool setFormula(int target, int a, char op, int b);
    void clearFormula(int target);

    // ---- content files (our JSON: cells, kinds, styles, merges) ----
    bool saveContent(const std::string& path) const;
    bool loadContent(const std::string& path);
    std::string contentJson() const;
    bool setContentJson(const std::string& json);

    // ---- print ----
    // Straight to a print sink, no dialog. The title is centred on every page,
    // fixed rows repeat, width-0 columns are left out, a column is its width in
    // px × 2.5 (0.1 mm), and a table wider than the page is shrunk to fit. The
    // header and footer margins and the options (32, 26, 27, colour …) are kept
    // for callers that read them back; they do not change the output.
    void setPrintTitle(const std::string& text, const std::string& font, int points);
    void setPrintMargins(const std::array<int, 7>& margins);
    void setPrintMargin(int index1Based, int value);             // 1..7
    void setPrintOption(int option, int value);
    int printOption(int option) const;
    const GridPrintSettings& printSettings() const;
    // The sheet the grid prints: title, fixed rows repeated, hidden columns dropped.
    ReportSheet toReportSheet() const;
    bool print(PrintSink& sink, const std::string& jobName = "") const;
    bool print(const std::string& jobName = "") const;          // the program's print sink

    void bringToFront();

signals:
    void cursorMoved(int row, int col);
    void cursorEntersColumn(int col);
    // Set *cancel to veto the edit. Handlers may refill the drop-down list here.
    void editStarting(int row, int col, bool* cancel);
    void contentChanging(int row, int col, const std::string& text);   // as the user types
    void editEnded(int row, int col);
    void cellEdited(int row, int col);                                 // a user edit changed the text
    void cellDoubleClicked(int row, int col, int x, int y);
    void charTyped(int code);                                          // 13 for Enter
    void keyDown(int vk);                                              // 37–40, 46, …
    void wheelTurned(int delta);
    void columnResized(int col);                                       // by the user
    void cellActivated(int row, int col);
    void valueChanged(int row, int col);                               // a check mark changed

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The height the caption (fixed) rows take at the top of the view while the rows under them
    // are scrolled: they stay drawn there. 0 while the view is at its top and they show as rows.
    int pinnedCaptionHeight() const;
protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* e) override;
    // Typing on a cell that cannot be edited only reports the key; Qt's own
    // search-by-typing would move the cursor behind the caller's back.
    void keyboardSearch(const QString&) override {}

private:
    friend class GridDelegate;
    void applyShapeToView();
    void applyColumnToView(int col);
    void applyRowToView(int row);
    void applyMergesToView();
    void fixCursor(const GridCell& before, bool afterRowDelete);
    template <class Change>
    GridCell changeModelHoldingCursor(Change change);
    void moveCursorTo(int row, int col);
    void syncViewToCursor();
    void toggleCheck(int row, int col);
    void clearCursorCellByUser();
    bool refusesText(QWidget* editor) const;
    // A numeric cell, or one of a column whose typed text must be a number.
    bool cellTakesNumbers(int row, int col) const;
    void tellRefusal();
    // False when the guard refuses a user's move of the cursor onto `to`; a move the grid's own
    // rules refuse anyway (a title cell, away from a refused edit) is not asked about.
    bool userMayMoveTo(const QModelIndex& to, bool sameCellCounts);

    GridModel* model_ = nullptr;
    GridPrintSettings print_;
    GridCell cursor_;
    bool settingWidth_ = false;
    bool settingCursor_ = false;
    int pressRow_ = -1, pressCol_ = -1;
    CursorMoveGuard moveGuard_;
    // The last press was refused by the guard: its drag, release, double click and context menu act
    // on nothing.
    bool pressRefused_ = false;
    QPersistentModelIndex editing_;
    std::string editStartText_;
    bool typedEdit_ = false;          // the edit being opened starts with a typed key
    bool typedInto_ = false;
    bool refusalQueued_ = false;       // the message of a refusal is on its way
    bool tellingRefusal_ = false;      // the message is up: the focus it takes ends nothing
    bool deleteClearsCell_ = true;
    std::map<int, int> textRightInsets_;
    std::set<std::pair<int, int>> wrappedCells_;
};

// ---------------------------------------------------------------------------
// The model behind a Grid. All indexes are those of the grid.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Style {
        int fore = kGridDefaultColor, back = kGridDefaultColor;
        std::string fontName;      // "" the grid's font
        int fontSize = 0;          // points, 0 the grid's size
        bool bold = false, underline = false;
        int align = 0;             // 0: by kind (4 text, 6 numbers)
        int kind = -1;             // -1: the column's kind
        int decimals = 0;
        bool readOnly = false;
        friend bool operator==(const Style&, const Style&) = default;
    };
    struct Total { int col, firstRow, lastRow, targetRow; };
    struct Formula { int target, a, b; char op; };

    explicit GridModel(QObject* parent = nullptr);
    void assign(const GridModel& other);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Titles live in row 0; Qt's header strips show nothing.
    QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

    int rows() const { return int(rows_.size()); }
    int cols() const { return cols_; }
    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < rows() && c < cols_; }
    void setRows(int n);
    void setCols(int n);
    int fixedRows = 1, fixedCols = 0;

    const std::string& rawText(int r, int c) const;   // the cell itself, merges ignored
    std::string text(int r, int c) const;             // merged: the top-left cell
    void setText(int r, int c, const std::string& t);
    void setRowTexts(int r, const std::vector<std::string>& texts);
    void setRowTexts(int r, std::vector<std::string>&& texts);
    // setRowTexts with the marks of `checkedCols` set, reported as one change of the row;
    // `turnedOn` gets the columns whose mark was not set before.
    void setRowTexts(int r, std::vector<std::string>&& texts, const std::vector<int>& checkedCols,
                     std::vector<int>& turnedOn);
    std::string displayText(int r, int c) const;
    bool checked(int r, int c) const;
    bool setChecked(int r, int c, bool on);           // true when it changed
    bool locked(int r, int c) const;
    void setLocked(int r, int c, bool on);
    void clearCells();

    void insertRowAt(int r);
    void removeRowAt(int r);
    void insertColAt(int c);
    void removeColAt(int c);

    // Styles: each cell holds an id into one table of distinct styles.
    const Style& style(int r, int c) const;
    void updateStyle(const GridRange& range, const std::function<void(Style&)>& change);
    int kindCode(int r, int c) const;
    bool mayEdit(int r, int c) const;                 // grid, column, cell and lock rules
    int decimals(int r, int c) const;
    int alignment(int r, int c) const;

    struct Column {
        int kind = 0, decimals = 0, inputKind = kDropDownFree;
        bool editable = true;
        bool numbersOnly = false;   // typed text must be a number, whatever the kind
        int width = 80;
    };
    std::vector<Column>& columns() { return columns_; }
    const std::vector<Column>& columns() const { return columns_; }
    int rowHeight(int r) const;
    void setRowHeight(int r, int px);
    int defaultRowHeight = 22;
    std::string defaultFontName = "宋体";
    int defaultFontSize = 9;

    bool merge(const GridRange& range);
    void unmergeAll();
    std::optional<GridRange> mergeAt(int r, int c) const;
    const std::vector<GridRange>& merges() const { return merges_; }

    void setTotal(const Total& t);
    void removeTotal(int col);
    const std::vector<Total>& totals() const { return totals_; }
    bool setFormula(const Formula& f);
    void clearFormula(int target);
    const std::vector<Formula>& formulas() const { return formulas_; }
    void recalcAll();

    bool editable = true;
    std::vector<std::string> dropDownItems;

    std::string toJson() const;
    bool fromJson(const std::string& json);

private:
    struct Cell {
        std::string text;
        std::uint32_t style = 0;
        std::uint8_t flags = 0;   // kChecked | kLocked | kInMerge
    };
    // A row appended and never written holds no cells: a list of many columns is filled one
    // appended row at a time, and a blank row costs nothing until a cell of it is set.
    struct Row {
        std::vector<Cell> cells;  // empty, or one per column
        int height = -1;          // -1: default
    };
    std::vector<Cell>& cellsOf(int r);  // the row's cells, made when it has none
    const Cell& cellAt(int r, int c) const;  // inside the grid; a blank cell for a row without cells
    // kInMerge marks cells that may lie in a merge, so most cells skip the merge search.
    static constexpr std::uint8_t kChecked = 1, kLocked = 2, kInMerge = 4;
    void markMergedCells(const GridRange& m);

    Cell* cell(int r, int c);
    const Cell* cell(int r, int c) const;
    Row blankRow() const;
    std::uint32_t internStyle(const Style& s);
    void cellChanged(int r, int c);
    void applyFormulasToRow(int r);
    void markTotals(int col, int row = -1);          // col -1: every total
    void flushTotals() const;
    void emitTotalTargets();
    void emitChanged(int r0, int c0, int r1, int c1);
    void shiftRowIndexes(int at, int delta);
    void shiftColIndexes(int at, int delta);

    std::vector<Row> rows_;
    int cols_ = 0;
    std::vector<Column> columns_;
    std::vector<Style> styles_;        // styles_[0] is the plain style
    std::vector<GridRange> merges_;
    std::vector<Total> totals_;
    std::vector<Formula> formulas_;
    mutable bool totalsDirty_ = false;
    bool flushQueued_ = false;
    bool inFormula_ = false;
    int batch_ = 0;
};

} // namespace rt
