#include "partners/ui/partner_panel.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/table_def.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"

namespace partners {

namespace {

class FocusWatcher : public QObject {
public:
    FocusWatcher(QLineEdit* name, QLineEdit* code, std::function<void()> newForm)
        : QObject(name), code_(code), newForm_(std::move(newForm)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && code_->text().isEmpty() && !running_) {
            // The new form puts the focus back into the name box; that must not start it again.
            running_ = true;
            newForm_();
            running_ = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* code_;
    std::function<void()> newForm_;
    bool running_ = false;
};

}  // namespace

void showPartnerPanel(rt::TabControl& panel, QPushButton& closeButton, int page) {
    panel.setPageEnabled(page, true);
    panel.setPageEnabled(1 - page, false);
    panel.setCurrentPage(page);
    panel.show();
    panel.raise();
    closeButton.show();
    closeButton.raise();
}

void hidePartnerPanel(rt::TabControl& panel, QPushButton& closeButton) {
    panel.hide();
    closeButton.hide();
}

void placePartnerPanel(rt::TabControl& panel, QPushButton& closeButton, int width, int height) {
    panel.move(std::max(0, (width - panel.width()) / 2), std::max(0, (height - panel.height()) / 2));
    closeButton.move(panel.x() + panel.width() - closeButton.width(), panel.y());
}

void installNewFormOnFocus(QLineEdit* nameBox, QLineEdit* codeBox, std::function<void()> newForm) {
    nameBox->installEventFilter(new FocusWatcher(nameBox, codeBox, std::move(newForm)));
}

void setPartnerListHeader(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                          const common::TableDef& table, rt::Grid& grid) {
    std::vector<std::string> names;
    if (session.open(tablePath, password)) {
        for (int i = 1; i <= session.fieldCount(); ++i) names.push_back(session.fieldName(i));
        session.close(tablePath);
    } else {
        for (const auto& f : table.fields) names.push_back(f.name);
    }
    grid.setRowCount(1);
    grid.setColCount(static_cast<int>(names.size()));
    grid.setRowTexts(0, names);
}

bool stepListCursor(rt::Grid& grid, int delta) {
    const int row = grid.cursorRow();
    const int col = std::max(0, grid.cursorCol());
    if (delta < 0 && row > 1) {
        grid.setCursor(row - 1, col);
        return true;
    }
    if (delta > 0 && row >= 1 && row < grid.rowCount() - 1) {
        grid.setCursor(row + 1, col);
        return true;
    }
    return false;
}

void removeListRow(rt::Grid& grid, int row) {
    grid.deleteRow(row);
    if (grid.rowCount() > 1) grid.setCursor(row < grid.rowCount() ? row : row - 1, 0);
}

}  // namespace partners
