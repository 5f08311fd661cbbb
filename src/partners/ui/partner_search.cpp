/*
 * Fills the quick search's result grid anew for each text it is given and moves the keyboard from
 * the search box into that grid.
 */
#include "partners/ui/partner_search.h"

#include "common/ui/show_result.h"
#include "partners/core/partner_search.h"
#include "runtime/ui/grid.h"

namespace partners {

void onPartnerSearchChanged(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                            const std::string& searchText, rt::Grid& results) {
    // Old hits go before anything else, so an emptied search box leaves just the header row and
    // runs no query.
    results.setRowCount(1);
    if (searchText.empty()) return;
    std::string error;
    const std::vector<PartnerHit> hits = findPartnersByShortcut(session, tablePath, password, searchText, &error);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    results.setRowCount(1 + static_cast<int>(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i) results.setRowTexts(static_cast<int>(i) + 1, {hits[i].code, hits[i].name});
    // Integer arithmetic rounds down: a grid 580 wide gives columns of 116 and 440 pixels.
    const int w = results.width();
    results.setColumnWidth(0, w * 20 / 100);
    results.setColumnWidth(1, w * 76 / 100);
}

void onPartnerSearchKey(rt::Grid& results, int keyCode) {
    if (keyCode != 13) return;
    results.setFocus();
    results.setCursor(1, 0);
}

}  // namespace partners
