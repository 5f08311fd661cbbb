#pragma once
// The tree control: a QTreeWidget addressed by pre-order item index (0-based, -1 none), loaded from
// and saved to the tree content byte form.

#include <QTreeWidget>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/ui/app_runtime.h"

namespace rt {

// One entry of the content form: title bytes (UTF-8), 0x00, then five little-endian int32:
// image, selected image, value, position flag, level (1 for top-level items).
struct TreeEntry {
    std::string title;
    int image = 0, selectedImage = 0, value = 0, positionFlag = 0, level = 1;
};
// A title ends at its NUL in this form, so a title holding one is refused wherever titles enter:
// by the encoder (the whole content, "" comes back) and by Tree (setTitle false, addItem -1, an
// in-place edit reverts).
bool treeTitleAllowed(std::string_view title);
std::string encodeTreeContent(const std::vector<TreeEntry>& entries);
// A malformed tail is ignored; the entries read so far are returned.
std::vector<TreeEntry> decodeTreeContent(std::string_view bytes);

class Tree : public QTreeWidget, public HiddenClonable {
    Q_OBJECT
public:
    // Why the current item changed.
    enum Cause { ByProgram = 0, ByMouse = 1, ByKeyboard = 2 };

    explicit Tree(QWidget* parent = nullptr);
    ~Tree() override;

    // Replaces every item. Each item's parent is the nearest earlier item with a smaller level.
    // Returns the number of items loaded.
    int setContent(std::string_view bytes);
    std::string content() const;

    int itemCount() const;
    QTreeWidgetItem* treeItem(int index) const;  // O(1); nullptr out of range
    int indexOf(const QTreeWidgetItem* item) const;

    std::string title(int index) const;
    bool setTitle(int index, const std::string& title);   // false: no such item, or a NUL in the title
    int value(int index) const;
    void setValue(int index, int value);
    int image(int index) const;
    void setImage(int index, int image);
    int selectedImage(int index) const;
    void setSelectedImage(int index, int image);
    int positionFlag(int index) const;
    int level(int index) const;   // as loaded; an added item is one below its parent
    int parentOf(int index) const;  // -1 for a top-level item
    bool hasChildren(int index) const;
    std::string userData(int index) const;
    void setUserData(int index, const std::string& data);
    std::string path(int index, const std::string& separator = "\\") const;  // titles from the top

    int current() const;
    void setCurrent(int index);  // reports cause 0; -1 clears
    void ensureItemVisible(int index);
    void expandItem(int index);
    void collapseItem(int index);

    // The last child of parent, or the last top-level item for -1; -1 when parent does not exist.
    // Adding never changes the current item. A title holding a NUL adds nothing (-1).
    int addItem(int parent, const std::string& title, int image = 0, int selectedImage = 0);
    bool deleteItem(int index);  // with its subtree
    void clearItems();
    bool beginEdit(int index);   // in-place title editing; ends with editFinished
    // An in-place edit still open ends as if Enter was pressed: its title is taken (editFinished),
    // so whoever asks what the tree holds sees what was typed. Nothing open: nothing happens.
    void commitEdit();

    QWidget* makeHiddenClone(QWidget* parent) const override;

signals:
    void selectionChangedBy(int item, int cause);
    void editFinished(int item, const std::string& text, bool accepted);
    void rightClickedAt(int item, int x, int y);
    void doubleClickedAt(int item);
    void activatedAt(int item);
    void charTyped(int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The one column as wide as the widest item shown, and never narrower than the view, so a
    // deep or long title shows whole and the view scrolls sideways to it. Asked for once per
    // turn of the event loop, however many items change in it.
    void fitColumnLater();
    void fitColumn();
    bool fitPending_ = false;
    void rebuildIndex() const;
    QTreeWidgetItem* makeItem(const TreeEntry& entry) const;
    void onCurrentChanged(QTreeWidgetItem* now);
    std::vector<QMetaObject::Connection> own_;   // the handlers above, cut before the base classes go
    mutable std::vector<QTreeWidgetItem*> order_;
    mutable std::unordered_map<const QTreeWidgetItem*, int> position_;
    mutable bool dirty_ = true;
    int cause_ = ByProgram;
    int editing_ = -1;
    std::string editStartTitle_;
};

}  // namespace rt
