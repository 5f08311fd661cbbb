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

// Counts the "!"-separated titles of a list; an empty list has none.
int titleCount(const std::string& list) {
    if (list.empty()) return 0;
    return static_cast<int>(std::count(list.begin(), list.end(), '!')) + 1;
}

std::string withoutBlanks(const std::string& s) { return flagsWithoutBlanks(s); }

// Money and stock values are kept to the cent; the 15-digit text form hides the rest.
double cents(double x) { return rt::roundTo(x, 2); }

// The changes to the fields of the current goods record, kept until `write` puts them into the
// record in one update: a line moves up to four fields of one record, and four updates would
// rewrite the record four times. A field changed twice reads its kept value the second time.
class GoodsRecordEdit {
public:
    GoodsRecordEdit(rt::TableSession& s) : s_(s) {}

    bool plain(const std::string& field, double delta) {
        if (!s_.hasField(field)) return false;
        keep(field, adjustPlainText(current(field), delta));
        return true;
    }
    bool matrix(const std::string& field, int rows, int columns, int row, int column, double delta) {
        if (!s_.hasField(field)) return false;
        bool inRange = true;
        std::string text = adjustMatrixText(current(field), rows, columns, row, column, delta, &inRange);
        if (!inRange) return false;
        keep(field, std::move(text));
        return true;
    }
    // Writes the kept changes; nothing is kept afterwards, whether the write succeeded or not.
    bool write() {
        std::vector<std::pair<std::string, rt::Value>> changes;
        changes.swap(changes_);
        return changes.empty() || s_.replace(changes);
    }

private:
    std::pair<std::string, rt::Value>* kept(const std::string& field) {
        for (auto& c : changes_)
            if (rt::asciiEqualNoCase(c.first, field)) return &c;
        return nullptr;
    }
    std::string current(const std::string& field) {
        if (const auto* c = kept(field)) return c->second.text();
        return s_.read(field).text();
    }
    void keep(const std::string& field, std::string text) {
        if (auto* c = kept(field)) c->second = rt::Value(std::move(text));
        else changes_.emplace_back(field, rt::Value(std::move(text)));
    }

    rt::TableSession& s_;
    std::vector<std::pair<std::string, rt::Value>> changes_;
};

struct Movement {
    std::string flags;  // without blanks
    double quantity = 0, value = 0;
    int rows = 0, columns = 0, row = 0, column = 0;
};

// A goods of no combination keeps one figure, as a plain goods does: its line moves that figure.
bool keptPerCell(const Movement& m) { return goods::keptPerParameterCell(m.flags, m.rows, m.columns); }

// Moves one line's quantity and value in (sign +1) or out (-1) of a warehouse and the totals.
bool moveStock(GoodsRecordEdit& edit, const Movement& m, const std::string& warehouseCode, double sign) {
    const std::string qField = goods::stockQuantityField(warehouseCode);
    const std::string vField = goods::stockAmountField(warehouseCode);
    const double q = sign * m.quantity, v = sign * m.value;
    if (keptPerCell(m)) {
        if (!edit.matrix(qField, m.rows, m.columns, m.row, m.column, q) ||
            !edit.matrix(goods::kGoodsTotalQuantity, m.rows, m.columns, m.row, m.column, q))
            return false;
        if (flagAt(m.flags, 3) == "1")
            return edit.matrix(vField, m.rows, m.columns, m.row, m.column, v) &&
                   edit.matrix(goods::kGoodsTotalAmount, m.rows, m.columns, m.row, m.column, v);
        return edit.plain(vField, v) && edit.plain(goods::kGoodsTotalAmount, v);
    }
    return edit.plain(qField, q) && edit.plain(goods::kGoodsTotalQuantity, q) && edit.plain(vField, v) &&
           edit.plain(goods::kGoodsTotalAmount, v);
}

// A transfer: out of the sending warehouse, into the receiving one; the totals stay.
bool transferStock(GoodsRecordEdit& edit, const Movement& m, const std::string& from, const std::string& to) {
    const bool matrixQuantity = keptPerCell(m);
    const bool matrixValue = matrixQuantity && flagAt(m.flags, 3) == "1";
    auto quantity = [&](const std::string& code, double x) {
        return matrixQuantity ? edit.matrix(goods::stockQuantityField(code), m.rows, m.columns, m.row, m.column, x)
                              : edit.plain(goods::stockQuantityField(code), x);
    };
    auto value = [&](const std::string& code, double x) {
        return matrixValue ? edit.matrix(goods::stockAmountField(code), m.rows, m.columns, m.row, m.column, x)
                           : edit.plain(goods::stockAmountField(code), x);
    };
    return quantity(to, m.quantity) && quantity(from, -m.quantity) && value(to, m.value) && value(from, -m.value);
}

bool seekGoods(rt::TableSession& s, const std::string& code) {
    return !code.empty() && s.seek(rt::Value(code));
}

}  // namespace

std::string adjustMatrixText(const std::string& text, int rows, int columns, int row, int column, double delta,
                             bool* inRange) {
    const bool ok = rows >= 1 && columns >= 1 && row >= 1 && row <= rows && column >= 1 && column <= columns;
    if (inRange) *inRange = ok;
    if (!ok) return text;
    common::TextGrid old = common::textToGrid2D(text, "&", "!", rows, columns);
    std::vector<std::vector<double>> cells(rows, std::vector<double>(columns, 0));
    common::TextGrid out(rows + 1, std::vector<std::string>(columns + 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            std::string cell = r < static_cast<int>(old.size()) && c < static_cast<int>(old[r].size()) ? old[r][c] : "";
            if (r == row - 1 && c == column - 1) cell = rt::numberText(stockNumber(cell) + delta);
            out[r][c] = cell;
            cells[r][c] = stockNumber(cell);
        }
    double all = 0;
    for (int r = 0; r < rows; ++r) {
        double sum = 0;
        for (int c = 0; c < columns; ++c) sum += cells[r][c];
        out[r][columns] = rt::numberText(sum);
        all += sum;
    }
    for (int c = 0; c < columns; ++c) {
        double sum = 0;
        for (int r = 0; r < rows; ++r) sum += cells[r][c];
        out[rows][c] = rt::numberText(sum);
    }
    out[rows][columns] = rt::numberText(all);
    return common::rowsToMatrixText(out, "&", "!");
}

std::string adjustPlainText(const std::string& text, double delta) { return rt::numberText(stockNumber(text) + delta); }

common::RuleResult postStock(rt::TableSession& session, const std::string& goodsPath, const std::string& password,
                             const PostingBill& bill) {
    std::string stem = kGoodsCodeIndex;
    stem = stem.substr(0, stem.find('.'));
    if (!session.open(goodsPath, password) || !session.setIndex(stem)) return silentStockFailure();
    GoodsRecordEdit edit(session);
    const bool salesGroup = bill.group == kSalesGroup;
    for (const BillLine& line : bill.lines) {
        const std::string flags = withoutBlanks(line[kColFlags]);
        const double lineQuantity = stockNumber(line[kColBaseQuantity]);
        if (isKitLine(line)) {
            // A kit moves its components; only sales and customer returns carry kits.
            common::TextGrid parts = common::textToGrid2D(line[kColStockAmount], "^", "*");
            if (parts.empty() || withoutBlanks(line[kColStockAmount]).empty())
                return common::RuleResult::failure("套餐计算失败", common::NoticeIcon::Error);
            for (const auto& part : parts) {
                auto item = [&](size_t k) { return k - 1 < part.size() ? part[k - 1] : std::string(); };
                if (!seekGoods(session, item(1))) return common::RuleResult::failure("编号不存在");
                std::string header = session.read(goods::kGoodsHeader).text();
                const size_t amp = header.find('&');
                Movement m;
                m.flags = withoutBlanks(item(2));
                m.quantity = lineQuantity * stockNumber(item(3));
                m.value = cents(stockNumber(item(4)) * lineQuantity);
                m.row = static_cast<int>(std::trunc(stockNumber(item(7))));
                m.column = static_cast<int>(std::trunc(stockNumber(item(8))));
                m.rows = titleCount(header.substr(0, amp));
                m.columns = amp == std::string::npos ? 0 : titleCount(header.substr(amp + 1));
                bool ok = true;
                if (bill.type == kRetail || bill.type == kWholesale)
                    ok = moveStock(edit, m, bill.warehouseCode, -1);
                else if (bill.type == kCustomerReturn)
                    ok = moveStock(edit, m, bill.warehouseCode, +1);
                if (!ok || !edit.write()) return silentStockFailure();
            }
            continue;
        }
        Movement m;
        m.flags = flags;
        m.quantity = lineQuantity;
        m.value = cents(salesGroup ? lineQuantity * stockNumber(line[kColBaseCost]) : stockNumber(line[kColAmount]));
        m.row = static_cast<int>(std::trunc(stockNumber(line[kColMatrixRow])));
        m.column = static_cast<int>(std::trunc(stockNumber(line[kColMatrixCol])));
        m.rows = titleCount(line[kColRowTitle]);
        m.columns = titleCount(line[kColColumnTitle]);
        if (!seekGoods(session, line[kColGoodsCode])) return common::RuleResult::failure("编号不存在");
        bool ok = true;
        switch (bill.type) {
        case kRetail:
        case kWholesale:
        case kStockInReturn:
        case kLoss:
            ok = moveStock(edit, m, bill.warehouseCode, -1);
            break;
        case kCustomerReturn:
        case kPurchase:
        case kStockIn:
            ok = moveStock(edit, m, bill.warehouseCode, +1);
            break;
        case kOverflow:
            ok = moveStock(edit, m, bill.targetWarehouseCode, +1);
            break;
        case kTransfer:
            ok = transferStock(edit, m, bill.warehouseCode, bill.targetWarehouseCode);
            break;
        default:  // 智能补货 moves nothing
            break;
        }
        if (!ok || !edit.write()) return silentStockFailure();
    }
    return common::RuleResult::success();
}

}  // namespace bills::posting
