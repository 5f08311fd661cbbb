/*
 * Runs the window in which goods kits are composed out of component goods. A kit opened from the
 * left list either has one composition, loaded straight into the edit grid, or is ranged and has a
 * matrix with one composition text per cell. For a ranged kit the hidden matrix grid holds those
 * texts and the preview shows only markers at the same coordinates; components travel from the
 * edit grid into a matrix cell first, and the whole matrix is saved later. Saves go to the kit
 * recorded at opening, so a kit must be opened before it can be saved. Snapshots of the edit grid
 * and the matrix, renewed after each load or save, decide what counts as unsaved.
 */
#include "stock/ui/bundle_window.h"
#include "stock/stock_windows.h"

#include <QPointer>
#include <QPushButton>

#include "common/core/kit_layout.h"
#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "common/ui/kit_facade.h"
#include "common/ui/matrix_text_grid.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"
#include "stock/core/bundle_matrix.h"

namespace stock {

namespace {

// Kit list columns; 数据, 横向 and 纵向 are hidden.
constexpr int kKitCode = 0, kKitName = 1, kKitRange = 2, kKitData = 3, kKitLevel1 = 4, kKitLevel2 = 5;
// Also the length of the title array in setupBundleKitColumns, so a new kit column needs its
// index, this count and a title changed together.
constexpr int kKitColumns = 6;
// The goods list mirrors the goods work table's first fields; only the code and the name show.
constexpr int kGoodsCodeColumn = 2, kGoodsNameColumn = 3;

// The back colour that clearCellComposition gives a cell, undoing kBundleComposedColour.
constexpr int kWhiteBack = 0xFFFFFF;
constexpr int kCentre = 5;
// Shared by construction and layout: in a window 600 high the preview starts at 600 - 52 - 170 =
// 378.
constexpr int kPreviewHeight = 170;
constexpr int kValueListHeight = 120;

// Bold header rows and first column, the header rows centred.
void formatHeaderRows(rt::Grid& grid, int n) {
    const int cols = grid.colCount(), rows = grid.rowCount();
    if (cols < 1) return;
    // Ranges read as first row, first column, row count, column count, so with n = 1 this covers
    // the whole of row 0.
    grid.setBold({0, 0, n, cols}, true);
    grid.setBold({0, 0, rows, 1}, true);
    grid.setAlignment({0, 0, n, cols}, kCentre);
}

// Multiplies before dividing, since width / 100 would lose nearly everything; the result is cut
// down, so 45 percent of 230 gives 103.
int percentOf(int width, int percent) { return width * percent / 100; }

}  // namespace

// The snapshots come after the controls are built and set up, so a window just opened reports no
// unsaved input.
BundleWindow::BundleWindow(goods::GoodsModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    createBundleWindow();
    matrixAtRest_ = matrixTexts();
    noteComponentsAtRest();
}

// Builds the skin first, then the controls, their columns and their signals. The kit list and the
// layout come last because layoutBundleWindow moves every control and sets widths on columns that
// must already exist.
void BundleWindow::createBundleWindow() {
    setCaption("套餐合成导航");
    resize(1024, 600);

    skin_ = new common::KitSurface(this);
    skin_->setClickCallback([this](int id, int, common::KitKind kind) {
        if (kind != common::KitKind::StyledButton) return;
        // Buttons are numbered from 1 while buttonIds_ counts from 0: number 2 is buttonIds_[1],
        // the button whose caption changes between 添加 and 保存.
        for (int n = 1; n <= 4; ++n)
            if (buttonIds_[n - 1] == id) {
                rt::WaitCursor busy;
                runBundleButton(n);
            }
    });
    skin_->setResizeCallback([this](int w, int h) { layoutBundleWindow(w, h); });
    // The window shows the picture after the main window's, as the login does.
    skin_->attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""),
                  common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise);

    // Labels sit on their top line, clear of the grids that start inside their boxes.
    const common::KitText white{{0xFFFFFF, 254}, 12, "", false, 0};
    titleId_ = skin_->createTextButton("bundleTitleLabel", "套件合成", {0, 32, width(), 32},
                                       common::KitText{{0xFFFFFF, 254}, 16, "", true, 4});
    static const char* const kLabels[] = {"套件列表", "查找商品", "套件合成内容", "特殊套件粗"};
    for (int i = 0; i < 4; ++i)
        labelIds_[i] = skin_->createTextButton("bundleLabels" + std::to_string(i + 1), kLabels[i],
                                               {16, 68, 230, 32}, i == 3 ? common::KitText{{0, 254}, 12, "", false, 0} : white);
    static const char* const kButtons[] = {"删除行", "添加", "清除", "保存"};
    for (int i = 0; i < 4; ++i)
        // Dark captions: the buttons' light grey faces leave white ones unreadable.
        buttonIds_[i] = skin_->createStyledButton("bundleButtons" + std::to_string(i + 1), kButtons[i],
                                                  {0, 0, 80, 28}, common::KitText{{0x000000, 254}, 12, "", false, 0});

    kitGrid_ = rt::makeControl<rt::Grid>(this, "套餐导航表", {16, 88, 230, 400});
    categoryTree_ = rt::makeControl<rt::Tree>(this, "套餐分类框", {778, 92, 230, 200});
    goodsGrid_ = rt::makeControl<rt::Grid>(this, "套餐商品表", {778, 294, 230, 290});
    editGrid_ = rt::makeControl<rt::Grid>(this, "套餐编辑表", {250, 100, 524, 250});
    previewGrid_ = rt::makeControl<rt::Grid>(this, "预览表", {250, 378, 524, kPreviewHeight});
    // The working grid keeps a composition text per cell; the user sees the preview instead.
    matrixGrid_ = rt::makeControl<rt::Grid>(this, "数量编辑表", {250, 378, 524, kPreviewHeight});
    matrixGrid_->hide();
    valueList_ = rt::makeControl<rt::ListBox>(this, "列表框1", {0, 0, 100, kValueListHeight});
    valueList_->hide();
    zoomButton_ = rt::makeControl<QPushButton>(this, "按钮4", {0, 0, 28, 28}, "▼");
    zoomButton_->setToolTip(QStringLiteral("缩放窗口"));

    common::loadTreeFromTable(module_.session, *categoryTree_, module_.state.categoryTablePath);
    setupBundleListColumns();
    setupBundleEditColumns();
    setupBundleKitColumns();
    // Until a ranged kit is opened the preview is a single fixed column, which leaves no cell to
    // compose.
    previewGrid_->setEditable(false);
    previewGrid_->setColCount(1);
    previewGrid_->setFixedCols(1);
    matrixGrid_->setEditable(false);

    connect(kitGrid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { openBundleKit(); });
    // 13 is the carriage return, so Enter opens the kit under the cursor just as a double click
    // does.
    connect(kitGrid_, &rt::Grid::charTyped, this, [this](int code) {
        if (code == 13) openBundleKit();
    });
    // Moving through the kit list changes only the button's caption; the components and the matrix
    // stay those of the kit last opened.
    connect(kitGrid_, &rt::Grid::cursorMoved, this, [this](int, int) { setBundleSaveCaption(); });
    connect(kitGrid_, &rt::Grid::wheelTurned, this, [this](int delta) { wheelBundleKitList(delta); });
    connect(categoryTree_, &rt::Tree::selectionChangedBy, this,
            [this](int item, int cause) { onBundleCategorySelected(item, cause); });
    connect(goodsGrid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { addBundleComponent(); });
    connect(editGrid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { showComponentValueList(); });
    connect(editGrid_, &rt::Grid::cellEdited, this, [this](int r, int c) { onComponentEdited(r, c); });
    connect(editGrid_, &rt::Grid::wheelTurned, this, [this](int delta) { wheelComponentQuantity(delta); });
    connect(valueList_, &rt::ListBox::doubleClickedAt, this, [this](int index) { pickComponentValue(index); });
    connect(previewGrid_, &rt::Grid::cursorMoved, this, [this](int, int) { syncQuantityCursor(); });
    connect(previewGrid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { openCellComposition(); });
    connect(zoomButton_, &QPushButton::clicked, this, [this] { toggleBundleZoomGlyph(); });

    fillBundleKitList();
    layoutBundleWindow(width(), height());
}

// Takes the button's number from 1 to 4; a number outside that range gives 0 instead of reading
// past the array.
int BundleWindow::buttonId(int number) const { return number >= 1 && number <= 4 ? buttonIds_[number - 1] : 0; }

// Places everything from the window's size: fixed side columns of 230, with the middle column
// taking the rest. At 1024 by 600 the edit grid is 524 wide and 378 - 4 - 100 = 274 high. The
// lower bounds keep widths and heights from going negative in a small window.
void BundleWindow::layoutBundleWindow(int W, int H) {
    // The skin's resize callback is registered before the controls are made, so a resize may
    // arrive while kitGrid_, the first of them, is still null.
    if (!skin_ || !kitGrid_) return;
    skin_->move(titleId_, {0, 32, W, 32});
    // The list's caption ends where its grid begins.
    skin_->move(labelIds_[0], {16, 68, 230, 20});
    skin_->move(labelIds_[1], {W - 246, 68, 230, 24});
    skin_->move(labelIds_[2], {250, 68, std::max(0, W - 660), 32});
    // Left of the zoom button in the middle of the foot.
    skin_->move(labelIds_[3], {250, H - 48, std::max(0, (W - 28) / 2 - 250 - 4), 32});
    skin_->move(buttonIds_[0], {W - 410, 68, 80, 28});
    skin_->move(buttonIds_[1], {W - 330, 68, 80, 28});
    skin_->move(buttonIds_[2], {W - 410, H - 48, 80, 28});
    skin_->move(buttonIds_[3], {W - 330, H - 48, 80, 28});

    kitGrid_->setGeometry(16, 88, 230, std::max(40, H - 16 - 88));
    const int editWidth = std::max(100, W - 500);
    // The edit grid and, below it, the preview share the middle column above the bottom buttons.
    const int previewTop = H - 52 - kPreviewHeight;
    editGrid_->setGeometry(250, 100, editWidth, std::max(40, previewTop - 4 - 100));
    previewGrid_->setGeometry(250, previewTop, editWidth, kPreviewHeight);
    // The hidden matrix grid follows the preview's place so the two stay the same size.
    matrixGrid_->setGeometry(previewGrid_->geometry());
    categoryTree_->setGeometry(W - 246, 92, 230, 200);
    goodsGrid_->setGeometry(W - 246, 92 + 200 + 2, 230, std::max(40, H - 16 - (92 + 200 + 2)));
    zoomButton_->move((W - zoomButton_->width()) / 2, H - 48);
    sizeBundleColumns();
}

void BundleWindow::sizeBundleColumns() {
    const int kw = kitGrid_->width();
    // Every column is first set to width 0, so those not given a width below stay hidden while
    // their texts remain readable by the code.
    for (int c = 0; c < kKitColumns; ++c) kitGrid_->setColumnWidth(c, 0);
    kitGrid_->setColumnWidth(kKitCode, percentOf(kw, 30));
    kitGrid_->setColumnWidth(kKitName, percentOf(kw, 45));
    kitGrid_->setColumnWidth(kKitRange, percentOf(kw, 18));

    const int ew = editGrid_->width();
    // The visible shares add up to 96 percent. showComponentValueList places its list by the sums
    // of the first ones, 15 + 31 = 46 and 46 + 21 = 67, so a change here must be made there too.
    static const int kEditPercents[kComponentColumnCount] = {15, 31, 21, 21, 8, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < kComponentColumnCount; ++c) editGrid_->setColumnWidth(c, percentOf(ew, kEditPercents[c]));

    const int gw = goodsGrid_->width();
    for (int c = 0; c < kComponentGoodsColumns; ++c) goodsGrid_->setColumnWidth(c, 0);
    goodsGrid_->setColumnWidth(kGoodsCodeColumn, percentOf(gw, 40));
    goodsGrid_->setColumnWidth(kGoodsNameColumn, percentOf(gw, 55));
}

void BundleWindow::setupBundleListColumns() {
    goodsGrid_->setColCount(kComponentGoodsColumns);
    goodsGrid_->setRowCount(1);
    goodsGrid_->setText(0, kGoodsCodeColumn, "编号");
    goodsGrid_->setText(0, kGoodsNameColumn, "名称");
    goodsGrid_->setEditable(false);
}

void BundleWindow::setupBundleEditColumns() {
    editGrid_->setColCount(kComponentColumnCount);
    editGrid_->setRowCount(1);
    // The two level titles come from the module's state, and the joined line is split again at the
    // same "，". A title that itself contains this mark yields more than one header, hence the
    // bound on c in the loop.
    const std::string titles = "商品编号，商品名称，" + module_.state.goodsLevel1TitleLayout + "，" +
                               module_.state.goodsLevel2TitleLayout + "，数量";
    const std::vector<std::string> headers = common::splitItems(titles, "，");
    for (int c = 0; c < static_cast<int>(headers.size()) && c < kComponentColumnCount; ++c)
        editGrid_->setText(0, c, headers[static_cast<size_t>(c)]);
    formatHeaderRows(*editGrid_, 1);
    // Values come from the drop-down list; only 数量 is typed into.
    for (int c = 0; c < kComponentColumnCount; ++c) editGrid_->setColumnEditable(c, c == kComponentQuantity);
}

void BundleWindow::setupBundleKitColumns() {
    kitGrid_->setColCount(kKitColumns);
    kitGrid_->setRowCount(1);
    static const char* const kTitles[kKitColumns] = {"商品编号", "商品名称", "范围", "数据", "横向", "纵向"};
    for (int c = 0; c < kKitColumns; ++c) kitGrid_->setText(0, c, kTitles[c]);
    kitGrid_->setColumnKind(kKitRange, rt::CellKind::Check);
    kitGrid_->setEditable(false);
}

// Fills the list from row 1 down, keeping the titles in row 0. The stored composition or matrix
// text is kept in a hidden column, from which openBundleKit reads and to which both saves write
// back, so the list need not be read again after a save.
void BundleWindow::fillBundleKitList() {
    kitGrid_->setRowCount(1);
    std::string error;
    for (const KitRow& kit : listBundleKits(module_, &error)) {
        const int r = kitGrid_->appendRow();
        kitGrid_->setRowTexts(r, {kit.code, kit.name, "", kit.data, kit.level1Titles, kit.level2Titles});
        kitGrid_->setChecked(r, kKitRange, kit.ranged);
    }
    // Shown after the loop, so rows that were returned along with an error still appear.
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

// ---- Component rows ---------------------------------------------------------------------------

ComponentRow BundleWindow::componentRow(int row) const {
    ComponentRow values;
    for (int c = 0; c < kComponentColumnCount; ++c) values[static_cast<size_t>(c)] = editGrid_->text(row, c);
    return values;
}

void BundleWindow::setComponentRow(int row, const ComponentRow& values) {
    editGrid_->setRowTexts(row, std::vector<std::string>(values.begin(), values.end()));
}

// Leaves out the header, so element i is grid row i + 1; checkDuplicateComponent converts between
// the two.
std::vector<ComponentRow> BundleWindow::componentRows() const {
    std::vector<ComponentRow> rows;
    for (int r = 1; r < editGrid_->rowCount(); ++r) rows.push_back(componentRow(r));
    return rows;
}

// With the cursor on the header or nowhere this is false, which makes the second button's caption
// 保存.
bool BundleWindow::cursorKitRanged() const {
    const int r = kitGrid_->cursorRow();
    return r >= 1 && kitGrid_->checked(r, kKitRange);
}

// ---- Opening a kit ------------------------------------------------------------------------------

std::vector<std::vector<std::string>> BundleWindow::componentTexts() const {
    return common::gridCellTexts(*editGrid_, 1);
}

std::vector<std::vector<std::string>> BundleWindow::matrixTexts() const {
    return common::gridCellTexts(*matrixGrid_, 0);
}

void BundleWindow::noteComponentsAtRest() { componentsAtRest_ = componentTexts(); }

// Compares texts rather than keeping a changed flag, so a quantity typed and then put back no
// longer counts as unsaved.
bool BundleWindow::holdsUnsavedInput() const {
    return componentTexts() != componentsAtRest_ || matrixTexts() != matrixAtRest_;
}

bool BundleWindow::queryClose() { return common::unsavedInputMayClose(*this); }

// Loads the kit under the cursor in one of three ways: a ranged kit with a stored matrix fills the
// matrix and preview, a ranged kit without one leaves both empty, and any other kit loads its
// single composition into the edit grid. Each way ends by renewing both snapshots, so the freshly
// opened kit counts as unchanged.
void BundleWindow::openBundleKit() {
    if (kitGrid_->rowCount() < 2) return;
    const int r = kitGrid_->cursorRow();
    if (r < 1) return;
    // Opening a kit reads it over the components and matrix shown.
    if (!rt::commitCellEdits(this) || !common::unsavedInputMayGo(*this, "打开其他套餐")) return;
    hideValueList();
    editGrid_->setRowCount(1);
    previewGrid_->clear();
    previewGrid_->setRowCount(1);
    previewGrid_->setColCount(1);
    openedKitCode_ = kitGrid_->text(r, kKitCode);
    // Kept beside the code so that "nothing opened yet" differs from an opened kit whose code is
    // empty.
    kitOpened_ = true;
    // Stays false until a stored matrix has been built below. A kit that is not ranged leaves the
    // earlier matrix in the hidden grid, and this flag stops saveBundleMatrix from writing it.
    matrixIsOpenedKit_ = false;

    const std::string data = kitGrid_->text(r, kKitData);
    if (kitGrid_->checked(r, kKitRange)) {
        skin_->setCaption(buttonIds_[1], "添加");
        if (data.empty()) {
            // Without a stored matrix nothing can be composed; an earlier kit's matrix must not be
            // saved into this one.
            matrixGrid_->clear();
            matrixGrid_->setRowCount(1);
            matrixGrid_->setColCount(1);
            matrixAtRest_ = matrixTexts();
            noteComponentsAtRest();
            return;
        }
        goods::buildMatrixGrid(*matrixGrid_, data, kBundleMatrixCaption, goods::kMatrixPlainMode,
                               common::kMatrixRowSeparator, common::kMatrixCellSeparator,
                               kitGrid_->text(r, kKitLevel1), kitGrid_->text(r, kKitLevel2),
                               common::kMatrixCellSeparator);
        matrixIsOpenedKit_ = true;
        showPreviewOfMatrix();
        matrixAtRest_ = matrixTexts();
        noteComponentsAtRest();
        return;
    }
    skin_->setCaption(buttonIds_[1], "保存");
    loadBundleComposition(data);
    // The hidden matrix may still hold an earlier kit's cells; taking it as the resting state
    // keeps them from being reported as unsaved. The components' snapshot was already renewed by
    // loadBundleComposition.
    matrixAtRest_ = matrixTexts();
}

// Copies the matrix, drops its last row and last column and replaces each composition text by a
// marker. A matrix of 4 rows by 5 columns shows as 3 by 4. As only the ends are cut, preview cell
// (2, 3) is still matrix cell (2, 3), which the cell methods rely on.
void BundleWindow::showPreviewOfMatrix() {
    previewGrid_->copyFrom(*matrixGrid_);
    const int rows = previewGrid_->rowCount(), cols = previewGrid_->colCount();
    // Needs at least two rows, so the header row is never the one deleted; the column below is
    // treated likewise.
    if (rows >= 2) previewGrid_->deleteRow(rows - 1);
    if (cols >= 2) previewGrid_->deleteColumn(cols - 1);
    previewGrid_->setFixedRows(1);
    previewGrid_->setFixedCols(1);
    previewGrid_->setEditable(false);
    for (int r = 1; r < previewGrid_->rowCount(); ++r)
        for (int c = 1; c < previewGrid_->colCount(); ++c) {
            if (previewGrid_->text(r, c).empty()) continue;
            previewGrid_->setText(r, c, kBundleStoredCellText);
            previewGrid_->setBackColor({r, c, 1, 1}, kBundleComposedColour);
        }
}

// Replaces the component rows with those read from the text, looking goods up by code. The
// snapshot at the end makes the loaded rows the state that later edits are compared with.
void BundleWindow::loadBundleComposition(const std::string& text) {
    hideValueList();
    editGrid_->setRowCount(1);
    const std::vector<ComponentRow> rows =
        loadComponentRows(text, [this](const std::string& code) { return findComponentGoods(module_, code); });
    for (const ComponentRow& row : rows) setComponentRow(editGrid_->appendRow(), row);
    noteComponentsAtRest();
}

// Reads the composition from the matrix, as the preview holds only a marker. A header position or
// a cell without a composition leaves the edit grid with its header alone.
void BundleWindow::openCellComposition() {
    const int r = previewGrid_->cursorRow(), c = previewGrid_->cursorCol();
    const std::string text = r >= 1 && c >= 1 ? matrixGrid_->text(r, c) : std::string();
    if (text.empty()) {
        hideValueList();
        editGrid_->setRowCount(1);
        noteComponentsAtRest();
        return;
    }
    loadBundleComposition(text);
}

// ---- Buttons ------------------------------------------------------------------------------------

void BundleWindow::runBundleButton(int number) {
    switch (number) {
    case 1:
        deleteBundleEditRow();
        break;
    case 2: {
        // The caption is the mode: 添加 puts the components into the chosen matrix cell, 保存 stores
        // them as the kit's single composition. Both captions must match the texts set in
        // openBundleKit and setBundleSaveCaption exactly, or the button does nothing.
        const std::string caption = skin_->caption(buttonIds_[1]);
        if (caption == "添加") addCellComposition();
        else if (caption == "保存") saveBundleComposition();
        break;
    }
    case 3:
        clearCellComposition();
        break;
    case 4:
        saveBundleMatrix();
        break;
    default:
        break;
    }
}

void BundleWindow::deleteBundleEditRow() {
    const int r = editGrid_->cursorRow(), c = editGrid_->cursorCol();
    if (r < 1) return;
    // The drop-down remembers a row number, which would point at another component once a row is
    // removed.
    hideValueList();
    editGrid_->deleteRow(r);
    if (editGrid_->rowCount() < 2) return;
    // The cursor stays on the same row number, now the following component, or steps back at the
    // end: deleting row 3 of rows 1 to 3 leaves it on row 2.
    editGrid_->setCursor(std::min(r, editGrid_->rowCount() - 1), std::max(c, 0));
}

// Turns the component rows into one text and puts it into the matrix cell under the preview's
// cursor. Nothing is stored yet: the changed matrix counts as unsaved until saveBundleMatrix
// succeeds.
void BundleWindow::addCellComposition() {
    const int r = previewGrid_->cursorRow(), c = previewGrid_->cursorCol();
    if (r < 1 || c < 1) {
        rt::messageBox(kBundleNoCellMessage);
        return;
    }
    // Asked with the size of the matrix, not of the preview, which is one row and one column
    // smaller.
    if (!isBundleCompositionCell(matrixGrid_->rowCount(), matrixGrid_->colCount(), r, c)) return;
    const std::vector<ComponentRow> rows = componentRows();
    const BundleComposition built = buildComposition(rows, false);
    // An empty cell text reads as "no composition", so a cell is never marked composed without one.
    if (rows.empty() || !built.complete) {
        rt::messageBox(kBundleIncompleteMessage, "", rt::kIconError);
        return;
    }
    matrixGrid_->setText(r, c, built.text);
    // The components are in the matrix now; the matrix is what waits for 保存.
    noteComponentsAtRest();
    previewGrid_->setText(r, c, kBundleAddedCellText);
    previewGrid_->setBackColor({r, c, 1, 1}, kBundleComposedColour);
}

// Empties the cell in both grids, since the preview's marker and the matrix text must agree. The
// component rows stay in the edit grid, and the stored matrix changes only with the next save.
void BundleWindow::clearCellComposition() {
    const int r = previewGrid_->cursorRow(), c = previewGrid_->cursorCol();
    if (r < 1 || c < 1) return;
    previewGrid_->setText(r, c, "");
    previewGrid_->setBackColor({r, c, 1, 1}, kWhiteBack);
    matrixGrid_->setText(r, c, "");
}

// The cursor can move to another kit without opening it. The saves call this so that one kit's
// composition is not written while the list points at another.
bool BundleWindow::cursorKitIsOpened() {
    const int r = kitGrid_->cursorRow();
    if (r >= 1 && kitOpened_ && kitGrid_->text(r, kKitCode) == openedKitCode_) return true;
    rt::messageBox(kBundleNotOpenedMessage, "", rt::kIconWarning);
    return false;
}

void BundleWindow::saveBundleMatrix() {
    const int r = kitGrid_->cursorRow();
    if (r < 1 || !kitGrid_->checked(r, kKitRange)) return;
    if (!cursorKitIsOpened()) return;
    // A kit opened without a stored matrix has none to write.
    if (!matrixIsOpenedKit_) return;
    // Taken from the matrix grid, which has the composition texts and the last row and column that
    // the preview lacks.
    const std::string text = common::gridToText(*matrixGrid_, common::kMatrixRowSeparator,
                                                common::kMatrixCellSeparator, false);
    // The stock:: prefix is needed: inside the class the bare name finds this member, which hides
    // the free function of the same name.
    if (common::showResult(stock::saveBundleMatrix(module_, openedKitCode_, text))) {
        // Keeps the list's copy equal to what was stored, so opening the kit again shows the saved
        // matrix. After a failed save neither the copy nor the snapshot moves, and the input still
        // counts as unsaved.
        kitGrid_->setText(r, kKitData, text);
        matrixAtRest_ = matrixTexts();
    }
}

void BundleWindow::saveBundleComposition() {
    const int r = kitGrid_->cursorRow();
    if (r < 1) return;
    // Built before the check on the opened kit, so incomplete components are reported first.
    const BundleComposition built = buildComposition(componentRows(), true);
    if (!built.complete) {
        rt::messageBox(kBundleIncompleteMessage, "", rt::kIconError);
        return;
    }
    if (!cursorKitIsOpened()) return;
    if (common::showResult(stock::saveBundleComposition(module_, openedKitCode_, built.text))) {
        kitGrid_->setText(r, kKitData, built.text);
        // Only the components' snapshot is renewed, as this save writes nothing from the matrix.
        noteComponentsAtRest();
    }
}

// ---- Components ---------------------------------------------------------------------------------

void BundleWindow::onBundleCategorySelected(int item, int cause) {
    // Selections made by keyboard are ignored. An item with children is only expanded; goods are
    // listed for items without children.
    if (cause == rt::Tree::ByKeyboard || item < 0) return;
    if (categoryTree_->hasChildren(item)) {
        categoryTree_->expandItem(item);
        return;
    }
    // Remembered so that addBundleComponent can list the same category again when the goods shown
    // are out of date.
    listedCategory_ = common::treeItemPath(*categoryTree_, item);
    listCategoryGoods();
}

void BundleWindow::listCategoryGoods() {
    goodsGrid_->setRowCount(1);
    std::string error;
    for (const std::vector<std::string>& cells : listComponentGoods(module_, listedCategory_, &error))
        goodsGrid_->setRowTexts(goodsGrid_->appendRow(), cells);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    categoryTree_->setFocus();
}

// Appends the goods under the cursor as a new component row. A kit must be chosen, and for a
// ranged kit a preview cell too. The same goods may be added twice at this point; duplicates are
// looked for after a value is picked or a cell is edited.
void BundleWindow::addBundleComponent() {
    if (kitGrid_->cursorRow() < 1) {
        rt::messageBox(kBundleChooseKitMessage);
        return;
    }
    if (cursorKitRanged() && (previewGrid_->cursorRow() < 1 || previewGrid_->cursorCol() < 1)) {
        rt::messageBox(kBundleChooseCellMessage);
        return;
    }
    const int g = goodsGrid_->cursorRow();
    if (g < 1) return;
    // The row number finds the record, and the code shown in that row is passed along to tell
    // whether it is still the same goods.
    const std::optional<ComponentGoods> goods = componentGoodsAt(module_, g, goodsGrid_->text(g, kGoodsCodeColumn));
    if (!goods) {
        // Another listing refilled the work table: its record g is some other goods now.
        listCategoryGoods();
        rt::messageBox(kBundleListStaleMessage, "", rt::kIconWarning);
        return;
    }
    if (const std::optional<std::string> refusal = componentCodeRefusal(goods->code)) {
        rt::messageBox(*refusal, "", rt::kIconError);
        return;
    }
    const int row = editGrid_->appendRow();
    setComponentRow(row, componentRowOf(*goods));
    // Puts the cursor on the first level's column, where a double click opens the list of values.
    editGrid_->setCursor(row, kComponentLevel1);
}

void BundleWindow::hideValueList() {
    valueList_->hide();
    // With the row at -1, pickComponentValue refuses any pick that arrives after the list is gone.
    listRow_ = listColumn_ = -1;
}

// Opens the list of values for a level cell. A double click while the list is up, or in another
// column, closes it instead. When the goods offer no values for that level, the cell is marked
// general at once and no list appears.
void BundleWindow::showComponentValueList() {
    const int r = editGrid_->cursorRow(), c = editGrid_->cursorCol();
    if (r < 1 || !valueList_->isHidden() || (c != kComponentLevel1 && c != kComponentLevel2)) {
        hideValueList();
        return;
    }
    const ComponentRow row = componentRow(r);
    valueList_->clear();
    const std::vector<std::string> items = componentValueItems(row, c);
    if (items.empty()) {
        ComponentRow general = row;
        markComponentValueGeneral(general, c);
        setComponentRow(r, general);
        return;
    }
    for (const std::string& item : items) valueList_->add(item);
    const QRect g = editGrid_->geometry();
    // Left edge of the column as a share of the grid's width: in a grid 524 wide the list starts
    // at 241 for the first level and at 351 for the second.
    const double share = c == kComponentLevel1 ? 0.46 : 0.67;
    // Counts 24 for each row including the header, so for row 2 the list starts 72 below the
    // grid's top, just under that row.
    valueList_->setGeometry(g.x() + static_cast<int>(share * g.width()), g.y() + 24 * r + 24,
                            std::max(60, editGrid_->columnWidth(c)), kValueListHeight);
    listRow_ = r;
    listColumn_ = c;
    valueList_->show();
    valueList_->raise();
    valueList_->setFocus();
}

void BundleWindow::pickComponentValue(int index) {
    const int r = listRow_, c = listColumn_;
    // The grid may have fewer rows than when the list was opened, so the remembered row is checked
    // again.
    if (index < 0 || r < 1 || r >= editGrid_->rowCount()) return;
    ComponentRow row = componentRow(r);
    // An empty entry is a combination that does not exist: the list stays up for another pick.
    if (!stock::pickComponentValue(row, c, index + 1, valueList_->itemText(index))) return;
    setComponentRow(r, row);
    hideValueList();
    // Must come before the duplicate check, which examines the row under the cursor.
    editGrid_->setCursor(r, c);
    checkDuplicateComponent();
}

// Compares the cursor's component with the others; on a match it deletes the cursor's row and
// moves to the one that was there already.
void BundleWindow::checkDuplicateComponent() {
    const int r = editGrid_->cursorRow(), c = editGrid_->cursorCol();
    if (r < 1) return;
    const int other = duplicateComponentRow(componentRows(), r - 1);
    if (other < 0) return;
    rt::messageBox(kBundleDuplicateMessage);
    editGrid_->deleteRow(r);
    // With r = 2 and other = 4 the twin is grid row 5, which becomes row 4 after the deletion;
    // with r = 5 and other = 1 it stays at grid row 2.
    const int otherRow = other + 1 < r ? other + 1 : other;  // rows below the deleted one move up
    editGrid_->setCursor(otherRow, std::max(c, 0));
}

void BundleWindow::onComponentEdited(int row, int col) {
    if (row < 1) return;
    if (col == kComponentLevel1 || col == kComponentLevel2) {
        const int index = valueList_->current();
        editGrid_->setText(row, col == kComponentLevel1 ? kComponentLevel1Index : kComponentLevel2Index,
                           std::to_string(index + 1));
    }
    checkDuplicateComponent();
}

void BundleWindow::wheelComponentQuantity(int delta) {
    const int r = editGrid_->cursorRow();
    // The wheel changes a number only while the cursor is in the quantity column of a component
    // row.
    if (r < 1 || editGrid_->cursorCol() != kComponentQuantity) return;
    editGrid_->setText(r, kComponentQuantity, wheelQuantity(editGrid_->text(r, kComponentQuantity), delta));
}

void BundleWindow::wheelBundleKitList(int delta) {
    const int next = wheelKitRow(kitGrid_->cursorRow(), kitGrid_->rowCount(), delta);
    // A result below 1 leaves the cursor where it is, so the wheel cannot move it onto the header.
    if (next >= 1) kitGrid_->setCursor(next, kKitCode);
}

void BundleWindow::syncQuantityCursor() {
    const int r = previewGrid_->cursorRow(), c = previewGrid_->cursorCol();
    // The bounds matter because the two grids differ in size: the preview shrinks to one cell for
    // a kit without a matrix, while the hidden grid may keep its cells.
    if (r >= 0 && c >= 0 && r < matrixGrid_->rowCount() && c < matrixGrid_->colCount()) matrixGrid_->setCursor(r, c);
}

// Follows the kit under the cursor, not the opened one, so the caption may change before that kit
// is opened.
void BundleWindow::setBundleSaveCaption() {
    skin_->setCaption(buttonIds_[1], cursorKitRanged() ? "添加" : "保存");
}

void BundleWindow::toggleBundleZoomGlyph() {
    zoomButton_->setText(zoomButton_->text() == QStringLiteral("▼") ? QStringLiteral("▲") : QStringLiteral("▼"));
}

void openBundleWindow(goods::GoodsModule& module, QWidget* owner) {
    // The window is created without a parent, so it must be deleted here. The QPointer turns null
    // if the window is destroyed earlier, and deleting null does nothing.
    QPointer<BundleWindow> w = new BundleWindow(module);
    w->loadWindow(owner, true);
    delete w.data();
}

}  // namespace stock
