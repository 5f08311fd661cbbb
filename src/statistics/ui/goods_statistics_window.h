#pragma once
// GoodsStatisticsWindow ("统计"): the results of the goods statistics of sales or purchases. Its
// main grid takes the goods table and the partner ranking, its detail grid (in the same place) the
// detail listing; the navigation panel floats over its lower part as a child overlay. It prints
// the grid in front, opens the main grid's print settings and goes back from the detail grid.

#include <string>

#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"
#include "statistics/core/goods_statistics_state.h"
#include "statistics/core/goods_table.h"
#include "statistics/core/statistics_context.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace rt {
class Grid;
class PictureBox;
class ReportSheet;
}  // namespace rt

namespace statistics {

class StatisticsPanelWindow;

inline constexpr const char* kGoodsStatisticsCaption = "统计";
inline constexpr const char* kAtTop = "到顶了！";
inline constexpr const char* kNothingToPrint = "没有可打印的数据";
inline constexpr const char* kMainPrintSection = "商品统计表";

class GoodsStatisticsWindow : public rt::Window {
    Q_OBJECT
public:
    explicit GoodsStatisticsWindow(StatisticsContext ctx, QWidget* parent = nullptr);
    ~GoodsStatisticsWindow() override;

    const StatisticsContext& context() const { return ctx_; }
    GoodsStatisticsState& state() { return state_; }
    rt::TableSession& session() { return session_; }
    rt::Grid& mainGrid() { return *main_; }
    rt::Grid& detailGrid() { return *detail_; }
    QLabel& titleLabel() { return *title_; }
    StatisticsPanelWindow* panel() const { return panel_; }

    void setupMainGridHeader();
    void setupDetailGridHeader();
    // Puts a table into the main grid and brings it to the front (view level 1).
    void showMainTable(const StatisticsTable& table);
    // Brings the detail grid to the front (view level 2).
    void showDetailGrid();
    // The width both grids have in their shared place.
    int gridWidth() const;
    // The column widths of both grids from their current widths.
    void layoutMainGridColumns();
    void layoutDetailGrid();

    // The buttons.
    void printFront();
    void openPrintSettings();
    void raisePanel();
    void goBack();

    // The panel's place: centred at the bottom, 16 pixels above the lower edge.
    void placeStatisticsPanel();

protected:
    void onResized(int width, int height) override;

private:
    StatisticsContext ctx_;
    GoodsStatisticsState state_;
    rt::TableSession session_;
    rt::PictureBox* banner_ = nullptr;
    QLabel* title_ = nullptr;
    QStackedWidget* grids_ = nullptr;  // the two grids share one place; the one in front shows
    rt::Grid* main_ = nullptr;
    rt::Grid* detail_ = nullptr;
    QPushButton *print_ = nullptr, *settings_ = nullptr, *openPanel_ = nullptr, *back_ = nullptr;
    rt::ReportSheet* report_ = nullptr;
    StatisticsPanelWindow* panel_ = nullptr;
    StatisticsTable mainTable_;  // the widths of the table in the main grid
};

// Puts a statistics table into a grid: rows, bold rows, the centred header cells and the column
// widths from the given width of the grid.
void fillStatisticsGrid(rt::Grid& grid, const StatisticsTable& table, int gridWidth);
// Column widths as percentages of a base width, truncated to whole pixels.
void applyWidthPercents(rt::Grid& grid, const std::vector<double>& percents, int baseWidth);

}  // namespace statistics
