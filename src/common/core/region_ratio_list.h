#pragma once
// The RegionRatioList: the 提成比例 text of a goods' commission record, one item per sales region in
// the region table's record order, items joined by "/". A plain list (方式 false) holds one ratio
// per item, empty for none; a per-parameter list (方式 true) holds one matrix text of ratios per
// item (rows by "&", cells by "!"). Every reader and writer of the lists goes through here, so the
// ending rule and the item-count rule are written once.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

inline constexpr const char* kRegionRatioSeparator = "/";

class RegionRatioList {
public:
    RegionRatioList() = default;
    explicit RegionRatioList(std::vector<std::string> items) : items_(std::move(items)) {}

    // The items of a stored text, as they stand (blanks kept). An empty text is one empty item.
    static RegionRatioList read(std::string_view text);

    const std::vector<std::string>& items() const { return items_; }
    int size() const { return static_cast<int>(items_.size()); }

    // A plain list: item 1, then "/" and each further item, except that an empty last item is
    // written " / " instead of "/" (a list never ends in a bare "/").
    std::string writePlain() const;
    // A per-parameter list: the items joined by "/" with no special ending.
    std::string writePerParameter() const;

    // The ratio text of the region at `position` (1 = first region), trimmed, from a plain list;
    // nullopt when the list does not hold exactly `regionCount` items (a list written for another
    // set of regions gives no ratio anywhere) or the position is outside.
    std::optional<std::string> plainRatio(int position, int regionCount) const;
    // The matrix text of the region at `position` of a per-parameter list, used wherever the list
    // has an item for that position; nullopt when it has none.
    std::optional<std::string> parameterItem(int position) const;

    // The list of a new goods: `regions` empty items, written as regions - 1 slashes and a space.
    static std::string emptyText(int regions);
    // A region added at the end: every list gets one empty item more.
    static std::string withNewRegion(std::string_view text);
    // The region at `position` (1 = first) deleted: its item goes; a position outside the list
    // leaves the text as it is.
    static std::string withoutRegion(std::string_view text, int position);

private:
    std::vector<std::string> items_;
};

// Cell (row, column), both from 1, of a per-parameter item, trimmed; "" outside the matrix.
std::string parameterCellRatio(std::string_view item, int row, int column);

// The number of a ratio text; an empty, blank or unreadable text is 0.
double ratioValue(std::string_view text);

}  // namespace common
