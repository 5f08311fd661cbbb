/*
 * Edits a two-level tree in which each root is a field name and its children are the values
 * offered for that field. The constructor runs the seeding on the tree file, loads that file into
 * the visible tree, and fills a hidden second tree with the current field names. The add and
 * delete buttons change only the visible tree in memory, and 刷新 compares it with the hidden one.
 * Nothing the user edits reaches the disk until saveOptionLists has checked the titles and handed
 * the rows to the core function of the same name.
 */
#include "hr/ui/option_list_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "common/core/manual.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_edit.h"
#include "common/ui/tree_view_load.h"
#include "hr/core/option_lists.h"
#include "hr/core/tables.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace hr {

namespace {

constexpr int kHelpTopic = 66;

// A file that cannot be opened leaves the tree as it was, so the window still comes up, only with
// an empty list.
void loadTree(rt::Tree& tree, const std::string& path, const std::string& password) {
    rt::TableSession s;
    if (!s.open(path, password)) return;
    common::loadTreeFromTable(s, tree, path);
    s.close();
}

std::vector<std::string> designedFieldNames(const HrContext& ctx) {
    std::vector<std::string> names;
    for (const auto& f : readFieldDesign(ctx.designSettingsPath).tableFields) names.push_back(f.name);
    return names;
}

}  // namespace

HrOptionListWindow::HrOptionListWindow(HrContext ctx, QWidget* parent) : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName(QStringLiteral("HrOptionListWindow"));
    setCaption("人事可选项目设置");
    setFixedSize(305, 453);

    rt::makeControl<QLabel>(this, "标签2", {0, 0, 305, 32}, "  人事可选项目设置");
    tree_ = rt::makeControl<rt::Tree>(this, "树型框1", {7, 40, 279, 304});
    common::limitTreeTitleWidth(*tree_);
    // The current field list: it lies beyond the window's edge and is never seen.
    fields_ = rt::makeControl<rt::Tree>(this, "树型框2", {464, 40, 111, 304});
    fields_->hide();
    auto* add = rt::makeControl<QPushButton>(this, "按钮1", {11, 348, 53, 22}, "+(&S)");
    auto* remove = rt::makeControl<QPushButton>(this, "按钮3", {65, 348, 53, 22}, "-(&D)");
    auto* removeField = rt::makeControl<QPushButton>(this, "按钮4", {128, 348, 53, 22}, "删除");
    auto* refresh = rt::makeControl<QPushButton>(this, "按钮5", {185, 348, 53, 22}, "刷新");
    auto* save = rt::makeControl<QPushButton>(this, "按钮2", {198, 379, 88, 32}, "保存");

    connect(add, &QPushButton::clicked, this, [this] { addValue(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteValue(); });
    connect(removeField, &QPushButton::clicked, this, [this] { deleteField(); });
    connect(refresh, &QPushButton::clicked, this, [this] { addMissingFields(); });
    connect(save, &QPushButton::clicked, this, [this] {
        if (common::showResult(saveOptionLists())) rt::messageBox("保存完成！", "人事可选项目设置");
    });

    const std::vector<std::string> names = designedFieldNames(ctx_);
    const std::string treePath = ctx_.optionTreesPath();
    // Seeding runs before loading, so whatever it puts in the tree file is already in the list
    // when the window opens.
    seedOptionTree(treePath, ctx_.hrDbPassword, names);
    loadTree(*tree_, treePath, ctx_.hrDbPassword);
    // If the work table cannot be built, the hidden tree stays empty and 刷新 has no field names to
    // offer.
    if (buildOptionWorkTable(treePath, kOptionWorkTable, ctx_.hrDbPassword, names))
        loadTree(*fields_, kOptionWorkTable, ctx_.hrDbPassword);
}

// On a root the new item becomes its child; on a value it becomes a sibling under the same parent.
// With nothing selected, parent stays -1 and the item becomes a new root.
void HrOptionListWindow::addValue() {
    const int cur = tree_->current();
    int parent = -1;
    if (cur >= 0 && tree_->parentOf(cur) < 0) {
        tree_->expandItem(cur);
        parent = cur;
    } else if (cur >= 0) {
        parent = tree_->parentOf(cur);
    }
    const int added = tree_->addItem(parent, "新项目");
    if (added >= 0) {
        if (parent >= 0) tree_->expandItem(parent);
        tree_->beginEdit(added);
    }
}

// A selected root is passed over silently; whole fields are removed through deleteField.
void HrOptionListWindow::deleteValue() {
    const int cur = tree_->current();
    if (cur >= 0 && tree_->parentOf(cur) >= 0) tree_->deleteItem(cur);
}

void HrOptionListWindow::deleteField() {
    const int cur = tree_->current();
    if (cur < 0) {
        rt::messageBox("请选择删除对象", "人事可选项目设置");
        return;
    }
    if (tree_->parentOf(cur) >= 0) {
        rt::messageBox("请选择一级分类", "人事可选项目设置");
        return;
    }
    tree_->deleteItem(cur);
}

// The hidden tree is filled once, in the constructor, so the names compared here are those of the
// moment the window opened.
void HrOptionListWindow::addMissingFields() {
    std::vector<std::string> fieldNames;
    for (const auto& row : common::treeRows(*fields_))
        if (row.level <= 1) fieldNames.push_back(row.title);
    for (const auto& name : missingOptionRoots(common::treeRows(*tree_), fieldNames)) tree_->addItem(-1, name);
}

common::RuleResult HrOptionListWindow::saveOptionLists() {
    const std::vector<common::TreeRowRecord> rows = common::treeRows(*tree_);
    // A refused title is refused on its item, with its editor open: the tree edits a title nowhere
    // else, so it could not be mended otherwise.
    if (const auto refused = optionTitleRefusal(rows)) {
        common::refuseEntry(refused->message, *tree_, static_cast<int>(refused->index));
        // refuseEntry has been given the message already, so the result carries only the failure,
        // which keeps the button from reporting a finished save.
        common::RuleResult shown;
        shown.ok = false;
        return shown;
    }
    // The hr:: is needed: inside the class the bare name finds this method, not the free function.
    return hr::saveOptionLists({ctx_.optionTreesPath(), ctx_.settingsPath(), ctx_.hrDbPassword}, rows);
}

void HrOptionListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Help) {
        rt::help(common::kManualFile, kHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

void openHrOptionListWindow(const HrContext& ctx, QWidget* owner) {
    // The QPointer turns null if the window is destroyed while it is open, for instance along with
    // its owner, and deleting null does nothing.
    QPointer<HrOptionListWindow> w = new HrOptionListWindow(ctx, owner);
    w->loadWindow(owner, true);
    delete w.data();
}

}  // namespace hr
