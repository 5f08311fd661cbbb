#include "runtime/ui/grid_delegate.h"

#include "runtime/data/date_time.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/grid.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace rt {

namespace {

// A list cell's editor. A pick in its open list is the end of the edit, as in a spreadsheet; the
// arrow keys on the closed box only move through the items, so the flag tells the two apart.
class ListCellBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool pickedFromList() const { return listJustClosed_; }
    void hidePopup() override {
        QComboBox::hidePopup();
        listJustClosed_ = true;
        QTimer::singleShot(0, this, [this] { listJustClosed_ = false; });
    }

private:
    bool listJustClosed_ = false;
};

}  // namespace

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const GridModel& m = grid_->gridModel();
    int r = index.row(), c = index.column();
    auto kind = CellKind(m.kindCode(r, c));
    if (kind == CellKind::Date) {
        auto* box = new QDateEdit(parent);
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
        return box;
    }
    if (kind == CellKind::DropDown) {
        auto* box = new ListCellBox(parent);
        // Free input keeps a text box under the list; list-only offers the items alone.
        box->setEditable(m.columns()[size_t(c)].inputKind != kDropDownListOnly);
        if (!box->isEditable())
            connect(box, &QComboBox::activated, this, [this, box](int) {
                if (!box->pickedFromList()) return;
                auto* self = const_cast<GridDelegate*>(this);
                emit self->commitData(box);
                emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
            });
        for (const auto& item : m.dropDownItems)
            box->addItem(QString::fromStdString(item));
        if (box->isEditable())
            connect(box, &QComboBox::editTextChanged, grid_, [g = grid_, r, c](const QString& t) {
                emit g->contentChanging(r, c, t.toStdString());
            });
        else
            connect(box, &QComboBox::currentTextChanged, grid_, [g = grid_, r, c](const QString& t) {
                emit g->contentChanging(r, c, t.toStdString());
            });
        return box;
    }
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!edit)
        edit = new QLineEdit(parent);
    // A secret is masked while it is typed, and a text already in the cell never shows in the box.
    if (kind == CellKind::Password)
        edit->setEchoMode(QLineEdit::Password);
    // A number cell's editor takes every key: a key dropped unseen would change the number typed
    // (0.75 with .8 typed became 0.7508). The grid refuses a text that is no number when the edit
    // ends, with the editor left open on it.
    connect(edit, &QLineEdit::textEdited, grid_, [g = grid_, r, c](const QString& t) {
        emit g->contentChanging(r, c, t.toStdString());
    });
    return edit;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const GridModel& m = grid_->gridModel();
    QString text = QString::fromStdString(m.text(index.row(), index.column()));
    if (auto* box = qobject_cast<QDateEdit*>(editor)) {
        auto d = rt::parseDate(text.toStdString());
        DateTime day = d ? *d : rt::today();
        box->setDate(QDate(day.year, day.month, day.day));
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        QSignalBlocker quiet(box);
        int i = box->findText(text);
        if (box->isEditable()) {
            box->setCurrentIndex(i);
            box->setEditText(text);
            // A typed key that opens the editor replaces the text, as it does in a plain cell.
            if (grid_->typedEdit_ && box->lineEdit())
                box->lineEdit()->selectAll();
        } else {
            box->setCurrentIndex(i);
        }
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    std::string text;
    if (auto* box = qobject_cast<QDateEdit*>(editor)) {
        QDate d = box->date();
        text = rt::dateText(DateTime{d.year(), d.month(), d.day()});
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (!box->isEditable() && box->currentIndex() < 0)
            return;   // nothing chosen from a list-only drop-down: keep the cell
        text = box->currentText().toStdString();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        text = edit->text().toStdString();
        // A number typed in an input method's full-width forms is kept as the ASCII number it
        // reads as, so the cell shows and hands on what every reader takes it for.
        if (grid_->cellTakesNumbers(index.row(), index.column()) && rt::isPlainNumber(text))
            text = rt::asciiNumberChars(text);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    grid_->setText(index.row(), index.column(), text);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const GridModel& m = grid_->gridModel();
    auto kind = CellKind(m.kindCode(index.row(), index.column()));
    if (kind != CellKind::Button && kind != CellKind::Picture) {
        const int inset = grid_->columnTextRightInset(index.column());
        if (grid_->cellWrapsText(index.row(), index.column())) {
            QStyleOptionViewItem wrapped = option;
            initStyleOption(&wrapped, index);
            wrapped.features |= QStyleOptionViewItem::WrapText;
            if (inset > 0) wrapped.rect.setRight(std::max(wrapped.rect.left(), wrapped.rect.right() - inset));
            QStyle* style = wrapped.widget ? wrapped.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &wrapped, painter, wrapped.widget);
            return;
        }
        if (inset <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell's face is drawn whole; its text stops short of the kept room.
        QStyleOptionViewItem face = option;
        initStyleOption(&face, index);
        face.text.clear();
        QStyle* style = face.widget ? face.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &face, painter, face.widget);
        QStyleOptionViewItem text = option;
        text.rect.setRight(std::max(text.rect.left(), text.rect.right() - inset));
        initStyleOption(&text, index);
        text.backgroundBrush = Qt::NoBrush;
        style->drawControl(QStyle::CE_ItemViewItem, &text, painter, text.widget);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    if (kind == CellKind::Button) {
        QStyleOptionButton button;
        button.rect = opt.rect.adjusted(1, 1, -1, -1);
        button.text = opt.text;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &button, painter, opt.widget);
    } else {
        QRect marker(0, 0, 20, 20);
        marker.moveCenter(opt.rect.center());
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->drawRect(marker.adjusted(2, 2, -2, -2));
        painter->restore();
    }
}

// Check marks toggle through the grid (with its edit rules and valueChanged),
// not through Qt's own check handling.
bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (CellKind(grid_->gridModel().kindCode(index.row(), index.column())) == CellKind::Check) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return false;
        default:
            break;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace rt
