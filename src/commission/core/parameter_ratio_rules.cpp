/*
 * Lays out the panel in which one region's ratios are edited per parameter combination, and turns
 * the edited ratios back into the region cell's matrix text. The goods' flags choose the kind of
 * panel, the header gives the values of the two levels, and the stored cell fills in the ratios.
 * Both directions number the combinations as first-level index times second-level count plus
 * second-level index, so the row order must stay the same in both.
 */
#include "commission/core/parameter_ratio_rules.h"

#include <algorithm>
#include <cmath>

#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/text_helpers.h"

namespace commission {

namespace {

// The values of one "&"-part of the header; none for an empty or blank part.
std::vector<std::string> headerValues(const std::string& header, int part) {
    // Parts count from 1. A blank part yields no values at all, so its level counts 0 and the
    // layout below treats it as missing.
    const std::string piece = common::splitItem(header, part, common::kMatrixRowSeparator);
    if (common::trimSpaces(piece).empty()) return {};
    return common::splitItems(piece, common::kMatrixCellSeparator);
}

// A column wide enough for its longest value at `perByte` pixels per GBK byte, at least 50.
int valueColumnWidth(const std::vector<std::string>& values, double perByte) {
    int widest = 0;
    for (const std::string& v : values) widest = std::max(widest, rt::gbkLength(v));
    // At 7.5 pixels a value of 8 bytes gives 60; one of 6 bytes gives 45 and is raised to 50, as
    // is an empty list.
    return std::max(50, static_cast<int>(std::lround(widest * perByte)));
}

}  // namespace

ParameterRatioLayout parameterRatioLayout(const std::string& flags, const std::string& header,
                                          const std::string& content, const std::string& regionCell) {
    ParameterRatioLayout out;
    const goods::ExtensionFlags mode = goods::ExtensionFlags::of(flags);
    if (mode.onePerGoods()) return out;
    if (!mode.quantityItemKnown) {
        out.kind = ParameterPanelKind::HeaderOnly;
        return out;
    }
    out.kind = ParameterPanelKind::Combinations;
    const std::vector<std::string> level1 = headerValues(header, 1), level2 = headerValues(header, 2);
    const int F = static_cast<int>(level1.size()), S = static_cast<int>(level2.size());
    out.level1Count = F;
    out.level2Count = S;

    common::TextGrid pairs;  // mode "2": the second-level value of each existing pair
    std::vector<std::string> shownLevel2;
    if (mode.titlesPerRow && F > 0 && S > 0)
        pairs = common::textToGrid2D(content, common::kMatrixRowSeparator, common::kMatrixCellSeparator, F, S);
    for (int i = 0; i < F; ++i)
        for (int j = 0; j < S; ++j) {
            ParameterRatioRow row;
            row.level2 = !mode.titlesPerRow ? level2[static_cast<size_t>(j)] : pairs[static_cast<size_t>(i)][static_cast<size_t>(j)];
            // The first-level value stands only on the first row of its group: with 2 by 3 values,
            // on rows 0 and 3.
            if (j == 0) {
                row.level1 = level1[static_cast<size_t>(i)];
                row.hidden = row.level1.empty();
            }
            // Hidden rows are still added, since leaving one out would shift the index of every
            // later combination.
            if (row.level2.empty()) row.hidden = true;
            if (mode.titlesPerRow) shownLevel2.push_back(row.level2);
            out.rows.push_back(std::move(row));
        }
    const double perByte = !mode.titlesPerRow ? 7.5 : 8.0;
    out.level1Width = valueColumnWidth(level1, perByte);
    out.level2Width = valueColumnWidth(!mode.titlesPerRow ? level2 : shownLevel2, perByte);

    if (regionCell.empty()) return out;
    // A stored text exists but there are no combinations to place it on, so the notice is given
    // instead of dropping the ratios silently.
    if (F == 0 || S == 0) {
        out.notice = common::RuleResult::failure(kParameterLayoutError);
        return out;
    }
    const common::TextGrid ratios =
        common::textToGrid2D(regionCell, common::kMatrixRowSeparator, common::kMatrixCellSeparator, F, S);
    for (int i = 0; i < F; ++i)
        for (int j = 0; j < S; ++j) {
            // With S = 3, i = 1 and j = 2 this is row 5, the place the first loop gave that pair.
            ParameterRatioRow& row = out.rows[static_cast<size_t>(i * S + j)];
            // The space a stored empty last cell carries is no part of its ratio.
            if (!row.hidden) row.ratio = common::trimSpaces(ratios[static_cast<size_t>(i)][static_cast<size_t>(j)]);
        }
    return out;
}

std::optional<std::string> collectParameterRatios(const std::vector<std::string>& ratios, int level1Count,
                                                  int level2Count) {
    if (level1Count <= 0 || level2Count <= 0) return std::nullopt;
    common::TextGrid matrix(static_cast<size_t>(level1Count), std::vector<std::string>(static_cast<size_t>(level2Count)));
    for (int i = 0; i < level1Count; ++i)
        for (int j = 0; j < level2Count; ++j) {
            const size_t d = static_cast<size_t>(i * level2Count + j);
            // Ratios missing at the end leave their cells empty, and surplus ones are ignored.
            // Each is made plain here because ratioListOf passes per-parameter cells on unchanged.
            if (d < ratios.size()) matrix[static_cast<size_t>(i)][static_cast<size_t>(j)] = rt::plainNumberText(ratios[d]);
        }
    return common::grid2DToText(matrix, common::kMatrixRowSeparator, common::kMatrixCellSeparator);
}

std::string parameterPanelLabel(const std::string& goodsName, const std::string& regionName) {
    return "/商品名称：" + goodsName + "\r\n/当前区域：" + regionName;
}

}  // namespace commission
