#include "goods/ui/param_category_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "common/core/tree_table.h"
#include "common/ui/tree_view_load.h"
#include "goods/ui/goods_module.h"
#include "goods/ui/param_category_logic.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/make_control.h"

namespace goods {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y, int w = 60) {
    return rt::makeControl<QPushButton>(parent, name, {x, y, w, 22}, text);
}

void label(QWidget* parent, const char* name, const char* text, int x, int y) {
    rt::makeControl<QLabel>(parent, name, {}, text)->move(x, y);
}

}  // namespace

bool& ParamCategoryWindow::categoryTreeChanged() {
    static bool changed = false;
    return changed;
}

ParamCategoryWindow::ParamCategoryWindow(const std::string& categoryTablePath, const std::string& modelTablePath,
                                         int reloadOwnerTree, rt::Tree* ownerTree, QWidget* owner)
    : rt::Window(owner), categoryTablePath_(categoryTablePath), modelTablePath_(modelTablePath),
      reloadOwnerTree_(reloadOwnerTree), ownerTree_(ownerTree) {
    setCaption("参数分类设置");
    resize(632, 302);
    label(this, "标签12", "参数分类", 8, 8);
    tree_ = new rt::Tree(this);
    tree_->setObjectName(QStringLiteral("颜色分类树型框"));
    tree_->setGeometry(8, 28, 300, 230);
    auto* sibling = button(this, "按钮5", "加同级", 8, 266);
    auto* child = button(this, "按钮6", "加下级", 72, 266);
    auto* rename = button(this, "按钮7", "修改", 136, 266);
    auto* remove = button(this, "按钮8", "删除", 200, 266);
    label(this, "标签15", "子项名称", 320, 8);
    names_ = new rt::ListBox(this);
    names_->setObjectName(QStringLiteral("三级显示框"));
    names_->setGeometry(320, 28, 300, 170);
    label(this, "标签10", "填写子项名称", 320, 206);
    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName(QStringLiteral("部门编辑框"));
    nameBox_->setGeometry(320, 228, 300, 22);
    auto* addName = button(this, "按钮16", "添加(&A)", 420, 266);
    auto* renameName = button(this, "按钮10", "修改(&S)", 490, 266);
    auto* deleteName = button(this, "按钮14", "删除(&D)", 560, 266);

    auto* menu = new QMenu(QStringLiteral("分类修改"), this);
    menu->setObjectName(QStringLiteral("分类修改"));
    connect(menu->addAction(QStringLiteral("添加颜色同级")), &QAction::triggered, this, [this] { addSiblingCategory(); });
    connect(menu->addAction(QStringLiteral("添加颜色下级")), &QAction::triggered, this, [this] { addChildCategory(); });
    connect(menu->addAction(QStringLiteral("修改颜色")), &QAction::triggered, this, [this] { renameCategory(); });
    connect(menu->addAction(QStringLiteral("删除颜色")), &QAction::triggered, this, [this] { deleteCategory(); });
    connect(tree_, &rt::Tree::rightClickedAt, this,
            [this, menu](int, int x, int y) { menu->popup(tree_->viewport()->mapToGlobal(QPoint(x, y))); });

    connect(sibling, &QPushButton::clicked, this, [this] { addSiblingCategory(); });
    connect(child, &QPushButton::clicked, this, [this] { addChildCategory(); });
    connect(rename, &QPushButton::clicked, this, [this] { renameCategory(); });
    connect(tree_, &rt::Tree::doubleClickedAt, this, [this](int) { renameCategory(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteCategory(); });
    connect(addName, &QPushButton::clicked, this, [this] { addModelName(); });
    connect(renameName, &QPushButton::clicked, this, [this] { renameModelName(); });
    connect(deleteName, &QPushButton::clicked, this, [this] { deleteModelName(); });
    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) { onCategorySelected(cause); });
    connect(names_, &rt::ListBox::chosen, this,
            [this](int i) { nameBox_->setText(QString::fromStdString(names_->itemText(i))); });

    common::loadTreeFromTable(moduleSession(), *tree_, categoryTablePath_);
    pickedCategoryPath_ = tree_->title(0);
}

void ParamCategoryWindow::onCategorySelected(int cause) {
    if (cause == rt::Tree::ByKeyboard) return;
    names_->clear();
    nameBox_->clear();
    currentCategoryPath_ = treeItemSlashPath(*tree_, tree_->current());
    pickedCategoryPath_ = currentCategoryPath_;
    for (const std::string& n : modelNamesOf(moduleSession(), modelTablePath_, currentCategoryPath_, true)) names_->add(n);
}

void ParamCategoryWindow::afterNodeAdded(int item) {
    categoryTreeChanged() = true;
    if (item < 0) return;
    tree_->setCurrent(item);
    currentCategoryPath_ = treeItemSlashPath(*tree_, item);
    pickedCategoryPath_ = currentCategoryPath_;
    tree_->beginEdit(item);
}

void ParamCategoryWindow::addSiblingCategory() {
    const int selected = tree_->current();
    if (selected < 0) {
        if (tree_->addItem(-1, "新项目", 0, 2) < 0)
            rt::messageBox("新建同级分组失败，请退出程序后重试一次...", "错误", rt::kIconError);
        categoryTreeChanged() = true;
        return;
    }
    names_->clear();
    nameBox_->clear();
    const int item = tree_->addItem(tree_->parentOf(selected), "新项目", 0, 2);
    if (item < 0) rt::messageBox("新建同级分组失败，请退出程序后重试一次...", "错误", rt::kIconError);
    afterNodeAdded(item);
}

void ParamCategoryWindow::addChildCategory() {
    const int selected = tree_->current();
    if (selected < 0) return;
    names_->clear();
    nameBox_->clear();
    const int item = tree_->addItem(selected, "新子项目", 0, 2);
    if (item < 0) rt::messageBox("新建同级分组失败，请退出程序后重试一次...", "错误", rt::kIconError);
    tree_->expandItem(selected);
    afterNodeAdded(item);
}

void ParamCategoryWindow::renameCategory() {
    const int selected = tree_->current();
    if (selected < 0) return;
    const std::string old = tree_->title(selected);
    const rt::InputResult r = rt::inputBox("被修改的名称是：" + old, "修改尺码型号分类名称", old);
    if (!r.accepted) return;
    // An empty title would leave the category's path ending in "/", which no name can be told by.
    if (r.text.empty() || r.text.find('/') != std::string::npos) {
        rt::messageBox(r.text.empty() ? "分类名称不能为空" : "分类名称不能含有“/”", "", rt::kIconError);
        return;
    }
    const std::string oldPath = treeItemSlashPath(*tree_, selected);
    tree_->setTitle(selected, r.text);
    categoryTreeChanged() = true;
    currentCategoryPath_ = treeItemSlashPath(*tree_, selected);
    moveModelCategory(moduleSession(), modelTablePath_, oldPath, currentCategoryPath_);
    pickedCategoryPath_ = currentCategoryPath_;
}

void ParamCategoryWindow::deleteCategory() {
    const int selected = tree_->current();
    if (selected < 0) return;
    // Names of sub-categories count too: they would stay behind without any category.
    if (modelNamesBelow(moduleSession(), modelTablePath_, treeItemSlashPath(*tree_, selected)) > 0) {
        rt::messageBox("分类中有数据，请先删除型号数据", "", rt::kIconError);
        return;
    }
    tree_->deleteItem(selected);
    categoryTreeChanged() = true;
}

void ParamCategoryWindow::addModelName() {
    const int selected = tree_->current();
    const std::string name = nameBox_->text().toStdString();
    if (selected < 0) {
        rt::messageBox("请选择分类");
        return;
    }
    if (tree_->hasChildren(selected)) {
        rt::messageBox("请选择最小分类", "", rt::kIconQuestion);
        return;
    }
    if (name.empty()) {
        rt::messageBox("请填写型号名称", "", rt::kIconQuestion);
        return;
    }
    if (tree_->parentOf(selected) < 0) {
        rt::messageBox("请添加或选择二级分类才能操作", "", rt::kIconQuestion);
        return;
    }
    currentCategoryPath_ = treeItemSlashPath(*tree_, selected);
    if (!addModelName_(name)) return;
}

bool ParamCategoryWindow::addModelName_(const std::string& name) {
    if (!goods::addModelName(moduleSession(), modelTablePath_, {currentCategoryPath_, name})) {
        rt::messageBox("添加失败", "", rt::kIconError);
        return false;
    }
    names_->add(name);
    nameBox_->clear();
    nameBox_->setFocus();
    return true;
}

void ParamCategoryWindow::renameModelName() {
    const int i = names_->current();
    const std::string name = nameBox_->text().toStdString();
    if (i < 0) {
        rt::messageBox("请选择被修改名称", "", rt::kIconQuestion);
        return;
    }
    if (name.empty()) {
        rt::messageBox("请填写修改名称", "", rt::kIconQuestion);
        return;
    }
    if (!goods::renameModelName(moduleSession(), modelTablePath_, currentCategoryPath_, names_->itemText(i), name)) {
        rt::messageBox("修改失败", "", rt::kIconError);
        return;
    }
    names_->setItemText(i, name);
    nameBox_->clear();
}

void ParamCategoryWindow::deleteModelName() {
    const int i = names_->current();
    if (i < 0) {
        rt::messageBox("请选择删除名称", "", rt::kIconQuestion);
        return;
    }
    if (!goods::deleteModelName(moduleSession(), modelTablePath_, currentCategoryPath_, names_->itemText(i))) {
        rt::messageBox("删除失败", "", rt::kIconError);
        return;
    }
    names_->remove(i);
    nameBox_->clear();
}

void ParamCategoryWindow::saveParamCategoryTree() {
    rt::TableSession& s = moduleSession();
    if (!s.select(categoryTablePath_) || !s.empty()) return;
    std::vector<common::TreeRowRecord> rows;
    const int n = tree_->itemCount();
    for (int i = 0; i < n; ++i) {
        common::TreeRowRecord r{tree_->title(i), tree_->image(i), tree_->selectedImage(i), tree_->value(i),
                                i == 0 ? 3 : (i == n - 1 ? 0 : 2), tree_->level(i)};
        rows.push_back(r);
        s.append(common::treeRowValues(r));
    }
    rt::writeAll(rt::dataRoot() + "\\spk\\ysfl.dat",
                 common::TreeContentFile::encode(common::TreeContentFile::fromRows(rows)));
}

bool ParamCategoryWindow::queryClose() {
    finishClosing();
    return true;
}

void ParamCategoryWindow::finishClosing() {
    if (finished_) return;
    finished_ = true;
    if (!categoryTreeChanged()) return;
    saveParamCategoryTree();
    if (reloadOwnerTree_ == 1 && ownerTree_) common::loadTreeFromTable(moduleSession(), *ownerTree_, categoryTablePath_);
}

void openParamCategoryWindow(const std::string& categoryTablePath, const std::string& modelTablePath, int reloadFlag,
                             QWidget* ownerWindow, rt::Tree* ownerTree) {
    QPointer<ParamCategoryWindow> w =
        new ParamCategoryWindow(categoryTablePath, modelTablePath, reloadFlag, ownerTree, ownerWindow);
    w->loadWindow(ownerWindow, true);
    if (w) w->finishClosing();
    delete w.data();
}

}  // namespace goods
