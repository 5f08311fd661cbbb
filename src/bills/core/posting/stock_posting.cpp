#include "bills/core/posting/stock_posting.h"

#include <algorithm>
#include <cmath>

#include "common/core/matrix_text.h"
#include "goods/goods.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace bills::posting {

namespace {

double stockNumber(const std::string& text) { return rt::textToNumber(text); }

// A failure with no message of its own: the driver shows the step's message.
common::RuleResult silentStockFailure() {
    common::RuleResult r;
    r.ok = false;
    return r;
}

std::string withoutBlanks(const std::string& s) { return flagsWithoutBlanks(s); }

// Money and stock values are kept to the cent; the 15-digit text form hides the rest.
double cents(double x) { return rt::roundTo(x, 2); }

// One line's (or kit component's) movement: into the warehouse (sign +1) or out of it (-1), or a
// transfer between two. Where the goods keeps the figures, and in what shape, the goods record
// says when goods applies it.
enum class Direction { In, Out, Transfer };

goods::StockMovement movementOf(Direction d, const std::string& code, const goods::StockCellRef& cell,
                                double quantity, double value, const std::string& warehouse,
                                const std::string& target = {}) {
    goods::StockMovement m;
    m.kind = d == Direction::Transfer ? goods::StockMovement::Kind::Transfer : goods::StockMovement::Kind::Move;
    m.code = code;
    m.cell = cell;
    m.warehouse = warehouse;
    m.target = target;
    const double sign = d == Direction::Out ? -1 : 1;
    m.quantity = sign * quantity;
    m.value = sign * value;
    return m;
}

// A line whose goods must exist although nothing moves (智能补货).
goods::StockMovement checkOf(const std::string& code) {
    goods::StockMovement m;
    m.kind = goods::StockMovement::Kind::Check;
    m.code = code;
    return m;
}

// The result of a movement goods refused. A cell known by its place alone (a goods without
// colours and sizes) has no name to tell the user; the driver's message stands for it.
// What a movement's goods is to the user: its name on the bill's line, or the kit it is a part of.
struct MovedGoods {
    std::string name, kitName;
};

common::RuleResult stockMoveFailure(const goods::StockMoveOutcome& outcome,
                                    const std::vector<goods::StockMovement>& movements,
                                    const std::vector<MovedGoods>& moved, const std::string& billNumber) {
    if (outcome.failure == goods::StockMoveFailure::NoSuchGoods) {
        if (outcome.at >= movements.size()) return common::RuleResult::failure("编号不存在");
        const MovedGoods& whose = moved[outcome.at];
        return common::RuleResult::failure(
            goodsGoneMessage(billNumber, movements[outcome.at].code, whose.name, whose.kitName),
            common::NoticeIcon::Error);
    }
    if (outcome.failure == goods::StockMoveFailure::NoSuchCell && outcome.at < movements.size()) {
        const goods::StockMovement& m = movements[outcome.at];
        if (!(m.cell.rowTitle.empty() && m.cell.cellTitle.empty()))
            return common::RuleResult::failure(stockCellGoneMessage(m.code, m.cell.rowTitle, m.cell.cellTitle),
                                               common::NoticeIcon::Error);
    }
    return silentStockFailure();
}

int wholeNumber(const std::string& text) { return static_cast<int>(std::trunc(stockNumber(text))); }

}  // namespace

std::string stockCellGoneMessage(const std::string& goodsCode, const std::string& colour, const std::string& size) {
    return "商品" + goodsCode + "已没有" + colour + "/" + size + "，请重新选择颜色尺码后再保存";
}

std::string goodsGoneMessage(const std::string& billNumber, const std::string& goodsCode,
                             const std::string& goodsName, const std::string& kitName) {
    const std::string goods = goodsName.empty() ? goodsCode : goodsCode + "（" + goodsName + "）";
    const std::string where = kitName.empty() ? "的商品" : "的套餐" + kitName + "中的商品";
    return "单据" + billNumber + where + goods + "已被删除，请删除这一行后再保存";
}

common::RuleResult postStock(const rt::TableTransaction& tx, rt::TableSession& session, const std::string& goodsPath,
                             const std::string& password, const PostingBill& bill) {
    std::vector<goods::StockMovement> movements;
    movements.reserve(bill.lines.size());
    std::vector<MovedGoods> moved;
    const bool salesGroup = bill.group == kSalesGroup;
    for (const BillLine& line : bill.lines) {
        const double lineQuantity = stockNumber(line[kColBaseQuantity]);
        if (isKitLine(line)) {
            // A kit moves its components; only sales and customer returns carry kits.
            common::TextGrid parts = common::textToGrid2D(line[kColStockAmount], "^", "*");
            if (parts.empty() || withoutBlanks(line[kColStockAmount]).empty())
                return common::RuleResult::failure("套餐计算失败", common::NoticeIcon::Error);
            for (const auto& part : parts) {
                auto item = [&](size_t k) { return k - 1 < part.size() ? part[k - 1] : std::string(); };
                // A component is named by the colour and size its kit's expansion wrote beside the
                // place, looked up in the record as it stands now: a colour removed since never
                // sends the component to the cell that moved into its place.
                const goods::StockCellRef cell{wholeNumber(item(7)), wholeNumber(item(8)), item(5), item(6)};
                const double quantity = lineQuantity * stockNumber(item(3));
                const double value = cents(stockNumber(item(4)) * lineQuantity);
                if (bill.type == kRetail || bill.type == kWholesale)
                    movements.push_back(movementOf(Direction::Out, item(1), cell, quantity, value, bill.warehouseCode));
                else if (bill.type == kCustomerReturn)
                    movements.push_back(movementOf(Direction::In, item(1), cell, quantity, value, bill.warehouseCode));
                else
                    movements.push_back(checkOf(item(1)));
                moved.push_back({"", line[kColGoodsName]});
            }
            continue;
        }
        const double value =
            cents(salesGroup ? lineQuantity * stockNumber(line[kColBaseCost]) : stockNumber(line[kColAmount]));
        // The line's own copy of the goods' titles (行标题, 列标题) plays no part: for a colour with
        // fewer sizes than another it lists only that colour's, and it misses a colour added since.
        const goods::StockCellRef cell{wholeNumber(line[kColMatrixRow]), wholeNumber(line[kColMatrixCol]),
                                       line[kColColour], line[kColSize]};
        const std::string& code = line[kColGoodsCode];
        switch (bill.type) {
        case kRetail:
        case kWholesale:
        case kStockInReturn:
        case kLoss:
            movements.push_back(movementOf(Direction::Out, code, cell, lineQuantity, value, bill.warehouseCode));
            break;
        case kCustomerReturn:
        case kPurchase:
        case kStockIn:
            movements.push_back(movementOf(Direction::In, code, cell, lineQuantity, value, bill.warehouseCode));
            break;
        case kOverflow:
            movements.push_back(movementOf(Direction::In, code, cell, lineQuantity, value, bill.targetWarehouseCode));
            break;
        case kTransfer:
            movements.push_back(movementOf(Direction::Transfer, code, cell, lineQuantity, value, bill.warehouseCode,
                                           bill.targetWarehouseCode));
            break;
        default:  // 智能补货 moves nothing
            movements.push_back(checkOf(code));
            break;
        }
        moved.push_back({line[kColGoodsName], ""});
    }
    const goods::StockMoveOutcome outcome = goods::applyStockMovements(tx, session, goodsPath, password, movements);
    if (!outcome.ok()) return stockMoveFailure(outcome, movements, moved, bill.number);
    return common::RuleResult::success();
}

}  // namespace bills::posting
