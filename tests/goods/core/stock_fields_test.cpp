// The one rule for a goods' stock fields: a cell moved, the sums rebuilt, the shape and the cell
// taken from the goods record, and a sheet's figures set with the totals following.

#include "goods/core/stock_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "goods/core/tables.h"

namespace goods {
namespace {

// A goods record held in memory, field by field; a field it lacks is one the table lacks.
class RecordInMemory : public StockRecordFields {
public:
    explicit RecordInMemory(std::map<std::string, std::string> fields) : fields_(std::move(fields)) {}
    bool has(const std::string& field) override { return fields_.count(field) > 0; }
    std::string text(const std::string& field) override { return has(field) ? fields_.at(field) : std::string(); }
    void set(const std::string& field, std::string text) override { fields_[field] = std::move(text); }
    const std::map<std::string, std::string>& fields() const { return fields_; }

private:
    std::map<std::string, std::string> fields_;
};

// T恤 as the goods editor makes it with 数量 ticked: 红 with S and M, 蓝 with S only, so 表头
// counts two size positions while 蓝's line lists one size. 28 pieces worth 840 in 401.
RecordInMemory unevenShirtRecord(const std::string& flags = "2|0|0|0|0|0|0|0") {
    return RecordInMemory({{kGoodsFlags, flags},
                           {kGoodsHeader, "红!蓝&1!2"},
                           {kGoodsContent, "S!M! &S!! &!! "},
                           {"K401数量", "10!8!18&10!!10&20!8!28"},
                           {"K401金额", "840"},
                           {"K402数量", "0!0!0&0!!0&0!0!0"},
                           {"K402金额", "0"},
                           {kGoodsTotalQuantity, "10!8!18&10!!10&20!8!28"},
                           {kGoodsTotalAmount, "840"}});
}

TEST(StockCell, OneCellMovesAndEverySumIsRebuiltFromTheCells) {
    struct Case {
        const char* what;
        std::string text;
        StockShape shape;
        int row, column;
        double delta;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"sold 2 of colour 2, size 3", "1!2!3&4!5!6", {2, 3}, 2, 3, -2, "1!2!3!6&4!5!4!13&5!7!7!19"},
        {"old sums are recomputed", "1!2!3!99&4!5!6!99&0!0!0!0", {2, 3}, 1, 1, 1, "2!2!3!7&4!5!6!15&6!7!9!22"},
        {"an empty field starts at 0", "", {1, 2}, 1, 2, 3, "!3!3&!3!3"},
        {"missing cells stay empty and read as 0", "5", {2, 2}, 2, 1, 1.5, "5!!5&1.5!!1.5&6.5!!6.5"},
        // A sum over cells that hold nothing stays blank, as the goods editor writes an empty row.
        {"an empty row keeps its blank sum", "1!1!2&!! &1!1!2", {2, 2}, 1, 1, 1, "2!1!3&!! &2!1!3"},
        {"a size the colour lacks stays empty", "10!8!18&10!!10&20!8!28", {2, 2}, 2, 1, -1,
         "10!8!18&9!!9&19!8!27"},
        {"a full-width figure typed on a sheet counts", "１０!2&3!4", {2, 1}, 1, 1, 1, "11!11&3!3&14!14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addToStockCell(c.text, c.shape, c.row, c.column, c.delta), c.expected);
    }
    for (auto [row, column] : {std::pair{3, 1}, {0, 1}, {1, 3}, {1, 0}})
        EXPECT_EQ(addToStockCell("1!2&3!4", {2, 2}, row, column, 1), std::nullopt) << row << "," << column;
    EXPECT_EQ(addToStockCell("", {0, 0}, 1, 1, 1), std::nullopt);
    EXPECT_EQ(addToPlainStock("10", -2.5), "7.5");
    EXPECT_EQ(addToPlainStock("", 3), "3");
}

TEST(StockShape, ComesFromTheHeaderAndTheFlagsSayWhatIsKeptPerCell) {
    struct Case {
        const char* flags;
        const char* header;
        StockShape shape;
        bool quantityPerCell, amountPerCell;
    } cases[] = {
        {"0|0|0|0|0|0|0|0", "", {0, 0}, false, false},
        {"1|0|0|0|0|0|0|0", "红!蓝&S!M!L", {2, 3}, true, false},
        {"2|1|0|0|0|0|0|0", "红!蓝&1!2", {2, 2}, true, true},
        {"2|2|0|0|0|0|0|0", "红!蓝&1!2", {2, 2}, true, false},  // only "1" keeps amounts per cell
        {"0|1|0|0|0|0|0|0", "红!蓝&1!2", {2, 2}, false, false},
        {"2|1|0|0|0|0|0|0", "&", {0, 0}, false, false},  // ticked, but no cell to keep a figure in
        {"2|1|0|0|0|0|0|0", "红&", {1, 0}, false, false},
    };
    for (const Case& c : cases) {
        const StockKeeping k = stockKeepingOf(c.flags, c.header);
        EXPECT_EQ(k.shape, c.shape) << c.flags << " " << c.header;
        EXPECT_EQ(k.quantityPerCell, c.quantityPerCell) << c.flags << " " << c.header;
        EXPECT_EQ(k.amountPerCell, c.amountPerCell) << c.flags << " " << c.header;
    }
}

TEST(StockMatrix, CellsAreKeptAsWrittenAndTheSumsAreWhatTheyAdd) {
    EXPECT_EQ(stockMatrixText({{"5", "0", "1"}, {"2", "", "3"}}, {2, 3}), "5!0!1!6&2!!3!5&7!0!4!11");
    EXPECT_EQ(stockMatrixText({{"A0111"}}, {1, 1}), "A0111!0&0!0");
    EXPECT_EQ(stockCellsOf("10!8!18&10!!10&20!8!28", {2, 2}), (common::TextGrid{{"10", "8"}, {"10", ""}}));
    EXPECT_EQ(stockCellsOf("40", {2, 1}), (common::TextGrid{{"40"}, {""}}));
    // The warehouses of one field, cell by cell; a stored sum plays no part.
    EXPECT_EQ(sumOfStockMatrices({"1!2&3", "1!1!1&1!1!1&9!9!9"}, {2, 2}), "2!3!5&4!1!5&6!4!10");
    EXPECT_EQ(sumOfStockMatrices({}, {1, 2}), "0!0!0&0!0!0");
}

// A movement reads the goods' shape and its flags from the record; the caller's copy of the titles
// has no say. Only the cell moved changes, with its row sum, its column sum and the grand total.
TEST(MoveGoodsStock, OnlyTheMovedCellOfTheRecordsOwnShapeChanges) {
    struct Case {
        const char* what;
        std::string flags;
        StockCellRef cell;
        std::map<std::string, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"蓝/S out: 红M's 8 and the M column stay",
         "2|0|0|0|0|0|0|0",
         {2, 1, "蓝", "S"},
         {{"K401数量", "10!8!18&9!!9&19!8!27"},
          {kGoodsTotalQuantity, "10!8!18&9!!9&19!8!27"},
          {"K401金额", "810"},
          {kGoodsTotalAmount, "810"}}},
        {"红/M out", "2|0|0|0|0|0|0|0", {1, 2, "红", "M"},
         {{"K401数量", "10!7!17&10!!10&20!7!27"}, {"K401金额", "810"}}},
        {"found by its names when the place it was entered at has moved", "2|0|0|0|0|0|0|0", {1, 1, "蓝", "S"},
         {{"K401数量", "10!8!18&9!!9&19!8!27"}}},
        {"a cell known by its place alone", "2|0|0|0|0|0|0|0", {2, 1, "", ""},
         {{"K401数量", "10!8!18&9!!9&19!8!27"}}},
        {"a goods no longer kept per cell moves its plain figure", "0|0|0|0|0|0|0|0", {2, 1, "蓝", "S"},
         {{"K401数量", "27"}, {"K401金额", "810"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordInMemory r = unevenShirtRecord(c.flags);
        if (c.flags[0] == '0') {
            r.set("K401数量", "28");
            r.set(kGoodsTotalQuantity, "28");
        }
        ASSERT_EQ(moveGoodsStock(r, "401", c.cell, -1, -30), StockWrite::Written);
        for (const auto& [field, text] : c.expected) EXPECT_EQ(r.text(field), text) << field;
        EXPECT_EQ(r.text("K402数量"), "0!0!0&0!!0&0!0!0");
    }
}

TEST(MoveGoodsStock, AmountsKeptPerCellMoveTheirCellAndATransferKeepsTheTotals) {
    RecordInMemory r = unevenShirtRecord("2|1|0|0|0|0|0|0");
    r.set("K401金额", "300!240!540&300!!300&600!240!840");
    r.set("K402金额", "");
    r.set(kGoodsTotalAmount, "300!240!540&300!!300&600!240!840");
    ASSERT_EQ(transferGoodsStock(r, "401", "402", {2, 1, "蓝", "S"}, 1, 30), StockWrite::Written);
    EXPECT_EQ(r.text("K401数量"), "10!8!18&9!!9&19!8!27");
    EXPECT_EQ(r.text("K402数量"), "0!0!0&1!!1&1!0!1");
    EXPECT_EQ(r.text("K401金额"), "300!240!540&270!!270&570!240!810");
    EXPECT_EQ(r.text("K402金额"), "!! &30!!30&30!!30");
    EXPECT_EQ(r.text(kGoodsTotalQuantity), "10!8!18&10!!10&20!8!28");
    EXPECT_EQ(r.text(kGoodsTotalAmount), "300!240!540&300!!300&600!240!840");
}

TEST(MoveGoodsStock, ACellTheGoodsNoLongerHasOrAMissingFieldChangesNothing) {
    struct Case {
        const char* what;
        StockCellRef cell;
        std::string warehouse;
        StockWrite status;
    } cases[] = {
        {"a colour removed", {2, 1, "黄", "S"}, "401", StockWrite::NoSuchCell},
        {"a size the colour does not have", {2, 2, "蓝", "M"}, "401", StockWrite::NoSuchCell},
        {"a place outside the matrix", {3, 1, "", ""}, "401", StockWrite::NoSuchCell},
        {"a warehouse the table has no fields for", {2, 1, "蓝", "S"}, "403", StockWrite::MissingField},
    };
    for (const Case& c : cases) {
        RecordInMemory r = unevenShirtRecord();
        const auto before = r.fields();
        EXPECT_EQ(moveGoodsStock(r, c.warehouse, c.cell, -1, -30), c.status) << c.what;
        EXPECT_EQ(r.fields(), before) << c.what;
    }
}

// A sheet enters a warehouse's figures: a matrix total becomes the sum of the warehouses as they
// stand, a plain total moves by what the warehouse's figure moved.
TEST(SetWarehouseStock, TheTotalsFollowTheWarehousesFigures) {
    const std::vector<StockFieldPair> pairs = {stockFieldsOf("401"), stockFieldsOf("402")};
    RecordInMemory r = unevenShirtRecord();
    r.set("K402数量", "1!0!1&0!!0&1!0!1");
    r.set("K402金额", "30");
    r.set(kGoodsTotalAmount, "870");
    WarehouseFigures f;
    f.quantityCells = {{"10", "8"}, {"4", ""}};
    f.amount = "660";
    ASSERT_EQ(setWarehouseStock(r, pairs, 0, f), StockWrite::Written);
    EXPECT_EQ(r.text("K401数量"), "10!8!18&4!!4&14!8!22");
    EXPECT_EQ(r.text(kGoodsTotalQuantity), "11!8!19&4!!4&15!8!23");
    EXPECT_EQ(r.text("K401金额"), "660");
    EXPECT_EQ(r.text(kGoodsTotalAmount), "690");
    EXPECT_EQ(r.text("K402数量"), "1!0!1&0!!0&1!0!1");

    // A plain figure saved as it stood leaves its total as written.
    RecordInMemory plain({{kGoodsFlags, "0|0|0|0|0|0|0|0"}, {"K401数量", "4"}, {"K401金额", ""},
                          {kGoodsTotalQuantity, "7"}, {kGoodsTotalAmount, ""}});
    WarehouseFigures same;
    same.quantity = "4";
    same.amount = "";
    ASSERT_EQ(setWarehouseStock(plain, {stockFieldsOf("401")}, 0, same), StockWrite::Written);
    EXPECT_EQ(plain.text(kGoodsTotalQuantity), "7");
    EXPECT_EQ(plain.text(kGoodsTotalAmount), "");
    EXPECT_EQ(setWarehouseStock(plain, {stockFieldsOf("401")}, 1, same), StockWrite::MissingField);
}

}  // namespace
}  // namespace goods
