#include "bills/core/entry/header_pickers.h"

#include "common/core/matrix_text.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

template <class F>
bool visitRecords(rt::TableSession& session, const std::string& path, const std::string& password, F f) {
    std::string error;
    common::TableUse use(session, path, password, error);
    if (!use) return false;
    session.countWhere([&](const rt::Row& row) {
        f(row);
        return false;
    });
    return true;
}

std::string cell(const std::vector<std::string>& line, int column) {
    return column < static_cast<int>(line.size()) ? line[column] : std::string();
}

void setCell(std::vector<std::string>& line, int column, std::string text) {
    if (column >= static_cast<int>(line.size())) line.resize(column + 1);
    line[column] = std::move(text);
}

// The item of the customer's region in a per-region list, or nullopt.
std::optional<std::string> regionItem(const std::string& ratioList, const CommissionContext& c) {
    const auto items = common::splitItems(ratioList, "/");
    if (items.size() != c.regionNames.size()) return std::nullopt;
    for (size_t i = 0; i < c.regionNames.size(); ++i)
        if (c.regionNames[i] == c.customerRegion) return items[i];
    return std::nullopt;
}

std::string reduced(const std::string& ratio, const CommissionContext& c) {
    if (!c.hasAssociate) return ratio;
    return rt::numberText(rt::roundTo(rt::textToNumber(ratio) * rt::textToNumber(c.addOnReduction), 3));
}

}  // namespace

std::string commissionScheme(const std::string& commissionFolder) {
    return rt::IniFile::read(commissionFolder.empty() ? "tc.ini" : commissionFolder + "\\tc.ini", "tcfa", "xzfa");
}

common::RuleResult checkHandlerList(bool salesBill, const std::string& scheme, const std::string& party) {
    if (!salesBill) return common::RuleResult::success();
    if (scheme == kSchemeClosed)
        return common::RuleResult::failure(kCommissionClosedMessage, common::NoticeIcon::None, kCommissionClosedTitle);
    if (scheme == kSchemeByGoodsAndRegion && party == "默认")
        return common::RuleResult::failure(kChooseCustomerFirstMessage);
    return common::RuleResult::success();
}

std::vector<std::string> staffNames(rt::TableSession& session, const std::string& staffTablePath,
                                    const std::string& employeeTablePath, const std::string& password) {
    std::vector<std::string> names;
    visitRecords(session, staffTablePath, password, [&](const rt::Row& row) { names.push_back(row.text(kStaffNameField)); });
    if (names.empty())
        visitRecords(session, employeeTablePath, password,
                     [&](const rt::Row& row) { names.push_back(row.text(kStaffNameField)); });
    return names;
}

std::vector<AddOnLink> loadAddOnLinks(rt::TableSession& session, const std::string& linkTablePath,
                                      const std::string& password) {
    std::vector<AddOnLink> links;
    visitRecords(session, linkTablePath, password,
                 [&](const rt::Row& row) { links.push_back({row.get(1).text(), row.get(2).text()}); });
    return links;
}

std::vector<AddOnLink> associateChoices(const std::vector<AddOnLink>& links, const std::string& handler) {
    if (handler.empty()) return links;
    std::vector<AddOnLink> out;
    for (const auto& l : links)
        if (l.staff == handler) out.push_back(l);
    return out;
}

std::string regionCommissionRate(const std::string& ratioList, const CommissionContext& c) {
    auto item = regionItem(ratioList, c);
    return item ? reduced(*item, c) : std::string();
}

std::string regionCellCommissionRate(const std::string& ratioList, const CommissionContext& c, int matrixRow,
                                     int matrixColumn) {
    auto item = regionItem(ratioList, c);
    if (!item || matrixRow < 1 || matrixColumn < 1) return {};
    const auto grid = common::textToGrid2D(*item, common::kMatrixRowSeparator, common::kMatrixCellSeparator);
    if (matrixRow > static_cast<int>(grid.size()) || matrixColumn > static_cast<int>(grid[matrixRow - 1].size()))
        return {};
    return reduced(common::trimSpaces(grid[matrixRow - 1][matrixColumn - 1]), c);
}

bool recalcLineCommission(rt::TableSession& session, const std::string& commissionTablePath,
                          const std::string& password, const CommissionContext& c, BillLineRows& lines) {
    common::TableStore<goods::CommissionRecord> store(session, commissionTablePath, password);
    std::string error;
    common::TableUse use(session, commissionTablePath, password, error);
    if (!use) return false;
    const auto records = store.list();
    for (auto& line : lines) {
        const std::string code = cell(line, kLineGoodsCodeColumn);
        const goods::CommissionRecord* found = nullptr;
        for (const auto& r : records)
            if (r.code == code) {
                found = &r;
                break;
            }
        if (!found) continue;
        const bool byCell = found->mode == "真";
        const std::string ratio =
            byCell ? regionCellCommissionRate(found->ratio, c,
                                              static_cast<int>(rt::textToNumber(cell(line, kLineMatrixRowColumn))),
                                              static_cast<int>(rt::textToNumber(cell(line, kLineMatrixColumnColumn))))
                   : regionCommissionRate(found->ratio, c);
        setCell(line, kLineCommissionRatioColumn, ratio);
        setCell(line, kLineCommissionAmountColumn,
                rt::numberText(rt::roundTo(rt::textToNumber(cell(line, kLineAmountColumn)) * rt::textToNumber(ratio), 2)));
    }
    return true;
}

void clearLineCommission(BillLineRows& lines) {
    for (auto& line : lines) {
        setCell(line, kLineCommissionRatioColumn, "");
        setCell(line, kLineCommissionAmountColumn, "");
    }
}

std::optional<std::string> depositInCurrency(const std::string& deposit, const std::string& currencyRatio) {
    if (deposit.empty()) return std::nullopt;
    return rt::numberText(rt::roundTo(rt::textToNumber(deposit) * rt::textToNumber(currencyRatio), 2));
}

}  // namespace bills
