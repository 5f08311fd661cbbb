#pragma once
// The partner quick search of the supplier, other-receivable and customer-query windows.

#include <string>

namespace rt {
class Grid;
class TableSession;
}  // namespace rt

namespace partners {

// Cuts the result grid back to its header row and lists (单位编号, 单位名称) of every partner of the
// table whose shortcut begins with searchText; then sets the two columns to 20 % and 76 % of the
// grid's width.
void onPartnerSearchChanged(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                            const std::string& searchText, rt::Grid& results);

// Enter (13) in the search box: the focus goes to the results with the cursor on the first hit.
void onPartnerSearchKey(rt::Grid& results, int keyCode);

}  // namespace partners
