#include "bills/core/entry/bill_lines.h"

#include <cmath>

#include "bills/core/entry/document_types.h"
#include "common/core/setting_entry.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

constexpr double kTolerance = 1e-7;

double R2(double x) { return rt::roundTo(x, 2); }

class LineCells {
public:
    explicit LineCells(BillLine& line) : line_(line) {
        if (line_.size() < kBillLineColumnCount) line_.resize(kBillLineColumnCount);
    }
    double operator[](int col) const { return rt::textToNumber(line_[col]); }
    void set(int col, double value) { line_[col] = rt::numberText(value); }

private:
    BillLine& line_;
};

// 单价 / 换算, or 0 when the line has no conversion: a line without one has no base price.
double perBaseUnit(double price, double conversion) {
    return std::fabs(conversion) <= kTolerance ? 0.0 : R2(price / conversion);
}

}  // namespace

const std::vector<std::string>& billLineColumnTitles() {
    static const std::vector<std::string> titles = {
        "货号",     "商品编号", "商品名称", "颜色",     "尺码",     "数量",     "单位",     "单价",
        "折扣",     "金额",     "利润",     "大类名称", "单据编号", "行标题",   "对应仓库", "扩展方式",
        "数量",     "金额",     "价格",     "单位",     "合计数量", "合计金额", "实际编号", "行",
        "列",       "基本数量", "基本单位", "基本单价", "基本成本", "换算",     "提成比例", "提成金额",
        "提成文本", "条码",     "列标题",   "二级名称", "总详情",   "分详情"};
    return titles;
}

common::RuleResult computeBillLine(BillLine& line, int group, int type, const std::string& priceStrategy,
                                   int editedColumn) {
    LineCells c(line);
    const auto baseQuantity = [&] { c.set(kColBaseQuantity, R2(c[kColQuantity] * c[kColConversion])); };
    const auto priceFromBase = [&] { c.set(kColUnitPrice, R2(c[kColBasePrice] * c[kColConversion])); };
    const auto discountedAmount = [&] {
        c.set(kColAmount, R2(c[kColDiscount] * R2(c[kColQuantity] * c[kColUnitPrice])));
    };
    const auto profit = [&] { c.set(kColProfit, R2(c[kColAmount] - c[kColBaseCost] * c[kColBaseQuantity])); };

    if (group == 1) {
        if (type == kCustomerReturn) {
            baseQuantity();
            if (editedColumn == kColUnitPrice)
                c.set(kColBasePrice, perBaseUnit(c[kColUnitPrice], c[kColConversion]));
            else
                priceFromBase();
            discountedAmount();
            profit();
            return common::RuleResult::success();
        }
        if (type >= kRetail && type <= kCustomerOrder) {
            baseQuantity();
            if (priceStrategy == "2") {
                priceFromBase();
                c.set(kColAmount, R2(c[kColQuantity] * c[kColUnitPrice]));
                profit();
            } else if (priceStrategy == "3") {
                if (editedColumn == kColColour || editedColumn == kColSize || editedColumn == kColUnit) priceFromBase();
                discountedAmount();
                profit();
            } else {
                priceFromBase();
                discountedAmount();
                profit();
            }
            // A hand-priced line earns on its ratio too: the ratio it took with its goods (the 提成人
            // picked before the line) counts as one a later pick of the 提成人 gives it.
            if (priceStrategy != "2") c.set(kColCommissionAmount, R2(c[kColAmount] * c[kColCommissionRatio]));
            return common::RuleResult::success();
        }
    } else if (group == 2 || group == 3) {
        if (type == kPurchase || type == kPurchaseOrder || type == kStockIn || type == kStockInReturn) {
            baseQuantity();
            c.set(kColBasePrice, perBaseUnit(c[kColUnitPrice], c[kColConversion]));
            c.set(kColAmount, R2(c[kColQuantity] * c[kColUnitPrice]));
            return common::RuleResult::success();
        }
        if (type == kTransfer || type == kLoss || type == kOverflow) {
            // Goods move at cost: the base price is the cost as it stands, unrounded.
            baseQuantity();
            c.set(kColBasePrice, c[kColBaseCost]);
            c.set(kColUnitPrice, c[kColBaseCost] * c[kColConversion]);
            c.set(kColAmount, R2(c[kColQuantity] * c[kColUnitPrice]));
            return common::RuleResult::success();
        }
    }
    return common::RuleResult::failure(kNoSuchBillMessage);
}

common::RuleResult recomputeAllBillLines(std::vector<BillLine>& lines, const std::string& billDiscount, int group,
                                         int type, const std::string& priceStrategy) {
    for (BillLine& line : lines) {
        if (line.size() < kBillLineColumnCount) line.resize(kBillLineColumnCount);
        line[kColDiscount] = billDiscount;
        // The line must end as after an edit of every column in turn. The arithmetic depends on
        // the edited column only through three classes (颜色/尺码/单位, 单价, any other), and a
        // run repeated with the same class changes nothing, so one run per change of class in
        // the column order 0 … 37 gives the same line.
        for (int col : {int(kColItemNumber), int(kColColour), int(kColQuantity), int(kColUnit), int(kColUnitPrice), int(kColDiscount)}) {
            common::RuleResult r = computeBillLine(line, group, type, priceStrategy, col);
            if (!r) return r;
        }
    }
    return common::RuleResult::success();
}

BillTotals computeBillTotals(const std::vector<BillLine>& lines) {
    BillTotals t;
    for (const BillLine& line : lines) {
        const auto cell = [&](int col) {
            return col < static_cast<int>(line.size()) ? rt::textToNumber(line[col]) : 0.0;
        };
        t.undiscounted += common::toFen(cell(kColQuantity) * cell(kColUnitPrice));
        t.total += common::toFen(cell(kColAmount));
        t.stockCost += common::toFen(cell(kColBaseQuantity) * cell(kColBaseCost));
        t.profit += common::toFen(cell(kColProfit));
        t.commission += common::toFen(cell(kColCommissionAmount));
    }
    return t;
}

std::string boundedBillDiscount(const std::string& text) {
    const double d = rt::textToNumber(text);
    // 1.0000001 lies within the tolerance as typed, though its binary form is a hair above it.
    const double slack = kTolerance * 1e-6;
    if (d - 1 > kTolerance + slack || d <= kTolerance) return "1";
    return text;
}

std::string billFooterHint(int group, int type, const FooterHintSettings& settings, const std::string& lastBillNumber,
                           const std::string& hungAmountText, common::Fen onAccount) {
    switch (type) {
    case kWholesale:
    case kCustomerOrder:
    case kCustomerReturn:
    case kPurchase:
    case kPurchaseOrder:
    case kStockInReturn:
        break;
    default:
        return "";
    }
    const std::string side = group == 1 ? "收" : "付";
    const common::Fen hung = common::toFen(rt::textToNumber(hungAmountText));
    std::string hint = settings.title;
    if (settings.lastNumber) hint += "上次单据编号为：" + lastBillNumber;
    if (settings.lastBalance) hint += "，上次应" + side + "账款为：" + common::fenText(hung) + "元，";
    // A return goes against the partner's account, as the checkout books it: the balance falls.
    const bool returned = type == kCustomerReturn || type == kStockInReturn;
    const common::Fen after = returned ? hung - onAccount : hung + onAccount;
    if (settings.newBalance) hint += "应" + side + "账款累计余额为：" + common::fenText(after) + "元。";
    return hint;
}

std::string linesToRowText(const std::vector<BillLine>& lines) {
    std::string text;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        if (r > 0) text += kLineRowSeparator;
        for (std::size_t c = 0; c < lines[r].size(); ++c) {
            if (c > 0) text += kLineCellSeparator;
            text += lines[r][c];
        }
    }
    // Only the whole text gets the blank; a row ending in "￥" keeps its empty last cell as it is.
    if (!text.empty() && text.back() == '$') text += ' ';
    return text;
}

std::vector<BillLine> rowTextToLines(const std::string& text) {
    std::vector<BillLine> lines;
    if (text.empty()) return lines;
    for (const std::string& rowText : common::splitItems(text, kLineRowSeparator)) {
        BillLine line = common::splitItems(rowText, kLineCellSeparator);
        if (line.size() < kBillLineColumnCount) line.resize(kBillLineColumnCount);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string billHeaderToText(const BillHeaderText& h) {
    const std::vector<std::string> fields = {h.typePosition, h.party,         h.partyCode, h.warehouse,
                                             h.staff,        h.maker,         h.remark,    h.discount,
                                             h.warehouseCode, h.billDate,     h.associate, h.freight.empty() ? " " : h.freight};
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += kHeaderFieldSeparator;
        text += fields[i];
    }
    return text;
}

std::vector<std::string> headerTextFields(const std::string& text) {
    if (text.empty()) return {};
    return common::splitItems(text, kHeaderFieldSeparator);
}

bool holdsTextSeparator(const std::string& text) {
    return text.find(kLineRowSeparator) != std::string::npos || text.find(kLineCellSeparator) != std::string::npos;
}

std::optional<std::string> billTextRefusal(const std::string& label, const std::string& value, bool lineCell) {
    return common::heldCharacterRefusal(label, value, common::kBillTextSeparators, lineCell);
}

}  // namespace bills
