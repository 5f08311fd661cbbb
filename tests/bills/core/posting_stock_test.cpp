// The stock step: plain and matrix fields, transfers, kits and missing goods.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bills/core/posting/stock_posting.h"
#include "goods/goods.h"
#include "posting_bill_builder.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace {

using namespace bills::posting;
using postingtest::bill;
using postingtest::kitLine;
using postingtest::plainLine;

TEST(PostingMatrixText, ChangesOneCellAndRewritesRowAndColumnSumsWithTheChange) {
    struct Case {
        const char* what;
        std::string text;
        int rows, columns, row, column;
        double delta;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"sold 2 of colour 2, size 3", "1!2!3&4!5!6", 2, 3, 2, 3, -2, "1!2!3!6&4!5!4!13&5!7!7!19"},
        {"old sums are recomputed", "1!2!3!99&4!5!6!99&0!0!0!0", 2, 3, 1, 1, 1, "2!2!3!7&4!5!6!15&6!7!9!22"},
        {"an empty field starts at 0", "", 1, 2, 1, 2, 3, "!3!3&0!3!3"},
        {"missing cells stay empty and read as 0", "5", 2, 2, 2, 1, 1.5, "5!!5&1.5!!1.5&6.5!0!6.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool inRange = false;
        EXPECT_EQ(adjustMatrixText(c.text, c.rows, c.columns, c.row, c.column, c.delta, &inRange), c.expected);
        EXPECT_TRUE(inRange);
    }
    bool inRange = true;
    EXPECT_EQ(adjustMatrixText("1!2&3!4", 2, 2, 3, 1, 1, &inRange), "1!2&3!4");
    EXPECT_FALSE(inRange);
}

// A goods table with the warehouses 401 and 402 and three goods.
class StockPosting : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir.str());
        rt::createFolder(goods::kGoodsFolder);
        std::vector<rt::FieldDef> fields = goods::goodsTable().fields;
        fields.push_back({goods::stockQuantityField("402"), rt::FieldKind::Memo, 0});
        fields.push_back({goods::stockAmountField("402"), rt::FieldKind::Memo, 0});
        ASSERT_TRUE(db.createTable(path, fields));
        ASSERT_TRUE(db.open(path, ""));
        ASSERT_TRUE(db.setPassword("pw"));
        add({{"商品编号", "P1"}, {"扩展方式", "0|0|0"}, {"K401数量", "10"}, {"K401金额", "100"},
             {"K402数量", "1"}, {"K402金额", "10"}, {"合计数量", "11"}, {"合计金额", "110"}});
        add({{"商品编号", "M1"}, {"扩展方式", "1|0|0"}, {"表头", "红!蓝&S!M!L"}, {"K401数量", "1!2!3&4!5!6"},
             {"K401金额", "60"}, {"合计数量", "1!2!3&4!5!6"}, {"合计金额", "60"}});
        add({{"商品编号", "A"}, {"扩展方式", "0|0|0"}, {"K401数量", "20"}, {"K401金额", "100"},
             {"合计数量", "20"}, {"合计金额", "100"}});
        add({{"商品编号", "B"}, {"扩展方式", "0|0|0"}, {"K401数量", "20"}, {"K401金额", "160"},
             {"合计数量", "20"}, {"合计金额", "160"}});
        ASSERT_TRUE(db.createIndex(goods::kGoodsFolder + std::string("\\") + kGoodsCodeIndex, goods::kGoodsCode));
        db.closeAll();
    }
    void add(const std::map<std::string, std::string>& values) {
        ASSERT_TRUE(db.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        for (const auto& [k, x] : values) v.emplace_back(k, rt::Value(x));
        ASSERT_TRUE(db.replace(v)) << db.lastError();
    }
    std::string field(const std::string& code, const std::string& name) {
        rt::TableSession s;
        EXPECT_TRUE(s.open(path, "pw"));
        EXPECT_TRUE(s.findFirst([&](const rt::Row& r) { return r.text(goods::kGoodsCode) == code; }));
        return s.read(name).text();
    }
    common::RuleResult post(const PostingBill& b) {
        rt::TableTransaction tx = db.transaction({path}, "pw");
        EXPECT_TRUE(tx.active()) << tx.lastError();
        common::RuleResult r = postStock(db, path, "pw", b);
        if (r.ok) {
            EXPECT_TRUE(tx.commit());
        }
        return r;
    }
    testsupport::TempDir dir;
    rt::TableSession db;
    std::string path = std::string(goods::kGoodsFolder) + "\\spkc.edb";
};

TEST_F(StockPosting, SalesMoveTheCostAndPurchasesTheAmountOfPlainGoods) {
    ASSERT_TRUE(post(bill(kRetail, {plainLine("P1", "3", "12.5", "99")})).ok);
    EXPECT_EQ(field("P1", "K401数量"), "7");
    EXPECT_EQ(field("P1", "合计数量"), "8");
    EXPECT_EQ(field("P1", "K401金额"), "62.5");
    EXPECT_EQ(field("P1", "合计金额"), "72.5");
    ASSERT_TRUE(post(bill(kPurchase, {plainLine("P1", "3", "99", "36")})).ok);
    EXPECT_EQ(field("P1", "K401数量"), "10");
    EXPECT_EQ(field("P1", "K401金额"), "98.5");
    EXPECT_EQ(field("P1", "合计金额"), "108.5");
}

// A sale line of one cell (row, col) of a goods kept per colour and size.
static BillLine matrixLine(const std::string& code, const std::string& quantity, const std::string& cost,
                           const std::string& flags, const std::string& rowTitles, const std::string& columnTitles,
                           const std::string& row, const std::string& col) {
    BillLine l = plainLine(code, quantity, cost, "");
    l[bills::kColFlags] = flags;
    l[bills::kColRowTitle] = rowTitles;
    l[bills::kColColumnTitle] = columnTitles;
    l[bills::kColMatrixRow] = row;
    l[bills::kColMatrixCol] = col;
    return l;
}

TEST_F(StockPosting, AMatrixSaleChangesOneCellAndItsSums) {
    ASSERT_TRUE(post(bill(kRetail, {matrixLine("M1", "2", "10", "1|0|0", "红!蓝", "S!M!L", "2", "3")})).ok);
    EXPECT_EQ(field("M1", "K401数量"), "1!2!3!6&4!5!4!13&5!7!7!19");
    EXPECT_EQ(field("M1", "合计数量"), "1!2!3!6&4!5!4!13&5!7!7!19");
    EXPECT_EQ(field("M1", "K401金额"), "40");  // amounts are plain while flag 3 is "0"
}

// A goods of colours with one plain amount, stock 2 / 3 / 1 worth 60: the data repair keeps that
// amount a plain total, so a sale of one at the average cost of 10 leaves 50 for the 5 left.
TEST_F(StockPosting, ARepairedGoodsWithAPlainAmountSellsFromItsPlainTotal) {
    ASSERT_TRUE(db.open(path, "pw"));
    add({{"商品编号", "R1"}, {"扩展方式", "1|0|0|0|0|0|0|0"}, {"表头", "红!蓝!黄&F"}, {"K401数量", "2!2&3!3&1!1&6!6"},
         {"K401金额", "60"}, {"合计数量", "2!2&3!3&1!1&6!6"}, {"合计金额", "60"}});
    {
        rt::TableBatch batch = db.batch();
        const goods::GoodsTableRepair repaired = goods::repairGoodsTable(batch, db, {{401, "一库", ""}, {402, "二库", ""}});
        ASSERT_TRUE(repaired.result.ok) << repaired.result.message();
        for (const std::string& line : repaired.errorLines)  // nothing of R1 needed changing
            EXPECT_EQ(line.find("商品编号：R1 "), std::string::npos) << line;
        ASSERT_TRUE(batch.commit());
    }
    db.closeAll();
    EXPECT_EQ(field("R1", "合计金额"), "60");
    EXPECT_EQ(field("R1", "K401金额"), "60");

    ASSERT_TRUE(post(bill(kRetail, {matrixLine("R1", "1", "10", "1|0|0|0|0|0|0|0", "红!蓝!黄", "F", "1", "1")})).ok);
    EXPECT_EQ(field("R1", "合计数量"), "1!1&3!3&1!1&5!5");
    EXPECT_EQ(field("R1", "合计金额"), "50");
    EXPECT_EQ(field("R1", "K401金额"), "50");
}

TEST_F(StockPosting, ATransferMovesBetweenWarehousesAndKeepsTheTotals) {
    PostingBill b = bill(kTransfer, {plainLine("A", "1", "", "5"), plainLine("P1", "4", "", "40")});
    ASSERT_TRUE(post(b).ok);
    EXPECT_EQ(field("P1", "K401数量"), "6");
    EXPECT_EQ(field("P1", "K402数量"), "5");
    EXPECT_EQ(field("P1", "K401金额"), "60");
    EXPECT_EQ(field("P1", "K402金额"), "50");
    EXPECT_EQ(field("P1", "合计数量"), "11");
    EXPECT_EQ(field("P1", "合计金额"), "110");
    EXPECT_EQ(field("A", "K402数量"), "1");
    EXPECT_EQ(field("A", "合计数量"), "20");
}

// A record's changes are written together: a field changed twice in one line keeps both changes,
// and a goods named on two lines moves twice.
TEST_F(StockPosting, ChangesToOneRecordAddUpWithinALineAndAcrossLines) {
    PostingBill within = bill(kTransfer, {plainLine("P1", "4", "", "40")});
    within.targetWarehouseCode = within.warehouseCode;
    ASSERT_TRUE(post(within).ok);
    EXPECT_EQ(field("P1", "K401数量"), "10");
    EXPECT_EQ(field("P1", "K401金额"), "100");
    ASSERT_TRUE(post(bill(kRetail, {plainLine("A", "1", "5", ""), plainLine("A", "2", "5", "")})).ok);
    EXPECT_EQ(field("A", "K401数量"), "17");
    EXPECT_EQ(field("A", "合计数量"), "17");
    EXPECT_EQ(field("A", "K401金额"), "85");
    EXPECT_EQ(field("A", "合计金额"), "85");
}

TEST_F(StockPosting, AKitMovesItsComponentsAndNotItself) {
    // A: 2 per kit at a cost of 5 per kit; B: 1 per kit at 8.
    const std::string stock = "A*0|0|0*2*5***1*1*10^B*0|0|0*1*8***1*1*8";
    ASSERT_TRUE(post(bill(kRetail, {kitLine("KIT", "2", stock, "")})).ok);
    EXPECT_EQ(field("A", "K401数量"), "16");
    EXPECT_EQ(field("A", "K401金额"), "90");
    EXPECT_EQ(field("B", "K401数量"), "18");
    EXPECT_EQ(field("B", "合计金额"), "144");
    ASSERT_TRUE(post(bill(kCustomerReturn, {kitLine("KIT", "2", stock, "")})).ok);
    EXPECT_EQ(field("A", "K401数量"), "20");
    EXPECT_EQ(field("B", "合计金额"), "160");
}

TEST_F(StockPosting, RefusesAMissingGoodsOrAKitWithoutComponentsAndWritesNothing) {
    db.closeAll();
    auto before = field("P1", "K401数量");
    struct Case {
        const char* what;
        PostingBill bill;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"deleted goods code", bill(kRetail, {plainLine("P1", "1", "1", ""), plainLine("GONE", "1", "1", "")}),
         "编号不存在"},
        {"replenishment still checks codes", bill(kReplenish, {plainLine("GONE", "1", "1", "")}), "编号不存在"},
        {"kit without components", bill(kRetail, {plainLine("P1", "1", "1", ""), kitLine("KIT", "1", "", "")}),
         "套餐计算失败"},
        {"kit component missing", bill(kRetail, {kitLine("KIT", "1", "GONE*0*1*1***1*1*1", "")}), "编号不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            rt::TableTransaction tx = db.transaction({path}, "pw");
            ASSERT_TRUE(tx.active());
            common::RuleResult r = postStock(db, path, "pw", c.bill);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message(), c.message);
        }
        db.closeAll();
        EXPECT_EQ(field("P1", "K401数量"), before);
    }
}

}  // namespace
