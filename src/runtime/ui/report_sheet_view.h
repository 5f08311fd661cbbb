#pragma once
// The sheet on screen: a QTableView over a ReportSheet, for card templates that
// are shown, designed and filled in place. Rows and columns count from 1 as on
// the sheet. On screen a pixel is 0.25 mm (sheet widths and heights ÷ 2.5).
//
// Editing goes through a delegate. A window that wants its own editor for a
// cell (a date box, a list of choices) installs an editor factory; the editor
// appears over the cell and its text is written back when editing ends.

#include <QSize>
#include <QTableView>

#include <functional>
#include <memory>
#include <string>

#include "runtime/ui/report_sheet.h"

namespace rt {

class ReportSheetModel;

struct CellEditor {
    QWidget* widget = nullptr;                 // parented to the given parent
    std::function<std::string()> text;         // the text to store when editing ends
    // Empty: the editor covers the cell. Otherwise it keeps this size at the cell's top-left,
    // for an editor that needs more room than the cell (a tree to pick from).
    QSize size;
};

class ReportSheetView : public QTableView {
    Q_OBJECT
public:
    explicit ReportSheetView(QWidget* parent = nullptr);
    ~ReportSheetView() override;

    // The sheet shown. Change it through sheet() and call refresh(), or replace it.
    ReportSheet& sheet();
    const ReportSheet& sheet() const;
    void setSheet(const ReportSheet& sheet);
    void refresh();                            // re-reads size, merges, widths and heights

    // Template files; a missing file shows an empty sheet.
    bool loadTemplate(const std::string& bytes);
    bool loadTemplateFile(const std::string& path);
    bool saveTemplate(const std::string& path) const;

    // The cursor cell, -1 for none. Setting it from code raises cursorMoved too.
    int cursorRow() const;
    int cursorCol() const;
    void setCursor(int row, int col);
    CellRange selectedRange() const;           // the block the user selected, or the cursor cell

    // Cells can be edited unless read-only on the sheet or the whole view is locked.
    void setEditable(bool on);
    bool isEditable() const { return editable_; }
    using EditorFactory = std::function<CellEditor(QWidget* parent, int row, int col)>;
    void setEditorFactory(EditorFactory factory);  // empty: a plain line editor
    using QTableView::edit;
    QRect cellRect(int row, int col) const;    // viewport coordinates of the cell or its merge
    // Ends the edit an editor of the factory is open for, storing its text, as leaving the cell
    // would: for an editor that knows when the user has made the choice.
    void finishEdit(QWidget* editor);

    // Printing goes to the program's print sink; copies 0 takes the sheet's page settings.
    bool print(int copies = 0, const std::string& jobName = "");
    bool preview(const std::string& jobName = "");

signals:
    void cursorMoved(int row, int col);
    void editStarted(int row, int col);
    void cellEdited(int row, int col, const std::string& text);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class ReportSheetDelegate;
    friend class ReportSheetModel;
    ReportSheetModel* model_ = nullptr;
    EditorFactory factory_;
    bool editable_ = true;
    bool typedEdit_ = false;   // the editor being opened was opened by a typed key
};

} // namespace rt
