// The panel's category directory, partner lists, goods search and detail listing: they do
// nothing yet, and each has its own definition here to be replaced.

#include "statistics/ui/goods_statistics_window.h"
#include "statistics/ui/statistics_panel_window.h"

namespace statistics {

void StatisticsPanelWindow::showCategoryDirectory() {}
void StatisticsPanelWindow::showPartnerRanking() {}
void StatisticsPanelWindow::listPartners() {}
void StatisticsPanelWindow::chooseDetailItem(int) {}
void StatisticsPanelWindow::choosePartnerItem(int) {}
void StatisticsPanelWindow::searchGoods() {}
void StatisticsPanelWindow::showVariantStatistics() {}
void StatisticsPanelWindow::showDetailListing() {}

}  // namespace statistics
