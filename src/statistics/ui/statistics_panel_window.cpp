/*
 * Builds the navigation panel over the goods statistics window and turns its controls into
 * collections and computations. The constructor creates and wires the controls, then fills them
 * from the window's context. Choosing a view collects the ticked sources for the period and offers
 * root items in the directory; choosing a root runs the matching computation, with results going
 * to the window's grids. Session, state and context belong to the window and are shared through
 * `window_`. Changing a source or date empties the directory, so a view has to be chosen again
 * before anything can be picked there.
 */
#include "statistics/ui/statistics_panel_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/busy_window.h"
#include "common/ui/show_result.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/tree.h"
#include "statistics/core/collection.h"
#include "statistics/core/tables.h"
#include "statistics/ui/goods_statistics_window.h"

namespace statistics {

namespace {

constexpr int kPanelWidth = 800;
constexpr int kPanelHeight = 250;
// Row count the detail grid is cut back to on a reset, so these top rows survive while the listing
// below them goes.
constexpr int kPanelDetailHeaderRows = 3;

}  // namespace

common::RuleResult onTop(common::RuleResult r) {
    // The flag is ORed into the icon's bits, so the icon itself is kept. The casts are there
    // because the combined value is not one of the enum's own constants. A result without notices
    // passes through unchanged.
    for (auto& n : r.notices) n.icon = static_cast<common::NoticeIcon>(static_cast<int>(n.icon) | rt::kTopMost);
    return r;
}

// The window is the Qt parent, so it deletes the panel. Its main grid, context, state and session
// must already exist here, because `build()` connects to the grid and `open()` uses the others.
StatisticsPanelWindow::StatisticsPanelWindow(GoodsStatisticsWindow& window) : QFrame(&window), window_(window) {
    setObjectName("StatisticsPanelWindow");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    build();
    open();
}

void StatisticsPanelWindow::build() {
    resize(kPanelWidth, kPanelHeight);
    auto* caption = rt::makeControl<QLabel>(this, "面板标题", {8, 2, 200, 20}, kPanelCaption);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    // Placed from the right edge: with a width of 800 the button starts at 772 and ends at 796,
    // leaving a 4 pixel margin.
    close_ = rt::makeControl<QPushButton>(this, "超级按钮1", {kPanelWidth - 28, 2, 24, 20}, "×");

    rt::makeControl<QLabel>(this, "步骤1", {8, 24, 140, 18}, "1、单据来源");
    sources_ = rt::makeControl<rt::CheckedListBox>(this, "单据来源列表框", {8, 44, 170, 76});
    allSources_ = rt::makeControl<QCheckBox>(this, "选择框1", {8, 122, 60, 20}, "全选");
    rt::makeControl<QLabel>(this, "开始标签", {8, 146, 34, 22}, "开始");
    start_ = rt::makeControl<rt::DateBox>(this, "日期框1", {42, 146, 136, 22});
    rt::makeControl<QLabel>(this, "结束标签", {8, 172, 34, 22}, "结束");
    end_ = rt::makeControl<rt::DateBox>(this, "日期框2", {42, 172, 136, 22});

    rt::makeControl<QLabel>(this, "步骤2", {186, 24, 104, 18}, "2、统计方式");
    views_ = rt::makeControl<rt::ListBox>(this, "统计方式列表框", {186, 44, 104, 150});
    for (const char* v : {kViewByCategory, kViewByGoods, kViewByPartner}) views_->add(v);

    rt::makeControl<QLabel>(this, "步骤3", {298, 24, 124, 18}, "3、分类目录");
    directory_ = rt::makeControl<rt::Tree>(this, "分类目录树型框", {298, 44, 124, 150});

    rt::makeControl<QLabel>(this, "步骤4", {430, 24, 180, 18}, "4、明细目录");
    // The detail, partner and search trees share one rectangle. The other two start hidden, so
    // whichever code shows one of them must hide the one in view.
    detailTree_ = rt::makeControl<rt::Tree>(this, "明细树型框", {430, 44, 180, 150});
    partnerTree_ = rt::makeControl<rt::Tree>(this, "单位树形框", {430, 44, 180, 150});
    partnerTree_->hide();
    searchTree_ = rt::makeControl<rt::Tree>(this, "搜索树型框", {430, 44, 180, 150});
    searchTree_->hide();
    headerTree_ = rt::makeControl<rt::Tree>(this, "表头框", {618, 98, 174, 96});

    rt::makeControl<QLabel>(this, "自定义统计", {618, 24, 174, 18}, "自定义统计");
    searchField_ = rt::makeControl<rt::ComboBox>(this, "组合框1", {618, 44, 84, 22});
    for (const char* f : {"货号", "商品名称", "商品编号", "助记码"}) searchField_->add(f);
    searchBox_ = rt::makeControl<QLineEdit>(this, "快捷编辑框", {618, 70, 118, 22});
    searchButton_ = rt::makeControl<QPushButton>(this, "按钮1", {740, 70, 52, 22}, "统计");
    codeLabel_ = rt::makeControl<QLabel>(this, "查询编号标签", {706, 44, 86, 22}, "暂未指定");

    nameLabel_ = rt::makeControl<QLabel>(this, "名称标签", {8, 200, 170, 20}, "暂未指定");
    rt::makeControl<QLabel>(this, "参数1标签", {186, 200, 40, 20}, "参数1");
    level1Box_ = rt::makeControl<rt::ComboBox>(this, "横向组合框", {226, 200, 96, 22});
    rt::makeControl<QLabel>(this, "参数2标签", {330, 200, 40, 20}, "参数2");
    level2Box_ = rt::makeControl<rt::ComboBox>(this, "纵向组合框", {370, 200, 96, 22});
    variantButton_ = rt::makeControl<QPushButton>(this, "设置按钮1", {474, 200, 60, 22}, "统计");
    detailButton_ = rt::makeControl<QPushButton>(this, "明细按钮", {540, 200, 80, 22}, "生成明细");
    order1_ = rt::makeControl<QRadioButton>(this, "单选框1", {8, 224, 300, 20});
    order2_ = rt::makeControl<QRadioButton>(this, "单选框2", {330, 224, 290, 20});
    busy_ = rt::makeControl<rt::Timer>(this, "时钟1");

    connect(sources_, &rt::CheckedListBox::clickedAt, this, [this](int) { sourceClicked(); });
    connect(allSources_, &QCheckBox::clicked, this, [this](bool on) { setAllSourcesTicked(on); });
    connect(start_, &rt::DateBox::changed, this, [this](const rt::DateTime&) { dateChanged(true); });
    connect(end_, &rt::DateBox::changed, this, [this](const rt::DateTime&) { dateChanged(false); });
    connect(views_, &rt::ListBox::chosen, this, [this](int i) { chooseView(i); });
    // Selection changes caused by code are dropped here and in the two trees below; only the
    // others reach the handlers. Without the test, a reset made by one handler could start
    // another.
    connect(directory_, &rt::Tree::selectionChangedBy, this, [this](int item, int cause) {
        if (cause != rt::Tree::ByProgram) chooseDirectoryItem(item);
    });
    connect(detailTree_, &rt::Tree::selectionChangedBy, this, [this](int item, int cause) {
        if (cause != rt::Tree::ByProgram) chooseDetailItem(item);
    });
    connect(partnerTree_, &rt::Tree::selectionChangedBy, this, [this](int item, int cause) {
        if (cause != rt::Tree::ByProgram) choosePartnerItem(item);
    });
    connect(searchButton_, &QPushButton::clicked, this, [this] { searchGoods(); });
    connect(searchBox_, &QLineEdit::returnPressed, this, [this] { searchGoods(); });
    connect(variantButton_, &QPushButton::clicked, this, [this] { showVariantStatistics(); });
    connect(detailButton_, &QPushButton::clicked, this, [this] { showDetailListing(); });
    connect(order1_, &QRadioButton::clicked, this, [this] { chooseParameterOrder(1); });
    connect(order2_, &QRadioButton::clicked, this, [this] { chooseParameterOrder(2); });
    connect(close_, &QPushButton::clicked, this, [this] { sendBehind(); });
    // The sender is the window's grid, but passing `this` as context ends the connection when the
    // panel is destroyed, so the lambda cannot outlive it.
    connect(&window_.mainGrid(), &rt::Grid::cellDoubleClicked, this,
            [this](int row, int, int, int) { drillDownMainRow(row); });
    // QLineEdit has no signal for gaining focus, so the panel watches the box's events in
    // `eventFilter()`.
    searchBox_->installEventFilter(this);
}

void StatisticsPanelWindow::open() {
    const StatisticsContext& ctx = window_.context();
    const rt::DateTime today = rt::today();
    start_->setValue(today);
    end_->setValue(today);
    setStatisticsYear(window_.state(), ctx, start_->value().year);
    common::showResult(onTop(preparePanelTables(window_.session(), ctx, window_.state())));
    sources_->clear();
    // Entries are added in the order of `ctx.sourceTypes`. `collect()` relies on this, as it pairs
    // ticks and sources by index.
    for (const StatisticsSource& s : ctx.sourceTypes) sources_->add(s.name + "单");
    searchField_->setCurrentIndex(0);
    window_.state().viewLevel = ViewLevel::Main;
    allSources_->setChecked(true);
    // `setChecked()` does not emit `clicked`, so the list and the caption have to be brought into
    // line by this explicit call.
    setAllSourcesTicked(true);
    window_.placeStatisticsPanel();
    order1_->setText(QString::fromStdString("按" + ctx.level1Title + "—>" + ctx.level2Title + "排列"));
    order2_->setText(QString::fromStdString("按" + ctx.level2Title + "—>" + ctx.level1Title + "排列"));
    // The stored order is "1" or "2", as `chooseParameterOrder()` writes it; with any other value
    // neither radio button gets checked here. Checking one by code emits no `clicked`, so opening
    // the panel neither saves the order nor builds a listing.
    const std::string order = parameterOrder(ctx);
    if (order == "2") order2_->setChecked(true);
    if (order == "1") order1_->setChecked(true);
    show();
    raise();
}

bool StatisticsPanelWindow::busy() const { return busy_->busy(); }

// Runs `work` synchronously, so lambdas may capture the caller's locals by reference. Calls must
// not be nested: the inner one would set the period to 0 while the outer work is still running.
void StatisticsPanelWindow::runBusy(const std::function<void()>& work) {
    busy_->setPeriod(kBusyPeriod);
    common::showBusyWindow(common::BusyModule::Statistics, busy_, &window_);
    work();
    busy_->setPeriod(0);
}

bool StatisticsPanelWindow::collect() {
    const StatisticsContext& ctx = window_.context();
    CollectionRequest request;
    request.docFolder = ctx.docFolder;
    request.sources = ctx.sourceTypes;
    // `ticked[i]` belongs to `sources[i]`: with three sources and only the second ticked, the
    // request carries false, true, false.
    for (int i = 0; i < sources_->count(); ++i) request.ticked.push_back(sources_->checked(i));
    request.start = start_->value();
    request.end = end_->value();
    request.password = ctx.dbPassword;
    // Tested before the session is closed, so a wrong period leaves the previous collection, title
    // and time text as they were.
    if (periodYears(request.start, request.end).empty()) {
        common::showResult(onTop(common::RuleResult::failure(kWrongPeriod, common::NoticeIcon::Error)));
        return false;
    }
    // A busy window left over from an interrupted run goes first.
    busy_->setPeriod(0);
    window_.session().closeAll();
    Collection c;
    runBusy([&] { c = window_.state().sortedLines.collect(window_.session(), request); });
    // Title and time text change only on success, so after a failed run they still describe the
    // last good one. The notices are shown either way.
    if (c.result.ok) {
        window_.titleLabel().setText(QString::fromStdString(c.title));
        window_.state().timeText = c.timeText;
    }
    common::showResult(onTop(c.result));
    return c.result.ok;
}

void StatisticsPanelWindow::setAllSourcesTicked(bool on) {
    sources_->checkAll(on);
    // The caption names what the next click will do, not the present state: once everything is
    // ticked it offers to cancel.
    allSources_->setText(on ? "取消" : "全选");
}

void StatisticsPanelWindow::resetPanelParameters() {
    level1Box_->clear();
    level1Box_->setEditText({});
    level2Box_->clear();
    level2Box_->setEditText({});
    codeLabel_->clear();
    nameLabel_->clear();
    window_.detailGrid().setRowCount(kPanelDetailHeaderRows);
}

// What is on display was computed for the old set of sources, so the view is deselected too.
// Choosing one again goes through `chooseView()`, which collects anew.
void StatisticsPanelWindow::sourceClicked() {
    resetPanelParameters();
    views_->setCurrent(-1);
    directory_->setCurrent(-1);
    detailTree_->setCurrent(-1);
    directory_->clearItems();
    headerTree_->clearItems();
}

void StatisticsPanelWindow::dateChanged(bool startBox) {
    const rt::DateBox* box = startBox ? start_ : end_;
    // The year follows whichever box changed last. With a start in December 2023, moving the end
    // to January 2024 makes it 2024.
    setStatisticsYear(window_.state(), window_.context(), box->value().year);
    directory_->setCurrent(-1);
    detailTree_->setCurrent(-1);
    directory_->clearItems();
    headerTree_->clearItems();
    // Only a new start date deselects the view; a new end date leaves it marked although the
    // directory is now empty.
    if (startBox) views_->setCurrent(-1);
    resetPanelParameters();
}

void StatisticsPanelWindow::chooseView(int index) {
    // A negative index means no selection, which is what the resets in `sourceClicked()` and
    // `dateChanged()` set.
    if (index < 0) return;
    resetPanelParameters();
    detailTree_->setCurrent(-1);
    headerTree_->clearItems();
    directory_->setCurrent(-1);
    directory_->clearItems();
    collect();
    // Cuts the main grid to its first row, so no rows of the previous view remain beside the new
    // directory.
    window_.mainGrid().setRowCount(1);
    const std::string view = views_->itemText(index);
    // The texts compared are the constants `build()` put into the list, so at most one branch
    // applies. The partner view is the one with two roots.
    if (view == kViewByCategory) directory_->addItem(-1, kRootCategory);
    if (view == kViewByGoods) directory_->addItem(-1, kRootAllGoods);
    if (view == kViewByPartner) {
        directory_->addItem(-1, kRootAllPartners);
        directory_->addItem(-1, kRootOnePartner);
    }
}

void StatisticsPanelWindow::chooseDirectoryItem(int index) {
    // Must come first: the next step closes the session's tables, which a running computation may
    // still be using.
    if (busy()) return;
    window_.session().closeAll();
    resetPanelParameters();
    // Dispatch goes by title, not position. With no selection the session is still closed and the
    // parameters reset, but the main grid keeps its rows.
    const std::string item = index < 0 ? std::string() : directory_->title(index);
    if (item.empty()) return;
    window_.mainGrid().setRowCount(1);
    // Called without `runBusy()`, unlike the other three, because `showAllGoods()` sets the marker
    // itself.
    if (item == kRootAllGoods) showAllGoods();
    if (item == kRootCategory) runBusy([this] { showCategoryDirectory(); });
    if (item == kRootAllPartners) runBusy([this] { showPartnerRanking(); });
    if (item == kRootOnePartner) runBusy([this] { listPartners(); });
}

void StatisticsPanelWindow::showAllGoods() {
    const StatisticsContext& ctx = window_.context();
    StatisticsTable table;
    // Asks the same `sortedLines` object that `collect()` ran on, so a collection has to come
    // first. The marker covers only the computation and is off again before the table is shown.
    runBusy([&] {
        table = window_.state().sortedLines.showGoods(window_.session(), ctx.dbPassword, ctx.group,
                                                      ctx.level1Title, ctx.level2Title);
    });
    window_.state().scopeText = "商品统计";
    window_.state().objectText = kRootAllGoods;
    window_.showMainTable(table);
}

void StatisticsPanelWindow::chooseParameterOrder(int order) {
    QRadioButton* radio = order == 1 ? order1_ : order2_;
    if (!radio->isChecked()) return;
    // Saved before the listing is built, so the choice is kept for the next `open()`. For example,
    // order 2 is stored as "2", which checks the second button there.
    saveParameterOrder(window_.context(), std::to_string(order));
    showDetailListing();
}

void StatisticsPanelWindow::searchBoxFocused() {
    // Selecting the old text lets the next typed character replace it.
    if (!searchBox_->text().isEmpty()) searchBox_->selectAll();
    detailTree_->setCurrent(-1);
    headerTree_->clearItems();
}

bool StatisticsPanelWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchBox_ && event->type() == QEvent::FocusIn) searchBoxFocused();
    // The base result is passed on so that the box still receives its focus event; returning true
    // would swallow it.
    return QFrame::eventFilter(watched, event);
}

// Only the stacking order changes. The panel is not closed or hidden, so its selections are still
// there when it is raised again.
void StatisticsPanelWindow::sendBehind() { lower(); }

// Qt passes mouse events that a child ignores up to its parent, so a double click on a plain label
// can arrive here as well as one on the bare frame.
void StatisticsPanelWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    sendBehind();
}

}  // namespace statistics
