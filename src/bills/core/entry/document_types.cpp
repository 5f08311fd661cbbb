/*
 * Turns the packed type text into a table and answers questions about a bill's type from it or
 * from the type number alone. A type is its row position plus one, so the lookups return positions
 * and the order of the entries must match the DocumentType numbers. The layout does not read the
 * table: it starts from shared defaults and lets one case per type override them. Nothing here
 * keeps state between calls.
 */
#include "bills/core/entry/document_types.h"

#include "common/core/text_items.h"
#include "runtime/data/date_time.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

// Pads a one-digit month or day: 3 becomes "03", 12 stays "12".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::vector<DocumentTypeCode> buildDocumentTypeTable(const std::string& typeText) {
    std::vector<DocumentTypeCode> table;
    for (const std::string& entry : common::splitItems(typeText, "/")) {
        const auto parts = common::splitItems(entry, "、");
        // An entry with fewer than three parts still gets a row, with the missing fields empty.
        // Dropping it would shift the type of each entry after it.
        DocumentTypeCode row;
        if (parts.size() > 0) row.name = parts[0];
        if (parts.size() > 1) row.code = parts[1];
        if (parts.size() > 2) row.number = parts[2];
        table.push_back(row);
    }
    return table;
}

int billTypeNumber(const std::vector<DocumentTypeCode>& table, int column, const std::string& text) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Any column other than 1 or 2 compares the number field.
        const std::string& cell = column == 1 ? table[i].name : column == 2 ? table[i].code : table[i].number;
        if (cell == text) return static_cast<int>(i) + 1;
    }
    return 0;
}

int billTypeOfNumber(const std::vector<DocumentTypeCode>& table, const std::string& number) {
    // A number shorter than two characters is looked up as it is. "XD2024" looks up "XD" and gives
    // 3 with the default table.
    return billTypeNumber(table, 2, number.substr(0, 2));
}

std::vector<int> allowedTypeNumbers(const std::string& allowedTypes) {
    std::vector<int> out;
    if (allowedTypes.empty()) return out;
    for (const std::string& item : common::splitItems(allowedTypes, "/")) {
        const double n = rt::textToNumber(item);
        // The cast drops a fraction only after the range test, so 2.5 counts as 2 while 12.5 is
        // left out. Order and duplicates of the list are kept.
        if (n >= 1 && n <= 12) out.push_back(static_cast<int>(n));
    }
    return out;
}

BillTypeLayout billTypeLayout(int type, bool directStockInAllowed) {
    BillTypeLayout l;
    // This and the party label below compare ranges, so they rely on the sales types being
    // numbered 1 to 4 without a gap.
    l.staffLabel = type >= kRetail && type <= kCustomerReturn ? "提成人：" : "经手人：";
    l.button0 = kButtonUnused;
    l.depositLabel = "支付订金：";
    l.partyLabel = type <= kCustomerReturn ? "客户名称：" : "供应商：";
    switch (type) {
    case kRetail:
    case kWholesale:
        l.warehouseLabel = "出货仓库：";
        l.button1 = "结账";
        break;
    case kCustomerOrder:
        l.warehouseLabel = "拟出货库：";
        l.button0 = "执行订货";
        l.button1 = kButtonUnused;
        l.depositEnabled = true;
        l.depositLabel = "收到订金：";
        break;
    case kCustomerReturn:
        l.warehouseLabel = "退货仓库：";
        l.button1 = "退货";
        break;
    case kPurchase:
        l.warehouseLabel = "入货仓库：";
        l.button0 = "交库验收";
        // Purchase is the one type whose main button depends on the caller's permission flag.
        l.button1 = directStockInAllowed ? "直接入库" : kButtonUnused;
        break;
    case kPurchaseOrder:
        l.warehouseLabel = "拟进货库：";
        l.button0 = "执行订货";
        l.button1 = kButtonUnused;
        l.depositEnabled = true;
        break;
    case kRestock:
        l.warehouseLabel = "缺货仓库：";
        l.button1 = kButtonUnused;
        break;
    case kStockIn:
        l.warehouseLabel = "入货仓库：";
        l.button1 = "开始入库";
        break;
    case kStockInReturn:
        l.warehouseLabel = "退货仓库：";
        l.button1 = "执行退货";
        break;
    case kTransfer:
        l.partyLabel = "调入仓库：";
        l.warehouseLabel = "调出仓库：";
        l.button1 = "执行调拨";
        break;
    case kLoss:
        l.partyLabel = "";
        l.warehouseLabel = "报损仓库：";
        l.button1 = "执行报损";
        l.partyButtonEnabled = false;
        break;
    case kOverflow:
        l.partyLabel = "报溢仓库：";
        l.warehouseLabel = "";
        l.button1 = "执行报溢";
        break;
    // An unknown type, such as 0 from a failed lookup, keeps the defaults, has no warehouse label
    // and gets an unused main button.
    default:
        l.button1 = kButtonUnused;
        break;
    }
    return l;
}

std::optional<BillDateParts> billDateParts(const std::string& dateText) {
    const auto d = rt::parseDate(dateText);
    if (!d) return std::nullopt;
    return BillDateParts{std::to_string(d->year), twoDigits(d->month), twoDigits(d->day)};
}

}  // namespace bills
