#pragma once
// StatisticsPanelWindow ("统计导航面板"): the small panel over the goods statistics window, a raised
// child overlay of it, in four steps: the document sources with the period, the view, the
// directory of the view and the detail directory. It starts the collection and the computations,
// whose results the statistics window shows. "×" (or a double click) sends it behind the
// statistics window's grids; the window's "打开面板" raises it again. It goes with its window.

#include <functional>
#include <string>

#include <QFrame>

#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"
#include "statistics/core/detail_listing.h"
#include "statistics/core/goods_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rt {
class CheckedListBox;
class ComboBox;
class DateBox;
class ListBox;
class Timer;
class Tree;
}  // namespace rt

namespace statistics {

class GoodsStatisticsWindow;

inline constexpr const char* kPanelCaption = "统计导航面板";
// The views and their root items.
inline constexpr const char* kViewByCategory = "分类汇总";
inline constexpr const char* kViewByGoods = "商品统计";
inline constexpr const char* kViewByPartner = "单位排行";
inline constexpr const char* kRootCategory = "指定类别";
inline constexpr const char* kRootAllGoods = "全部商品";
inline constexpr const char* kRootAllPartners = "所有单位";
inline constexpr const char* kRootOnePartner = "指定单位";
// The busy marker's period while a computation runs.
inline constexpr int kBusyPeriod = 500;

// Notices of the panel stay above every window, as the panel itself does.
common::RuleResult onTop(common::RuleResult r);

class StatisticsPanelWindow : public QFrame {
    Q_OBJECT
public:
    explicit StatisticsPanelWindow(GoodsStatisticsWindow& window);

    GoodsStatisticsWindow& window() { return window_; }

    // The controls, for the computations that read and fill them.
    rt::CheckedListBox& sourceList() { return *sources_; }
    QCheckBox& allSourcesBox() { return *allSources_; }
    rt::ListBox& viewList() { return *views_; }
    rt::Tree& directoryTree() { return *directory_; }
    rt::Tree& detailTree() { return *detailTree_; }
    rt::Tree& partnerTree() { return *partnerTree_; }
    rt::Tree& searchTree() { return *searchTree_; }
    rt::Tree& headerTree() { return *headerTree_; }
    rt::DateBox& startBox() { return *start_; }
    rt::DateBox& endBox() { return *end_; }
    rt::ComboBox& searchField() { return *searchField_; }
    QLineEdit& searchBox() { return *searchBox_; }
    QPushButton& searchButton() { return *searchButton_; }
    QLabel& codeLabel() { return *codeLabel_; }
    QLabel& nameLabel() { return *nameLabel_; }
    rt::ComboBox& level1Box() { return *level1Box_; }
    rt::ComboBox& level2Box() { return *level2Box_; }
    QPushButton& variantButton() { return *variantButton_; }
    QPushButton& detailButton() { return *detailButton_; }
    QRadioButton& order1Radio() { return *order1_; }
    QRadioButton& order2Radio() { return *order2_; }
    rt::Timer& busyMarker() { return *busy_; }
    bool busy() const;

    // Runs work with the busy marker set and the statistics busy window shown.
    void runBusy(const std::function<void()>& work);

    // The collection of the ticked sources and the period into sjk.edb; the window's title and
    // time text follow it. False (nothing changed) on a wrong period.
    bool collect();
    // Ticks or unticks every source, with the caption of 选择框1 to match.
    void setAllSourcesTicked(bool on);
    // The found goods and its variant choosers emptied, the detail grid back to its header.
    void resetPanelParameters();

    // The handlers of the controls.
    void sourceClicked();
    void dateChanged(bool startBox);
    void chooseView(int index);
    void chooseDirectoryItem(int index);
    void chooseParameterOrder(int order);
    void searchBoxFocused();
    void sendBehind();

    // "全部商品": the goods table of every collected line.
    void showAllGoods();

    // The computations of the category directory, the partners, the goods search and the detail
    // listing (statistics_panel_queries.cpp).
    void showCategoryDirectory();
    void showPartnerRanking();
    void listPartners();
    void chooseDetailItem(int index);
    void choosePartnerItem(int index);
    void searchGoods();
    void showVariantStatistics();
    void showDetailListing();
    // A double click on a goods row of the main grid: the detail listing of that goods.
    void drillDownMainRow(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void open();
    // The steps the searches and the drill-down share (statistics_panel_queries.cpp).
    bool anySourceTicked() const;
    void fillParameterCombos(const std::string& header);
    void showGoodsTableOf(const rt::ConditionRoutine& lines);
    // Writes the collected lines if they are owed, before something reads them; a failure is said.
    bool collectedLinesWritten();
    ParameterOrder radioOrder() const;
    void buildDetailListing(ParameterOrder order);
    void searchByArticleCode();
    void showHitStatistics(const ArticleCodeHit& hit);
    void searchByGoodsField(const std::string& field);
    void showParameterStatistics();

    GoodsStatisticsWindow& window_;
    rt::CheckedListBox* sources_ = nullptr;
    QCheckBox* allSources_ = nullptr;
    rt::ListBox* views_ = nullptr;
    rt::Tree *directory_ = nullptr, *detailTree_ = nullptr, *partnerTree_ = nullptr, *searchTree_ = nullptr,
             *headerTree_ = nullptr;
    rt::DateBox *start_ = nullptr, *end_ = nullptr;
    rt::ComboBox* searchField_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel *codeLabel_ = nullptr, *nameLabel_ = nullptr;
    rt::ComboBox *level1Box_ = nullptr, *level2Box_ = nullptr;
    QPushButton *variantButton_ = nullptr, *detailButton_ = nullptr, *close_ = nullptr;
    QRadioButton *order1_ = nullptr, *order2_ = nullptr;
    rt::Timer* busy_ = nullptr;
};

}  // namespace statistics
