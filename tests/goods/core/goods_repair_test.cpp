// The repair of one goods record's texts: flags, header, and the matrices reshaped and summed.

#include "goods/core/goods_repair.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "goods_tables_fixture.h"

namespace goods {
namespace {

GoodsRepairFields goodsOf(const std::string& flags, const std::string& header,
                          std::vector<GoodsRepairFields::Stock> stock = {}) {
    GoodsRepairFields g;
    g.code = "1001";
    g.name = "衬衫";
    g.flags = flags;
    g.header = header;
    g.stock = std::move(stock);
    return g;
}

TEST(RepairGoodsRecord, FlagItemsAreCheckedOneByOne) {
    struct Case {
        const char* flags;
        const char* header;
        int reports;
        const char* repaired;
    } cases[] = {
        // Item 2 follows item 1 silently; 5 is bad, 7 and 8 are missing.
        {"0|1|1|0|9|0", "红!蓝&S!M!L", 3, "0|0|0|0|0|0|0|0"},
        {"0|0|0|0|1|0|0|0", "红&S", 0, "0|0|0|0|1|0|0|0"},
        {" 1|0|0|0|0|0|0|3", "红&S", 1, "1|0|0|0|0|0|0|0"},
        {"2|0|0|0|0|0|0|0", "红&S", 0, "2|0|0|0|0|0|0|0"},
        {"1|1|1|1|1|1|1|1|1|1", "红&S", 0, "1|1|1|1|1|1|1|1"},
        // Item 1 is repaired first, so 2 to 4 follow it without a report.
        {"", "", 5, "0|0|0|0|0|0|0|0"},
    };
    for (const Case& c : cases) {
        GoodsRepairFields g = goodsOf(c.flags, c.header);
        const auto lines = repairGoodsRecord(g);
        EXPECT_EQ(static_cast<int>(lines.size()), c.reports) << c.flags;
        EXPECT_EQ(g.flags, c.repaired) << c.flags;
        for (const auto& line : lines)
            EXPECT_EQ(line, "扩展方式错误    商品编号：1001    商品名称：衬衫    修复结果：成功");
    }
}

TEST(RepairGoodsRecord, BadHeaderIsClearedWithItemsOneToFiveAndListed) {
    for (const char* header : {"红!蓝", "红!蓝&", "&S!M"}) {
        GoodsRepairFields g = goodsOf("1|1|1|1|1|1|1|0", header);
        const auto lines = repairGoodsRecord(g);
        EXPECT_EQ(g.header, "") << header;
        EXPECT_EQ(g.flags, "0|0|0|0|0|1|1|0") << header;
        ASSERT_EQ(lines.size(), 1u) << header;
        EXPECT_EQ(lines[0], "表头错误    商品编号：1001    商品名称：衬衫    修复结果：成功");
    }
    // The empty header, as it stands or in the goods editor's "&" form, is no error.
    for (const char* header : {"", "&"}) {
        GoodsRepairFields empty = goodsOf("0|0|0|0|0|0|0|0", header);
        EXPECT_TRUE(repairGoodsRecord(empty).empty()) << header;
        EXPECT_EQ(empty.header, "") << header;
    }
}

TEST(RepairGoodsRecord, WarehouseRowTotalsAndTheTotalsAreRecomputedAndListed) {
    GoodsRepairFields g = goodsOf("2|0|0|0|0|0|0|0", "红!蓝&S!M!L",
                                  {{"1!2!3!9&4!5!6!0&5!7!9!21", "30", true, true, "401"},
                                   {"0!1!0!1&2!0!0!2&2!1!0!3", "12.5", true, true, "402"}});
    g.totalAmount = "40";
    // The first warehouse's row totals, the quantity total and the amount total changed.
    EXPECT_EQ(repairGoodsRecord(g), (std::vector<std::string>{fieldChangedLine("K401数量", "1001", "衬衫"),
                                                              fieldChangedLine("合计数量", "1001", "衬衫"),
                                                              fieldChangedLine("合计金额", "1001", "衬衫")}));
    EXPECT_EQ(fieldChangedLine("合计金额", "1001", "衬衫"), "合计金额错误    商品编号：1001    商品名称：衬衫    修复结果：成功");
    EXPECT_EQ(g.stock[0].quantity, "1!2!3!6&4!5!6!15&5!7!9!21");
    EXPECT_EQ(g.stock[1].quantity, "0!1!0!1&2!0!0!2&2!1!0!3");
    EXPECT_EQ(g.totalQuantity, "1!3!3!7&6!5!6!17&7!8!9!24");
    // Item 2 is off: each warehouse keeps one plain amount and the total is their plain sum.
    EXPECT_EQ(g.stock[0].amount, "30");
    EXPECT_EQ(g.totalAmount, "42.5");
    // Repaired once, nothing is left to change or list.
    EXPECT_TRUE(repairGoodsRecord(g).empty());
}

// A goods of colours by sizes whose amount is one plain figure: the repair leaves that figure a
// plain total its readers read as a number, never a matrix of it.
TEST(RepairGoodsRecord, APlainAmountBesideAQuantityMatrixStaysAPlainTotal) {
    struct Case {
        const char* what;
        const char* amountItem;
        const char* storedTotal;
        const char* total;
        bool listed;
    } cases[] = {
        {"a sound plain total", "0", "60", "60", false},
        {"written in another number form", "0", "60.00", "60.00", false},
        {"item 2 \"2\" is plain to every reader", "2", "60", "60", false},
        {"a total an earlier run made a matrix", "0", "60!0!0&0!0!0&0!0!0", "60", true},
        {"a total that is wrong", "0", "75", "60", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GoodsRepairFields g = goodsOf(std::string("2|") + c.amountItem + "|0|0|0|0|0|0", "红!蓝&S!M",
                                      {{"2!3!5&1!0!1&3!3!6", "60", true, true, "401"}});
        g.totalQuantity = "2!3!5&1!0!1&3!3!6";
        g.totalAmount = c.storedTotal;
        const auto lines = repairGoodsRecord(g);
        EXPECT_EQ(g.stock[0].amount, "60");
        EXPECT_EQ(g.totalAmount, c.total);
        EXPECT_EQ(g.totalQuantity, "2!3!5&1!0!1&3!3!6");
        EXPECT_EQ(lines, c.listed ? std::vector<std::string>{fieldChangedLine("合计金额", "1001", "衬衫")}
                                  : std::vector<std::string>{});
    }
    // Per cell (item 2 "1") the amounts are matrices and their total the cell sums.
    GoodsRepairFields cells = goodsOf("2|1|0|0|0|0|0|0", "红!蓝&S!M", {{"2!3!5&1!0!1&3!3!6", "20!30!50&10!0!10&30!30!60"}});
    cells.totalAmount = "60";
    repairGoodsRecord(cells);
    EXPECT_EQ(cells.totalAmount, "20!30!50&10!0!10&30!30!60");
}

TEST(RepairGoodsRecord, MatricesAreCutToTheHeaderButManagedTextsKeepEveryCell) {
    GoodsRepairFields g = goodsOf("1|1|1|0|0|0|0|0", "红&S", {{"1!2!9&3!4!9&5!5!5", "7"}});
    g.price = "1!2!3&4!5!6&7!8!9";
    repairGoodsRecord(g);
    // One row title and one column title: two rows of two cells, the closing row the sums of the
    // one data row.
    EXPECT_EQ(g.stock[0].quantity, "1!1&1!1");
    EXPECT_EQ(g.stock[0].amount, "7!7&7!7");
    EXPECT_EQ(g.price, "1!2!3&4!5!6&7!8!9");
    GoodsRepairFields small = goodsOf("1|0|1|0|0|0|0|0", "红!蓝&S!M");
    small.price = "1";
    repairGoodsRecord(small);
    EXPECT_EQ(small.price, "1!! &!! &!! ");
}

// A matrix goods whose amount was one plain figure and whose 金额 was then ticked: the repair makes
// the amount a matrix, and the matrix keeps the goods' total in its grand-total cell, as in every
// sum of its closing row, however the stored closing row read.
TEST(RepairGoodsRecord, AnAmountMatrixKeepsTheGoodsTotalInItsClosingRow) {
    struct Case {
        const char* what;
        const char* header;
        std::string amount, totalAmount;
        std::string repaired, total;  // the warehouse's matrix and 合计金额, the sum of the warehouses
    } cases[] = {
        {"a plain amount once 金额 is ticked", "红!蓝&S", "40", "40", "40!40&!0&40!40", "40!40&0!0&40!40"},
        {"a closing row left at 0", "红!蓝&S", "40!40&!0&!0", "40!40&!0&!0", "40!40&!0&40!40", "40!40&0!0&40!40"},
        {"a closing row of stale sums", "红!蓝&S!M", "10!5!99&!20!0&1!1!1", "1", "10!5!15&!20!20&10!25!35",
         "10!5!15&0!20!20&10!25!35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GoodsRepairFields g = goodsOf("2|1|0|0|0|0|0|0", c.header, {{"", c.amount, true, true, "401"}});
        g.totalAmount = c.totalAmount;
        const auto lines = repairGoodsRecord(g);
        EXPECT_EQ(g.stock[0].amount, c.repaired);
        EXPECT_EQ(g.totalAmount, c.total);
        EXPECT_NE(std::find(lines.begin(), lines.end(), fieldChangedLine("合计金额", "1001", "衬衫")), lines.end());
        // Once repaired, a second run finds the figures right.
        EXPECT_TRUE(repairGoodsRecord(g).empty());
    }
}

// The table walk: every record repaired, only inside the batch the caller runs and commits.
class RepairGoodsTable : public goodstest::GoodsTablesFixture {
protected:
    GoodsTableRepair repairInBatch(bool commit, std::vector<std::pair<int, int>>* steps = nullptr) {
        rt::TableSession s;
        EXPECT_TRUE(s.open(goodsPath(), password_)) << s.lastError();
        rt::TableBatch batch = s.batch();
        const std::vector<WarehouseRecord> warehouses = {{401, "一库", ""}, {402, "二库", ""}};
        GoodsTableRepair out = repairGoodsTable(batch, s, warehouses, [steps](int done, int total) {
            if (steps) steps->emplace_back(done, total);
        });
        if (commit) EXPECT_TRUE(batch.commit());
        else batch.rollback();
        s.closeAll();
        return out;
    }
};

TEST_F(RepairGoodsTable, RepairsEveryRecordOnlyWhenTheCallersBatchCommits) {
    makeGoodsTable({"402"});
    addGoods({{kGoodsCode, "A1"}, {kGoodsName, "衬衫"}, {kGoodsFlags, "2|0|0|0|0|0|0|0"}, {kGoodsHeader, "红&S"},
              {stockQuantityField("401"), "1!9&2!0"}, {stockQuantityField("402"), "3!0&4!0"}});
    addGoods({{kGoodsCode, "B2"}, {kGoodsName, "帽"}, {kGoodsFlags, "7|0|0|0|0|0|0|0"}});

    std::vector<std::pair<int, int>> steps;
    GoodsTableRepair out = repairInBatch(false, &steps);
    ASSERT_TRUE(out.result.ok) << out.result.message();
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // A1's row totals and quantity total change, and are listed with B2's bad flag.
    EXPECT_EQ(out.errorLines, (std::vector<std::string>{fieldChangedLine("K401数量", "A1", "衬衫"),
                                                        fieldChangedLine("K402数量", "A1", "衬衫"),
                                                        fieldChangedLine("合计数量", "A1", "衬衫"),
                                                        flagErrorLine("B2", "帽")}));
    EXPECT_EQ(records(goodsPath())[0].at(stockQuantityField("401")), "1!9&2!0");

    out = repairInBatch(true);
    ASSERT_TRUE(out.result.ok) << out.result.message();
    const auto rows = records(goodsPath());
    EXPECT_EQ(rows[0].at(stockQuantityField("401")), "1!1&1!1");
    EXPECT_EQ(rows[0].at(stockQuantityField("402")), "3!3&3!3");
    EXPECT_EQ(rows[0].at(kGoodsTotalQuantity), "4!4&4!4");
    EXPECT_EQ(rows[1].at(kGoodsFlags), "0|0|0|0|0|0|0|0");
    EXPECT_EQ(rows[1].at(kGoodsTotalQuantity), "");
}

TEST_F(RepairGoodsTable, ATableWithoutTheHeaderFieldIsRefused) {
    std::vector<rt::FieldDef> fields;
    for (const auto& f : goodsTable().fields)
        if (f.name != kGoodsHeader) fields.push_back(f);
    makeTable(goodsPath(), fields);
    const GoodsTableRepair out = repairInBatch(true);
    EXPECT_FALSE(out.result.ok);
    EXPECT_EQ(out.result.message(), "商品库缺少扩展方式或表头字段");
}

}  // namespace
}  // namespace goods
