/*
 * Keeps the ratios of a goods as one text per sales region, split at "/", and writes them back in
 * two forms. Positions count from 1, so each access checks the range and then subtracts 1. Adding
 * or deleting a region works on the stored text itself, which keeps its item count in step with
 * the region table, as plainRatio requires.
 */
#include "common/core/region_ratio_list.h"

#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace common {

RegionRatioList RegionRatioList::read(std::string_view text) {
    return RegionRatioList(splitItems(text, kRegionRatioSeparator));
}

std::string RegionRatioList::writePlain() const {
    std::string out;
    for (size_t i = 0; i < items_.size(); ++i) {
        // Items "5", "3" and "" give "5/3 / ". The blanks this adds around the slash are trimmed
        // by plainRatio after a later read. A single empty item gets no slash, hence i > 0.
        const bool emptyLast = i > 0 && i + 1 == items_.size() && trimSpaces(items_[i]).empty();
        if (emptyLast) {
            out += " / ";
            break;
        }
        if (i > 0) out += kRegionRatioSeparator;
        out += items_[i];
    }
    return out;
}

std::string RegionRatioList::writePerParameter() const {
    std::string out;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) out += kRegionRatioSeparator;
        out += items_[i];
    }
    return out;
}

std::optional<std::string> RegionRatioList::plainRatio(int position, int regionCount) const {
    if (size() != regionCount || position < 1 || position > size()) return std::nullopt;
    return trimSpaces(items_[static_cast<size_t>(position - 1)]);
}

std::optional<std::string> RegionRatioList::parameterItem(int position) const {
    if (position < 1 || position > size()) return std::nullopt;
    return items_[static_cast<size_t>(position - 1)];
}

std::string RegionRatioList::emptyText(int regions) {
    // Three regions give "// ", which splits into three items, the last a blank; one region gives
    // just the blank.
    return (regions > 1 ? std::string(static_cast<size_t>(regions - 1), '/') : std::string()) + " ";
}

std::string RegionRatioList::withNewRegion(std::string_view text) {
    std::vector<std::string> items = splitItems(text, kRegionRatioSeparator);
    items.emplace_back();
    return joinItems(items, kRegionRatioSeparator);
}

std::string RegionRatioList::withoutRegion(std::string_view text, int position) {
    std::vector<std::string> items = splitItems(text, kRegionRatioSeparator);
    if (position < 1 || position > static_cast<int>(items.size())) return std::string(text);
    items.erase(items.begin() + (position - 1));
    return joinItems(items, kRegionRatioSeparator);
}

std::string parameterCellRatio(std::string_view item, int row, int column) {
    if (row < 1 || column < 1) return {};
    const TextGrid grid = textToGrid2D(item, kMatrixRowSeparator, kMatrixCellSeparator);
    // Rows may differ in length, so the column is checked against its own row: "1!2&3" has a cell
    // (1, 2) but no (2, 2).
    if (row > static_cast<int>(grid.size()) || column > static_cast<int>(grid[static_cast<size_t>(row - 1)].size()))
        return {};
    return trimSpaces(grid[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)]);
}

double ratioValue(std::string_view text) { return rt::textToNumber(trimSpaces(text)); }

}  // namespace common
