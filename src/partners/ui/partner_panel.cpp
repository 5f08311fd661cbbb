/*
 * Builds the floating panel of a partner window, wires its quick search, and heads, steps and
 * trims the list the panel stands over. The builders hand the controls back in plain structs, and
 * the window passes those or its own grid to the other functions. Apart from the focus watcher's
 * flag, nothing is remembered between calls. Grid row 0 is the header throughout, so data rows run
 * from 1 to rowCount() - 1.
 */
#include "partners/ui/partner_panel.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/table_def.h"
#include "common/ui/gbk_length_limit.h"
#include "common/ui/unsaved_input.h"
#include "partners/core/partners_module_state.h"
#include "partners/ui/partner_search.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace partners {

namespace {

// The name box is the parent, so the watcher is deleted with it. The code box and the form are
// only referred to and must stay alive as long as the name box can receive focus.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QLineEdit* name, QLineEdit* code, const common::UnsavedInput& form, std::function<void()> newForm)
        : QObject(name), code_(code), form_(form), newForm_(std::move(newForm)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && code_->text().isEmpty() && !running_ &&
            !form_.holdsUnsavedInput()) {
            // The new form puts the focus back into the name box; that must not start it again.
            running_ = true;
            newForm_();
            running_ = false;
        }
        // The event is passed on even after a new form was started, so the name box still handles
        // its own focus change.
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* code_;
    const common::UnsavedInput& form_;
    std::function<void()> newForm_;
    bool running_ = false;
};

}  // namespace

void showPartnerPanel(rt::TabControl& panel, QPushButton& closeButton, int page) {
    panel.setPageEnabled(page, true);
    // 1 - page names the other page only because there are exactly two, 0 and 1; a third page
    // would need its own handling here.
    panel.setPageEnabled(1 - page, false);
    panel.setCurrentPage(page);
    panel.show();
    panel.raise();
    closeButton.show();
    // Panel and button are siblings under the same owner, so the button must be raised after the
    // panel or the panel would cover it.
    closeButton.raise();
}

void hidePartnerPanel(rt::TabControl& panel, QPushButton& closeButton) {
    panel.hide();
    closeButton.hide();
}

void placePartnerPanel(rt::TabControl& panel, QPushButton& closeButton, int width, int height) {
    // In a client area 1000 wide, a panel of 600 starts at x = 200 and a 20 pixel button lands at
    // 200 + 600 - 20 = 780. In one only 500 wide the offset would be -50, and max keeps the
    // panel's left edge at 0.
    panel.move(std::max(0, (width - panel.width()) / 2), std::max(0, (height - panel.height()) / 2));
    closeButton.move(panel.x() + panel.width() - closeButton.width(), panel.y());
}

std::vector<std::string> panelBoxTexts(std::initializer_list<const QLineEdit*> boxes) {
    std::vector<std::string> texts;
    for (const QLineEdit* box : boxes) texts.push_back(box->text().toStdString());
    return texts;
}

void showStoredCredit(rt::Grid& grid, int row, int column, QLineEdit& box, std::string& shown,
                      const std::string& credit) {
    box.setText(QString::fromStdString(credit));
    shown = credit;
    // The box and the remembered text are updated in any case; the list cell only when row is a
    // data row, so the header (0) or no row (-1) is left untouched.
    if (row >= 1 && row < grid.rowCount()) grid.setText(row, column, credit);
}

void installNewFormOnFocus(QLineEdit* nameBox, QLineEdit* codeBox, const common::UnsavedInput& form,
                          std::function<void()> newForm) {
    nameBox->installEventFilter(new FocusWatcher(nameBox, codeBox, form, std::move(newForm)));
}

PartnerPanelParts buildPartnerPanel(QWidget* owner, const char* panelName, int panelHeight) {
    PartnerPanelParts p;
    p.panel = rt::makeControl<rt::TabControl>(owner, panelName, {0, 0, 600, panelHeight});
    // The panel stands over the list: its face hides the rows under it instead of mixing with them.
    p.panel->setAutoFillBackground(true);
    p.editor = new QWidget;
    p.search = new QWidget;
    p.panel->addPage("单据项目", p.editor);
    p.panel->addPage("基本情况", p.search);
    p.closeButton = rt::makeControl<QPushButton>(owner, "超级按钮1", {0, 0, 20, 20}, "×");
    p.editorBar = rt::makeControl<rt::ToolBar>(p.editor, "供应工具条1", {0, 0, 590, 28});
    // The two empty captions add buttons as well, so "上一条" is the sixth button added; code that
    // goes by position depends on this order.
    for (const char* caption : {"保存", "修改", "删除", "", "", "上一条"}) p.editorBar->addButton(caption);
    p.editorBar->addSeparatorItem();
    p.editorBar->addButton("下一条");
    return p;
}

QLineEdit* addLabelledBox(QWidget* page, const char* name, const char* label, int x, int y, int width, int height,
                          int bytes) {
    rt::makeControl<QLabel>(page, "", {x, y, 80, 22}, label);
    auto* box = rt::makeControl<QLineEdit>(page, name, {x + 80, y, width, height});
    common::capGbkLength(box, bytes);
    return box;
}

PartnerSearchParts buildPartnerSearchPage(QWidget* page, const char* boxName, const char* gridName, int gridHeight) {
    PartnerSearchParts s;
    rt::makeControl<QLabel>(page, "", {4, 4, 80, 22}, "快捷查询：");
    s.box = rt::makeControl<QLineEdit>(page, boxName, {84, 4, 200, 22});
    s.results = new rt::Grid(page, gridName);
    s.results->setGeometry(4, 30, 580, gridHeight);
    s.results->setEditable(false);
    s.results->setColCount(2);
    s.results->setRowCount(1);
    s.results->setRowTexts(0, {"编号", "单位名称"});
    return s;
}

void connectPartnerSearch(QObject* owner, PartnersModule& module, const PartnerSearchParts& search,
                          std::string (PartnersModuleState::*tablePath)() const, std::function<void()> showMatch) {
    rt::Grid* results = search.results;
    // The table path is asked from the module's state inside the handler, so a change of table
    // takes effect at the next keystroke. The module is captured by reference and must outlive
    // owner, whose destruction ends the connections.
    QObject::connect(search.box, &QLineEdit::textChanged, owner, [&module, results, tablePath](const QString& text) {
        onPartnerSearchChanged(module.session, (module.state.*tablePath)(), module.state.partnersDbPassword,
                               text.toStdString(), *results);
    });
    QObject::connect(search.box, &QLineEdit::returnPressed, owner, [results] { onPartnerSearchKey(*results, 13); });
    QObject::connect(results, &rt::Grid::charTyped, owner, [showMatch](int code) {
        if (code == 13) showMatch();
    });
    QObject::connect(results, &rt::Grid::cursorMoved, owner, [showMatch](int row, int) {
        // Cursor reports for the header or for no row at all carry no match to show.
        if (row >= 1) showMatch();
    });
}

void setPartnerListHeader(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                          const common::TableDef& table, rt::Grid& grid) {
    std::vector<std::string> names;
    if (session.open(tablePath, password)) {
        for (int i = 1; i <= session.fieldCount(); ++i) names.push_back(session.fieldName(i));
        // Only a table that was opened here is closed again; the fallback branch has nothing to
        // close.
        session.close(tablePath);
    } else {
        for (const auto& f : table.fields) names.push_back(f.name);
    }
    // Cutting the grid to one row drops the data rows listed before, so the list has to be loaded
    // after this call.
    grid.setRowCount(1);
    grid.setColCount(static_cast<int>(names.size()));
    grid.setRowTexts(0, names);
}

// With 4 rows the data rows are 1 to 3: +1 is refused from row 3 (3 < 3 fails) and -1 from row 1.
// A cursor on the header or nowhere refuses both ways, and so does a delta of 0.
bool listCursorCanStep(const rt::Grid& grid, int delta) {
    const int row = grid.cursorRow();
    if (delta < 0) return row > 1;
    return delta > 0 && row >= 1 && row < grid.rowCount() - 1;
}

bool stepListCursor(rt::Grid& grid, int delta) {
    if (!listCursorCanStep(grid, delta)) return false;
    // Only the sign of delta counts, the step is always one row. A cursor column of -1 is raised
    // to 0 so the new position is a real cell.
    grid.setCursor(grid.cursorRow() + (delta < 0 ? -1 : 1), std::max(0, grid.cursorCol()));
    return true;
}

void removeListRow(rt::Grid& grid, int row) {
    grid.deleteRow(row);
    // The row count is read after the deletion. With 4 rows, deleting row 2 leaves 3 and the
    // cursor stays at 2; deleting row 3 also leaves 3, and 3 < 3 fails, so it goes to 2. When only
    // the header is left the cursor is not set.
    if (grid.rowCount() > 1) grid.setCursor(row < grid.rowCount() ? row : row - 1, 0);
}

}  // namespace partners
