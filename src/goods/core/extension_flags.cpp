/*
 * Converts a goods' stored "|" text into named flags and back, and maps the editor's column
 * indexes onto the same flags. Reading accepts a text that is short, blank or overlong and records
 * how many items it had; writing gives eight items whatever was read, so a short text comes back
 * complete and anything past item 8 is gone.
 */
#include "goods/core/extension_flags.h"

namespace goods {

namespace {

std::string_view withoutOuterBlanks(std::string_view item) {
    const size_t b = item.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return item.substr(b, item.find_last_not_of(' ') - b + 1);
}

}  // namespace

// Listings read the flags of every goods they show, so the text is walked once, item by item,
// without a list of its items.
ExtensionFlags ExtensionFlags::of(std::string_view text) {
    ExtensionFlags f;
    if (text.empty()) return f;
    size_t from = 0;
    for (int k = 1;; ++k) {
        const size_t bar = text.find('|', from);
        // A trailing "|" leaves from equal to the text's length, which substr answers with an
        // empty view, so "2|" counts as two items.
        const std::string_view item =
            withoutOuterBlanks(text.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
        const bool one = item == "1";
        switch (k) {
        case 1:
            // An unlisted item such as "5" still means stock per cell but leaves quantityItemKnown
            // false, so neither onePerGoods() nor titlesShared() holds; text() would write it back
            // as "1".
            f.quantityPerCell = !item.empty() && item != "0";
            f.titlesPerRow = item == "2";
            f.quantityItemKnown = item.empty() || item == "0" || item == "1" || item == "2";
            break;
        case 2: f.amountPerCell = one; break;
        case 3: f.pricePerCell = one; break;
        case 4: f.itemNumberPerCell = one; break;
        case 5: f.detailPerCell = one; break;
        case 6: f.unitList = one; break;
        case 7: f.discontinued = one; break;
        case 8: f.kit = one; break;
        default: break;
        }
        f.items = k;
        if (bar == std::string_view::npos) break;
        from = bar + 1;
    }
    return f;
}

std::string ExtensionFlags::text() const {
    const auto bit = [](bool on) { return on ? "|1" : "|0"; };
    std::string out = quantityItem();
    // The list order is the stored order of items 2 to 8 and has to match the cases in of().
    for (bool on : {amountPerCell, pricePerCell, itemNumberPerCell, detailPerCell, unitList, discontinued, kit})
        out += bit(on);
    return out;
}

bool ExtensionFlags::managed(int column) const {
    switch (column) {
    case 0: return quantityPerCell;
    case 1: return amountPerCell;
    case 2: return pricePerCell;
    case 3: return itemNumberPerCell;
    case 4: return detailPerCell;
    default: return false;
    }
}

// Leaves items and quantityItemKnown as of() set them, so they describe the text that was read,
// not the changed flags.
void ExtensionFlags::setManaged(int column, bool on) {
    switch (column) {
    case 0:
        // The editor's 数量 writes "2": the goods' 内容 holds the column titles of each row.
        quantityPerCell = titlesPerRow = on;
        break;
    case 1: amountPerCell = on; break;
    case 2: pricePerCell = on; break;
    case 3: itemNumberPerCell = on; break;
    case 4: detailPerCell = on; break;
    default: break;
    }
}

}  // namespace goods
