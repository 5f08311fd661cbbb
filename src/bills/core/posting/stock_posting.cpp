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

using GoodsRecordEdit = goods::StockRecordEdit;

// One line's (or kit component's) movement: into the warehouse (sign +1) or out of it (-1), or a
// transfer between two. Where the goods keeps the figures, and in what shape, the goods record
// says: the rule reads its 扩展方式, 表头 and 内容 as they stand now.
enum class Direction { In, Out, Transfer };

goods::StockWrite moveStock(GoodsRecordEdit& edit, Direction d, const goods::StockCellRef& cell, double quantity,
                            double value, const std::string& warehouse, const std::string& target = {}) {
    switch (d) {
    case Direction::In: return goods::moveGoodsStock(edit, warehouse, cell, quantity, value);
    case Direction::Out: return goods::moveGoodsStock(edit, warehouse, cell, -quantity, -value);
    case Direction::Transfer: return goods::transferGoodsStock(edit, warehouse, target, cell, quantity, value);
    }
    return goods::StockWrite::Written;
}

// The result of a movement the rule refused. A cell known by its place alone (a goods without
// colours and sizes) has no name to tell the user; the driver's message stands for it.
common::RuleResult stockWriteFailure(goods::StockWrite status, const std::string& code, const goods::StockCellRef& cell) {
    if (status == goods::StockWrite::NoSuchCell && !(cell.rowTitle.empty() && cell.cellTitle.empty()))
        return common::RuleResult::failure(stockCellGoneMessage(code, cell.rowTitle, cell.cellTitle),
                                           common::NoticeIcon::Error);
    return silentStockFailure();
}

bool seekGoods(rt::TableSession& s, const std::string& code) {
    return !code.empty() && s.seek(rt::Value(code));
}

int wholeNumber(const std::string& text) { return static_cast<int>(std::trunc(stockNumber(text))); }

}  // namespace

std::string stockCellGoneMessage(const std::string& goodsCode, const std::string& colour, const std::string& size) {
    return "商品" + goodsCode + "已没有" + colour + "/" + size + "，请重新选择颜色尺码后再保存";
}

common::RuleResult postStock(rt::TableSession& session, const std::string& goodsPath, const std::string& password,
                             const PostingBill& bill) {
    std::string stem = kGoodsCodeIndex;
    stem = stem.substr(0, stem.find('.'));
    if (!session.open(goodsPath, password) || !session.setIndex(stem)) return silentStockFailure();
    GoodsRecordEdit edit(session);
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
                if (!seekGoods(session, item(1))) return common::RuleResult::failure("编号不存在");
                // A component is named by the colour and size its kit's expansion wrote beside the
                // place, looked up in the record as it stands now: a colour removed since never
                // sends the component to the cell that moved into its place.
                const goods::StockCellRef cell{wholeNumber(item(7)), wholeNumber(item(8)), item(5), item(6)};
                const double quantity = lineQuantity * stockNumber(item(3));
                const double value = cents(stockNumber(item(4)) * lineQuantity);
                goods::StockWrite status = goods::StockWrite::Written;
                if (bill.type == kRetail || bill.type == kWholesale)
                    status = moveStock(edit, Direction::Out, cell, quantity, value, bill.warehouseCode);
                else if (bill.type == kCustomerReturn)
                    status = moveStock(edit, Direction::In, cell, quantity, value, bill.warehouseCode);
                if (status != goods::StockWrite::Written) return stockWriteFailure(status, item(1), cell);
                if (!edit.write()) return silentStockFailure();
            }
            continue;
        }
        const double value =
            cents(salesGroup ? lineQuantity * stockNumber(line[kColBaseCost]) : stockNumber(line[kColAmount]));
        // The line's own copy of the goods' titles (行标题, 列标题) plays no part: for a colour with
        // fewer sizes than another it lists only that colour's, and it misses a colour added since.
        const goods::StockCellRef cell{wholeNumber(line[kColMatrixRow]), wholeNumber(line[kColMatrixCol]),
                                       line[kColColour], line[kColSize]};
        if (!seekGoods(session, line[kColGoodsCode])) return common::RuleResult::failure("编号不存在");
        goods::StockWrite status = goods::StockWrite::Written;
        switch (bill.type) {
        case kRetail:
        case kWholesale:
        case kStockInReturn:
        case kLoss:
            status = moveStock(edit, Direction::Out, cell, lineQuantity, value, bill.warehouseCode);
            break;
        case kCustomerReturn:
        case kPurchase:
        case kStockIn:
            status = moveStock(edit, Direction::In, cell, lineQuantity, value, bill.warehouseCode);
            break;
        case kOverflow:
            status = moveStock(edit, Direction::In, cell, lineQuantity, value, bill.targetWarehouseCode);
            break;
        case kTransfer:
            status = moveStock(edit, Direction::Transfer, cell, lineQuantity, value, bill.warehouseCode,
                               bill.targetWarehouseCode);
            break;
        default:  // 智能补货 moves nothing
            break;
        }
        if (status != goods::StockWrite::Written) return stockWriteFailure(status, line[kColGoodsCode], cell);
        if (!edit.write()) return silentStockFailure();
    }
    return common::RuleResult::success();
}

}  // namespace bills::posting
