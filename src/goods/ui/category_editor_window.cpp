/*
 * Shows the category tree and turns button clicks, double clicks and names picked in a side panel
 * into calls on model_, then redraws the whole tree from it. A tree item's index is also its index
 * in model_.nodes, so showTree has to follow each change to the nodes. Edits stay in model_ until
 * saveModel succeeds, and queryClose offers that save while changes are pending.
 * openCategoryEditor runs the window and reports whether anything was saved.
 */
#include "goods/ui/category_editor_window.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>

#include "common/core/tree_table.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "goods/core/param_category_rules.h"
#include "goods/ui/param_category_window.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/make_control.h"
#include "common/core/kit_layout.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace goods {

namespace {

// The order must match the Command enum, since the constructor passes position plus one as the
// command. The texts also serve as the buttons' control names.
const char* const kCommandCaptions[] = {"导入", "清空重填", "打印编号", "保存", "添加同级", "添加下级", "删除"};

}  // namespace

// The file name is fixed, so each backup goes to the same place.
std::string CategoryEditorWindow::clearBackupPath() const { return module_.state.goodsDataFolder + "\\spkcqk.edb"; }

// Nothing sets saved_ back to false, so after one successful save openCategoryEditor reports true
// even if later edits are discarded.
bool CategoryEditorWindow::saveModel() {
    const GoodsModuleState& st = module_.state;
    if (!common::showResult(model_.save(module_.session, st.categoryTablePath, st.goodsTablePath, clearBackupPath())))
        return false;
    saved_ = true;
    return true;
}

CategoryEditorWindow::CategoryEditorWindow(GoodsModule& module, QWidget* owner) : rt::Window(owner), module_(module) {
    // The skin draws no caption text; the title names the window to the task bar, and the drawn
    // heading names it on the window itself.
    setCaption("商品分类设置");
    // Has to precede the layout, which is computed from width() and height(): 443 by 483 gives a
    // tree of 411 by 329.
    resize(443, 483);
    // Skinned by the kit, with the picture after the main window's; its controls stay its own.
    auto* kit = new common::KitSurface(this);
    kit->attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""),
                {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose, .cornerValue = 0});
    kit->createTextButton("categoryEditorTitle", "商品分类", {0, 32, width(), 32},
                          {.colour = {0xFFFFFF, 255}, .fontSize = 22, .bold = true, .alignment = 1});
    tree_ = rt::makeControl<rt::Tree>(this, "分类设置框", {16, 90, width() - 32, height() - 90 - 40 - 24});

    // The panel lies over the right part of the tree and shares its right edge: x is 411 - 248 +
    // 16 = 179, and 179 + 248 equals 16 + 411.
    importPanel_ = rt::makeControl<QFrame>(this, "规范图片框", {tree_->width() - 248 + 16, 90, 248, tree_->height()});
    importPanel_->setFrameShape(QFrame::Box);
    modelTree_ = rt::makeControl<rt::Tree>(importPanel_, "分类选择表", {84, 28, 160, 274});
    pickedList_ = rt::makeControl<rt::ListBox>(importPanel_, "已选列表", {4, 28, 76, 274});
    auto* sibling = rt::makeControl<QPushButton>(importPanel_, "添加分类按钮", {4, 306, 60, 22}, "加同级");
    auto* child = rt::makeControl<QPushButton>(importPanel_, "添加下级分类", {64, 306, 60, 22}, "加下级");
    rt::makeControl<QPushButton>(importPanel_, "设置分类按钮", {152, 306, 92, 22}, "分类设置");
    auto* hide = rt::makeControl<QPushButton>(importPanel_, "按钮3", {224, 4, 20, 20}, "×");
    importPanel_->hide();

    // The grid stays hidden; it only holds the rows that kPrintCodes prints.
    printGrid_ = rt::makeControl<rt::Grid>(this, "高级表格1", {144, 376, 144, 40});
    printGrid_->hide();

    for (int i = 1; i <= 7; ++i) {
        // Commands 1 to 4 form the row above the tree, at x 123, 199, 275 and 351; commands 5 to 7
        // form the row below it, at 16, 92 and 168.
        const int x = i <= 4 ? width() - 320 + (i - 1) * 76 : (i - 5) * 76 + 16;
        const int y = i <= 4 ? 68 : height() - 54;
        auto* b = rt::makeControl<QPushButton>(this, kCommandCaptions[i - 1], {x, y, 76, 24}, kCommandCaptions[i - 1]);
        // i is captured by value, so each button keeps its own command number after the loop has
        // moved on.
        connect(b, &QPushButton::clicked, this, [this, i] {
            rt::WaitCursor wait;
            runCategoryCommand(i);
        });
    }

    connect(hide, &QPushButton::clicked, importPanel_, &QWidget::hide);
    connect(sibling, &QPushButton::clicked, this, [this] { addListItemAsSibling(); });
    connect(child, &QPushButton::clicked, this, [this] { addListItemAsChild(); });
    // The clicked item is made current first, because addOrRenameCategory works on the tree's
    // current item; 3 is kEditRename.
    connect(tree_, &rt::Tree::doubleClickedAt, this, [this](int item) {
        if (item < 0) return;
        tree_->setCurrent(item);
        addOrRenameCategory(3);
    });
    // Moving through the tree by keyboard does not reload the name list.
    connect(modelTree_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) {
        if (cause != rt::Tree::ByKeyboard) onModelCategoryPicked();
    });

    rt::TableSession& s = module_.session;
    const GoodsModuleState& st = module_.state;
    common::loadTreeFromTable(s, *modelTree_, st.modelCategoryTablePath);
    // The model must be filled before showTree, which draws only from model_.nodes.
    model_.load(s, st.categoryTablePath, st.goodsTablePath);
    showTree(model_.nodes.empty() ? -1 : 0);
}

// Rebuilds the complete content, so the selection has to be set again afterwards. An index outside
// the tree, such as -1, selects nothing.
void CategoryEditorWindow::showTree(int select) {
    std::vector<rt::TreeEntry> entries;
    for (size_t i = 0; i < model_.nodes.size(); ++i) {
        const CategoryTreeRecord& n = model_.nodes[i];
        // The same rule for first, middle and last node as in CategoryEditorModel::save; the two
        // should change together.
        const int flag = i == 0 ? 3 : (i + 1 == model_.nodes.size() ? 0 : 2);
        entries.push_back({n.title, n.pictureIndex, n.selectedPicture, n.itemValue, flag, n.level});
    }
    tree_->setContent(rt::encodeTreeContent(entries));
    if (select >= 0 && select < tree_->itemCount()) {
        tree_->setCurrent(select);
        tree_->ensureItemVisible(select);
    }
}

// The selection is read once, before the command runs, and is -1 when nothing is selected. Unknown
// commands do nothing.
void CategoryEditorWindow::runCategoryCommand(int command) {
    const int selected = tree_->current();
    rt::TableSession& s = module_.session;
    const GoodsModuleState& st = module_.state;
    switch (command) {
    case kImport: importPanel_->show(); importPanel_->raise(); break;
    case kClearAll:
        if (rt::messageBox("将要清空：\r\n1、商品分类\r\n2、仓库所有商品\r\n确认要清空吗？", "危险操作，请慎重",
                           rt::kButtonsOkCancel + rt::kIconWarning) != rt::kOk)
            return;
        // Only the model is emptied at this point; the tables change when the user saves.
        model_.clearAll();
        showTree(-1);
        break;
    case kPrintCodes: {
        // The code table prints the tree as it was last saved.
        const auto rows = categoryCodeRows(readCategoryRecords(s, st.categoryTablePath));
        printGrid_->setColCount(2);
        // Going back to the heading row drops the rows of an earlier print, which the appends
        // below would otherwise extend.
        printGrid_->setRowCount(1);
        printGrid_->setRowTexts(0, {"分类名称", "分类编号"});
        // The widths are shares of the hidden grid's width: 144 gives columns of 92 and 43.
        printGrid_->setColumnWidth(0, static_cast<int>(printGrid_->width() * 0.64));
        printGrid_->setColumnWidth(1, static_cast<int>(printGrid_->width() * 0.30));
        for (const auto& [title, code] : rows) printGrid_->setRowTexts(printGrid_->appendRow(), {title, code});
        printGrid_->setPrintMargin(1, 100);
        printGrid_->setPrintMargin(3, 100);
        printGrid_->setPrintTitle("商品分类编号表", "宋体", 24);
        printGrid_->print("商品分类编号表");
        break;
    }
    case kSave:
        if (!model_.changed) return;
        if (saveModel()) rt::messageBox("完成");
        break;
    case kAddSibling:
        // A sibling needs a selected node to stand beside, except in an empty tree, where this
        // command creates the first category.
        if (selected < 0 && !model_.nodes.empty()) return;
        addOrRenameCategory(kEditAddBeside);
        break;
    case kAddChild:
        if (selected < 0) return;
        addOrRenameCategory(kEditAddUnder);
        break;
    case kDelete: {
        if (selected < 0) return;
        // The question is asked here because the deleteCategory call below gets no callback to ask
        // with.
        if (model_.deleteDeletesGoods(selected) &&
            rt::messageBox("分类中有商品，删除分类将删除分类中的商品，继续删除吗？", "",
                           rt::kButtonsYesNo + rt::kIconWarning) != rt::kYes)
            return;
        // The same index now names the node that followed the deleted ones, or the last node if
        // none did. Deleting the last of five gives min(4, 3) = 3, and an emptied tree gives -1.
        if (model_.deleteCategory(selected)) showTree(std::min(selected, static_cast<int>(model_.nodes.size()) - 1));
        break;
    }
    default: break;
    }
}

// Serves typed names and names from the list alike. A rename needs a selection; an add without one
// is passed on to the model, so callers check that first.
void CategoryEditorWindow::addOrRenameCategory(int edit, const std::string& givenName) {
    const int selected = tree_->current();
    if (edit == kEditRename && selected < 0) return;
    const std::string oldTitle = edit == kEditRename ? model_.nodes[selected].title : std::string();
    std::string name = givenName;
    if (name.empty()) {
        // A rename offers the current title for editing, while an add starts with an empty box.
        const rt::InputResult r = rt::inputBox("要添加的名称是：" + oldTitle, "填写商品分类名称", oldTitle);
        if (!r.accepted) return;
        name = r.text;
    }
    if (edit == kEditRename) {
        // Renaming does not move the node, so its index can be selected again.
        if (common::showResult(model_.renameCategory(selected, name))) showTree(selected);
        return;
    }
    // addCategory reports the new node's index through this variable, and showTree then selects
    // that node.
    int added = -1;
    const CategoryPlace place = edit == kEditAddUnder ? kUnderSelected : kBesideSelected;
    if (common::showResult(model_.addCategory(selected, place, name, &added))) showTree(added);
}

// Only a leaf of the model tree lists names; picking a parent just clears the list.
void CategoryEditorWindow::onModelCategoryPicked() {
    pickedList_->clear();
    const int item = modelTree_->current();
    if (item < 0 || modelTree_->hasChildren(item)) return;
    for (const std::string& name :
         modelNamesOf(module_.session, module_.state.modelNameTablePath, treeItemSlashPath(*modelTree_, item), false))
        pickedList_->add(name);
    if (pickedList_->count() > 0) {
        pickedList_->setFocus();
        // Selecting the first name lets the add buttons work at once, since addListItem ignores a
        // list without a current item.
        pickedList_->setCurrent(0);
    }
}

// A successful add selects the new node in the tree. Adding two names as siblings therefore puts
// them side by side, while adding two as children puts the second below the first.
void CategoryEditorWindow::addListItem(CategoryPlace place) {
    const int current = pickedList_->current();
    if (current < 0) return;
    const std::string name = pickedList_->itemText(current);
    if (place == kUnderSelected) addOrRenameCategory(kEditAddUnder, name);
    else if (tree_->current() >= 0 || model_.nodes.empty()) addOrRenameCategory(kEditAddBeside, name);
    // Repeated clicks work down the list; at the end the last name stays selected.
    if (current + 1 < pickedList_->count()) pickedList_->setCurrent(current + 1);
}

void CategoryEditorWindow::addListItemAsChild() { addListItem(kUnderSelected); }
void CategoryEditorWindow::addListItemAsSibling() { addListItem(kBesideSelected); }

// Cancel and a failed save keep the window open; answering no closes it and drops the edits.
bool CategoryEditorWindow::queryClose() {
    if (!model_.changed) return true;
    // Tree and goods are written together; closing must not drop one and keep the other.
    const int answer = rt::messageBox("商品分类已修改，是否保存？", "提示", rt::kButtonsYesNoCancel + rt::kIconQuestion);
    if (answer == rt::kCancel) return false;
    if (answer == rt::kYes && !saveModel()) return false;
    return true;
}

bool openCategoryEditor(GoodsModule& module, QWidget* owner) {
    // The QPointer turns null if the window is destroyed while loadWindow runs; the result is then
    // false and the delete does nothing.
    QPointer<CategoryEditorWindow> w = new CategoryEditorWindow(module, owner);
    w->loadWindow(owner, true);
    const bool saved = w && w->categoryEditorSaved();
    delete w.data();
    return saved;
}

}  // namespace goods
