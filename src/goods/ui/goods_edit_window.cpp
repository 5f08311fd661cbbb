/*
 * Edits one goods at a time: shows the record under the navigator's cursor, gathers the form into
 * an entry for the store functions and updates the navigator's row after a write. The navigator's
 * cursor is shared state that decides which record is shown, modified or deleted. The managed and
 * stock texts are held in three parallel lists (as loaded, as edited, as stored), and comparing
 * them by position tells a change made here from one saved elsewhere. Loads and writes end by
 * recording the form at rest, against which unsaved input is later detected.
 */
#include "goods/ui/goods_edit_window.h"

#include "common/ui/window_slot.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/core/text_items.h"
#include "common/core/tree_table.h"
#include "common/ui/gbk_length_limit.h"
#include "common/ui/shared_dialogs.h"
#include "common/ui/show_result.h"
#include "common/ui/window_slot.h"
#include "common/ui/tree_view_load.h"
#include "goods/core/extension_flags.h"
#include "goods/goods_windows.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/goods_store.h"
#include "goods/core/tables.h"
#include "goods/ui/goods_copy_window.h"
#include "goods/ui/goods_matrix.h"
#include "goods/ui/goods_module.h"
#include "goods/ui/goods_navigator_window.h"
#include "goods/ui/param_pages.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/make_control.h"

namespace goods {

namespace {

constexpr const char* kCodeModeFile = "spk\\dycc.ini";
// The navigator grid has two title rows, so goods start at row 2, which is record 1 of the work
// table.
constexpr int kFirstDataRow = 2;

QLineEdit* edit(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
    return rt::makeControl<QLineEdit>(parent, name, {x, y, w, 22}, text);
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
    return rt::makeControl<QPushButton>(parent, name, {x, y, w, 22}, text);
}

QCheckBox* check(QWidget* parent, const char* name, const char* text, int x, int y) {
    return rt::makeControl<QCheckBox>(parent, name, {x, y, 60, 22}, text);
}

QFrame* panel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* f = rt::makeControl<QFrame>(parent, name, {x, y, w, h});
    f->setFrameShape(QFrame::Box);
    // A picker opens over the editor's controls: its face hides them rather than mixing with them.
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

using rt::setTextOf;
using rt::textOf;

// The order is fixed by use: position k in the list stands for managed flag k. Position 0, the
// quantity, is tied to the parameters, and position 1 is set again after a write.
const char* const kManagedItems[] = {"数量", "金额", "价格", "货号", "描述"};

}  // namespace

// The order matters: the controls must exist before anything is loaded, and the text lists need
// their full length before showGoods or newGoodsEntry works on them by position.
GoodsEditWindow::GoodsEditWindow(GoodsNavigatorWindow* navigator, GoodsModule& module)
    : rt::Window(nullptr), module_(module), navigator_(navigator) {
    setCaption("商品录入编辑");
    resize(800, 600);
    buildControls();

    // Unit grid: its title row only.
    unitGrid_->setFixedRows(1);
    unitGrid_->setColCount(2);
    unitGrid_->setRowCount(1);
    unitGrid_->setRowTexts(0, {kUnitColumnTitle, "换算数值"});
    unitGrid_->setColumnWidth(0, static_cast<int>(unitGrid_->width() * 0.45));
    unitGrid_->setColumnWidth(1, static_cast<int>(unitGrid_->width() * 0.40));

    // One text for each managed field plus two for each warehouse; 3 warehouses give
    // kManagedFieldCount + 6. The three lists share this length and are compared index by index.
    const size_t members = kManagedFieldCount + module_.state.warehouseCodes.size() * 2;
    loadedManagedTexts_.assign(members, "");
    managedTexts_.assign(members, "");
    storedManagedTexts_.assign(members, "");

    rt::TableSession& s = module_.session;
    const GoodsModuleState& st = module_.state;
    common::loadTreeFromTable(s, *rt::find<rt::Tree>(this, "型号选择表"), st.modelCategoryTablePath);
    common::loadTreeFromTable(s, *rt::find<rt::Tree>(this, "树型框2"), st.publicParamTablePath);
    common::loadTreeFromTable(s, *rt::find<rt::Tree>(this, "树型框1"), st.publicParamTablePath);

    // Without a navigator cursor there is no goods to show, so the window opens on a new entry.
    // The mode box is still unticked at this point, so that entry gets an automatic code whatever
    // the stored setting says.
    if (navigator_->goodsGrid()->cursorRow() < 0) newGoodsEntry();
    else showGoods();

    // The setting is read after the goods is prepared, as the code box's mode follows the setting.
    const double t = rt::textToNumber(rt::IniFile::read(kCodeModeFile, "仓库", "编号", "1"));
    // The file holds 0 for manual and 1 for automatic. The second argument is false because the
    // value has just been read from there and need not be written back.
    setCodeMode(rt::numEq(t, 0), false);
}

GoodsEditWindow::~GoodsEditWindow() = default;

// Flattens the form into one list of texts, so that two snapshots can be compared with a plain
// inequality. A field left out here could be edited and then lost without a question.
std::vector<std::string> GoodsEditWindow::formTexts() const {
    std::vector<std::string> texts;
    for (const QLineEdit* box : {categoryBox_, codeBox_, nameBox_, shortcutBox_, upperBox_, lowerBox_})
        texts.push_back(textOf(box));
    // Seven digits: the five managed checks, then discontinued, then kit. A kit with just the
    // quantity managed gives "1000001".
    std::string checks;
    for (int i = 0; i < 5; ++i) checks += managedList_->checked(i) ? '1' : '0';
    checks += stoppedBox_->isChecked() ? '1' : '0';
    checks += kitBox_->isChecked() ? '1' : '0';
    texts.push_back(checks);
    for (const auto& row : common::gridCellTexts(*unitGrid_, 1)) {
        texts.insert(texts.end(), row.begin(), row.end());
        texts.emplace_back("\x1e");  // rows apart, so a cell moved to another row still differs
    }
    // The level goes in with the title, so moving an entry to another level counts as a change
    // even when its name stays the same.
    for (int i = 0; i < parameterTree_->itemCount(); ++i)
        texts.push_back(std::to_string(parameterTree_->level(i)) + ":" + parameterTree_->title(i));
    texts.push_back(parameterKinds_ + "&" + parameterPositionTitles_);
    // A matrix reshaped here differs from the stored text until it is written; stock saved by a
    // sheet meanwhile moves both.
    std::string edited;
    for (size_t m = 0; m < managedTexts_.size() && m < storedManagedTexts_.size(); ++m)
        edited += managedTexts_[m] != storedManagedTexts_[m] ? '1' : '0';
    texts.push_back(edited);
    return texts;
}

// Call this after the last change the window itself makes to the form; whatever is set later
// counts as the user's unsaved input.
void GoodsEditWindow::noteFormAtRest() { formAtRest_ = formTexts(); }

bool GoodsEditWindow::holdsUnsavedInput() const { return formTexts() != formAtRest_; }

bool GoodsEditWindow::queryClose() { return common::unsavedInputMayClose(*this); }

// Asks before another goods replaces the form. An open cell editor is committed first, so text
// still being typed is part of the comparison; if the commit fails, the question is not asked and
// the step does not happen.
bool GoodsEditWindow::mayLeaveGoods(const std::string& step) {
    return rt::commitCellEdits(this) && common::unsavedInputMayGo(*this, step);
}

// Creates the controls, connects them, and builds the parameter pages last, because those are
// handed pointers to controls made here.
void GoodsEditWindow::buildControls() {
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "商品录入条", {0, 0, 800, 30});
    // Item 5 only divides the bar: drawn as a separator, it keeps its place in the numbering.
    const char* captions[] = {"录入向导", "新建(&N)", "保存(&N)", "修改(&M)", "删除(&D)", nullptr, "查找(&F)",
                              "导入(&I)", nullptr,   "上一条",   "下一条",   nullptr,    "库存(&C)"};
    // The click handler receives an item's index with separators counted, so adding or moving a
    // caption shifts the numbers that onGoodsEditToolbar switches on.
    for (const char* c : captions) {
        if (c) toolbar_->addButton(c);
        else toolbar_->addSeparatorItem();
    }
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onGoodsEditToolbar(i); });

    auto* record = recordPanel_ = rt::makeControl<QWidget>(this, "图片框7", {8, 36, 380, 520});
    categoryBox_ = edit(record, "分类框", "*", 60, 4, 300);
    codeBox_ = edit(record, "编号框", "*", 60, 32, 180);
    codeModeBox_ = check(record, "选择框1", "自动", 250, 32);
    nameBox_ = edit(record, "名称框", "", 60, 60, 240);
    auto* nameDrop = button(record, "按钮11", "▼", 302, 60, 24);
    auto* nameSetup = button(record, "按钮12", "设置", 328, 60, 40);
    shortcutBox_ = edit(record, "快捷框", "", 60, 88, 180);
    auto* makeShortcut = button(record, "按钮13", "生成", 250, 88, 50);
    upperBox_ = edit(record, "上限框", "", 60, 116, 100);
    lowerBox_ = edit(record, "报警下限", "", 220, 116, 100);
    // The boxes that feed a goods' identifying fields hold no more than those fields do.
    common::capGbkLength(codeBox_, kGoodsCodeWidth);
    common::capGbkLength(nameBox_, kGoodsNameWidth);
    common::capGbkLength(shortcutBox_, kGoodsShortcutWidth);
    // Captions beside the boxes, so each box says what it holds.
    const std::pair<const char*, QPoint> boxCaptions[] = {{"分类", {4, 4}},   {"编号", {4, 32}},   {"名称", {4, 60}},
                                                       {"助记码", {4, 88}}, {"上限", {4, 116}}, {"下限", {166, 116}}};
    for (const auto& [text, at] : boxCaptions) {
        auto* caption = new QLabel(QString::fromUtf8(text), record);
        caption->setGeometry(at.x(), at.y(), 54, 24);
    }
    stoppedBox_ = check(record, "停售框", "停售", 60, 144);
    kitBox_ = check(record, "套件框", "套件", 140, 144);
    unitGrid_ = new rt::Grid(record, "计量明细表");
    unitGrid_->setGeometry(8, 172, 260, 140);
    auto* addUnit = button(record, "扩展添加", "添加计量", 276, 172, 90);
    auto* removeUnit = button(record, "扩展删除", "删除计量", 276, 200, 90);
    auto* unitSetup = button(record, "按钮8", "设置计量", 276, 228, 90);

    auto* params = rt::makeControl<QWidget>(this, "图片框8", {396, 36, 396, 520});
    managedList_ = rt::makeControl<rt::CheckedListBox>(params, "表格化选择", {4, 4, 120, 110});
    for (const char* item : kManagedItems) managedList_->add(item);
    // Above the parameter pages' tool bar at 164.
    parameterTree_ = rt::makeControl<rt::Tree>(params, "综合树型框", {130, 4, 260, 158});
    summaryGrid_ = new rt::Grid(params, "总数量表");
    // Below the 填写参数 row of the parameter pages, which would cover its title row. The stock
    // sheet docks over the editor from 288 down: the grid's title row ends on that line, so the
    // sizes stay readable over the sheet, and no strip of half-drawn digits shows above it.
    summaryGrid_->setGeometry(4, 223, 386, 249);
    summaryGrid_->setEditable(false);
    auto* stock = button(params, "同级按钮1", "编辑库存", 4, 476, 90);

    // The name and unit pickers: a hidden panel holding a tree, a "×" that hides it and a hint.
    auto picker = [this](QFrame*& panelOut, const char* panelName, QRect at, const char* treeName,
                         const char* closeName) {
        // The frame goes straight into the member passed by reference, so later code can show or
        // move it. The tree is returned for the caller to keep.
        panelOut = panel(this, panelName, at.x(), at.y(), at.width(), at.height());
        auto* tree = rt::makeControl<rt::Tree>(panelOut, treeName, {4, 24, 192, at.height() - 50});
        connect(button(panelOut, closeName, "×", 172, 2, 22), &QPushButton::clicked, panelOut, &QWidget::hide);
        // Inside the panel's border, beside the "×".
        (new QLabel(QStringLiteral("双击完成选择"), panelOut))->setGeometry(6, 4, 160, 18);
        return tree;
    };
    auto* nameTree = nameTree_ = picker(namePicker_, "图片框2", {88, 186, 200, 240}, "树型框1", "按钮7");
    auto* unitTree = unitTree_ = picker(unitPicker_, "图片框1", {16, 360, 200, 200}, "树型框2", "按钮6");
    modelPicker_ = panel(params, "规范图片框", 196, 4, 200, 300);
    auto* modelTree = rt::makeControl<rt::Tree>(modelPicker_, "型号选择表", {4, 24, 192, 120});
    modelList_ = rt::makeControl<rt::ListBox>(modelPicker_, "列表", {4, 150, 192, 110});
    connect(button(modelPicker_, "按钮3", "×", 172, 2, 22), &QPushButton::clicked, modelPicker_, &QWidget::hide);
    button(modelPicker_, "加同级", "加同级", 4, 266, 60);
    button(modelPicker_, "加下级", "加下级", 68, 266, 60);
    button(modelPicker_, "分类设置", "分类设置", 132, 266, 64);

    connect(nameDrop, &QPushButton::clicked, namePicker_, &QWidget::show);
    connect(makeShortcut, &QPushButton::clicked, this, [this] { onMakeShortcutCode(); });
    connect(stock, &QPushButton::clicked, this, [this] { onGoodsEditToolbar(kStockButton); });
    // Qt emits clicked for the user's clicks but not for setChecked, so methods that set this box
    // in code call paintCheckBox themselves.
    connect(stoppedBox_, &QCheckBox::clicked, this, [this] { paintCheckBox(stoppedBox_); });
    connect(codeModeBox_, &QCheckBox::clicked, this, [this](bool on) { setCodeMode(on, true); });
    connect(addUnit, &QPushButton::clicked, this, [this] { onAddUnitRow(); });
    connect(removeUnit, &QPushButton::clicked, this, [this] { onRemoveUnitRow(); });
    connect(unitGrid_, &rt::Grid::cellDoubleClicked, this, [this] { showUnitPicker(); });
    connect(unitTree, &rt::Tree::doubleClickedAt, this, [this](int item) { onUnitNamePicked(item); });
    connect(nameTree, &rt::Tree::doubleClickedAt, this, [this](int item) { onGoodsNamePicked(item); });
    connect(unitSetup, &QPushButton::clicked, this, [this] { openPublicParamEditor(unitTree_); });
    connect(nameSetup, &QPushButton::clicked, this, [this] { openPublicParamEditor(nameTree_); });
    for (QLineEdit* box : {nameBox_, shortcutBox_, upperBox_, lowerBox_}) box->installEventFilter(this);

    // Every change of shape to the parameters runs through the parameter pages, so the trees,
    // the summary grid and the managed texts keep their positions in step.
    paramPages_ = new ParamPages({this, params, parameterTree_, &parameterPositions_, summaryGrid_, managedList_,
                                  kitBox_, modelPicker_, modelTree, modelList_, &parameterKinds_,
                                  &parameterPositionTitles_, &managedTexts_, &workingFlags_, &loadedFlags_,
                                  &isNewGoods_, [this] { showGoodsParameters(); }, &module_});
}

// Manual mode ticks the box and opens the code box for typing; automatic mode locks the code box,
// so the proposed code stands.
void GoodsEditWindow::setCodeMode(bool manual, bool writeSetting) {
    codeModeBox_->setChecked(manual);
    codeModeBox_->setText(QString::fromUtf8(manual ? "手动" : "自动"));
    codeBox_->setReadOnly(!manual);
    // The file has the opposite sense of the box: ticked, which is manual, is written as 0.
    if (writeSetting) rt::IniFile::write(kCodeModeFile, "仓库", "编号", manual ? "0" : "1");
}

// Yellow marks a ticked box. An empty style sheet gives the box its normal look back.
void GoodsEditWindow::paintCheckBox(QCheckBox* box) {
    box->setStyleSheet(box->isChecked() ? QStringLiteral("background-color: #FFFF00;") : QString());
}

// Sets just the managed checks; discontinued and kit have boxes of their own, which showGoods sets
// from the same flags.
void GoodsEditWindow::applyFlagsToChecks(const std::string& flags) {
    const ExtensionFlags f = ExtensionFlags::of(flags);
    for (int k = 0; k < ExtensionFlags::kManagedColumns; ++k) managedList_->setChecked(k, f.managed(k));
}

// Units come as "&"-separated entries of a name and a factor: "个!1&箱!12" makes row 1 个 with 1 and
// row 2 箱 with 12.
void GoodsEditWindow::fillUnitGrid(const std::string& units) {
    // Shrinking to one row drops the previous units and keeps the title row, so an empty text
    // leaves a grid without units.
    unitGrid_->setRowCount(1);
    if (units.empty()) return;
    for (const std::string& entry : common::splitItems(units, "&")) {
        const int r = unitGrid_->appendRow();
        const auto fields = common::splitItems(entry, "!");
        for (size_t c = 0; c < fields.size() && c < 2; ++c) unitGrid_->setText(r, static_cast<int>(c), fields[c]);
    }
}

// Empties the form between goods. The category box is left alone, so newGoodsEntry can go on with
// the category already shown.
void GoodsEditWindow::clearGoodsEditor() {
    for (QLineEdit* box : {codeBox_, shortcutBox_, upperBox_, lowerBox_, nameBox_}) box->clear();
    for (int i = 0; i < 5; ++i) managedList_->setChecked(i, false);
    stoppedBox_->setChecked(false);
    kitBox_->setChecked(false);
    paintCheckBox(stoppedBox_);
    paintCheckBox(kitBox_);
    modelList_->clear();
    unitGrid_->setRowCount(1);
    parameterTree_->clearItems();
    parameterPositions_.clear();
    // Keep the unit, discontinued and kit items; the managed ones start unset.
    workingFlags_ = flagsWithoutScope(loadedFlags_);
    loadedFlags_ = workingFlags_;
    applyFlagsToChecks(workingFlags_);
    parameterKinds_.clear();
    parameterPositionTitles_.clear();
    loadedKinds_.clear();
    loadedPositionTitles_.clear();
    loadedHeader_.clear();
    loadedContent_.clear();
    // The lists are blanked, not shortened, because other methods index them by field and rely on
    // their length.
    std::fill(loadedManagedTexts_.begin(), loadedManagedTexts_.end(), std::string());
    std::fill(managedTexts_.begin(), managedTexts_.end(), std::string());
    std::fill(storedManagedTexts_.begin(), storedManagedTexts_.end(), std::string());
    summaryGrid_->clear();
    summaryGrid_->setRowCount(2);
    summaryGrid_->setColCount(2);
    // An emptied form has nothing to lose, so it becomes the state at rest. showGoods relies on
    // this when it returns early after clearing.
    noteFormAtRest();
}

std::string GoodsEditWindow::categoryText() const { return categoryBox_->text().toStdString(); }

std::string GoodsEditWindow::codeText() const { return codeBox_->text().toStdString(); }

// Loads the goods under the navigator's cursor. A cursor row without a code belongs to an entry
// not yet stored, so it just clears the form; without a cursor the form stays as it was and only
// the pickers close.
void GoodsEditWindow::showGoods() {
    namePicker_->hide();
    unitPicker_->hide();
    modelPicker_->hide();
    rt::Grid* nav = navigator_->goodsGrid();
    const int row = nav->cursorRow();
    if (row < 0) return;
    if (nav->text(row, 0).empty()) {
        clearGoodsEditor();
        return;
    }
    // Clearing comes before the read, so a record that cannot be fetched leaves an empty form and
    // not the previous goods beside a new cursor row.
    clearGoodsEditor();
    const GoodsModuleState& st = module_.state;
    // The navigator's row r shows record r - 1 of its work table.
    GoodsStore work(module_.session, st.goodsWorkTablePath, warehouseStockFieldNames(st), st.goodsDbPassword);
    const std::optional<GoodsRecord> g = work.at(row - 1);
    if (!g) return;
    setTextOf(categoryBox_, g->category);
    setTextOf(codeBox_, g->code);
    setTextOf(nameBox_, g->name);
    setTextOf(shortcutBox_, g->shortcut);
    setTextOf(upperBox_, std::to_string(g->upperLimit));
    setTextOf(lowerBox_, std::to_string(g->lowerLimit));
    loadedUnits_ = g->units;
    loadedFlags_ = g->flags;
    loadedHeader_ = g->header;
    const std::string& content = g->content;
    unitListText_ = loadedUnits_;
    fillUnitGrid(loadedUnits_);
    // The header has the kinds first and the position titles second: "红!蓝&S!M" gives the kinds
    // "红!蓝" and the positions "S!M".
    loadedKinds_ = common::splitItem(loadedHeader_, 1, "&");
    loadedPositionTitles_ = common::splitItem(loadedHeader_, 2, "&");
    // The managed fields, then the stock pairs in field order.
    std::vector<std::string> members = g->managed;
    members.insert(members.end(), g->stock.begin(), g->stock.end());
    // Brings the list to the shared length, adding empty texts or cutting the tail, so that an
    // index means the same field in all three lists.
    members.resize(loadedManagedTexts_.size());
    loadedManagedTexts_ = members;
    storedManagedTexts_ = members;
    loadedContent_ = ExtensionFlags::of(loadedFlags_).quantityPerCell && !content.empty() ? content : std::string();
    // Copies the loaded state into the working state and fills the tree. detectParameterMode
    // counts the entries of that tree, so it has to come after.
    showGoodsParameters();
    detectParameterMode();
    const ExtensionFlags shown = ExtensionFlags::of(workingFlags_);
    stoppedBox_->setChecked(shown.discontinued);
    kitBox_->setChecked(shown.kit);
    paintCheckBox(stoppedBox_);
    paintCheckBox(kitBox_);
    isNewGoods_ = false;
    // This comes last because detectParameterMode may tick the quantity, and that tick belongs to
    // the loaded form and not to the user's input.
    noteFormAtRest();
}

// Starts the working copies afresh from the loaded ones. showGoods uses it for a newly read
// record, and the parameter pages get it as a callback. storedManagedTexts_ is left alone, because
// it records what the table holds and not what the form shows.
void GoodsEditWindow::showGoodsParameters() {
    workingFlags_ = loadedFlags_;
    applyFlagsToChecks(workingFlags_);
    parameterKinds_ = loadedKinds_;
    parameterPositionTitles_ = loadedPositionTitles_;
    managedTexts_ = loadedManagedTexts_;
    parameterContent_ = loadedContent_;
    fillParameterTree(*parameterTree_, parameterPositions_, loadedHeader_, parameterContent_);
    showSummaryTotals();
}

// Redraws the summary grid from the quantity text, the first of the managed texts. Goods without
// the titlesPerRow flag are skipped.
void GoodsEditWindow::showSummaryTotals() {
    if (!ExtensionFlags::of(workingFlags_).titlesPerRow) return;
    const std::string stored = managedTexts_.empty() ? std::string() : managedTexts_[0];
    buildMatrixGrid(*summaryGrid_, stored, "", kMatrixTotalsMode, "&", "!", parameterKinds_,
                    parameterPositionTitles_, "!");
    // Without a combination the goods keeps one figure, which is its grand total: the matrix has
    // no cell to sum it from.
    if (!keptPerParameterCell(workingFlags_, parameterKinds_.empty() ? 0 : 1, parameterPositionTitles_.empty() ? 0 : 1))
        summaryGrid_->setText(summaryGrid_->rowCount() - 1, summaryGrid_->colCount() - 1, stored);
}

// Takes over stock saved for this goods while the editor is open. Both the record number and the
// code must match the navigator's cursor row, so a call about another goods, or one during a new
// entry, changes nothing.
void GoodsEditWindow::takeStoredStock(int workRecord, const std::string& goodsCode) {
    rt::Grid* nav = navigator_->goodsGrid();
    const int row = nav->cursorRow();
    if (isNewGoods_ || row < kFirstDataRow || row - 1 != workRecord || nav->text(row, 0) != goodsCode) return;
    const GoodsModuleState& st = module_.state;
    GoodsStore work(module_.session, st.goodsWorkTablePath, warehouseStockFieldNames(st), st.goodsDbPassword);
    const std::optional<GoodsRecord> g = work.at(workRecord);
    // The code is compared once more after the read, in case the work table holds another goods at
    // this number.
    if (!g || g->code != goodsCode) return;
    std::vector<std::string> saved = g->managed;
    saved.insert(saved.end(), g->stock.begin(), g->stock.end());
    bool totalsTaken = false;
    // Each text is judged by itself. If loaded, edited and stored are all "5" and "8" was saved,
    // all three become "8". If the edited one no longer equals "5", the three stay as they are.
    for (size_t m = 0; m < saved.size() && m < storedManagedTexts_.size(); ++m) {
        // A text reshaped here keeps its stored text as it was, so the modify sees both changes and
        // refuses rather than drop either.
        if (managedTexts_[m] != storedManagedTexts_[m]) continue;
        // 还原 gives the goods as shown, with the stock saved since.
        if (loadedManagedTexts_[m] == storedManagedTexts_[m]) loadedManagedTexts_[m] = saved[m];
        // This must follow the test above, which needs the old stored text. Moving both texts
        // together also keeps the field from counting as unsaved input.
        managedTexts_[m] = storedManagedTexts_[m] = saved[m];
        if (m == 0) totalsTaken = true;
    }
    if (totalsTaken) showSummaryTotals();
}

// Used after a successful write. Edited and stored texts both become what was written, so these
// fields no longer count as changed. A field that was reshaped here keeps its older loaded text.
void GoodsEditWindow::holdWrittenTexts(const std::vector<std::string>& written) {
    for (size_t m = 0; m < written.size() && m < storedManagedTexts_.size(); ++m) {
        // Texts not edited here were written as stored, in the shape shown: 还原 keeps to them.
        if (loadedManagedTexts_[m] == storedManagedTexts_[m] && managedTexts_[m] == storedManagedTexts_[m])
            loadedManagedTexts_[m] = written[m];
        managedTexts_[m] = storedManagedTexts_[m] = written[m];
    }
}

// A tree with entries means that the goods has parameters, and those need the quantity managed, so
// the first check is ticked. An empty tree does not untick it.
void GoodsEditWindow::detectParameterMode() {
    parameterMode_ = parameterTree_->itemCount() > 0 ? kWithParameters : kWithoutParameters;
    if (parameterMode_ == kWithParameters) managedList_->setChecked(0, true);
}

// Makes sure the navigator ends in an empty row for the new goods and proposes a code for it. An
// empty last row is reused, so pressing 新建 twice does not pile up blank rows.
void GoodsEditWindow::nextAutoCode() {
    rt::Grid* nav = navigator_->goodsGrid();
    if (nav->rowCount() == kFirstDataRow) {
        nav->appendRow();
    } else if (!nav->text(nav->rowCount() - 1, 0).empty()) {
        nav->appendRow();
    }
    const int last = nav->rowCount() - 1;
    nav->setCursor(last, 0);
    // Counts goods from 1: with two title rows, last row 4 gives 4 - 2 + 1 = 3, the third goods in
    // the list.
    const int position = last - kFirstDataRow + 1;
    const CodeProposal next = nextAutoGoodsCode(module_, navigator_->categoryCodeText(), position);
    common::showResult(next.result);
    setTextOf(codeBox_, next.code);
}

// Starts an entry for a goods not yet stored. Clearing comes first, because it would otherwise
// wipe the code that nextAutoCode proposes.
void GoodsEditWindow::newGoodsEntry() {
    clearGoodsEditor();
    rt::Grid* nav = navigator_->goodsGrid();
    // Automatic mode goes on at the end of the list and fills in a code. Manual mode just needs an
    // empty row for the cursor and leaves the code box to be typed in.
    if (!codeModeBox_->isChecked()) {
        nextAutoCode();
    } else {
        // With only title rows present, the first goods row is made here and gets the cursor. The
        // test below then finds it empty and adds no second one.
        if (nav->rowCount() == kFirstDataRow) {
            nav->appendRow();
            nav->setCursor(kFirstDataRow, 0);
        }
        // An empty row under the cursor is reused.
        if (nav->cursorRow() < kFirstDataRow || !nav->text(nav->cursorRow(), 0).empty())
            nav->setCursor(nav->appendRow(), 0);
    }
    // The form's placeholder "*" counts as no category.
    if (textOf(categoryBox_).empty() || textOf(categoryBox_) == "*")
        setTextOf(categoryBox_, module_.state.selectedCategoryPath);
    // While this is set, the stock button refuses and takeStoredStock does nothing, as no stored
    // record stands behind the form yet.
    isNewGoods_ = true;
    // The proposed code and category are the window's own, not typed.
    noteFormAtRest();
}

void GoodsEditWindow::onMakeShortcutCode() { setTextOf(shortcutBox_, pinyinInitials(textOf(nameBox_))); }

// Collects the form for a write. It does more than read: it may tick the quantity check, and with
// that check on it rebuilds parameterKinds_ and parameterContent_ from the tree, so the entry
// matches the tree as it now stands.
GoodsEntry GoodsEditWindow::entryFromControls() {
    GoodsEntry e;
    const std::string category = textOf(categoryBox_);
    // The placeholder "*" goes on as an empty category; the callers pass the selected category
    // path separately.
    e.category = category == "*" ? std::string() : category;
    e.code = textOf(codeBox_);
    e.name = textOf(nameBox_);
    e.shortcut = textOf(shortcutBox_);
    e.upperText = textOf(upperBox_);
    e.lowerText = textOf(lowerBox_);
    for (int i = 0; i < 5; ++i) e.checks.managed[i] = managedList_->checked(i);
    e.checks.discontinued = stoppedBox_->isChecked();
    e.checks.kit = kitBox_->isChecked();
    for (int r = 1; r < unitGrid_->rowCount(); ++r) e.units.push_back({unitGrid_->text(r, 0), unitGrid_->text(r, 1)});
    detectParameterMode();
    e.hasParameters = parameterMode_ == kWithParameters;
    // Read again because detectParameterMode may have ticked this check after the loop above.
    e.checks.managed[0] = managedList_->checked(0);
    if (e.checks.managed[0]) {
        const ParameterContent pc =
            buildParameterContent(*parameterTree_, summaryGrid_->rowCount(), summaryGrid_->colCount(),
                                  &parameterPositions_);
        parameterKinds_ = pc.kinds;
        // The position titles are replaced only when the builder reports a forced position;
        // otherwise the ones the window already holds stay in force.
        if (pc.forcedPosition) parameterPositionTitles_ = pc.positionTitles;
        parameterContent_ = pc.content;
    }
    e.parameterKinds = parameterKinds_;
    e.parameterPositionTitles = parameterPositionTitles_;
    e.parameterContent = parameterContent_;
    e.managedTexts = managedTexts_;
    // The stored texts travel beside the edited ones, so the write can tell a change made here
    // from stock saved elsewhere in the meantime.
    e.shownManagedTexts = storedManagedTexts_;
    e.summaryRows = summaryGrid_->rowCount();
    e.summaryCols = summaryGrid_->colCount();
    return e;
}

void GoodsEditWindow::saveNewGoods() {
    GoodsEntry e = entryFromControls();
    // Clears the titles in the entry and not in the window, so a goods without parameters is not
    // written with titles still held from before.
    if (!e.hasParameters) {
        e.parameterKinds.clear();
        e.parameterPositionTitles.clear();
    }
    const GoodsWriteResult r = goods::saveNewGoods(module_, e, isNewGoods_, module_.state.selectedCategoryPath);
    // After a failure the form and its new-entry state stay as they are, so the user can correct
    // the input and save again.
    if (!common::showResult(r.result)) return;
    managedList_->setChecked(1, e.checks.managed[1]);
    setTextOf(categoryBox_, e.category);
    // The unit text and the flags come from the write and must be set before refreshNavigatorRow,
    // which builds the row from them.
    unitListText_ = r.unitListText;
    workingFlags_ = r.flags;
    holdWrittenTexts(r.managedTexts);
    rt::Grid* nav = navigator_->goodsGrid();
    refreshNavigatorRow(nav->rowCount() - 1);
    // The cursor follows the goods to the last row, because a later modify or delete finds its
    // record through the cursor.
    nav->setCursor(nav->rowCount() - 1, 0);
    isNewGoods_ = false;
    noteFormAtRest();
}

void GoodsEditWindow::modifyGoods() {
    rt::Grid* nav = navigator_->goodsGrid();
    GoodsEntry e = entryFromControls();
    const int row = nav->cursorRow();
    // The old code is taken from the navigator, because the code box may already hold a new one.
    // Without a goods row under the cursor it is empty, and the record number passed on is 0.
    const std::string oldCode = row >= kFirstDataRow ? nav->text(row, 0) : std::string();
    const GoodsWriteResult r = goods::modifyGoods(module_, e, isNewGoods_, nav->rowCount() > kFirstDataRow, oldCode,
                                                  row >= kFirstDataRow ? row - 1 : 0,
                                                  module_.state.selectedCategoryPath);
    if (!common::showResult(r.result)) return;
    managedList_->setChecked(1, e.checks.managed[1]);
    setTextOf(categoryBox_, e.category);
    unitListText_ = r.unitListText;
    workingFlags_ = r.flags;
    // What was written, stock saved elsewhere included, is what the editor holds from now on.
    holdWrittenTexts(r.managedTexts);
    showSummaryTotals();
    refreshNavigatorRow(row);
    noteFormAtRest();
    // A docked sheet laid out for the old parameters would save its stock in their shape.
    if (r.shapeChanged) handGoodsToStockSheets();
}

// Nothing is removed until the user has agreed, has agreed again if the goods still has stock, and
// the check of held bills has passed.
void GoodsEditWindow::deleteGoods() {
    rt::Grid* nav = navigator_->goodsGrid();
    const int d = nav->cursorRow();
    if (d < kFirstDataRow) {
        rt::messageBox("没有选择删除对象", "", rt::kIconQuestion);
        return;
    }
    // The goods of the cursor row goes, whatever the boxes have been edited to.
    const std::string code = nav->text(d, 0);
    if (rt::messageBox("即将删除" + nav->text(d, 1) + "，请确认操作。", "", rt::kButtonsOkCancel) != rt::kOk) return;
    if (goodsHasQuantity(module_, code) &&
        rt::messageBox("发现该条商品有数量，如果一定要删除，请按确认，否则按取消", "", rt::kButtonsOkCancel) != rt::kOk)
        return;
    if (!heldBillsLetGoodsGo(module_, code)) return;
    // After a failed delete the category is listed again, so the navigator shows what the tables
    // now hold.
    if (!common::showResult(deleteGoodsEverywhere(module_, code))) {
        navigator_->showCategoryGoods(1);
        return;
    }
    nav->deleteRow(d);
    if (nav->rowCount() == kFirstDataRow) {
        nav->setCursor(-1, -1);
        clearGoodsEditor();
    } else {
        // The row after the deleted one moves up, so the cursor stays at d. If the last row went,
        // it steps back: deleting row 5 of a six-row grid leaves rows 0 to 4, and the cursor goes
        // to 4.
        nav->setCursor(d > nav->rowCount() - 1 ? d - 1 : d, 0);
        showGoods();
        handGoodsToStockSheets();
    }
    rt::messageBox("删除成功", "", rt::kIconQuestion);
}

// Rewrites one navigator row from the form instead of listing the category again. A row outside
// the goods range is ignored, which covers a modify without a goods row under the cursor.
void GoodsEditWindow::refreshNavigatorRow(int row) {
    rt::Grid* nav = navigator_->goodsGrid();
    if (row < kFirstDataRow || row >= nav->rowCount()) return;
    const NavigatorRow r = navigatorRowOf(textOf(codeBox_), textOf(nameBox_), textOf(shortcutBox_), workingFlags_,
                                          unitListText_, parameterKinds_ + "&" + parameterPositionTitles_);
    for (int c = 0; c < kNavigatorColumns; ++c) {
        nav->setText(row, c, r.texts[c]);
        // A check cell keeps its tick apart from its text, so both are set.
        if (nav->cellKind(row, c) == rt::CellKind::Check) nav->setChecked(row, c, r.isChecked(c));
    }
}

void GoodsEditWindow::onGoodsEditToolbar(int position) {
    rt::Grid* nav = navigator_->goodsGrid();
    switch (position) {
    case kNewButton:
        if (mayLeaveGoods("新建")) newGoodsEntry();
        break;
    case kSaveButton:
        // Focus leaves the control being edited first, so an edit that finishes on losing focus is
        // complete before the form is read.
        categoryBox_->setFocus();
        saveNewGoods();
        break;
    case kModifyButton:
        if (rt::messageBox("即将修改商品，原商品将被替换，请确认操作！", "", rt::kButtonsOkCancel) == rt::kOk) {
            categoryBox_->setFocus();
            modifyGoods();
        }
        break;
    case kDeleteButton: deleteGoods(); break;
    case kImportButton: {
        if (!mayLeaveGoods("导入")) break;
        // The mode is switched before newGoodsEntry, which chooses its way by the mode box. The
        // copy window needs the result: copySingleGoods reads the category and the proposed code
        // from this form.
        setCodeMode(false, true);
        newGoodsEntry();
        // Copy mode: the chosen goods becomes a new goods of this editor.
        QPointer<GoodsCopyWindow> w = new GoodsCopyWindow(module_, this, navigator_);
        w->loadWindow(this, true);
        // The guarded pointer turns null if the window has already been destroyed, and deleting
        // null does nothing, so the window is freed once either way.
        delete w.data();
        break;
    }
    case kPreviousButton:
        // Row 2 is the first goods, so from there or above there is no earlier goods to open.
        if (nav->cursorRow() <= kFirstDataRow) {
            rt::messageBox("到顶了", "", rt::kIconQuestion);
        } else if (mayLeaveGoods("打开其他商品")) {
            nav->setCursor(nav->cursorRow() - 1, std::max(nav->cursorCol(), 0));
            showGoods();
            handGoodsToStockSheets();
        }
        break;
    case kNextButton:
        if (nav->cursorRow() >= nav->rowCount() - 1) {
            rt::messageBox("到底了", "", rt::kIconQuestion);
        } else if (mayLeaveGoods("打开其他商品")) {
            nav->setCursor(nav->cursorRow() + 1, std::max(nav->cursorCol(), 0));
            showGoods();
            handGoodsToStockSheets();
        }
        break;
    case kStockButton:
        if (isNewGoods_) rt::messageBox("请先保存商品基本内容，才能输入数量", "提示", rt::kIconInformation);
        else if (kitBox_->isChecked()) rt::messageBox("套件商品不用设置库存", "提示", rt::kIconInformation);
        else navigator_->openStockSheetForGoods();
        break;
    default: break;
    }
}

// Keeps docked stock sheets on the editor's goods after a step to another goods, a delete or a
// change of parameter shape.
void GoodsEditWindow::handGoodsToStockSheets() {
    rt::Grid* nav = navigator_->goodsGrid();
    const int row = nav->cursorRow();
    if (row < kFirstDataRow || row >= nav->rowCount()) return;
    // The navigator's row r lists record r - 1 of its work table. A sheet may be docked into the
    // editor, or into the navigator when 库存 was pressed there: both show the editor's goods.
    const std::string code = nav->text(row, 0);
    for (QWidget* owner : std::initializer_list<QWidget*>{this, navigator_})
        stockWindows().stockSheetFollow(owner, row - 1, code);
}

// A new entry that was never saved leaves an empty last row in the navigator. It is removed when
// the editor goes, and the cursor is taken off the grid with it.
void GoodsEditWindow::onCloseGoodsEditor() {
    rt::Grid* nav = navigator_->goodsGrid();
    if (nav->rowCount() > kFirstDataRow && nav->text(nav->rowCount() - 1, 0).empty()) {
        nav->deleteRow(nav->rowCount() - 1);
        nav->setCursor(-1, -1);
    }
}

void GoodsEditWindow::onAddUnitRow() {
    // The cursor goes to column 0 because showUnitPicker opens only for a cell in the name column.
    unitGrid_->setCursor(unitGrid_->appendRow(), 0);
    showUnitPicker();
}

void GoodsEditWindow::onRemoveUnitRow() {
    // Row 0 holds the titles; without a cursor on a unit row there is nothing to delete.
    const int row = unitGrid_->cursorRow();
    if (row >= 1 && row < unitGrid_->rowCount()) unitGrid_->deleteRow(row);
}

// Works from the grid's cursor. A title row or the factor column opens nothing, so a double click
// on a factor does not bring up the names.
void GoodsEditWindow::showUnitPicker() {
    const int row = unitGrid_->cursorRow();
    if (row < 1 || unitGrid_->cursorCol() != 0) return;
    // The picker opens just under the cursor row, but never lower than just under the grid, so
    // a row scrolled far down does not push it off the window.
    const int anchorTop = unitGrid_->y() + unitGrid_->height() + recordPanel_->y();
    const int anchorLeft = recordPanel_->x() + unitGrid_->x();
    // With the panel at y 36, the grid at y 172 and 140 high, and rows 24 high, row 1 gives 172 +
    // 36 + 48 = 256. Row 6 would give 376 and is held at 172 + 140 + 36 = 348.
    const int top = unitGrid_->y() + recordPanel_->y() + (row + 1) * unitGrid_->rowHeight(0);
    unitPicker_->move(anchorLeft, std::min(top, anchorTop));
    unitPicker_->show();
    unitPicker_->raise();
}

void GoodsEditWindow::onUnitNamePicked(int item) {
    // Categories only group the names; a pick is a leaf.
    if (item < 0 || item >= unitTree_->itemCount() || unitTree_->hasChildren(item)) return;
    // The row is checked again at the pick, because it can be deleted while the picker is open.
    const int row = unitGrid_->cursorRow();
    if (row < 1 || row >= unitGrid_->rowCount()) return;
    unitGrid_->setText(row, 0, unitTree_->title(item));
    unitPicker_->hide();
}

// Builds the name from the picked title and the navigator's category: "运动" under "鞋" becomes
// "运动鞋". Without a selected category the title stands alone. An entry with children is a group and
// cannot be picked.
void GoodsEditWindow::onGoodsNamePicked(int item) {
    if (item < 0 || item >= nameTree_->itemCount() || nameTree_->hasChildren(item)) return;
    rt::Tree* categories = navigator_->categoryTree();
    const int category = categories ? categories->current() : -1;
    const std::string suffix = category >= 0 ? categories->title(category) : std::string();
    setTextOf(nameBox_, nameTree_->title(item) + suffix);
    namePicker_->hide();
}

// Opens the shared tree editor on the public parameter table. The unit and name pickers are both
// loaded from that table, and pickerTree tells the request which of the two trees it is opened
// for.
void GoodsEditWindow::openPublicParamEditor(rt::Tree* pickerTree) {
    const GoodsModuleState& st = module_.state;
    // The application always hands the module its shared dialogs; a context without them is a
    // wiring fault, not something to offer the user.
    if (!st.context.dialogs) {
        common::reportUnfilledSlot("goods: ModuleContext::dialogs (公共参数分类设置)");
        return;
    }
    common::TreeEditorRequest o;
    o.tablePath = st.publicParamTablePath;
    o.password = st.goodsDbPassword;
    o.ownerWindow = this;
    o.ownerTree = pickerTree;
    o.openFlag = 0;  // the goods module already holds flsz.edb open
    o.session = &module_.session;
    o.reloadFlag = 1;
    o.title = "公共参数分类设置";
    st.context.dialogs->openTreeEditor(std::move(o));
}

void GoodsEditWindow::onDestroying() { onCloseGoodsEditor(); }

// Moves between the boxes on Up and Down. Down goes from the upper limit to the lower, then to the
// name, then to the shortcut; Up runs the same way back.
bool GoodsEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QLineEdit* target = nullptr;
        if (key == Qt::Key_Up) {
            if (watched == nameBox_) target = lowerBox_;
            else if (watched == shortcutBox_) target = nameBox_;
            else if (watched == lowerBox_) target = upperBox_;
        } else if (key == Qt::Key_Down) {
            if (watched == nameBox_) target = shortcutBox_;
            else if (watched == upperBox_) target = lowerBox_;
            else if (watched == lowerBox_) target = nameBox_;
        }
        // Returning true keeps the key from the box itself. Keys without a target, such as Down in
        // the shortcut box, go on to the base class.
        if (target) {
            target->setFocus();
            return true;
        }
    }
    return rt::Window::eventFilter(watched, event);
}

}  // namespace goods
