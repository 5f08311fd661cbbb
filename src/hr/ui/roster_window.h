#pragma once
// RosterWindow (花名册): the navigation list of file numbers and names beside a grid of every field
// of the roster, the unit's title, the head count, the seven tool buttons and the four settings
// buttons. It owns the roster grid's column widths and their persistence.

#include <QPointer>
#include <string>
#include <vector>

#include "hr/core/hr_context.h"
#include "hr/core/roster_view.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

#include "common/ui/kit_facade.h"

namespace rt {
class Grid;
class PopupMenu;
}

namespace hr {

class RosterQueryWindow;

class RosterWindow : public rt::Window {
    Q_OBJECT
public:
    enum Action { kNew = 1, kModify, kDelete, kPrint, kPrintSettings, kAdjustColumns, kQuery };
    enum Settings { kFieldDesign = 1, kCardDesign, kDepartments, kOptions };

    explicit RosterWindow(HrContext ctx, QWidget* parent = nullptr);
    ~RosterWindow() override;

    const HrContext& context() const { return ctx_; }
    rt::TableSession& session() { return session_; }
    rt::Grid& navigationGrid() { return *nav_; }
    rt::Grid& personnelGrid() { return *grid_; }
    common::KitSurface& kit() { return *kit_; }
    std::string titleText() const;
    std::string headCount() const;
    void setHeadCount(int count);
    void countListedRows();

    // Refills both grids and the head count from hmc.edb (after a design save).
    void fillRosterGrid();
    // Refills the rows of both grids from a table of the roster's structure, with content widths,
    // or keeping the columns' widths (a query and 全部显示 show other rows of the same columns).
    enum class RowWidths { Content, Kept };
    void reloadRosterRows(const std::string& tablePath, RowWidths widths = RowWidths::Content);
    // The cursor of 人事表 follows 导航表's cursor row, column 0.
    void syncPersonnelCursor();
    void runRosterAction(int action);
    void openRosterSettingsWindow(int number);

    // The record a grid row (1-based data row) was loaded from; 0 for a row not stored yet.
    int recordNumberOfRow(int row) const;
    void setRecordNumberOfRow(int row, int recordNumber);
    // Removes a data row from both grids and from the row-to-record list, shifting the records
    // after a deleted one up by one (a pack renumbers them).
    void removeRow(int row, bool recordDeleted);

    // Column widths of 人事表 as texts, and the defaults of the design.
    const std::vector<std::string>& columnWidths() const { return columnWidths_; }
    const std::vector<std::string>& defaultWidths() const { return defaultWidths_; }
    const std::string& defaultWidthText() const { return defaultWidthText_; }
    int cardEditMode() const { return cardEditMode_; }

    RosterQueryWindow* queryWindow() const;

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;

private:
    void placeSettingsButtons(int width);
    void deleteEmployee();
    void adjustRosterColumns();
    void printRoster();
    void openPrintSettings();
    void buildColumnWidths();
    void dispatchClick(int id, common::KitKind kind);

    HrContext ctx_;
    rt::TableSession session_;
    common::KitSurface* kit_ = nullptr;
    rt::Grid *nav_ = nullptr, *grid_ = nullptr;
    rt::PopupMenu* menu_ = nullptr;
    int headerPicture_ = 0, titleLabel_ = 0, statusLabel_ = 0;
    std::vector<int> toolButtons_, settingsButtons_;
    std::vector<int> rowRecords_;  // per data row of both grids
    std::vector<std::string> columnWidths_, defaultWidths_;
    std::string defaultWidthText_;
    bool widthsChanged_ = false;
    int cardEditMode_ = 0;
    // A child of the roster window: it goes with it, and the pointer clears itself when it closes.
    QPointer<RosterQueryWindow> query_;
};

}  // namespace hr
