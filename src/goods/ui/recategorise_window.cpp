/*
 * Moves goods between categories and repairs goods whose category is not a leaf of the tree.
 * Choosing a category on the left fills the grid and sets sourcePath_; the ticked rows then go to
 * the leaf chosen on the right. The error check fills the same grid with faulty goods, and
 * listShowsCategory_ records which kind of list it holds, so that an error list is not moved as if
 * it came from sourcePath_. The actions that read or change the goods tables run inside a
 * BusyScope and are refused while the timer is busy. A successful change sets goodsChanged_, which
 * makes closing reset the navigator.
 */
#include "goods/ui/recategorise_window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "common/ui/busy_window.h"
#include "common/core/tree_table.h"
#include "common/ui/tree_view_load.h"
#include "goods/ui/goods_navigator_window.h"
#include "goods/core/recategorise_rules.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/make_control.h"
#include "common/core/kit_layout.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace goods {

namespace {

// Timer period during an action; period 0 ends it. The handlers test timer_->busy() before they
// start.
constexpr int kBusy = 500;

// Holds the busy flag for the length of one action.
class BusyScope {
public:
    BusyScope(rt::Timer* timer, QWidget* owner) : timer_(timer) {
        timer_->setPeriod(kBusy);
        common::showBusyWindow(common::BusyModule::Goods, timer_, owner);
    }
    // Runs on each way out of the scope, early returns included, so the window cannot stay locked
    // after an action.
    ~BusyScope() { timer_->setPeriod(0); }

private:
    rt::Timer* timer_;
};

}  // namespace

RecategoriseWindow::RecategoriseWindow(GoodsModule& module, GoodsNavigatorWindow* navigator)
    : rt::Window(nullptr), module_(module), navigator_(navigator) {
    setCaption("调整商品分类");
    resize(1024, 524);
    // Skinned by the kit, with the picture after the main window's; its controls stay its own.
    (new common::KitSurface(this))
        ->attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""),
                 {.colour = 0xFFFFFF, .captionMask = 1 | 2 | common::kCaptionClose, .cornerValue = 0});
    rt::makeControl<QLabel>(this, "标签1", {8, 32, 240, 20}, "现行分类")->setWordWrap(true);
    rt::makeControl<QLabel>(this, "标签2", {768, 32, 240, 20}, "要改成的类")->setWordWrap(true);
    left_ = rt::makeControl<rt::Tree>(this, "左树型框", {8, 56, 240, 368});
    right_ = rt::makeControl<rt::Tree>(this, "右树型框", {768, 56, 240, 368});
    grid_ = rt::makeControl<rt::Grid>(this, "商品表格", {256, 32, 504, 368});
    status_ = rt::makeControl<rt::StatusBar>(this, "状态条1", {256, 404, 392, 20});
    auto* all = rt::makeControl<QPushButton>(this, "按钮2", {648, 404, 48, 20}, "全选");
    auto* none = rt::makeControl<QPushButton>(this, "按钮3", {704, 404, 48, 20}, "全取消");
    auto* check = rt::makeControl<QPushButton>(this, "检查按钮", {8, 432, 72, 24}, "检查错误");
    repairButton_ = rt::makeControl<QPushButton>(this, "检查按钮1", {88, 432, 72, 24}, "修复错误");
    // Enabled once the check has found faulty goods.
    repairButton_->setEnabled(false);
    executeButton_ = rt::makeControl<QPushButton>(this, "recategoriseButton", {822, 442, 136, 40}, "执行调整");
    rt::makeControl<QLabel>(this, "透明标签1", {8, 456, 696, 32},
                            "说明：选现行分类，出分类中商品，在商品表勾选“要调整的商品”，选择好要改成的类，点“执行调整”完成。"
                            "再选现行分类，可以测试调整")
        ->setWordWrap(true);
    timer_ = rt::makeControl<rt::Timer>(this, "时钟1");

    // Both trees come from the same table, so a path taken from the right one can be compared with
    // and stored like a path from the left one.
    common::loadTreeFromTable(module_.session, *left_, module_.state.categoryTablePath);
    common::loadTreeFromTable(module_.session, *right_, module_.state.categoryTablePath);

    // Row 0 is the heading and goods start at row 1, which is why the loops over the grid begin at
    // 1. Column 2 holds the ticks and is the one column left editable.
    grid_->setColCount(3);
    grid_->setRowCount(1);
    grid_->setFixedRows(1);
    grid_->setRowTexts(0, {"商品编号", "商品名称", "是否调整选择"});
    // The three shares add up to 0.95. A grid 504 wide gets columns of 161, 226 and 90, which
    // leaves 27 free.
    grid_->setColumnWidth(0, static_cast<int>(grid_->width() * 0.32));
    grid_->setColumnWidth(1, static_cast<int>(grid_->width() * 0.45));
    grid_->setColumnWidth(2, static_cast<int>(grid_->width() * 0.18));
    grid_->setBold({0, 0, 1, 3}, true);
    grid_->setColumnKind(2, rt::CellKind::Check);
    grid_->setColumnEditable(0, false);
    grid_->setColumnEditable(1, false);
    // Parts 0 and 2 are fixed labels; the selection handlers fill parts 1 and 3 with the chosen
    // titles.
    status_->setPartText(0, "当前分类是：");
    status_->setPartText(2, "调整后的分类是：");

    // Connected after the trees are loaded, so selection changes during loading do not reach the
    // handlers.
    connect(left_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) { loadCategoryGoods(cause); });
    connect(right_, &rt::Tree::selectionChangedBy, this,
            [this](int item, int) { status_->setPartText(3, right_->title(item)); });
    connect(all, &QPushButton::clicked, this, [this] { setAllChecks(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllChecks(false); });
    connect(executeButton_, &QPushButton::clicked, this, [this] { executeRecategorise(); });
    connect(check, &QPushButton::clicked, this, [this] { checkCategoryErrors(); });
    connect(repairButton_, &QPushButton::clicked, this, [this] { repairCategoryErrors(); });
}

void RecategoriseWindow::showGoodsRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    // Cutting the grid to its heading drops the previous list before the new rows are appended.
    grid_->setRowCount(1);
    for (const auto& [code, name] : rows) grid_->setRowTexts(grid_->appendRow(), {code, name});
}

// Lists the goods of the current left category. A selection moved by the keyboard, or made during
// another action, does not load a list.
void RecategoriseWindow::loadCategoryGoods(int cause) {
    if (cause == rt::Tree::ByKeyboard || timer_->busy()) return;
    const int item = left_->current();
    if (item < 0) return;
    BusyScope busy(timer_, this);
    // Kept for executeRecategorise, which needs the category the listed goods were read from.
    sourcePath_ = common::treeItemPath(*left_, item);
    status_->setPartText(1, left_->title(item));
    const GoodsModuleState& st = module_.state;
    const CategoryListing listing = listCategoryGoods(module_.session, st.goodsWorkTablePath, st.goodsTablePath, sourcePath_);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const ListedGoods& g : listing.goods) rows.emplace_back(g.code, g.name);
    showGoodsRows(rows);
    listShowsCategory_ = true;
}

void RecategoriseWindow::setAllChecks(bool on) {
    for (int r = 1; r < grid_->rowCount(); ++r) grid_->setChecked(r, 2, on);
}

// Goods may be filed only under a leaf: a category with children is refused here, and the error
// check compares against leaves alone. Tells the user what is missing, so callers just return on
// false.
bool RecategoriseWindow::targetChosen() {
    const int target = right_->current();
    if (target < 0) {
        rt::messageBox("没有选择调整后的分类", "", rt::kIconQuestion);
        return false;
    }
    if (right_->hasChildren(target)) {
        rt::messageBox("请选择调整后的分类的最小层级", "", rt::kIconQuestion);
        return false;
    }
    return true;
}

void RecategoriseWindow::executeRecategorise() {
    rt::WaitCursor wait;
    if (timer_->busy()) return;
    if (left_->current() < 0) {
        rt::messageBox("没有选择现行分类", "", rt::kIconQuestion);
        return;
    }
    if (!targetChosen()) return;
    std::set<std::string> ticked;
    // After an error check the ticks are ignored, because those rows do not belong to sourcePath_;
    // the user then gets the nothing-ticked message. Being a set, ticked holds a repeated code
    // once.
    if (listShowsCategory_)
        for (int r = 1; r < grid_->rowCount(); ++r)
            if (grid_->checked(r, 2)) ticked.insert(grid_->text(r, 0));
    if (ticked.empty()) {
        rt::messageBox("没有勾选要调整的商品", "", rt::kIconQuestion);
        return;
    }
    const std::string target = common::treeItemPath(*right_, right_->current());
    const GoodsModuleState& st = module_.state;
    MoveResult result;
    {
        // The inner block ends the busy state before a message box opens.
        BusyScope busy(timer_, this);
        result = moveGoodsToCategory(module_.session, st.goodsWorkTablePath, st.goodsTablePath,
                                     st.goodsDataFolder + "\\spkctz.edb", sourcePath_, target, ticked);
    }
    // A failed backup has its own message; any other result but Moved is reported as a failed
    // move. Neither marks the goods as changed.
    if (result == MoveResult::BackupFailed) {
        rt::messageBox("备份失败", "", rt::kIconError);
        return;
    }
    if (result != MoveResult::Moved) {
        rt::messageBox("调整失败", "", rt::kIconError);
        return;
    }
    // The grid still shows the old list; choosing the left category again reads the new one.
    goodsChanged_ = true;
    rt::messageBox("调整完成！", "", rt::kIconInformation);
}

// Collects the paths of all leaves and lists the goods whose category is not among them. With
// leaves A/x and A/y, goods filed under A would be listed.
void RecategoriseWindow::checkCategoryErrors() {
    if (timer_->busy()) return;
    std::vector<ListedGoods> bad;
    {
        BusyScope busy(timer_, this);
        grid_->setRowCount(1);
        // Reset together with the grid, so the flag is right even if the check ends early.
        listShowsCategory_ = false;
        std::vector<std::string> leaves;
        for (int i = 0; i < left_->itemCount(); ++i)
            if (!left_->hasChildren(i)) leaves.push_back(common::treeItemPath(*left_, i));
        // Without a leaf there is nothing to compare with, so the check ends with an empty grid
        // and no message.
        if (leaves.empty()) return;
        bad = goodsWithBadCategory(module_.session, module_.state.goodsTablePath, leaves);
        std::vector<std::pair<std::string, std::string>> rows;
        for (const ListedGoods& g : bad) rows.emplace_back(g.code, g.name);
        showGoodsRows(rows);
    }
    if (bad.empty()) {
        // An empty goods table gets no message, since nothing was checked.
        if (goodsTableCount(module_.session, module_.state.goodsTablePath) > 0) rt::messageBox("没有错误");
        return;
    }
    rt::messageBox("共找到" + std::to_string(bad.size()) +
                   "条分类错误的商品，请选择表格中商品，并选择一个调整后的分类，执行分类调整");
    // From here the listed goods go through the repair, which needs no source category; moving
    // stays disabled until a repair succeeds.
    repairButton_->setEnabled(true);
    executeButton_->setEnabled(false);
}

void RecategoriseWindow::repairCategoryErrors() {
    // One row is the heading alone, so there is nothing to repair.
    if (grid_->rowCount() <= 1) {
        rt::messageBox("没有可修复的对象");
        return;
    }
    if (timer_->busy() || !targetChosen()) return;
    const std::string target = common::treeItemPath(*right_, right_->current());
    std::vector<std::string> codes;
    for (int r = 1; r < grid_->rowCount(); ++r)
        if (grid_->checked(r, 2)) codes.push_back(grid_->text(r, 0));
    // The repair gets just the codes and the target, as faulty goods share no source category.
    RepairResult repaired;
    {
        BusyScope busy(timer_, this);
        repaired = repairGoodsCategories(module_.session, module_.state.goodsTablePath, codes, target);
    }
    if (!repaired.ok) {
        rt::messageBox("修复失败", "", rt::kIconError);
        return;
    }
    // A repair can succeed without changing a row, and then the navigator need not be reset.
    if (repaired.changed > 0) goodsChanged_ = true;
    // The buttons swap back even if only some of the listed goods were ticked. Another check lists
    // those still faulty and enables the repair again.
    repairButton_->setEnabled(false);
    executeButton_->setEnabled(true);
    rt::messageBox("修复完成！", "", rt::kIconInformation);
}

bool RecategoriseWindow::queryClose() {
    finishClosing();
    return true;
}

// Reached from queryClose and again from openRecategoriseWindow; finished_ makes the second call
// do nothing.
void RecategoriseWindow::finishClosing() {
    if (finished_) return;
    finished_ = true;
    if (!goodsChanged_ || !navigator_) return;
    // The navigator's list may show goods under their old category, so its choice is dropped and
    // its grid cut back.
    navigator_->categoryTree()->setCurrent(-1);
    navigator_->goodsGrid()->setRowCount(2);
}

void openRecategoriseWindow(GoodsModule& module, GoodsNavigatorWindow* navigator) {
    // The QPointer turns null if the window is destroyed while loadWindow runs. finishClosing is
    // then skipped and the delete has no effect.
    QPointer<RecategoriseWindow> w = new RecategoriseWindow(module, navigator);
    w->loadWindow(navigator, true);
    if (w) w->finishClosing();
    delete w.data();
}

}  // namespace goods
