/*
 * Refuses the titles as soon as one holds a separator of the detail text they are stored in.
 */
#include "stock/core/sheet_titles.h"

namespace stock {

std::optional<std::string> sheetTitleRefusal(const SheetTitles& titles) {
    for (const std::string& t : titles)
        if (t.find("※") != std::string::npos || t.find('|') != std::string::npos)
            return std::string("标题中不能含有“※”或“|”");
    return std::nullopt;
}

}  // namespace stock
