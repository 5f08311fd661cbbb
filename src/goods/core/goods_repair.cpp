#include "goods/core/goods_repair.h"

#include <algorithm>
#include <utility>

#include "common/core/text_items.h"
#include "goods/core/extension_flags.h"
#include "goods/core/stock_fields.h"
#include "runtime/data/text_helpers.h"

namespace goods {

namespace {

constexpr int kFlagItems = 8;
constexpr const char* kRow = common::kMatrixRowSeparator;
constexpr const char* kCell = common::kMatrixCellSeparator;

bool validFlag(const std::string& item) { return item == "0" || item == "1" || item == "2"; }
// "1" is the older form of a matrix-held item, "2" what the goods editor writes today.
bool matrixOn(const std::string& item) { return item == "1" || item == "2"; }

double numberOf(const std::string& text) { return rt::textToNumber(rt::toHalfWidth(common::trimSpaces(text))); }

bool isMatrixText(const std::string& text) {
    return text.find(kRow) != std::string::npos || text.find(kCell) != std::string::npos;
}

// Whether a reader of a matrix of e + 1 rows of c + 1 number cells reads the same figures in both.
bool sameFigures(const std::string& was, const std::string& now, int e, int c) {
    const common::TextGrid a = common::textToGrid2D(was, kRow, kCell, e, c);
    const common::TextGrid b = common::textToGrid2D(now, kRow, kCell, e, c);
    for (int r = 0; r <= e; ++r)
        for (int i = 0; i <= c; ++i)
            if (numberOf(a[r][i]) != numberOf(b[r][i])) return false;
    return true;
}

// The plain total of plain warehouse amounts. A stored total that already reads as that number is
// kept as it is written, and so is any total when the table keeps no warehouse amount to add up.
std::string plainTotal(const std::string& stored, const std::vector<std::string>& amounts) {
    if (amounts.empty()) return stored;
    double sum = 0;
    for (const std::string& a : amounts) sum += numberOf(a);
    if (!isMatrixText(stored) && numberOf(stored) == sum) return stored;
    return rt::numberText(sum);
}

int titleCount(const std::string& part) {
    return part.empty() ? 0 : static_cast<int>(common::splitItems(part, kCell).size());
}

std::string reportLine(const char* kind, const std::string& code, const std::string& name) {
    return std::string(kind) + "    商品编号：" + code + "    商品名称：" + name + "    修复结果：成功";
}

// The flags of eight valid items; a bad item counts as "0" and adds a report line.
ExtensionFlags repairFlags(const std::string& stored, const GoodsRepairFields& goods, std::vector<std::string>& lines) {
    std::string compact;
    for (char ch : stored)
        if (ch != ' ') compact += ch;
    std::vector<std::string> items = common::splitItems(compact, "|");
    items.resize(kFlagItems);
    for (int i = 0; i < kFlagItems; ++i) {
        // The price, barcode and amount matrices exist only beside a quantity matrix.
        if ((i == 1 || i == 2 || i == 3) && items[0] == "0") items[i] = "0";
        if (!validFlag(items[i])) {
            items[i] = "0";
            lines.push_back(flagErrorLine(goods.code, goods.name));
        }
    }
    ExtensionFlags flags = ExtensionFlags::of(common::joinItems(items, "|"));
    // The repair keeps the price, item number and detail of either per cell, and writes them "1".
    flags.pricePerCell = matrixOn(items[2]);
    flags.itemNumberPerCell = matrixOn(items[3]);
    flags.detailPerCell = matrixOn(items[4]);
    return flags;
}

// The stored matrix at least `rows` rows of `cells` cells, every stored cell kept.
std::string reshapeKeepingCells(const std::string& text, int rows, int cells) {
    const common::TextGrid stored = common::textToGrid2D(text, kRow, kCell);
    int storedRows = text.empty() ? 0 : static_cast<int>(stored.size());
    int widest = 0;
    for (const std::string& row : common::splitItems(text, kRow))
        widest = std::max(widest, static_cast<int>(common::textToGrid2D(row, "\n", kCell).front().size()));
    if (text.empty()) widest = 0;
    const int r = std::max(rows, storedRows), c = std::max(cells, widest);
    return common::grid2DToText(common::textToGrid2D(text, kRow, kCell, r - 1, c - 1), kRow, kCell);
}

}  // namespace

std::string flagErrorLine(const std::string& code, const std::string& name) {
    return reportLine("扩展方式错误", code, name);
}

std::string headerErrorLine(const std::string& code, const std::string& name) {
    return reportLine("表头错误", code, name);
}

std::string fieldChangedLine(const std::string& field, const std::string& code, const std::string& name) {
    return reportLine((field + "错误").c_str(), code, name);
}

std::vector<std::string> repairGoodsRecord(GoodsRepairFields& goods) {
    const GoodsRepairFields before = goods;
    std::vector<std::string> lines;
    ExtensionFlags flags = repairFlags(goods.flags, goods, lines);

    const int e = titleCount(common::splitItem(goods.header, 1, "&"));
    const int c = titleCount(common::splitItem(goods.header, 2, "&"));
    if (e < 1 || c < 1) {
        // A header with titles on one side only is an error; "&" alone is how the goods editor
        // writes the empty header of a goods without colours and sizes.
        if (e > 0 || c > 0) lines.push_back(headerErrorLine(goods.code, goods.name));
        goods.header.clear();
        for (int i = 0; i < ExtensionFlags::kManagedColumns; ++i) flags.setManaged(i, false);
    } else if (flags.quantityPerCell) {
        for (auto [on, field] : {std::pair{flags.pricePerCell, &goods.price}, {flags.itemNumberPerCell, &goods.barcode},
                                 {flags.detailPerCell, &goods.picture}})
            if (on) *field = reshapeKeepingCells(*field, e + 1, c + 1);
        const bool perCell = flags.amountPerCell;
        // Each matrix is rebuilt from its data cells with every sum, its closing row included: a
        // closing row kept as stored would hold the grand total of whatever was there before (a
        // plain amount that became a matrix when 金额 was ticked leaves none), so the matrix would
        // contradict its own cells.
        const StockShape shape{e, c};
        const auto rebuilt = [&](const std::string& text) { return stockMatrixText(stockCellsOf(text, shape), shape); };
        std::vector<std::string> quantities, amounts;
        for (auto& stock : goods.stock) {
            if (stock.hasQuantity) {
                stock.quantity = rebuilt(stock.quantity);
                quantities.push_back(stock.quantity);
            }
            if (stock.hasAmount) {
                if (perCell) stock.amount = rebuilt(stock.amount);
                amounts.push_back(stock.amount);
            }
        }
        goods.totalQuantity = sumOfStockMatrices(quantities, shape);
        goods.totalAmount = perCell ? sumOfStockMatrices(amounts, shape) : plainTotal(goods.totalAmount, amounts);

        // Every stock figure the repair changes is listed, so that a run that rewrote figures
        // never reports "没有错误". A matrix only reshaped or written in another number form is no
        // change to its readers.
        const auto changed = [&](const std::string& field, const std::string& was, const std::string& now, bool matrix) {
            if (was == now) return;
            if (matrix ? sameFigures(was, now, e, c) : !isMatrixText(was) && numberOf(was) == numberOf(now)) return;
            lines.push_back(fieldChangedLine(field, goods.code, goods.name));
        };
        for (size_t i = 0; i < goods.stock.size(); ++i) {
            const auto& was = before.stock[i];
            const auto& now = goods.stock[i];
            changed(now.warehouse.empty() ? std::string("库存数量") : stockQuantityField(now.warehouse), was.quantity,
                    now.quantity, true);
            changed(now.warehouse.empty() ? std::string("库存金额") : stockAmountField(now.warehouse), was.amount,
                    now.amount, perCell);
        }
        changed(kGoodsTotalQuantity, before.totalQuantity, goods.totalQuantity, true);
        changed(kGoodsTotalAmount, before.totalAmount, goods.totalAmount, perCell);
    }
    goods.flags = flags.text();
    return lines;
}

namespace {

struct GoodsFieldPlaces {
    int code = 0, name = 0, flags = 0, header = 0, price = 0, barcode = 0, picture = 0, quantity = 0, amount = 0;
    std::vector<std::pair<int, int>> stock;  // positions of K<编号>数量 / K<编号>金额, 0 when absent
};

int positionOf(const std::vector<rt::FieldDef>& fields, const std::string& name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

GoodsTableRepair repairGoodsTable(const rt::TableBatch& batch, rt::TableSession& session,
                                  const std::vector<WarehouseRecord>& warehouses, const GoodsRepairProgress& progress) {
    GoodsTableRepair out;
    const auto tableFailed = [&] {
        out.result = common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
        return out;
    };
    if (!batch.active()) return tableFailed();
    const std::vector<rt::FieldDef> fields = session.fields();
    GoodsFieldPlaces at;
    at.code = positionOf(fields, kGoodsCode);
    at.name = positionOf(fields, kGoodsName);
    at.flags = positionOf(fields, kGoodsFlags);
    at.header = positionOf(fields, kGoodsHeader);
    at.price = positionOf(fields, kGoodsPrice);
    at.barcode = positionOf(fields, kGoodsBarcode);
    at.picture = positionOf(fields, kGoodsPicture);
    at.quantity = positionOf(fields, kGoodsTotalQuantity);
    at.amount = positionOf(fields, kGoodsTotalAmount);
    for (const auto& w : warehouses) {
        const std::string code = rt::numberText(w.code);
        at.stock.emplace_back(positionOf(fields, stockQuantityField(code)), positionOf(fields, stockAmountField(code)));
    }
    if (!at.flags || !at.header) {
        out.result = common::RuleResult::failure("商品库缺少扩展方式或表头字段", common::NoticeIcon::Error);
        return out;
    }

    const int total = session.recordCount();
    int done = 0;
    const auto text = [&](int pos) { return pos ? session.read(pos).text() : std::string(); };
    for (bool more = session.first(); more && !session.isPastEnd(); more = session.next()) {
        GoodsRepairFields g;
        g.code = text(at.code);
        g.name = text(at.name);
        g.flags = text(at.flags);
        g.header = text(at.header);
        g.price = text(at.price);
        g.barcode = text(at.barcode);
        g.picture = text(at.picture);
        g.totalQuantity = text(at.quantity);
        g.totalAmount = text(at.amount);
        for (size_t i = 0; i < at.stock.size(); ++i) {
            const auto [q, a] = at.stock[i];
            g.stock.push_back({text(q), text(a), q != 0, a != 0, rt::numberText(warehouses[i].code)});
        }
        const GoodsRepairFields before = g;
        for (std::string& line : repairGoodsRecord(g)) out.errorLines.push_back(std::move(line));

        std::vector<std::pair<int, rt::Value>> changed;
        const auto put = [&](int pos, const std::string& was, const std::string& now) {
            if (pos && was != now) changed.emplace_back(pos, rt::Value(now));
        };
        put(at.flags, before.flags, g.flags);
        put(at.header, before.header, g.header);
        put(at.price, before.price, g.price);
        put(at.barcode, before.barcode, g.barcode);
        put(at.picture, before.picture, g.picture);
        put(at.quantity, before.totalQuantity, g.totalQuantity);
        put(at.amount, before.totalAmount, g.totalAmount);
        for (size_t i = 0; i < at.stock.size(); ++i) {
            put(at.stock[i].first, before.stock[i].quantity, g.stock[i].quantity);
            put(at.stock[i].second, before.stock[i].amount, g.stock[i].amount);
        }
        if (!changed.empty() && !session.replaceAt(changed)) return tableFailed();
        if (progress) progress(++done, total);
    }
    return out;
}

}  // namespace goods
