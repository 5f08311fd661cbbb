/*
 * Shows a tree whose items are addressed by pre-order position, and converts it to and from a flat
 * byte form. Item data lives in the QTreeWidgetItems, under roles of column 0. The position lookup
 * is a cache: model changes mark it dirty and the next indexed read rebuilds it in one walk, so an
 * index holds only until items are added, removed or moved. User actions come back as signals
 * carrying an index, and a selection change also carries the cause noted just before the base
 * class handled the input.
 */
#include "runtime/ui/tree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstdint>

#include "runtime/ui/keys.h"

namespace rt {

namespace {
// The content form holds all of these but the last, so user data does not survive a save and load,
// and makeHiddenClone copies it by itself.
enum Role {
    ImageRole = Qt::UserRole + 1,
    SelectedImageRole,
    ValueRole,
    PositionFlagRole,
    LevelRole,
    UserDataRole,
};

// Goes through an unsigned value so that the shifts work on a plain bit pattern: -2 becomes the
// bytes FE FF FF FF, lowest first.
void putInt(std::string& out, int v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The caller must have checked that four bytes start at this offset. The cast to unsigned char
// stops a byte such as FE from being sign-extended into the higher bits.
int getInt(std::string_view in, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<int>(u);
}

int intData(const QTreeWidgetItem* item, int role) { return item ? item->data(0, role).toInt() : 0; }
}  // namespace

bool treeTitleAllowed(std::string_view title) { return title.find('\0') == std::string_view::npos; }

std::string encodeTreeContent(const std::vector<TreeEntry>& entries) {
    for (const auto& e : entries)
        if (!treeTitleAllowed(e.title))
            return {};
    std::string out;
    for (const auto& e : entries) {
        out += e.title;
        out.push_back('\0');
        putInt(out, e.image);
        putInt(out, e.selectedImage);
        putInt(out, e.value);
        putInt(out, e.positionFlag);
        putInt(out, e.level);
    }
    return out;
}

std::vector<TreeEntry> decodeTreeContent(std::string_view bytes) {
    std::vector<TreeEntry> entries;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t nul = bytes.find('\0', pos);
        if (nul == std::string_view::npos || bytes.size() - (nul + 1) < 20)
            break;  // a cut-off entry: keep what was read
        TreeEntry e;
        e.title.assign(bytes.substr(pos, nul - pos));
        // For the title "Ab" at pos 0 the NUL is at 2, the integers fill 3 to 22 and the next
        // entry starts at 23.
        const std::size_t at = nul + 1;
        e.image = getInt(bytes, at);
        e.selectedImage = getInt(bytes, at + 4);
        e.value = getInt(bytes, at + 8);
        e.positionFlag = getInt(bytes, at + 12);
        e.level = getInt(bytes, at + 16);
        entries.push_back(std::move(e));
        pos = at + 20;
    }
    return entries;
}

Tree::Tree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QAbstractItemModel* m = model();
    // Only changes in the number or order of items outdate the index; dataChanged is left out
    // because a new title or value moves nothing.
    auto markDirty = [this] { dirty_ = true; };
    own_ = {
        connect(m, &QAbstractItemModel::rowsInserted, this, markDirty),
        connect(m, &QAbstractItemModel::rowsRemoved, this, markDirty),
        connect(m, &QAbstractItemModel::rowsMoved, this, markDirty),
        connect(m, &QAbstractItemModel::modelReset, this, markDirty),
        connect(m, &QAbstractItemModel::layoutChanged, this, markDirty),
        connect(this, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* now, QTreeWidgetItem*) { onCurrentChanged(now); }),
        connect(this, &QTreeWidget::itemDoubleClicked, this,
                [this](QTreeWidgetItem* item, int) { emit doubleClickedAt(indexOf(item)); }),
        connect(this, &QTreeWidget::itemActivated, this,
                [this](QTreeWidgetItem* item, int) { emit activatedAt(indexOf(item)); }),
    };
    // A stretched last section would hold the only column to the view's width, and a long title
    // could not be scrolled to.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Fixed);
    const auto fit = [this] { fitColumnLater(); };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        own_.push_back(connect(m, signal, this, fit));
    own_.push_back(connect(m, &QAbstractItemModel::modelReset, this, fit));
    own_.push_back(connect(m, &QAbstractItemModel::layoutChanged, this, fit));
    own_.push_back(connect(m, &QAbstractItemModel::dataChanged, this, fit));
    own_.push_back(connect(this, &QTreeView::expanded, this, fit));
    own_.push_back(connect(this, &QTreeView::collapsed, this, fit));
    fitColumn();
}

// The first request queues one fitColumn and later ones return until it has run, so adding 1000
// items in a loop measures the column once.
void Tree::fitColumnLater() {
    if (fitPending_) return;
    fitPending_ = true;
    QMetaObject::invokeMethod(this, [this] { fitColumn(); }, Qt::QueuedConnection);
}

void Tree::fitColumn() {
    fitPending_ = false;
    header()->resizeSection(0, std::max(viewport()->width(), sizeHintForColumn(0)));
}

bool Tree::viewportEvent(QEvent* event) {
    const bool handled = QTreeWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize) fitColumnLater();
    return handled;
}

// The base classes delete the model, which then resets and removes its rows; Qt only drops these
// connections in ~QObject, by which time this object's own members are gone.
Tree::~Tree() {
    for (const auto& c : own_)
        disconnect(c);
}

// Walks the tree with its own stack instead of recursion. Last siblings are pushed first so that
// the first one comes off first: for A with children B and C, followed by D, the order is A 0, B
// 1, C 2, D 3. The order_ list holds bare pointers, so whatever deletes an item must leave dirty_
// set before the next read.
void Tree::rebuildIndex() const {
    if (!dirty_)
        return;
    order_.clear();
    std::vector<QTreeWidgetItem*> stack;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        order_.push_back(item);
        for (int c = item->childCount() - 1; c >= 0; --c)
            stack.push_back(item->child(c));
    }
    position_.clear();
    position_.reserve(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        position_.emplace(order_[i], static_cast<int>(i));
    dirty_ = false;
}

QTreeWidgetItem* Tree::makeItem(const TreeEntry& e) const {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(e.title));
    item->setData(0, ImageRole, e.image);
    item->setData(0, SelectedImageRole, e.selectedImage);
    item->setData(0, ValueRole, e.value);
    item->setData(0, PositionFlagRole, e.positionFlag);
    item->setData(0, LevelRole, e.level);
    return item;
}

int Tree::setContent(std::string_view bytes) {
    const auto entries = decodeTreeContent(bytes);
    // Silences this widget's signals only, so loading reports no selection change; the model's
    // signals still reach the handlers that mark the index dirty and fit the column.
    const QSignalBlocker quiet(this);
    setUpdatesEnabled(false);
    clear();
    QList<QTreeWidgetItem*> tops;
    std::vector<std::pair<int, QTreeWidgetItem*>> open;  // (level, item) of the current ancestors
    for (const auto& e : entries) {
        QTreeWidgetItem* item = makeItem(e);
        // Ancestors at the same level or deeper can't be the parent. For levels 1, 2, 3, 2 the
        // fourth entry drops 3 and 2 and goes under the 1. A first entry of level 3 has nothing
        // above it and becomes a top-level item, with its level kept as 3.
        while (!open.empty() && open.back().first >= e.level)
            open.pop_back();
        if (open.empty())
            tops.push_back(item);
        else
            open.back().second->addChild(item);
        open.emplace_back(e.level, item);
    }
    addTopLevelItems(tops);
    dirty_ = true;
    setUpdatesEnabled(true);
    return static_cast<int>(entries.size());
}

std::string Tree::content() const {
    rebuildIndex();
    std::vector<TreeEntry> entries;
    entries.reserve(order_.size());
    for (const QTreeWidgetItem* item : order_)
        entries.push_back({item->text(0).toStdString(), intData(item, ImageRole), intData(item, SelectedImageRole),
                           intData(item, ValueRole), intData(item, PositionFlagRole), intData(item, LevelRole)});
    return encodeTreeContent(entries);
}

int Tree::itemCount() const {
    rebuildIndex();
    return static_cast<int>(order_.size());
}

QTreeWidgetItem* Tree::treeItem(int index) const {
    rebuildIndex();
    if (index < 0 || index >= static_cast<int>(order_.size()))
        return nullptr;
    return order_[index];
}

int Tree::indexOf(const QTreeWidgetItem* item) const {
    if (!item || item->treeWidget() != this)
        return -1;
    rebuildIndex();
    const auto it = position_.find(item);
    return it == position_.end() ? -1 : it->second;
}

std::string Tree::title(int index) const {
    const QTreeWidgetItem* item = treeItem(index);
    return item ? item->text(0).toStdString() : std::string();
}

bool Tree::setTitle(int index, const std::string& title) {
    QTreeWidgetItem* item = treeItem(index);
    if (!item || !treeTitleAllowed(title))
        return false;
    item->setText(0, QString::fromStdString(title));
    return true;
}

int Tree::value(int index) const { return intData(treeItem(index), ValueRole); }

void Tree::setValue(int index, int value) {
    if (QTreeWidgetItem* item = treeItem(index))
        item->setData(0, ValueRole, value);
}

int Tree::image(int index) const { return intData(treeItem(index), ImageRole); }

void Tree::setImage(int index, int image) {
    if (QTreeWidgetItem* item = treeItem(index))
        item->setData(0, ImageRole, image);
}

int Tree::selectedImage(int index) const { return intData(treeItem(index), SelectedImageRole); }

void Tree::setSelectedImage(int index, int image) {
    if (QTreeWidgetItem* item = treeItem(index))
        item->setData(0, SelectedImageRole, image);
}

int Tree::positionFlag(int index) const { return intData(treeItem(index), PositionFlagRole); }

int Tree::level(int index) const { return intData(treeItem(index), LevelRole); }

int Tree::parentOf(int index) const {
    const QTreeWidgetItem* item = treeItem(index);
    return item ? indexOf(item->parent()) : -1;
}

bool Tree::hasChildren(int index) const {
    const QTreeWidgetItem* item = treeItem(index);
    return item && item->childCount() > 0;
}

std::string Tree::userData(int index) const {
    const QTreeWidgetItem* item = treeItem(index);
    return item ? item->data(0, UserDataRole).toString().toStdString() : std::string();
}

void Tree::setUserData(int index, const std::string& data) {
    if (QTreeWidgetItem* item = treeItem(index))
        item->setData(0, UserDataRole, QString::fromStdString(data));
}

// Builds from the item upwards, putting each ancestor in front: with "/" as separator, C inside B
// inside A gives A/B/C.
std::string Tree::path(int index, const std::string& separator) const {
    const QTreeWidgetItem* item = treeItem(index);
    if (!item)
        return {};
    std::string out = item->text(0).toStdString();
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        out = p->text(0).toStdString() + separator + out;
    return out;
}

int Tree::current() const { return indexOf(currentItem()); }

void Tree::setCurrent(int index) {
    cause_ = ByProgram;
    QTreeWidgetItem* item = treeItem(index);
    // A negative index goes on with a null item and clears the current one; an index past the end
    // leaves it as it is.
    if (index >= 0 && !item)
        return;
    setCurrentItem(item);
}

void Tree::ensureItemVisible(int index) {
    if (QTreeWidgetItem* item = treeItem(index))
        scrollToItem(item);
}

void Tree::expandItem(int index) {
    if (QTreeWidgetItem* item = treeItem(index))
        item->setExpanded(true);
}

void Tree::collapseItem(int index) {
    if (QTreeWidgetItem* item = treeItem(index))
        item->setExpanded(false);
}

int Tree::addItem(int parent, const std::string& title, int image, int selectedImage) {
    if (!treeTitleAllowed(title))
        return -1;
    QTreeWidgetItem* parentItem = nullptr;
    if (parent >= 0) {
        parentItem = treeItem(parent);
        if (!parentItem)
            return -1;
    } else if (parent != -1) {
        return -1;
    }
    TreeEntry e;
    e.title = title;
    e.image = image;
    e.selectedImage = selectedImage;
    // The level follows the parent's stored level, not its depth: under an item loaded with level
    // 3 the new one gets 4, even if that item is top-level.
    e.level = parentItem ? intData(parentItem, LevelRole) + 1 : 1;
    QTreeWidgetItem* item = makeItem(e);
    if (parentItem)
        parentItem->addChild(item);
    else
        addTopLevelItem(item);
    dirty_ = true;
    // This rebuilds the whole index, so adding n items one by one costs n walks, while setContent
    // leaves a single walk to the next read. Items further down shift: adding under A in A 0, B 1
    // returns 1 and makes B 2.
    return indexOf(item);
}

bool Tree::deleteItem(int index) {
    QTreeWidgetItem* item = treeItem(index);
    if (!item)
        return false;
    // Set before the delete, because removing the current item makes Qt choose another and report
    // it while the delete is still running.
    cause_ = ByProgram;
    delete item;
    dirty_ = true;
    return true;
}

void Tree::clearItems() {
    cause_ = ByProgram;
    clear();
    dirty_ = true;
}

bool Tree::beginEdit(int index) {
    QTreeWidgetItem* item = treeItem(index);
    if (!item)
        return false;
    // Qt refuses to edit an item without this flag; it is set for this one edit and closeEditor
    // takes it away again.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    editing_ = index;
    editStartTitle_ = title(index);
    editItem(item, 0);
    return true;
}

void Tree::commitEdit() {
    if (editing_ < 0) return;
    QTreeWidgetItem* item = treeItem(editing_);
    QWidget* editor = item ? indexWidget(indexFromItem(item)) : nullptr;
    if (!editor) return;
    // The order matters: commitData writes the typed text into the item, then the closeEditor
    // override reads it back and emits editFinished.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

void Tree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    if (editing_ < 0)
        return;
    const int item = editing_;
    // Cleared before the signal, so a second close is ignored and a handler of editFinished may
    // start a new edit.
    editing_ = -1;
    bool accepted = hint != QAbstractItemDelegate::RevertModelCache;
    if (QTreeWidgetItem* it = treeItem(item)) {
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        // A pasted NUL cannot be part of a title (the content form ends titles with it).
        if (!treeTitleAllowed(title(item))) {
            it->setText(0, QString::fromStdString(editStartTitle_));
            accepted = false;
        }
    }
    emit editFinished(item, title(item), accepted);
}

void Tree::onCurrentChanged(QTreeWidgetItem* now) { emit selectionChangedBy(indexOf(now), cause_); }

bool Tree::eventFilter(QObject* watched, QEvent* event) { return QTreeWidget::eventFilter(watched, event); }

void Tree::keyPressEvent(QKeyEvent* event) {
    // Emitted before the cause is set, so a handler that changes the selection through setCurrent
    // has it reported as the program's doing.
    if (const int code = charCodeFromEvent(event))
        emit charTyped(code);
    cause_ = ByKeyboard;
    QTreeWidget::keyPressEvent(event);
    // The current item changes inside the base call, so the cause has to hold only that long; the
    // reset keeps later changes from being put down to the keyboard.
    cause_ = ByProgram;
}

void Tree::mousePressEvent(QMouseEvent* event) {
    cause_ = ByMouse;
    QTreeWidget::mousePressEvent(event);
    cause_ = ByProgram;
    if (event->button() == Qt::RightButton) {
        const QPoint p = event->position().toPoint();
        emit rightClickedAt(indexOf(itemAt(p)), p.x(), p.y());
    }
}

QWidget* Tree::makeHiddenClone(QWidget* parent) const {
    auto* copy = new Tree(parent);
    copy->hide();
    copy->setContent(content());
    const int n = itemCount();
    // The copy was loaded from this tree's content in the same order, so i names the same entry in
    // both. This needs every title to be free of NUL, or the content would come back empty and the
    // copy would have no item to fill. Open branches are not part of the content either.
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* from = treeItem(i);
        QTreeWidgetItem* to = copy->treeItem(i);
        to->setData(0, UserDataRole, from->data(0, UserDataRole));
        to->setExpanded(from->isExpanded());
    }
    const QSignalBlocker quiet(copy);
    copy->setCurrent(current());
    copy->setFont(font());
    copy->setIconSize(iconSize());
    copy->setIndentation(indentation());
    return copy;
}

}  // namespace rt
