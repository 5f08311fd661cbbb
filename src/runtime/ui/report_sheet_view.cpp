/*
 * Shows a report sheet as an editable table and writes the user's changes back into it. The table
 * model holds the sheet itself and turns Qt's zero-based indexes into the sheet's one-based rows
 * and columns. The delegate opens cell editors, from the installed factory or its own, and stores
 * their text through the model's setData, which raises cellEdited. Cursor and selection moves are
 * copied into the sheet as they happen, but changes made directly to the sheet need refresh() to
 * bring spans, sizes and counts up to date. Saving and printing hand over the same sheet object
 * that the screen shows.
 */
#include "runtime/ui/report_sheet_view.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>

#include "runtime/ui/fonts.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/qt_text.h"

namespace rt {

namespace {

// 0.25 mm per screen pixel.
int toPixels(int tenthMm) { return int(tenthMm / 2.5); }

// The remainder of code - 1 by 3 picks the column of the key pad and the range of the code picks
// the row. Code 6 gives 5 % 3 = 2, so right, and lies in 4..6, so vertically centred.
Qt::Alignment sheetAlignmentFor(int code) {
    if (code < 1 || code > 9) code = kAlignDefault;
    Qt::Alignment h = (code - 1) % 3 == 0 ? Qt::AlignLeft : (code - 1) % 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = code <= 3 ? Qt::AlignTop : code <= 6 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

QString displayText(const std::string& text) {
    QString t = qs(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// Editors give "\n"; the sheet keeps line breaks as CR LF.
std::string storedText(const QString& edited) {
    QString t = edited;
    // Existing CR LF pairs are collapsed first; otherwise the next step would turn "\r\n" into
    // "\r\r\n".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return ss(t);
}
}  // namespace

// Owns the sheet by value. Code that changes the sheet directly bypasses the model's change
// signals, so it must be followed by a refresh of the view.
class ReportSheetModel : public QAbstractTableModel {
public:
    explicit ReportSheetModel(ReportSheetView* view) : QAbstractTableModel(view), view_(view) {}
    ReportSheet sheet;

    // A valid parent means a cell, and cells in a table have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : sheet.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : sheet.colCount(); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        int r = index.row() + 1, c = index.column() + 1;
        switch (role) {
        case Qt::DisplayRole:
            // A picture hides the text on screen only; the edit role below still returns the text.
            if (!sheet.picture(r, c).empty()) return {};
            return displayText(sheet.text(r, c));
        case Qt::EditRole: return displayText(sheet.text(r, c));
        case Qt::FontRole: {
            CellStyle s = sheet.style(r, c);
            // Quarter points become points, so 40 gives 10.0. The floor of 1.0 keeps a zero or
            // negative size from becoming a font size.
            return makeFont(s.fontName, std::max(s.fontSize / 4.0, 1.0), s.fontStyle & kFontBold);
        }
        case Qt::TextAlignmentRole: return int(sheetAlignmentFor(sheet.style(r, c).align));
        default: return {};
        }
    }

    // Every edit that ends in a store passes here, whether from a factory editor or a built-in
    // one. The read-only test is repeated because a caller can reach this without asking flags().
    // Listeners of cellEdited get the text as stored, so "a\nb" from an editor arrives as
    // "a\r\nb", and they are told even when the text did not change.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        int r = index.row() + 1, c = index.column() + 1;
        if (sheet.isReadOnly(r, c)) return false;
        std::string text = storedText(value.toString());
        sheet.setText(r, c, text);
        emit dataChanged(index, index);
        emit view_->cellEdited(r, c, text);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Both locks must be open: the view-wide switch and the cell's own read-only mark.
        if (view_->editable_ && !sheet.isReadOnly(index.row() + 1, index.column() + 1)) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation, int role) const override {
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }

    // Makes the view drop what it holds by index, including the current cell, and read the counts
    // again. Open editors go too, and their text is not committed.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    ReportSheetView* view_;
};

// An entry in texts_ is what marks an editor as coming from the factory. The other methods test
// for it first and fall back to the built-in editors, so it must exist for as long as the edit is
// open.
class ReportSheetDelegate : public QStyledItemDelegate {
public:
    explicit ReportSheetDelegate(ReportSheetView* view) : QStyledItemDelegate(view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        int r = index.row() + 1, c = index.column() + 1;
        // Raised before the factory is asked, so a listener can prepare what the editor will need.
        emit view_->editStarted(r, c);
        if (view_->factory_) {
            CellEditor e = view_->factory_(parent, r, c);
            // A factory can decline a cell by returning no widget; the built-in editors below then
            // serve it.
            if (e.widget) {
                e.widget->setParent(parent);
                e.widget->setProperty("sheetRow", r);
                e.widget->setProperty("sheetCol", c);
                // The entry is made even when the text function is empty, since its presence alone
                // marks the editor as the factory's.
                texts_[e.widget] = std::move(e.text);
                if (e.size.isValid()) sizes_[e.widget] = e.size;
                // The maps are keyed by address. Without this cleanup a later widget allocated at
                // the same address could be taken for a factory editor.
                QObject::connect(e.widget, &QObject::destroyed, view_, [this, w = e.widget] {
                    texts_.erase(w);
                    sizes_.erase(w);
                });
                return e.widget;
            }
        }
        // A line editor holds a single line, so text that already has a break gets a multi-line
        // editor. The test for LF finds CR LF as well.
        if (view_->sheet().text(r, c).find('\n') != std::string::npos) {
            auto* edit = new QPlainTextEdit(parent);
            edit->setFrameShape(QFrame::NoFrame);
            return edit;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (texts_.count(editor)) {
            // A window's own editor fills itself. The view selects the text of a plain line editor
            // so that a typed key replaces it; an editable list's text box is not the list's focus
            // widget, so the view does not see it, and the key would be typed into the old text.
            if (auto* box = qobject_cast<QComboBox*>(editor); box && view_->typedEdit_ && box->lineEdit())
                box->lineEdit()->selectAll();
            return;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
            plain->setPlainText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto it = texts_.find(editor); it != texts_.end()) {
            // An editor without a text function stores nothing when it closes.
            if (it->second) model->setData(index, qs(it->second()), Qt::EditRole);
            return;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
            model->setData(index, plain->toPlainText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        if (auto it = sizes_.find(editor); it != sizes_.end()) {
            // A sized editor may reach over neighbouring cells, so it is anchored at the cell's
            // corner and raised above its siblings.
            editor->setGeometry(QRect(option.rect.topLeft(), it->second));
            editor->raise();
            return;
        }
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }

    bool ownsEditor(QWidget* editor) const { return texts_.count(editor) > 0; }
    // A closed editor lingers until deleted; it must not be committed again.
    void forget(QWidget* editor) {
        texts_.erase(editor);
        sizes_.erase(editor);
    }

    // The base class draws background and selection, and no text, because the display role is
    // empty for a cell with a picture. Bytes that do not decode therefore leave the cell blank.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        std::string pic = view_->sheet().picture(index.row() + 1, index.column() + 1);
        if (pic.empty()) return;
        QImage img = QImage::fromData(reinterpret_cast<const uchar*>(pic.data()), int(pic.size()));
        if (img.isNull()) return;
        // Fits the picture inside the cell without distortion, enlarging small ones too: 200 x 100
        // in a 60 x 60 cell becomes 60 x 30, then is centred.
        QSize s = img.size().scaled(option.rect.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), s);
        target.moveCenter(option.rect.center());
        painter->drawImage(target, img);
    }

private:
    ReportSheetView* view_;
    // Mutable because Qt declares createEditor const, yet it has to record the editor it opens.
    mutable std::map<QWidget*, std::function<std::string()>> texts_;
    mutable std::map<QWidget*, QSize> sizes_;
};

ReportSheetView::ReportSheetView(QWidget* parent) : QTableView(parent), model_(new ReportSheetModel(this)) {
    setModel(model_);
    setItemDelegate(new ReportSheetDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Allows one rectangular block at a time, which is what the sheet's single selection range can
    // express.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Qt's usual minimum section size would widen very narrow columns and rows beyond their size
    // on the sheet.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setWordWrap(true);
}

ReportSheetView::~ReportSheetView() = default;

bool ReportSheetView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Set just for the duration of the base call, because the delegate's createEditor and
    // setEditorData run inside it and setEditorData reads the flag.
    typedEdit_ = trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress;
    const bool opened = QTableView::edit(index, trigger, event);
    typedEdit_ = false;
    return opened;
}

ReportSheet& ReportSheetView::sheet() { return model_->sheet; }
const ReportSheet& ReportSheetView::sheet() const { return model_->sheet; }

void ReportSheetView::setSheet(const ReportSheet& sheet) {
    model_->sheet = sheet;
    refresh();
}

void ReportSheetView::refresh() {
    const ReportSheet& s = model_->sheet;
    int row = s.cursorRow(), col = s.cursorCol();
    // The reset must come before spans and sizes, so that the headers already have the new row and
    // column counts.
    model_->reset();
    clearSpans();
    for (const CellRange& m : s.merges()) setSpan(m.row - 1, m.col - 1, m.rows, m.cols);
    for (int c = 1; c <= s.colCount(); ++c) {
        int w = s.columnWidth(c);
        setColumnHidden(c - 1, w == 0);
        // A width of 250 (25 mm) gives 100 pixels. A width of 1 would round down to 0, so it is
        // held at one pixel to stay visible; only a true 0 hides the column.
        if (w > 0) setColumnWidth(c - 1, std::max(1, toPixels(w)));
    }
    for (int r = 1; r <= s.rowCount(); ++r) {
        int h = s.rowHeight(r);
        setRowHidden(r - 1, h == 0);
        if (h > 0) setRowHeight(r - 1, std::max(1, toPixels(h)));
    }
    // The saved cursor comes back with the sheet, quietly: nothing moved for the user.
    QSignalBlocker block(this);
    // A saved cursor outside the sheet leaves no current cell. Otherwise selecting the cell also
    // runs selectionChanged, so the sheet's selection shrinks to the cursor cell.
    if (row >= 1 && row <= s.rowCount() && col >= 1 && col <= s.colCount())
        selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1), QItemSelectionModel::ClearAndSelect);
}

bool ReportSheetView::loadTemplate(const std::string& bytes) {
    // On failure the view is not refreshed and keeps its current layout.
    if (!model_->sheet.load(bytes)) return false;
    refresh();
    return true;
}

bool ReportSheetView::loadTemplateFile(const std::string& path) {
    if (!model_->sheet.loadFile(path)) return false;
    refresh();
    return true;
}

bool ReportSheetView::saveTemplate(const std::string& path) const { return model_->sheet.save(path); }

int ReportSheetView::cursorRow() const {
    QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : -1;
}

int ReportSheetView::cursorCol() const {
    QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : -1;
}

void ReportSheetView::setCursor(int row, int col) {
    // A position outside the sheet removes the cursor. The sheet keeps its last stored cursor,
    // because currentChanged records valid cells only.
    if (row < 1 || col < 1 || row > model_->sheet.rowCount() || col > model_->sheet.colCount()) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1), QItemSelectionModel::ClearAndSelect);
}

CellRange ReportSheetView::selectedRange() const { return model_->sheet.selection(); }

void ReportSheetView::setEditable(bool on) {
    editable_ = on;
    model_->reset();
    refresh();
}

void ReportSheetView::setEditorFactory(EditorFactory factory) { factory_ = std::move(factory); }

QRect ReportSheetView::cellRect(int row, int col) const {
    if (row < 1 || col < 1 || row > model_->sheet.rowCount() || col > model_->sheet.colCount()) return {};
    return visualRect(model_->index(row - 1, col - 1));
}

void ReportSheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The cast relies on the delegate installed in the constructor; putting another kind in its
    // place would break this and finishEdit. Forgetting comes first so that a finishEdit call
    // arriving while the editor closes finds nothing to commit.
    static_cast<ReportSheetDelegate*>(itemDelegate())->forget(editor);
    QTableView::closeEditor(editor, hint);
}

void ReportSheetView::finishEdit(QWidget* editor) {
    auto* delegate = static_cast<ReportSheetDelegate*>(itemDelegate());
    if (!editor || !delegate->ownsEditor(editor)) return;
    // Commit has to precede close, since closeEditor drops the function that supplies the text.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool ReportSheetView::print(int copies, const std::string& jobName) {
    return printSink().printSheet(model_->sheet, copies, jobName);
}

bool ReportSheetView::preview(const std::string& jobName) { return printSink().previewSheet(model_->sheet, jobName); }

void ReportSheetView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Stored before the signal goes out, so a listener that reads the sheet sees the new cursor.
    if (current.isValid()) model_->sheet.setCursor(current.row() + 1, current.column() + 1);
    if (!signalsBlocked()) emit cursorMoved(current.isValid() ? current.row() + 1 : -1,
                                            current.isValid() ? current.column() + 1 : -1);
}

// Works from the whole selection, as the arguments carry only what changed, and stores its
// bounding block. Zero-based rows 1..3 and columns 0..1 become {2, 1, 3, 2}. An empty selection
// leaves the last block in place, so selectedRange() still returns it.
void ReportSheetView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    QModelIndexList all = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList{};
    if (all.isEmpty()) return;
    int top = all[0].row(), bottom = top, left = all[0].column(), right = left;
    for (const QModelIndex& i : all) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    model_->sheet.setSelection({top + 1, left + 1, bottom - top + 1, right - left + 1});
}

}  // namespace rt
