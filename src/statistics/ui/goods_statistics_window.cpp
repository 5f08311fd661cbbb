/*
 * Runs a window whose two grids share one stacked place, fills the main grid from a
 * StatisticsTable and prints the grid in front. state_.viewLevel records which grid that is:
 * showMainTable, showDetailGrid and goBack set it along with raising the grid, and goBack and
 * printFront branch on it alone. Column widths are kept as percentages, so onResized can work them
 * out again for both grids. The floating panel works on this window's state, session and grids, so
 * it is made after them and deleted before them.
 */
#include "statistics/ui/goods_statistics_window.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "common/ui/grid_report.h"
#include "common/ui/print_layout_window.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/report_sheet.h"
#include "statistics/ui/statistics_panel_window.h"

namespace statistics {

namespace {

// The eleven shared headings plus "实际编号".
constexpr int kMainColumns = 12;
// Two merged title rows and the row of column headings.
constexpr int kDetailHeaderRows = 3;
constexpr int kCentredMainHeader = 11;
constexpr int kPanelBottomGap = 16;
constexpr int kAlignCentre = 5;
// The detail grid's visible columns fill this share of its width.
constexpr double kDetailWidthShare = 0.55;
// One percentage for each of the thirteen detail columns. Columns 1, 11 and 12 get width 0, and
// the rest add up to 99, so they stay within the base width.
const std::vector<double> kDetailWidths{5, 0, 16, 12, 12, 10, 8, 9, 9, 9, 9, 0, 0};

// Both grids append their own last headings to these eleven, so a change here shifts the columns
// of both. Columns 3 and 4 take their titles from the context.
std::vector<std::string> headerTexts(const StatisticsContext& ctx) {
    return {"序号", "商品编号", "商品名称", ctx.level1Title, ctx.level2Title, "数量",
            "单位", "均价",     "金额",     "成本",          "利润"};
}

}  // namespace

// Entry c sizes column c, and columns past the end of the list keep their width. With a base of
// 984, 12 percent is 118.08 and becomes 118 pixels.
void applyWidthPercents(rt::Grid& grid, const std::vector<double>& percents, int baseWidth) {
    for (std::size_t c = 0; c < percents.size(); ++c)
        grid.setColumnWidth(static_cast<int>(c), static_cast<int>(baseWidth * percents[c] / 100.0));
}

// The first row sets the column count, so the other rows are expected to be as long. A table
// without rows leaves the grid with no columns and no rows.
void fillStatisticsGrid(rt::Grid& grid, const StatisticsTable& table, int gridWidth) {
    const int cols = table.rows.empty() ? 0 : static_cast<int>(table.rows.front().size());
    grid.setRowCount(1);
    grid.setColCount(cols);
    grid.setRowCount(static_cast<int>(table.rows.size()));
    for (std::size_t r = 0; r < table.rows.size(); ++r) grid.setRowTexts(static_cast<int>(r), table.rows[r]);
    applyWidthPercents(grid, table.widthPercent, gridWidth);
    if (table.centredHeaderColumns > 0) grid.setAlignment({0, 0, 1, table.centredHeaderColumns}, kAlignCentre);
    // Row numbers outside the grid are skipped, so a table that came back shorter than its bold
    // list does no harm.
    for (int r : table.boldRows)
        if (r >= 0 && r < grid.rowCount()) grid.setBold({r, 0, 1, cols}, true);
}

GoodsStatisticsWindow::GoodsStatisticsWindow(StatisticsContext ctx, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("GoodsStatisticsWindow");
    setCaption(kGoodsStatisticsCaption);
    setGeometry(0, 0, 1000, 640);

    banner_ = rt::makeControl<rt::PictureBox>(this, "欢迎图片框", {0, 0, 1000, 40});
    auto* bannerText = rt::makeControl<QLabel>(banner_, "总账标题", {8, 4, 300, 32}, "商品综合统计");
    QFont big = bannerText->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    bannerText->setFont(big);
    title_ = rt::makeControl<QLabel>(this, "主标题标签", {0, 40, 1000, 32}, "  商品综合统计表");
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(big);
    print_ = rt::makeControl<QPushButton>(this, "打印按钮", {640, 44, 72, 24}, "打印");
    settings_ = rt::makeControl<QPushButton>(this, "设置按钮", {714, 44, 72, 24}, "打印设置");
    openPanel_ = rt::makeControl<QPushButton>(this, "面板按钮", {788, 44, 72, 24}, "打开面板");
    back_ = rt::makeControl<QPushButton>(this, "返回按钮", {862, 44, 72, 24}, "返回");
    grids_ = rt::makeControl<QStackedWidget>(this, "统计表区", {8, 76, 984, 556});
    main_ = new rt::Grid(grids_, "销售统计表");
    main_->setEditable(false);
    detail_ = new rt::Grid(grids_, "明细统计表");
    detail_->setEditable(false);
    grids_->addWidget(main_);
    grids_->addWidget(detail_);
    // Made without a parent, so the destructor has to delete it.
    report_ = new rt::ReportSheet();

    connect(print_, &QPushButton::clicked, this, [this] { printFront(); });
    connect(settings_, &QPushButton::clicked, this, [this] { openPrintSettings(); });
    connect(openPanel_, &QPushButton::clicked, this, [this] { raisePanel(); });
    connect(back_, &QPushButton::clicked, this, [this] { goBack(); });

    setupDetailGridHeader();
    main_->bringToFront();
    setupMainGridHeader();
    // The panel places itself over this window as it is made.
    panel_ = new StatisticsPanelWindow(*this);
    // The positions given above are starting values; this pass lays out the finished window, panel
    // included.
    onResized(width(), height());
}

GoodsStatisticsWindow::~GoodsStatisticsWindow() {
    // The panel goes first, while the state and the tables it works on are still there.
    delete panel_;
    // placeStatisticsPanel and raisePanel test this pointer, so a late call during the teardown
    // returns at once.
    panel_ = nullptr;
    session_.closeAll();
    delete report_;
}

// Leaves just the heading row, which printFront takes as nothing to print. The sales widths are
// stored so that a resize before the first table has percentages to apply.
void GoodsStatisticsWindow::setupMainGridHeader() {
    main_->setRowCount(1);
    main_->setColCount(kMainColumns);
    std::vector<std::string> header = headerTexts(ctx_);
    header.push_back("实际编号");
    main_->setRowTexts(0, header);
    main_->setAlignment({0, 0, 1, kCentredMainHeader}, kAlignCentre);
    main_->setBold({0, 0, 1, kCentredMainHeader}, true);
    mainTable_ = {};
    mainTable_.widthPercent = goodsTableWidths(StatisticsGroup::Sales);
}

// Old merges are undone first, so the header can be set up again. Rows 0 and 1 become full-width
// title lines, which the panel fills with the period and the scope; row 2 holds the headings.
void GoodsStatisticsWindow::setupDetailGridHeader() {
    detail_->unmergeAll();
    detail_->setRowCount(kDetailHeaderRows);
    detail_->setColCount(kDetailColumns);
    detail_->setFixedRows(kDetailHeaderRows);
    detail_->merge({0, 0, 1, kDetailColumns});
    detail_->merge({1, 0, 1, kDetailColumns});
    std::vector<std::string> header = headerTexts(ctx_);
    header.push_back("编号");
    header.push_back("名称");
    detail_->setRowTexts(2, header);
    detail_->setAlignment({2, 0, 1, kDetailColumns}, kAlignCentre);
    detail_->setBold({2, 0, 1, kDetailColumns}, true);
}

// The table is kept because later resizes need its percentages. An error is shown after the grid
// is filled, so whatever rows came with it are already visible.
void GoodsStatisticsWindow::showMainTable(const StatisticsTable& table) {
    main_->bringToFront();
    state_.viewLevel = ViewLevel::Main;
    mainTable_ = table;
    fillStatisticsGrid(*main_, table, gridWidth());
    if (!table.error.empty()) common::showResult(onTop(common::RuleResult::failure(table.error, common::NoticeIcon::Error)));
}

void GoodsStatisticsWindow::showDetailGrid() {
    detail_->bringToFront();
    state_.viewLevel = ViewLevel::Detail;
}

// Read from the stack and not from a grid, so it also holds for the grid that is behind.
int GoodsStatisticsWindow::gridWidth() const { return grids_->width(); }

void GoodsStatisticsWindow::layoutMainGridColumns() { applyWidthPercents(*main_, mainTable_.widthPercent, gridWidth()); }

void GoodsStatisticsWindow::layoutDetailGrid() {
    applyWidthPercents(*detail_, kDetailWidths, static_cast<int>(kDetailWidthShare * gridWidth()));
}

// The buttons are placed from right to left, each from its neighbour, so their order matters. At a
// width of 1000 with buttons 72 wide, they land at 916, 842, 768 and 694. The grids start at 40 +
// 32 + 4 = 76, and a very low window gives them height 0 instead of a negative one.
void GoodsStatisticsWindow::onResized(int width, int height) {
    (void)height;
    const int client = width;
    banner_->setGeometry(0, 0, client, banner_->height());
    title_->setGeometry(0, banner_->height(), client, title_->height());
    back_->move(client - openPanel_->width() - 12, back_->y());
    openPanel_->move(back_->x() - openPanel_->width() - 2, openPanel_->y());
    settings_->move(openPanel_->x() - settings_->width() - 2, settings_->y());
    print_->move(settings_->x() - settings_->width() - 2, print_->y());
    const int top = title_->y() + title_->height() + 4;
    grids_->setGeometry(8, top, title_->width() - 16, std::max(0, this->height() - top - 8));
    // Both layouts read the width of the stack, so they come after its new geometry.
    layoutDetailGrid();
    layoutMainGridColumns();
    placeStatisticsPanel();
}

// The panel does not exist yet while the constructor is still building the controls.
void GoodsStatisticsWindow::placeStatisticsPanel() {
    if (!panel_) return;
    const int top = height() - panel_->height() - kPanelBottomGap;
    const int left = (width() - panel_->width()) / 2;
    panel_->move(left, top);
}

// Also brings the panel back after printFront has lowered it.
void GoodsStatisticsWindow::raisePanel() {
    if (!panel_) return;
    panel_->show();
    panel_->raise();
}

// The main grid keeps its rows while the detail grid is in front, so going back rebuilds nothing.
void GoodsStatisticsWindow::goBack() {
    if (state_.viewLevel == ViewLevel::Main) {
        rt::messageBox(kAtTop, "", rt::kIconInformation | rt::kTopMost);
        return;
    }
    main_->bringToFront();
    state_.viewLevel = ViewLevel::Main;
}

// The detail grid goes through the page setup with its own settings file and section; the main
// grid is printed through the report sheet.
void GoodsStatisticsWindow::printFront() {
    if (state_.viewLevel == ViewLevel::Detail) {
        common::setupGridPrintPage(*detail_, title_->text().toStdString(), goodsPrintSettingsPath(ctx_),
                                   kStatisticsSection);
        return;
    }
    report_->setSource("数据源1");
    report_->setProvider("通用提供者1");
    // One row is the heading alone.
    if (main_->rowCount() <= 1) {
        rt::messageBox(kNothingToPrint, "", rt::kIconInformation | rt::kTopMost);
        return;
    }
    if (panel_) panel_->lower();
    common::GridReportRequest r;
    r.grid = main_;
    r.sheet = report_;
    r.sourceName = "数据源1";
    r.providerName = "通用提供者1";
    r.settingsFile = salesPrintSettingsPath(ctx_);
    r.section = kMainPrintSection;
    r.title = title_->text().toStdString();
    r.paper = "1";
    r.orientation = "2";
    r.font = "黑体,12";
    r.fontSize = "宋体,10";
    r.rowHeight = "60";
    r.layout = 2;
    // The printed line describes the table through the state, so the panel must keep the time,
    // scope and object texts in step with the rows.
    r.leftText = state_.timeText + "    范围：" + state_.scopeText + "  对象：" + state_.objectText;
    r.leftBound = main_->colCount();
    if (!common::printGridReport(r)) return;
    common::showReportAsSectionSays(*report_, r.settingsFile, r.section, r.title);
}

// Works on the main grid even when the detail grid is in front, and uses the same settings file
// and section as printFront does for that grid.
void GoodsStatisticsWindow::openPrintSettings() {
    common::PrintOnlySettingsRequest r;
    r.window = this;
    r.grid = main_;
    r.settingsFile = salesPrintSettingsPath(ctx_);
    r.caption = "商品统计表打印设置";
    r.reportName = title_->text().toStdString();
    r.section = kMainPrintSection;
    r.title = r.reportName;
    r.paper = "2";
    r.orientation = "1";
    r.font = "黑体,12";
    r.fontSize = "宋体,11";
    r.rowHeight = "60";
    r.titleLocked = true;
    common::openStatisticsPrintOnlySettings(r);
}

}  // namespace statistics
