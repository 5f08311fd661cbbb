/*
 * Turns the user's clicks on the parameter page into changes of one parameter state. For most
 * edits readState gathers the bound controls into a ParamMatrixState, a matrix operation changes
 * that copy, and writeState rebuilds the tree, the position list and the summary grid from it. The
 * rebuild discards the tree items, so the add handlers note the selection as a parameter and value
 * index first and turn it back into an item with itemOf. Renaming works on the controls in place.
 * The tree, the grid and the state pointers are used untested and must be bound, while the scope
 * list, kit box and model picker may be null.
 */
#include "goods/ui/param_pages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/show_result.h"
#include "goods/ui/goods_matrix.h"
#include "goods/core/param_category_rules.h"
#include "goods/core/stock_fields.h"
#include "goods/ui/param_category_window.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace goods {

namespace {

constexpr const char* kKitMessage = "套件暂不支持高级参数";

// Tries the names in the order given and returns the first button found under root. A null root or
// no match gives nullptr, so the constructor then simply makes no connection.
QPushButton* findButton(QWidget* root, std::initializer_list<const char*> names) {
    if (!root) return nullptr;
    for (const char* n : names)
        if (auto* b = root->findChild<QPushButton*>(QString::fromUtf8(n))) return b;
    return nullptr;
}

// Only the name-taken problem gets the error icon; the other texts are shown without one.
void showProblem(const std::string& problem) {
    common::showResult(common::RuleResult::failure(
        problem, problem == kNameTakenMessage ? common::NoticeIcon::Error : common::NoticeIcon::None));
}

}  // namespace

ParamPages::ParamPages(const ParamPagesBinding& binding) : QObject(binding.page), b_(binding) {
    rt::makeControl<QLabel>(b_.page, "标签2", {130, 190, 56, 22}, "填写参数");
    // The buttons are as wide as their captions with the shortcut letter; the entry gives way.
    entry_ = rt::makeControl<QLineEdit>(b_.page, "编辑框1", {190, 190, 76, 22});
    auto* sibling = rt::makeControl<QPushButton>(b_.page, "同级按钮", {268, 190, 62, 22}, "加同级(&S)");
    auto* child = rt::makeControl<QPushButton>(b_.page, "下级按钮", {332, 190, 62, 22}, "加下级(&Q)");
    toolbar_ = rt::makeControl<rt::ToolBar>(b_.page, "工具条2", {130, 164, 260, 24});
    for (const char* c : {"修改", "删除", "清空", "还原", "导入"}) toolbar_->addButton(c);

    connect(sibling, &QPushButton::clicked, this, [this] { addSibling(); });
    connect(child, &QPushButton::clicked, this, [this] { addValue(); });
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onToolbar(i); });
    connect(b_.parameterTree, &rt::Tree::selectionChangedBy, this, [this](int item, int) {
        // An item with an empty title leaves the typed text in the entry.
        const std::string text = b_.parameterTree->title(item);
        if (!text.empty()) entry_->setText(QString::fromStdString(text));
    });
    if (b_.scopeList) {
        // A double click takes the same path as a click, so the kit rule answers both.
        connect(b_.scopeList, &rt::CheckedListBox::clickedAt, this, [this](int i) { onScopeClicked(i); });
        connect(b_.scopeList, &rt::ListBox::doubleClickedAt, this, [this](int i) { onScopeClicked(i); });
    }
    if (b_.kitBox) connect(b_.kitBox, &QCheckBox::clicked, this, [this] { onKitClicked(); });
    if (b_.modelTree)
        connect(b_.modelTree, &rt::Tree::selectionChangedBy, this, [this](int, int) { onModelCategoryPicked(); });
    if (auto* b = findButton(b_.modelPicker, {"添加列按钮1", "加同级"}))
        connect(b, &QPushButton::clicked, this, [this] { addFromModelList(false); });
    if (auto* b = findButton(b_.modelPicker, {"添加列按钮", "加下级"}))
        connect(b, &QPushButton::clicked, this, [this] { addFromModelList(true); });
    if (auto* b = findButton(b_.modelPicker, {"设置尺码按钮", "分类设置"}))
        connect(b, &QPushButton::clicked, this, [this] {
            // The module is tested at the click, not when connecting. The flag 1 has modelTree
            // reloaded when the category window closes, so the picker shows the edited categories.
            if (!b_.module) return;
            const GoodsModuleState& st = b_.module->state;
            openParamCategoryWindow(*b_.module, st.modelCategoryTablePath, st.modelNameTablePath, 1, b_.editorWindow,
                                    b_.modelTree);
        });
}

// Builds the state from the controls alone, so it has to run before anything clears them. A
// top-level item opens a new parameter and an item below it becomes a value of the parameter
// opened last; this relies on the tree numbering its items parent first, children after.
ParamMatrixState ParamPages::readState() const {
    ParamMatrixState s;
    const rt::Tree& t = *b_.parameterTree;
    const std::vector<int>& positions = *b_.parameterPositions;
    for (int i = 0; i < t.itemCount(); ++i) {
        if (t.parentOf(i) < 0) {
            s.parameters.push_back({t.title(i), {}});
        } else if (!s.parameters.empty()) {
            // A position list shorter than the tree gives the value position 0 instead of reading
            // past its end.
            const int position = i < static_cast<int>(positions.size()) ? positions[static_cast<size_t>(i)] : 0;
            s.parameters.back().values.push_back({t.title(i), position});
        }
    }
    const rt::Grid& g = *b_.summaryGrid;
    const int rows = g.rowCount(), cols = g.colCount();
    // Row 0 and column 0 hold titles, the last row and column hold totals. A grid of 4 rows and 5
    // columns gives row titles from rows 1 and 2, column titles from columns 1 to 3, and a summary
    // of 3 by 4 that still includes the totals.
    for (int r = 1; r <= rows - 2; ++r) s.rowTitles.push_back(g.text(r, 0));
    for (int c = 1; c <= cols - 2; ++c) s.columnTitles.push_back(g.text(0, c));
    for (int r = 1; r < rows; ++r) {
        std::vector<std::string> row;
        for (int c = 1; c < cols; ++c) row.push_back(g.text(r, c));
        s.summary.push_back(row);
    }
    // A summary short of rows or columns (never built for this goods) takes the tree's shape.
    if (static_cast<int>(s.rowTitles.size()) != static_cast<int>(s.parameters.size()) || s.summary.empty()) {
        // Titles are made anew from the tree: one row per parameter, and as many columns as the
        // widest position. Two parameters whose widest positions are 2 and 3 give the columns "1",
        // "2" and "3". The totals are recomputed last because the reshaped matrix may have other
        // rows and columns.
        s.rowTitles.clear();
        for (const Parameter& p : s.parameters) s.rowTitles.push_back(p.name);
        int n = 0;
        for (const Parameter& p : s.parameters) n = std::max(n, p.widestPosition());
        s.columnTitles.clear();
        for (int c = 1; c <= n; ++c) s.columnTitles.push_back(std::to_string(c));
        s.summary = matrixOfShape(common::rowsToMatrixText(s.summary, "&", "!"), static_cast<int>(s.parameters.size()), n);
        recomputeStockTotals(s.summary);
    }
    s.managedTexts = *b_.managedTexts;
    s.workingFlags = *b_.workingFlags;
    s.loadedFlags = *b_.loadedFlags;
    // An unbound isNewGoods counts as goods that are not new. This and the loaded flags are input
    // for the operations; writeState does not write them back.
    s.isNewGoods = b_.isNewGoods && *b_.isNewGoods;
    return s;
}

// Replaces the whole tree and position list. One position is pushed for each item added, so entry
// i belongs to tree item i: a parameter gets its place counted from 1, a value gets its column.
// Parameter A with values in columns 1 and 2, then B with a value in column 1, gives 1, 1, 2, 2,
// 1. The old selection is lost, and callers that need it must set it again.
void ParamPages::writeState(const ParamMatrixState& s) {
    rt::Tree& t = *b_.parameterTree;
    std::vector<int>& positions = *b_.parameterPositions;
    t.clearItems();
    positions.clear();
    for (size_t i = 0; i < s.parameters.size(); ++i) {
        const int p = t.addItem(-1, s.parameters[i].name, 0, 2);
        positions.push_back(static_cast<int>(i + 1));
        for (const ParamValue& v : s.parameters[i].values) {
            t.addItem(p, v.name, 0, 2);
            positions.push_back(v.position);
        }
        t.expandItem(p);
    }
    // The grid titles and the editor's text copies below come from the same kinds() and
    // positionTitles(), so they agree after each write.
    buildMatrixGrid(*b_.summaryGrid, common::rowsToMatrixText(s.summary, "&", "!"), "", kMatrixTotalsMode, "&", "!",
                    s.kinds(), s.positionTitles(), "!");
    *b_.parameterKinds = s.kinds();
    *b_.parameterPositionTitles = s.positionTitles();
    *b_.managedTexts = s.managedTexts;
    *b_.workingFlags = s.workingFlags;
}

// Counts items from the top down to the current one. In the tree A, a1, a2, B, b1 the current item
// 4 gives parameter 1, value 0, and item 3 gives parameter 1, value -1. With no current item both
// stay -1, so callers check that before they index the parameters.
ParamPages::Selection ParamPages::selection() const {
    Selection sel;
    const rt::Tree& t = *b_.parameterTree;
    const int current = t.current();
    for (int i = 0; i <= current && i < t.itemCount(); ++i) {
        if (t.parentOf(i) < 0) {
            ++sel.parameter;
            sel.value = -1;
        } else {
            ++sel.value;
        }
    }
    return sel;
}

// The reverse of selection(): parameter 1, value 0 in the same tree is item 4 again. Returns -1
// when the state no longer has such a place.
int ParamPages::itemOf(const Selection& sel) const {
    const rt::Tree& t = *b_.parameterTree;
    int p = -1, v = -1;
    for (int i = 0; i < t.itemCount(); ++i) {
        if (t.parentOf(i) < 0) {
            ++p;
            v = -1;
        } else {
            ++v;
        }
        if (p == sel.parameter && v == sel.value) return i;
    }
    return -1;
}

// writeState does not touch the scope list, so its first five marks are cleared separately.
void ParamPages::resetAll() {
    ParamMatrixState s = readState();
    resetParameters(s);
    writeState(s);
    if (b_.scopeList)
        for (int i = 0; i < 5; ++i) b_.scopeList->setChecked(i, false);
}

// Adds at the level of the current item: another parameter beside a parameter, another value
// beside a value. An empty tree gets its first parameter.
void ParamPages::addSibling() {
    const std::string name = entry_->text().toStdString();
    if (name.empty()) {
        rt::messageBox(kNameMissingMessage);
        entry_->setFocus();
        return;
    }
    // With the kit box ticked the typed name is dropped and the existing parameters are reset too.
    if (b_.kitBox && b_.kitBox->isChecked()) {
        rt::messageBox(kKitMessage);
        resetAll();
        return;
    }
    ParamMatrixState s = readState();
    rt::Tree& t = *b_.parameterTree;
    Selection keep;
    if (t.itemCount() > 0) {
        // With nothing chosen the first item stands in. It is a parameter, so a parameter is
        // added.
        if (t.current() < 0) t.setCurrent(0);
        // Taken before writeState, which removes the items. Afterwards the same place is selected
        // again, so several names in a row go in at the same level.
        keep = selection();
        std::vector<std::string> siblings;
        // The name is compared with its own level only, so a value may bear the name of a
        // parameter or of a value elsewhere.
        if (keep.value < 0) {
            for (const Parameter& p : s.parameters) siblings.push_back(p.name);
        } else {
            for (const ParamValue& v : s.parameters[keep.parameter].values) siblings.push_back(v.name);
        }
        const std::string problem = parameterNameProblem(name, siblings);
        if (!problem.empty()) {
            showProblem(problem);
            return;
        }
        if (keep.value < 0) addParameter(s, name);
        else addParameterValue(s, keep.parameter, name);
    } else {
        const std::string problem = parameterNameProblem(name, {});
        if (!problem.empty()) {
            showProblem(problem);
            return;
        }
        addParameter(s, name);
        keep = {0, -1};
    }
    writeState(s);
    t.setCurrent(itemOf(keep));
    // Cleared after setCurrent, because a selection change copies the item's title into the entry.
    entry_->clear();
    entry_->setFocus();
}

// Adds the typed name below the current parameter, which stays selected so that the next value
// goes to the same place.
void ParamPages::addValue() {
    rt::Tree& t = *b_.parameterTree;
    if (t.current() < 0) {
        rt::messageBox("请选择上一层级");
        return;
    }
    const std::string name = entry_->text().toStdString();
    if (name.empty()) {
        rt::messageBox(kNameMissingMessage);
        entry_->setFocus();
        return;
    }
    const Selection keep = selection();
    ParamMatrixState s = readState();
    // The tree has two levels. With a value selected nothing is added, though the entry is still
    // cleared.
    if (keep.value < 0) {
        std::vector<std::string> siblings;
        for (const ParamValue& v : s.parameters[keep.parameter].values) siblings.push_back(v.name);
        const std::string problem = parameterNameProblem(name, siblings);
        if (!problem.empty()) {
            showProblem(problem);
            return;
        }
        addParameterValue(s, keep.parameter, name);
        writeState(s);
        t.setCurrent(itemOf(keep));
    }
    entry_->clear();
    entry_->setFocus();
}

// Sends the chosen model name through the entry box, so it meets the same checks as a typed one.
void ParamPages::addFromModelList(bool asValue) {
    rt::ListBox* list = b_.modelList;
    if (!list) return;
    const int i = list->current();
    const std::string text = i < 0 ? std::string() : list->itemText(i);
    if (text.empty()) return;
    entry_->setText(QString::fromStdString(text));
    if (asValue) addValue();
    else addSibling();
    // Moves on to the next name, even when this one was refused, so repeated clicks walk down the
    // list. The last name stays selected.
    if (i + 1 < list->count()) list->setCurrent(i + 1);
}

void ParamPages::onToolbar(int position) {
    rt::Tree& t = *b_.parameterTree;
    switch (position) {
    case kRenameButton: {
        if (t.current() < 0) {
            rt::messageBox("请选择要修改的名称！", "", rt::kIconError);
            return;
        }
        const Selection sel = selection();
        ParamMatrixState s = readState();
        const std::string name = entry_->text().toStdString();
        std::vector<std::string> siblings;
        if (sel.value < 0) {
            for (const Parameter& p : s.parameters) siblings.push_back(p.name);
        } else {
            for (const ParamValue& v : s.parameters[sel.parameter].values) siblings.push_back(v.name);
        }
        // The sibling list still holds the old name, so the item's own index at its level goes
        // along with it.
        const std::string problem = parameterNameProblem(name, siblings, sel.value < 0 ? sel.parameter : sel.value);
        if (!problem.empty()) {
            showProblem(problem);
            return;
        }
        // Only the title changes. Items and positions keep their numbers, so no rebuild is needed
        // and the selection stays.
        t.setTitle(t.current(), name);
        // A parameter names its row of the summary: the row follows the tree at once, and so do
        // the working titles. A summary never built for this goods has no such row yet.
        if (sel.value < 0) {
            rt::Grid& g = *b_.summaryGrid;
            // Two rows are the heading and the totals: two parameters need 4 rows, and parameter 1
            // is in row 2.
            if (g.rowCount() - 2 == static_cast<int>(s.parameters.size())) g.setText(sel.parameter + 1, 0, name);
            *b_.parameterKinds = readState().kinds();
        }
        break;
    }
    case kRemoveButton: {
        if (t.current() < 0) {
            rt::messageBox("请选择删除对象！", "", rt::kIconError);
            return;
        }
        const Selection sel = selection();
        ParamMatrixState s = readState();
        // The removal operation words its own question and asks it through this callback; anything
        // but OK counts as a refusal.
        const ConfirmRoutine confirm = [](const std::string& q) {
            return rt::messageBox(q, "", rt::kButtonsOkCancel) == rt::kOk;
        };
        const bool removed = sel.value < 0 ? removeParameter(s, sel.parameter, confirm)
                                           : removeParameterValue(s, sel.parameter, sel.value, confirm);
        // If nothing was removed, the controls are left as they are.
        if (removed) writeState(s);
        break;
    }
    case kClearButton: resetAll(); break;
    case kRestoreButton:
        if (b_.restoreParameters) b_.restoreParameters();
        break;
    case kImportButton:
        // Importing needs the first scope mark ticked; otherwise the user is told to tick it.
        if (b_.scopeList && b_.scopeList->checked(0)) {
            if (b_.modelPicker) {
                b_.modelPicker->show();
                b_.modelPicker->raise();
            }
        } else {
            rt::messageBox("请将管理范围中数量勾选");
        }
        break;
    default: break;
    }
}

// Matters only while the kit box is ticked: the clicked mark is taken back and the parameters are
// reset. Unlike resetAll it leaves the other scope marks alone.
void ParamPages::onScopeClicked(int item) {
    if (!b_.kitBox || !b_.kitBox->isChecked()) return;
    rt::messageBox(kKitMessage);
    b_.scopeList->setChecked(item, false);
    ParamMatrixState s = readState();
    const std::string flags = s.workingFlags;
    resetParameters(s);
    s.workingFlags = flags;  // only the clicked mark changes here
    writeState(s);
}

// Runs after the box has changed, so isChecked is the new state. Unticking needs no action, and
// with an empty tree there is nothing to reset or warn about.
void ParamPages::onKitClicked() {
    if (!b_.kitBox->isChecked() || b_.parameterTree->itemCount() == 0) return;
    rt::messageBox(kKitMessage);
    resetAll();
}

void ParamPages::onModelCategoryPicked() {
    if (!b_.modelList || !b_.modelTree || !b_.module) return;
    // Cleared before the tests below, so a category with children, or no category, shows an empty
    // list rather than the names of the previous one.
    b_.modelList->clear();
    const int item = b_.modelTree->current();
    if (item < 0 || b_.modelTree->hasChildren(item)) return;
    modelListPath_ = treeItemSlashPath(*b_.modelTree, item);
    for (const std::string& n : modelNamesOf(b_.module->session, b_.module->state.modelNameTablePath, modelListPath_, false))
        b_.modelList->add(n);
    if (b_.modelList->count() > 0) {
        // With the first name selected, the add buttons work without another click.
        b_.modelList->setFocus();
        b_.modelList->setCurrent(0);
    }
}

}  // namespace goods
