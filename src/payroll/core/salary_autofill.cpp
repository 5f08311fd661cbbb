/*
 * Works out what goes into one column of the salary sheet and writes it for every employee row. A
 * plain fill reads the typed amount once and derives each new cell from the old one. A commission
 * fill groups the month's sales lines by person, turns each person's sums into a text under the
 * scheme, and matches these to the sheet by employee name. Both finish every check before the
 * first write, then renew each row's total and finally the column totals. The commission settings
 * are loaded separately and passed in, and a load error kept in them stops the fill.
 */
#include "payroll/core/salary_autofill.h"

#include <algorithm>
#include <map>

#include "bills/bills.h"
#include "common/core/text_items.h"
#include "common/core/year_letters.h"
#include "payroll/core/salary_sheet.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace payroll {

namespace {

// A sales total at or below this is no sale: the tier cell is emptied.
constexpr double kNoSales = 1e-7;

}  // namespace

// With 6 columns, 1 to 4 pass, while 0 and 5 are refused.
common::RuleResult checkFillColumn(int column, int columnCount) {
    if (column < 1 || column >= columnCount - 1) return common::RuleResult::failure(kPutCursorInColumn);
    return common::RuleResult::success();
}

FillAmount readFillAmount(const std::string& text) {
    FillAmount a;
    // Emptiness is kept apart from the amount, because an empty box and a typed 0 both count as 0
    // 分 but a full fill treats them differently.
    a.empty = common::trimSpaces(text).empty();
    const common::MoneyReading r = common::readMoneyBox(text, kFillAmountLabel);
    if (!r) {
        a.result = common::RuleResult::failure(r.refusal, common::NoticeIcon::Warning);
        return a;
    }
    a.fen = *r.fen;
    return a;
}

// Sums are made in 分: 100.50 increased by 20.25 is 10050 + 2025 = 12075. A decrease does not stop
// at zero, so 10.00 less 15.00 gives -500 分. The commission mode leaves the text as it was.
std::string filledCellText(FillMode mode, const FillAmount& amount, const std::string& cellText) {
    switch (mode) {
    case FillMode::Full: return amount.empty ? std::string() : amountText(amount.fen);
    case FillMode::Increase: return amountText(amountOfText(cellText) + amount.fen);
    case FillMode::Decrease: return amountText(amountOfText(cellText) - amount.fen);
    case FillMode::Commission: break;
    }
    return cellText;
}

// An error from the tiers ends the load before the ratio is read. The caller must keep the error
// with the settings, since computeCommissionColumn refuses on it.
CommissionSettings loadCommissionSettings(rt::TableSession& session, const PayrollContext& ctx) {
    CommissionSettings s;
    s.tiers = commission::loadCommissionTiers(session, ctx.commissionFolder, ctx.tablePassword, &s.error);
    if (!s.error.empty()) return s;
    const common::TableDef& ratios = commission::addOnRatioTable();
    const auto rows =
        commission::loadTableRows(session, ratios.pathIn(ctx.commissionFolder), ctx.tablePassword, &s.error);
    const auto field = std::find_if(ratios.fields.begin(), ratios.fields.end(),
                                    [](const rt::FieldDef& f) { return f.name == bills::kAddOnReduction; });
    // The ratio's place in a row is its field's place in the table definition. When the field is
    // not found, this equals the field count and the test below rejects it, leaving the ratio
    // empty.
    const auto pos = static_cast<std::size_t>(field - ratios.fields.begin());
    if (!rows.empty() && field != ratios.fields.end() && pos < rows.front().size())
        s.associateRatio = rows.front()[pos];
    return s;
}

// The tier is chosen by the whole total, then applied to both parts. With own sales of 600.00,
// associated sales of 400.00, a ratio of 0.05 for 1000.00 and a reduction of 0.5, the result is
// 30.00 + 10.00 = 40.00. Rounding each part before adding keeps the sum in whole 分. A negative
// total, as well as zero, gives the empty text.
std::string tierCommissionText(const std::vector<commission::SalesTier>& tiers, const std::string& associateRatio,
                               const PersonSales& sales) {
    const double own = common::fenToYuan(sales.own), associated = common::fenToYuan(sales.associated);
    const double total = common::fenToYuan(sales.own + sales.associated);
    if (total <= kNoSales) return {};
    const double ratio = commission::salesTierRatio(tiers, total);
    const double reduction = rt::textToNumber(common::trimSpaces(associateRatio));
    return amountText(common::toFen(own * ratio) + common::toFen(associated * ratio * reduction));
}

std::string commissionCellText(const common::CommissionScheme& scheme, const CommissionSettings& settings,
                               const PersonSales& sales) {
    // The combined scheme is tested first, so that a scheme which also answers to usesTiers does
    // not lose its line commission. An empty tier text counts as 0 in the sum.
    if (scheme.both()) {
        const std::string tier = tierCommissionText(settings.tiers, settings.associateRatio, sales);
        return amountText(amountOfText(tier) + sales.lineCommission);
    }
    if (scheme.usesTiers()) return tierCommissionText(settings.tiers, settings.associateRatio, sales);
    return amountText(sales.lineCommission);
}

CommissionColumn computeCommissionColumn(rt::TableSession& session, const PayrollContext& ctx,
                                         const CommissionSettings& settings, int year, int month,
                                         const std::vector<std::string>& names) {
    CommissionColumn out;
    const common::CommissionScheme scheme = common::readCommissionScheme(ctx.commissionFolder);
    if (!scheme.usesTiers() && !scheme.usesRegionRatios()) {
        out.result = common::RuleResult::failure(kCommissionClosed, common::NoticeIcon::Question,
                                                 kCommissionClosedTitle);
        return out;
    }
    // A damaged tiers or ratio table would reckon every commission as though the shop had none.
    if (!settings.error.empty()) {
        out.result = common::RuleResult::failure(settings.error, common::NoticeIcon::Error);
        return out;
    }
    // A sheet without a valid year and month gives a successful result with fill still false, so
    // callers must look at fill as well as the result. The test also has to precede the date range
    // built below.
    if (year <= 0 || month < 1 || month > 12) return out;
    const std::string& salesFolder = bills::kSalesDocFolder;
    if (!rt::exists(bills::keptLinePath(salesFolder, common::yearToLetters(year)))) return out;
    const rt::DateTime start{year, month, 1}, end{year, month, rt::daysInMonth(year, month)};
    const commission::PeriodSelection lines =
        commission::selectPeriodLines(session, salesFolder, ctx.tablePassword, start, end);
    if (!lines.result) {
        out.result = lines.result;
        return out;
    }
    std::map<std::string, PersonSales> byPerson;
    for (const commission::PeriodLine& line : lines.lines) {
        PersonSales& s = byPerson[line.person];
        s.hasLines = true;
        (line.link.empty() ? s.own : s.associated) += common::toFen(line.amount);
        s.lineCommission += common::toFen(line.commission);
    }
    for (const std::string& name : names) {
        const auto it = byPerson.find(name);
        // One text is added per name, in the order of the names, because the caller matches them
        // by index. A name without sales lines is reckoned with zero sums.
        out.values.push_back(commissionCellText(scheme, settings, it == byPerson.end() ? PersonSales{} : it->second));
    }
    out.fill = true;
    return out;
}

common::RuleResult fillSalaryColumn(SalarySheet& sheet, int column, std::optional<FillMode> mode,
                                    const std::string& amount) {
    if (!mode || *mode == FillMode::Commission) return common::RuleResult::failure(kChooseFillMode);
    if (auto r = checkFillColumn(column, sheet.columnCount()); !r) return r;
    const FillAmount a = readFillAmount(amount);
    if (!a.result) return a.result;
    // The last row holds the totals and is left out: with 8 rows, the last one filled is row 6.
    for (int r = kHeadingRows; r <= sheet.rowCount() - 2; ++r) {
        sheet.setCellText(r, column, filledCellText(*mode, a, sheet.cellText(r, column)));
        recomputeRowTotal(sheet, r);
    }
    // This must follow the loop, since the totals row sums the cells and row totals just written.
    setColumnTotals(sheet);
    return common::RuleResult::success();
}

common::RuleResult fillCommissionColumn(rt::TableSession& session, const PayrollContext& ctx,
                                        const CommissionSettings& settings, SalarySheet& sheet, int column, int year,
                                        int month, bool* filled) {
    // Cleared before any check, so each early return reports an unwritten column. A successful
    // result alone does not show that anything was filled.
    if (filled) *filled = false;
    if (auto r = checkFillColumn(column, sheet.columnCount()); !r) return r;
    const CommissionColumn c = computeCommissionColumn(session, ctx, settings, year, month, sheet.names);
    if (!c.result || !c.fill) return c.result;
    // The values follow sheet.names, so that list must hold an entry for each employee row; the
    // index is not checked.
    for (int i = 0; i < sheet.employeeCount(); ++i) {
        const int row = kHeadingRows + i;
        sheet.setCellText(row, column, c.values[static_cast<std::size_t>(i)]);
        recomputeRowTotal(sheet, row);
    }
    setColumnTotals(sheet);
    if (filled) *filled = true;
    return common::RuleResult::success();
}

// Only reports the next step and changes nothing. If the last column is 5, a fill of column 3
// leads to 4, and a fill of column 4 gives 5 with done set.
FillStep nextFillColumn(const SalarySheet& sheet, int column) {
    const int next = column + 1;
    return {next, next >= sheet.lastColumn(), sheet.cellText(1, next)};
}

}  // namespace payroll
