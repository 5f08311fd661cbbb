#include "goods/core/kit_cells.h"

#include <algorithm>

#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "goods/core/extension_flags.h"
#include "goods/core/goods_navigator_rules.h"
#include "runtime/data/text_helpers.h"

namespace goods {

namespace {

constexpr const char* kComponents = "^";
constexpr const char* kComponentFields = "*";

// The items of a text split at sep, and joined again byte for byte: a composition travels exactly
// as the bundle window wrote it, blanks and empty items included.
std::string joinedExactly(const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += sep;
        out += items[i];
    }
    return out;
}

std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

std::vector<std::string> compositionTitles(const std::string& list) {
    if (list.empty()) return {};
    return common::splitItems(list, common::kMatrixCellSeparator);
}

std::vector<std::string> coloursOf(const GoodsRecord& g) {
    return compositionTitles(common::splitItem(g.header, 1, common::kMatrixRowSeparator));
}

// The sizes a level-2 index counts in for colour `row`: the row's cells of 内容, or the level-2
// titles of 表头 for a goods without 内容.
std::vector<std::string> sizesOf(const GoodsRecord& g, int row) {
    if (g.content.empty()) return compositionTitles(common::splitItem(g.header, 2, common::kMatrixRowSeparator));
    const std::vector<std::string> rows = common::splitItems(g.content, common::kMatrixRowSeparator);
    if (row < 1 || row > static_cast<int>(rows.size())) return {};
    return compositionTitles(rows[static_cast<size_t>(row - 1)]);
}

// The title at a 1-based place, without blanks; "" outside the list.
std::string titleAt(const std::vector<std::string>& titles, int place) {
    if (place < 1 || place > static_cast<int>(titles.size())) return {};
    return withoutBlanks(titles[static_cast<size_t>(place - 1)]);
}

// The 1-based place of a title, 0 when the list lacks it.
int placeOfTitle(const std::vector<std::string>& titles, const std::string& title) {
    for (size_t i = 0; i < titles.size(); ++i)
        if (withoutBlanks(titles[i]) == title) return static_cast<int>(i) + 1;
    return 0;
}

// A stored index: a whole number from 1, else 0 (综合, "0" or empty: no cell chosen).
int storedPlace(const std::string& text) {
    const double x = rt::textToNumber(text);
    if (!(x >= 1) || x > 1e9) return 0;
    return static_cast<int>(x);
}

// One component moved to its cell's place in `after`; false, with *gone, when the cell is gone.
bool followComponent(std::vector<std::string>& f, bool withSizeList, const GoodsRecord& before,
                     const GoodsRecord& after, std::pair<std::string, std::string>* gone) {
    if (f.size() < 4 || f[0] != before.code) return true;
    const int row = storedPlace(f[1]);
    const std::string colour = titleAt(coloursOf(before), row);
    if (colour.empty()) return true;  // the component names no colour
    const int column = storedPlace(f[2]);
    const std::string size = titleAt(sizesOf(before, row), column);
    const int rowNow = placeOfTitle(coloursOf(after), colour);
    // A size not chosen (综合, "0") or naming no title keeps its index; only the colour moves.
    const int columnNow = rowNow > 0 && !size.empty() ? placeOfTitle(sizesOf(after, rowNow), size) : column;
    if (rowNow == 0 || (!size.empty() && columnNow == 0)) {
        if (gone) *gone = {colour, size};
        return false;
    }
    f[1] = std::to_string(rowNow);
    if (!size.empty()) f[2] = std::to_string(columnNow);
    // The copy of the colour's sizes that a kit without a range keeps beside the place.
    if (withSizeList && f.size() >= 5 && !after.content.empty())
        f[4] = common::splitItem(after.content, rowNow, common::kMatrixRowSeparator);
    return true;
}

std::optional<std::string> followComposition(const std::string& composition, bool withSizeList,
                                             const GoodsRecord& before, const GoodsRecord& after,
                                             std::pair<std::string, std::string>* gone) {
    std::vector<std::string> components = common::splitItems(composition, kComponents);
    for (std::string& c : components) {
        std::vector<std::string> f = common::splitItems(c, kComponentFields);
        if (!followComponent(f, withSizeList, before, after, gone)) return std::nullopt;
        c = joinedExactly(f, kComponentFields);
    }
    return joinedExactly(components, kComponents);
}

}  // namespace

std::string kitCellInUseMessage(const std::string& kitCode, const std::string& kitName, const std::string& goodsCode,
                                const std::string& colour, const std::string& size) {
    return "套餐" + kitCode + "（" + kitName + "）的构成用到" + goodsCode + "的" + colour + "/" + size +
           "，请先在套餐合成中改掉它";
}

std::optional<std::string> compositionAfter(const std::string& composition, bool ranged, const GoodsRecord& before,
                                            const GoodsRecord& after, std::pair<std::string, std::string>* gone) {
    if (!ranged) return followComposition(composition, true, before, after, gone);
    // One composition per cell of the kit's own matrix; the 累计 row and 合计 column hold none
    // and hold no component either, so they pass unchanged.
    std::vector<std::string> rows = common::splitItems(composition, common::kMatrixRowSeparator);
    for (std::string& row : rows) {
        std::vector<std::string> cells = common::splitItems(row, common::kMatrixCellSeparator);
        for (std::string& cell : cells) {
            auto moved = followComposition(cell, false, before, after, gone);
            if (!moved) return std::nullopt;
            cell = std::move(*moved);
        }
        row = joinedExactly(cells, common::kMatrixCellSeparator);
    }
    return joinedExactly(rows, common::kMatrixRowSeparator);
}

std::optional<KitCellFollowing> followKitCells(rt::TableSession& session, const std::string& goodsPath,
                                               const GoodsRecord& before, const GoodsRecord& after) {
    KitCellFollowing out;
    if (before.code.empty() || !session.select(goodsPath)) return std::nullopt;
    for (bool at = session.first(); at && !session.isPastEnd(); at = session.next()) {
        const std::string flags = session.read(kGoodsFlags).text();
        if (!ExtensionFlags::of(flags).kit) continue;
        const std::string composition = session.read(kGoodsTotalQuantity).text();
        if (composition.find(before.code) == std::string::npos) continue;
        std::pair<std::string, std::string> gone;
        const auto moved = compositionAfter(composition, !ExtensionFlags::of(flags).onePerGoods(), before, after, &gone);
        if (!moved) {
            out.refusal = kitCellInUseMessage(session.read(kGoodsCode).text(), session.read(kGoodsName).text(),
                                              before.code, gone.first, gone.second);
            out.compositions.clear();
            return out;
        }
        if (*moved != composition) out.compositions.emplace_back(session.recordNumber(), *moved);
    }
    return out;
}

bool writeKitCells(rt::TableSession& session, const std::string& goodsPath, const KitCellFollowing& following) {
    if (following.compositions.empty()) return true;
    if (!session.select(goodsPath)) return false;
    for (const auto& [record, composition] : following.compositions)
        if (!session.gotoRecord(record) || !session.replace({{kGoodsTotalQuantity, rt::Value(composition)}}))
            return false;
    return true;
}

}  // namespace goods
