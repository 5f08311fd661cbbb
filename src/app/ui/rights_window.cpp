/*
 * Edits the operators and the rights of one login group at a time. The constructor builds the
 * controls, fills the group tree and the rights catalogue and shows the first group; choosing
 * another group without children reloads both grids. Side lists follow the grids by row position,
 * so rows and lists must change together: itemRows_ and rowNames_ belong to the rights grid,
 * storedHashes_ to the operators. atRest_ holds the grid contents as last loaded or saved, and
 * unsaved input is whatever differs from it. openRightsWindow lends the window a context and
 * copies the results back to the application.
 */
#include "app/ui/rights_window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/core/operator_records.h"
#include "app/core/operator_rules.h"
#include "app/core/tables.h"
#include "common/core/tree_rows.h"
#include "app/ui/tree_group_editor.h"
#include "common/core/text_items.h"
#include "common/core/tree_table.h"
#include "common/ui/tree_view_load.h"
#include "common/ui/show_result.h"
#include "runtime/data/paths.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/make_control.h"

namespace app {

namespace {

constexpr std::uint32_t kModuleRowColour = 0x00FFFF;  // yellow

}  // namespace

RightsWindow::RightsWindow(RightsWindowContext& ctx, QWidget* parent) : rt::Window(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("RightsWindow"));
    setCaption("操作员权限设置");
    setFixedSize(710, 503);

    rt::makeControl<QLabel>(this, "标签1", {-3, 0, 710, 32}, "操作员权限设置")->setAlignment(Qt::AlignCenter);
    auto* frame = rt::makeControl<QFrame>(this, "外形框1", {12, 40, 680, 384});
    frame->setFrameShape(QFrame::StyledPanel);

    rt::makeControl<QLabel>(frame, "透明标签3", {12, 8, 184, 28}, "操作员分组");
    tree_ = rt::makeControl<rt::Tree>(frame, "一级分类框", {12, 40, 184, 304});
    auto* editGroups = rt::makeControl<QPushButton>(frame, "按钮6", {12, 352, 100, 26}, "增减分组");

    rt::makeControl<QLabel>(frame, "透明标签4", {210, 8, 232, 28}, "分组姓名表");
    names_ = rt::makeControl<rt::Grid>(frame, "姓名表", {210, 40, 232, 304});
    auto* addRow = rt::makeControl<QPushButton>(frame, "按钮1", {208, 352, 120, 26}, "添加行(&S)");
    auto* delRow = rt::makeControl<QPushButton>(frame, "按钮3", {336, 352, 104, 26}, "删除行(&D)");

    rt::makeControl<QLabel>(frame, "透明标签5", {456, 8, 208, 28}, "分组权限表");
    rights_ = rt::makeControl<rt::Grid>(frame, "权限表", {456, 40, 208, 304});
    auto* all = rt::makeControl<QPushButton>(frame, "按钮4", {456, 352, 100, 26}, "选择全部权限(A)");
    auto* none = rt::makeControl<QPushButton>(frame, "按钮5", {560, 352, 104, 26}, "关闭全部权限(&C)");

    auto* save = rt::makeControl<QPushButton>(this, "按钮7", {592, 432, 72, 32}, "保存");

    // The signal gives the item first and showGroupRights takes the cause first, hence the swap.
    // The connection must exist before onRightsWindowCreated selects the first item, because that
    // signal shows the group.
    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int item, int cause) { showGroupRights(cause, item); });
    connect(addRow, &QPushButton::clicked, this, [this] { addOperatorRow(); });
    connect(delRow, &QPushButton::clicked, this, [this] { deleteOperatorRow(); });
    connect(all, &QPushButton::clicked, this, [this] { setAllRights(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllRights(false); });
    connect(save, &QPushButton::clicked, this, [this] { saveRights(); });
    connect(editGroups, &QPushButton::clicked, this, [this] { editGroupTree(); });

    onRightsWindowCreated();
    // Needed although showGroupRights takes its own snapshot: with an empty tree, or a first item
    // that has children, it never gets that far.
    atRest_ = groupTexts();
}

// Flattens everything the user can change into one list for comparison. The row count, header
// included, goes in too, so one operator gives 2 and an added or deleted row shows up as a change
// in its own right.
std::vector<std::string> RightsWindow::groupTexts() const {
    std::vector<std::string> texts;
    for (const auto& row : common::gridCellTexts(*names_, 1)) texts.insert(texts.end(), row.begin(), row.end());
    texts.push_back(std::to_string(names_->rowCount()));
    for (int r = 1; r < rights_->rowCount(); ++r) texts.push_back(rights_->checked(r, 1) ? "1" : "0");
    return texts;
}

bool RightsWindow::holdsUnsavedInput() const { return groupTexts() != atRest_; }

bool RightsWindow::queryClose() { return common::unsavedInputMayClose(*this); }

OperatorTables RightsWindow::tables() const { return {ctx_.login.operatorTablePath, loginTablePassword(ctx_.login)}; }

void RightsWindow::reloadGroupTree() {
    const std::string path = groupTreeTablePath();
    common::withTreeTable({path, loginTablePassword(ctx_.login)},
                  [&](rt::TableSession& s) { return common::loadTreeFromTable(s, *tree_, path); });
}

void RightsWindow::onRightsWindowCreated() {
    reloadGroupTree();

    rights_->setColCount(2);
    rights_->setRowCount(1);
    rights_->setFixedRows(1);
    rights_->setText(0, 0, "名称");
    rights_->setText(0, 1, "权限");
    rights_->setColumnKind(1, rt::CellKind::Check);

    names_->setColCount(2);
    names_->setRowCount(1);
    names_->setFixedRows(1);
    names_->setText(0, 0, "姓名");
    names_->setText(0, 1, "密码");
    // A password typed for an operator is masked as it is typed and after.
    names_->setColumnKind(1, rt::CellKind::Password);
    for (auto* g : {rights_, names_}) {
        g->setBold({0, 0, 1, 2}, true);
        g->setAlignment({0, 0, 1, 2}, 5);
    }

    const RightsCatalogue cat = rightsCatalogue(ctx_.catalogueCode);
    const auto modules = common::splitItems(cat.text, "*");
    // itemRows_ has an entry for the header, so its index is the grid row. rowNames_ has none, so
    // grid row r belongs to rowNames_[r - 1].
    itemRows_.assign(1, false);  // the header row
    // A star separates modules and a bar separates their items. The text "a|b*c" with headings H1
    // and H2 gives rows 1 to 5 as H1, a, b, H2, c, with itemRows_ true for rows 2, 3 and 5. The
    // loop ends with the shorter of the two lists.
    for (std::size_t k = 0; k < modules.size() && k < cat.headings.size(); ++k) {
        const int r = rights_->appendRow();
        rights_->merge({r, 0, 1, 2});
        rights_->setBackColor({r, 0, 1, 2}, kModuleRowColour);
        rights_->setText(r, 0, cat.headings[k]);
        rights_->setReadOnly({r, 0, 1, 2}, true);
        rowNames_.push_back(cat.headings[k]);
        itemRows_.push_back(false);
        for (const auto& item : common::splitItems(modules[k], "|")) {
            const int ir = rights_->appendRow();
            rights_->setText(ir, 0, item);
            rowNames_.push_back(item);
            itemRows_.push_back(true);
        }
    }
    // The range reads first row, first column, number of rows, number of columns. It locks the
    // name column below the header, which leaves the ticks of the item rows open to change.
    rights_->setReadOnly({1, 0, rights_->rowCount() - 1, 1}, true);

    if (tree_->itemCount() > 0) {
        tree_->setCurrent(0);  // reports cause 0, which shows the group
        // Covers a tree that sends no signal, for instance because the item was already current. A
        // first item with children is turned down here as well, and no group is shown.
        if (groupPath_.empty()) showGroupRights(0);
    }
}

bool RightsWindow::isItemRow(int row) const {
    return row >= 1 && row < static_cast<int>(itemRows_.size()) && itemRows_[static_cast<std::size_t>(row)];
}

// Heading rows are merged across both columns and carry no right, so they are skipped.
void RightsWindow::setAllRights(bool on) {
    for (int r = 1; r < rights_->rowCount(); ++r)
        if (isItemRow(r)) rights_->setChecked(r, 1, on);
}

void RightsWindow::showGroupRights(int cause, int item) {
    // While the selection is still moving the tree may report the old current item; the signal's
    // own item is the one chosen.
    const int cur = item >= 0 ? item : tree_->current();
    // Only a titled item without children counts as a group. Moves by keyboard load nothing, so
    // the tree's current item can differ from the group in the grids; groupPath_ names the one
    // shown.
    if (cause == rt::Tree::ByKeyboard || cur < 0 || tree_->hasChildren(cur) || tree_->title(cur).empty()) return;
    // Another group is read over the operators and ticks shown: a change not saved is asked about
    // first, and on 否 the tree goes back to the group still shown.
    if (!groupPath_.empty() && !(rt::commitCellEdits(this) && common::unsavedInputMayGo(*this, "打开其他分组"))) {
        // Also reached when commitCellEdits returns false. The commit runs first so that text
        // still in a cell editor takes part in the comparison.
        reselectShownGroup();
        return;
    }
    // Rows, hashes and ticks are emptied before the lookup, so a group without a record shows
    // blank instead of keeping the previous group's data.
    names_->setRowCount(1);
    storedHashes_.clear();
    setAllRights(false);
    groupPath_ = common::treeItemPath(*tree_, cur);

    if (const auto rec = findOperatorGroup(tables(), groupPath_)) {
        // The stored names are passed beside the stored flags, so ticks are matched by name and
        // not by position. The result follows rowNames_, so grid row 3 reads flags[2].
        const auto flags = flagsByName(rowNames_, rec->rightNames, rec->rightFlags);
        for (int r = 1; r < rights_->rowCount(); ++r)
            if (isItemRow(r)) rights_->setChecked(r, 1, flags[r - 1]);
        for (std::size_t j = 0; j < rec->names.size(); ++j) {
            const int nr = names_->appendRow();
            names_->setText(nr, 0, rec->names[j]);
            // An empty string stands in for a missing hash, which keeps one entry per row. The
            // hash stays out of the grid, and the password cell is left blank.
            storedHashes_.push_back(j < rec->passwordHashes.size() ? rec->passwordHashes[j] : std::string());
        }
    }
    atRest_ = groupTexts();
}

void RightsWindow::reselectShownGroup() {
    for (int i = 0; i < tree_->itemCount(); ++i)
        if (common::treeItemPath(*tree_, i) == groupPath_) {
            // Without the block, setCurrent would signal a selection change and run
            // showGroupRights again, which would repeat the question about unsaved input.
            const QSignalBlocker block(tree_);
            tree_->setCurrent(i);
            return;
        }
}

void RightsWindow::addOperatorRow() {
    names_->appendRow();
    // The new row gets its empty hash at the same position, as saving pairs the two by index.
    storedHashes_.emplace_back();
}

void RightsWindow::deleteOperatorRow() {
    const int r = names_->cursorRow();
    if (r < 1 || r >= names_->rowCount()) return;
    names_->deleteRow(r);
    // Row r owns entry r - 1, so deleting row 2 erases entry 1. If the entry stayed, the operators
    // below would be saved with their neighbour's hash.
    if (r - 1 < static_cast<int>(storedHashes_.size())) storedHashes_.erase(storedHashes_.begin() + (r - 1));
}

bool RightsWindow::saveRights() {
    GroupRightsSave save;
    // Takes the group shown and not the tree's current item, which may have moved on by keyboard.
    save.group = groupPath_;
    for (int r = 1; r < names_->rowCount(); ++r) {
        const std::size_t i = static_cast<std::size_t>(r - 1);
        // Both the password cell and the stored hash are sent, because the cell of a loaded
        // operator is blank even when a password exists.
        save.operators.push_back({names_->text(r, 0), names_->text(r, 1),
                                  i < storedHashes_.size() ? storedHashes_[i] : std::string()});
    }
    save.rightNames = rowNames_;
    // Headings send "0" so that the flags stay parallel to rowNames_. A heading followed by two
    // items, the second ticked, gives "0", "0", "1".
    for (int r = 1; r < rights_->rowCount(); ++r)
        save.rightFlags.push_back(isItemRow(r) && rights_->checked(r, 1) ? "1" : "0");
    const GroupRightsSaved saved = saveGroupRights(tables(), underDataRoot(operatorBackupTable()), save);
    if (saved.result.ok) {
        // The operator keeps the rights of the group he belongs to, whichever group was just saved.
        ctx_.login.loginGroup = ctx_.ownGroup;
        loadOperatorRights(ctx_.login);
        // Passwords just typed are stored now; the cells go back to blank so none stays on screen.
        for (int r = 1; r < names_->rowCount(); ++r) names_->setText(r, 1, "");
        storedHashes_ = saved.storedHashes;
        // Taken after the password cells are blanked, or the blanking itself would count as
        // unsaved input. When the save fails the old snapshot stays, so the input still counts as
        // unsaved.
        atRest_ = groupTexts();
    }
    return common::showResult(saved.result);
}

void RightsWindow::editGroupTree() {
    TreeEditorRequest req;
    req.tablePath = groupTreeTablePath();
    req.password = loginTablePassword(ctx_.login);
    req.ownerWindow = this;
    req.ownerTree = tree_;
    req.openFlag = 1;
    req.reloadFlag = 1;
    req.title = "登录权限分组";
    TreeGroupEditorWindow* editor = openTreeEditor(std::move(req));
    // Path and password are copied into the callback because the editor may run it after this
    // window is gone. The QPointer then reads null, and the tree is still saved, just without
    // updating the paths held here.
    const OperatorTables operators = tables();
    const std::string treePath = groupTreeTablePath();
    QPointer<RightsWindow> self(this);
    editor->setStoreRoutine([self, operators, treePath](const std::vector<common::TreeRowRecord>& rows,
                                                        const TreeRenames& renames) {
        common::RuleResult saved = saveGroupTree(operators, treePath, rows, renames);
        // The shown group and the operator's own group follow their renamed tree items.
        if (saved && self)
            for (const auto& [from, to] : renames) {
                // If this stayed at the old path, the next save would be filed under a group name
                // the tree no longer has.
                if (self->groupPath_ == from) self->groupPath_ = to;
                if (self->ctx_.ownGroup == from) self->ctx_.ownGroup = to;
            }
        return saved;
    });
}

void openRightsWindow(MainContext& ctx, QWidget* owner) {
    RightsWindowContext rc;
    rc.login = makeLoginContext(ctx, owner);
    rc.login.loginRightNames = ctx.rightNames;
    rc.login.loginRightFlags = ctx.rightFlags;
    rc.login.loginGroup = ctx.operatorGroup;
    rc.ownGroup = ctx.operatorGroup;
    rc.catalogueCode = kFullCatalogueCode;
    // The window works on rc, a local of this function, so loadWindow must not return before the
    // window has closed. The window deletes itself on closing, so w must not be used after that
    // call.
    auto* w = new RightsWindow(rc);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(owner, true);
    // Brings back a renamed own group and the rights reloaded after a save, so that the
    // application's later right checks go by them without a new login.
    ctx.operatorGroup = rc.ownGroup;
    ctx.rightNames = rc.login.loginRightNames;
    ctx.rightFlags = rc.login.loginRightFlags;
}

}  // namespace app
