/*
 * Turns the stored composition of a kit into the price, cost, commission ratio and component texts
 * of one bill line. expandBundle goes over the components twice: the first pass looks up each
 * goods, fills two parallel text grids and sums price and cost, and the second weights the
 * commission ratios by the price amounts of the first. Goods and commission records arrive through
 * the closures setKitLookups puts into the context, so that has to run before an expansion;
 * without findGoods a component counts as missing.
 */
#include "bills/core/detail/detail_kits.h"

#include <cmath>

#include "bills/core/detail/line_cells.h"
#include "common/core/matrix_text.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "runtime/data/table_value.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

using linecells::withoutBlanks;

inline constexpr const char* kCaret = "^";
inline constexpr const char* kStar = "*";

// Reads a stored matrix row or column as a whole index from 1 and drops decimals: "2.7" gives 2.
// The negated comparison also turns NaN into 0, and the upper bound keeps the cast within int. 0
// stands for no cell: titleOr then answers 综合 and matrixCell an empty text.
int indexOf(const std::string& text) {
    const double x = rt::textToNumber(text);
    if (!(x >= 1) || x > 1e9) return 0;
    return static_cast<int>(x);
}

// Title n of a "!"-joined list, or 综合 when the list is shorter.
std::string titleOr(const std::string& list, int n) {
    const std::vector<std::string> titles =
        list.empty() ? std::vector<std::string>{} : common::splitItems(list, common::kMatrixCellSeparator);
    if (n < 1 || n > static_cast<int>(titles.size())) return kGeneralTitle;
    return titles[static_cast<size_t>(n - 1)];
}

}  // namespace

std::string commissionRatioOf(const goods::CommissionRecord& record, const CommissionContext& context, int matrixRow,
                              int matrixColumn) {
    // Both give the region's ratio with the add-on reduction already applied once.
    if (rt::Value(record.mode).logical())
        return regionCellCommissionRate(record.ratio, context, matrixRow, matrixColumn);
    return regionCommissionRate(record.ratio, context);
}

void setKitLookups(KitContext& context, rt::TableSession& session, const DetailTables& tables,
                   const std::string& commissionTablePath) {
    // The session is captured by reference and has to outlive the context; paths and password are
    // copied, so the caller's tables may go out of scope.
    context.findGoods = [&session, tables](const std::string& code) { return findGoodsByCode(session, tables, code); };
    const std::string password = tables.password;
    context.findCommission = [&session, commissionTablePath,
                              password](const std::string& code) -> std::optional<goods::CommissionRecord> {
        std::string error;
        common::TableUse use(session, commissionTablePath, password, error);
        // A table that cannot be opened gives the same answer as a code without a record: no
        // commission.
        if (!use) return std::nullopt;
        std::optional<goods::CommissionRecord> hit;
        session.findFirst([&](const rt::Row& r) {
            const rt::Value v = r.get(goods::kGoodsCode);
            const std::string* raw = v.rawText();
            if ((raw ? *raw : v.text()) != code) return false;
            // The record is read while its row is at hand, inside the condition; returning true
            // then ends the search at the first match.
            hit = common::RecordCodec<goods::CommissionRecord>::read(r);
            return true;
        });
        return hit;
    };
}

KitResult expandBundle(const std::string& composition, const KitContext& context) {
    KitResult out;
    const std::string trimmed = common::trimSpaces(composition);
    if (trimmed.empty()) return out;
    const std::vector<std::string> components = common::splitItems(trimmed, kCaret);
    const size_t n = components.size();
    // Both grids start with empty texts at full width, so a field not set below still takes its
    // place in the joined text and the field numbers after it hold.
    common::TextGrid S(n, std::vector<std::string>(kBundleStockFieldCount));
    common::TextGrid L(n, std::vector<std::string>(kBundleLineFieldCount));
    std::vector<std::vector<std::string>> fields(n);
    double price = 0, cost = 0;

    for (size_t i = 0; i < n; ++i) {
        fields[i] = common::splitItems(components[i], kStar);
        const std::vector<std::string>& f = fields[i];
        // A kit kept by colour and size stores four fields per component, the others five.
        if (f.size() < 4) return {};
        const std::optional<DetailGoods> g = context.findGoods ? context.findGoods(f[0]) : std::nullopt;
        if (!g) {
            out.status = KitResult::Status::MissingComponent;
            return out;
        }
        const int r = indexOf(f[1]), c = indexOf(f[2]);
        const std::string flags = withoutBlanks(g->flags);
        auto& s = S[i];
        auto& l = L[i];
        s[0] = f[0];
        s[1] = flags;
        s[2] = f[3];
        s[6] = f[1];
        s[7] = f[2];
        l[0] = f[0];
        // The same form as actualCode, built from the stored texts: code A1, row 2, column 3 gives
        // A123.
        l[1] = f[0] + f[1] + f[2];
        l[2] = g->name;
        l[5] = f[3];
        l[6] = goods::baseUnitOf(g->units, "&", "!");

        // The cost comes from the goods' totals, unless the goods keeps an amount per cell: then
        // the bill warehouse's pair is read at the component's cell.
        std::string qText = g->totalQuantity, aText = g->totalAmount;
        if (goods::keptPerParameterCell(flags, g->header)) {
            if (goods::ExtensionFlags::of(flags).amountPerCell) {
                qText = g->stockQuantity;
                aText = g->stockAmount;
            }
            s[4] = l[3] = titleOr(common::splitItem(g->header, 1, common::kMatrixRowSeparator), r);
            // Without the fifth field the component's own titles of that row name the column.
            std::string columnTitles;
            if (f.size() >= 5) columnTitles = f[4];
            else if (goods::ExtensionFlags::of(flags).titlesPerRow)
                columnTitles = common::splitItem(g->content, r, common::kMatrixRowSeparator);
            else
                columnTitles = common::splitItem(g->header, 2, common::kMatrixRowSeparator);
            s[5] = l[4] = titleOr(columnTitles, c);
        }
        const double q = rt::textToNumber(f[3]);  // per kit, as stored: 0.5 stays 0.5
        // The unit cost is already rounded to 2 decimals before it is multiplied: an amount of 100
        // over a quantity of 3 gives 33.33, and 0.5 per kit makes 16.665. The sum is rounded once
        // more at the end.
        const double t = unitCost(flags, goods::keptPerParameterCell(flags, g->header), qText, aText, r, c) * q;
        s[3] = l[8] = rt::numberText(t);
        const std::string p = goods::ExtensionFlags::of(flags).pricePerCell ? matrixCell(r, c, g->price) : g->price;
        const std::string v = rt::numberText(rt::textToNumber(p) * q);
        s[8] = l[7] = v;
        l[15] = goods::ExtensionFlags::of(flags).itemNumberPerCell ? matrixCell(r, c, g->barcode) : g->barcode;
        // Summed from the written amount, the same text the commission pass weights by, so price
        // and commission rest on equal figures.
        price += rt::textToNumber(v);
        cost += t;
    }

    double commission = 0;
    if (context.commissionByGoods) {
        for (size_t j = 0; j < n; ++j) {
            const std::vector<std::string>& f = fields[j];
            double z = 0;
            // A component without a commission record earns nothing.
            if (const auto record = context.findCommission ? context.findCommission(S[j][0]) : std::nullopt)
                z = rt::textToNumber(commissionRatioOf(*record, context.commission, indexOf(f[1]), indexOf(f[2])));
            L[j][12] = rt::numberText(z);
            commission += rt::textToNumber(S[j][8]) * z;
        }
    }
    // The kit's ratio is the mean weighted by price: amounts 60 and 40 with ratios 0.1 and 0.05
    // earn 6 + 2 = 8 on 100, which gives 0.08. A price sum of practically 0 gives ratio 0, as
    // there is nothing to divide by.
    const double ratio = std::abs(price) > 1e-7 ? rt::roundTo(commission / price, 2) : 0;

    out.status = KitResult::Status::Expanded;
    out.expansion.price = rt::numberText(rt::roundTo(price, 2));
    out.expansion.cost = rt::numberText(rt::roundTo(cost, 2));
    out.expansion.ratio = rt::numberText(ratio);
    out.expansion.stockRows = common::grid2DToText(S, kCaret, kStar);
    out.expansion.lineRows = common::grid2DToText(L, kCaret, kStar);
    return out;
}

}  // namespace bills
