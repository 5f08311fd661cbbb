// The stock step: plain and matrix fields, transfers, kits and missing goods.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bills/core/posting/stock_posting.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "posting_bill_builder.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "support/temp_dir.h"

namespace {

using namespace bills::posting;
using postingtest::bill;
using postingtest::kitLine;
using postingtest::plainLine;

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
        common::RuleResult r = postStock(tx, db, path, "pw", b);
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

// ---- Goods kept per colour and size: the cell a line names, in the goods' own shape ------------

// T恤 as the goods editor makes it with 数量 ticked: 红 with S and M, 蓝 with S only, so 表头 counts
// two size positions while 蓝's line lists its one size. 28 pieces at 30 in 401, none in 402.
std::map<std::string, std::string> unevenShirt(const std::string& code, const std::string& flags = "2|0|0|0|0|0|0|0") {
    return {{"商品编号", code},
            {"扩展方式", flags},
            {"表头", "红!蓝&1!2"},
            {"内容", "S!M! &S!! &!! "},
            {"K401数量", "10!8!18&10!!10&20!8!28"},
            {"K401金额", "840"},
            {"K402数量", "0!0!0&0!!0&0!0!0"},
            {"K402金额", "0"},
            {"合计数量", "10!8!18&10!!10&20!8!28"},
            {"合计金额", "840"}};
}

// A line of one colour and size as the goods detail leaves it: the goods' colours as its row
// titles, the chosen colour's own sizes as its column titles, the cell's place and its names. A
// sale moves quantity × cost, the other bills their amount.
BillLine cellLine(const std::string& code, const std::string& flags, const std::string& rowTitles,
                  const std::string& columnTitles, int row, int column, const std::string& colour,
                  const std::string& size, const std::string& quantity, const std::string& cost) {
    BillLine l = plainLine(code, quantity, cost, rt::numberText(rt::textToNumber(quantity) * rt::textToNumber(cost)));
    l[bills::kColFlags] = flags;
    l[bills::kColRowTitle] = rowTitles;
    l[bills::kColColumnTitle] = columnTitles;
    l[bills::kColMatrixRow] = std::to_string(row);
    l[bills::kColMatrixCol] = std::to_string(column);
    l[bills::kColColour] = colour;
    l[bills::kColSize] = size;
    return l;
}

BillLine blueSmall(const std::string& code, const std::string& flags = "2|0|0|0|0|0|0|0") {
    return cellLine(code, flags, "红!蓝", "S ", 2, 1, "蓝", "S", "1", "30");
}

// The goods as the goods editor leaves it after `edit` changed its parameters and it was saved:
// the editor's own reshaping of every matrix the flags select.
std::map<std::string, std::string> editedInGoodsEditor(std::map<std::string, std::string> g,
                                                       const std::function<void(goods::ParamMatrixState&)>& edit) {
    goods::ParamMatrixState s;
    s.parameters = goods::parametersOf(g["表头"], g["内容"]);
    for (const auto& p : s.parameters) s.rowTitles.push_back(p.name);
    for (const std::string& t : common::splitItems(common::splitItem(g["表头"], 2, "&"), "!")) s.columnTitles.push_back(t);
    s.summary = goods::matrixOfShape(g["合计数量"], static_cast<int>(s.rowTitles.size()), s.positionCount());
    std::vector<std::string> names = goods::managedFieldNames();
    for (const char* f : {"K401数量", "K401金额", "K402数量", "K402金额"}) names.push_back(f);
    for (const std::string& n : names) s.managedTexts.push_back(g[n]);
    s.workingFlags = s.loadedFlags = g["扩展方式"];
    edit(s);
    g["表头"] = s.kinds() + "&" + s.positionTitles();
    g["内容"] = s.contentText();
    for (size_t i = 0; i < names.size(); ++i) g[names[i]] = s.managedTexts[i];
    return g;
}

double grandTotalOf(const std::string& matrix) {
    const size_t cut = matrix.rfind('!');
    return rt::textToNumber(cut == std::string::npos ? matrix : matrix.substr(cut + 1));
}

// Each bill type that moves stock, on 蓝/S of the T恤: only that cell moves, in the warehouses the
// type names, and the sums and totals follow; 红M's 8 and the M column stay.
TEST_F(StockPosting, EveryBillTypeMovesOnlyTheCellItsLineNames) {
    const std::string out = "10!8!18&9!!9&19!8!27", in = "10!8!18&11!!11&21!8!29", none = "10!8!18&10!!10&20!8!28";
    const std::string empty402 = "0!0!0&0!!0&0!0!0", one402 = "0!0!0&1!!1&1!0!1";
    struct Case {
        const char* what;
        int type;
        std::string k401, k402, total, k401Amount, k402Amount, totalAmount;
    };
    const std::vector<Case> cases = {
        {"零售", kRetail, out, empty402, out, "810", "0", "810"},
        {"批发", kWholesale, out, empty402, out, "810", "0", "810"},
        {"客户退货", kCustomerReturn, in, empty402, in, "870", "0", "870"},
        {"采购", kPurchase, in, empty402, in, "870", "0", "870"},
        {"入库", kStockIn, in, empty402, in, "870", "0", "870"},
        {"入库退货", kStockInReturn, out, empty402, out, "810", "0", "810"},
        {"报损", kLoss, out, empty402, out, "810", "0", "810"},
        {"报溢 into its warehouse", kOverflow, none, one402, in, "840", "30", "870"},
        {"调拨 from 401 to 402", kTransfer, out, one402, none, "810", "30", "840"},
        {"智能补货", kReplenish, none, empty402, none, "840", "0", "840"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string code = "T" + std::to_string(++n);
        ASSERT_TRUE(db.open(path, "pw"));
        add(unevenShirt(code));
        db.closeAll();
        ASSERT_TRUE(post(bill(c.type, {blueSmall(code)})).ok);
        EXPECT_EQ(field(code, "K401数量"), c.k401);
        EXPECT_EQ(field(code, "K402数量"), c.k402);
        EXPECT_EQ(field(code, "合计数量"), c.total);
        EXPECT_EQ(field(code, "K401金额"), c.k401Amount);
        EXPECT_EQ(field(code, "K402金额"), c.k402Amount);
        EXPECT_EQ(field(code, "合计金额"), c.totalAmount);
    }
}

// The shape comes from the goods record as it stands when the bill posts, whatever the goods is
// and whatever the goods editor did to it since the line was entered.
TEST_F(StockPosting, ALineMovesItsCellInTheShapeTheGoodsHasWhenItPosts) {
    const auto confirm = [](const std::string&) { return true; };
    struct Case {
        const char* what;
        std::map<std::string, std::string> goods;
        BillLine line;
        std::map<std::string, std::string> expected;
    };
    std::map<std::string, std::string> sameSizes = {{"商品编号", "C2"},
                                                    {"扩展方式", "1|0|0|0|0|0|0|0"},
                                                    {"表头", "红!蓝&S!M!L"},
                                                    {"K401数量", "1!2!3!6&4!5!6!15&5!7!9!21"},
                                                    {"K401金额", "60"},
                                                    {"合计数量", "1!2!3!6&4!5!6!15&5!7!9!21"},
                                                    {"合计金额", "60"}};
    std::map<std::string, std::string> perCellAmounts = unevenShirt("C4", "2|1|0|0|0|0|0|0");
    perCellAmounts["K401金额"] = perCellAmounts["合计金额"] = "300!240!540&300!!300&600!240!840";
    const std::vector<Case> cases = {
        {"plain goods", {{"商品编号", "C1"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"K401数量", "10"}, {"K401金额", "100"},
                         {"合计数量", "11"}, {"合计金额", "110"}},
         plainLine("C1", "1", "10", ""), {{"K401数量", "9"}, {"K401金额", "90"}, {"合计数量", "10"}, {"合计金额", "100"}}},
        {"colours of the same sizes (扩展方式 \"1\")", sameSizes,
         cellLine("C2", "1|0|0|0|0|0|0|0", "红!蓝", "S!M!L", 2, 3, "蓝", "L", "2", "10"),
         {{"K401数量", "1!2!3!6&4!5!4!13&5!7!7!19"}, {"合计数量", "1!2!3!6&4!5!4!13&5!7!7!19"}, {"K401金额", "40"}}},
        {"a colour with fewer sizes than another (扩展方式 \"2\")", unevenShirt("C3"), blueSmall("C3"),
         {{"K401数量", "10!8!18&9!!9&19!8!27"}, {"合计数量", "10!8!18&9!!9&19!8!27"}, {"合计金额", "810"}}},
        {"amounts kept per cell", perCellAmounts, blueSmall("C4", "2|1|0|0|0|0|0|0"),
         {{"K401数量", "10!8!18&9!!9&19!8!27"},
          {"K401金额", "300!240!540&270!!270&570!240!810"},
          {"合计金额", "300!240!540&270!!270&570!240!810"}}},
        {"a colour added in the goods editor after the line was entered",
         editedInGoodsEditor(unevenShirt("C5"),
                             [](goods::ParamMatrixState& s) {
                                 goods::addParameter(s, "绿");
                                 goods::addParameterValue(s, 2, "S");
                             }),
         blueSmall("C5"),
         {{"表头", "红!蓝!绿&1!2"},
          // The new colour's row keeps the blank sum the editor wrote it with, posted or not.
          {"K401数量", "10!8!18&9!!9&!! &19!8!27"},
          {"合计数量", "10!8!18&9!!9&!! &19!8!27"},
          {"K402数量", "0!0!0&0!!0&!! &0!0!0"}}},
        {"a colour removed before it: the line's colour is found by its name",
         editedInGoodsEditor(unevenShirt("C6"), [&](goods::ParamMatrixState& s) { goods::removeParameter(s, 0, confirm); }),
         blueSmall("C6"), {{"表头", "蓝&1"}, {"K401数量", "9!9&9!9"}, {"合计数量", "9!9&9!9"}, {"合计金额", "810"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db.open(path, "pw"));
        add(c.goods);
        db.closeAll();
        const common::RuleResult r = post(bill(kRetail, {c.line}));
        ASSERT_TRUE(r.ok) << r.message();
        const std::string code = c.goods.at("商品编号");
        for (const auto& [name, text] : c.expected) EXPECT_EQ(field(code, name), text) << name;
    }
    // 平均进价, 合计金额 ÷ the grand total of 合计数量, stays 30 after the sale of 蓝/S.
    EXPECT_DOUBLE_EQ(rt::textToNumber(field("C3", "合计金额")) / grandTotalOf(field("C3", "合计数量")), 30);
}

// A size the goods editor took from the colour after the line was entered names no stock cell:
// the posting stops with a message naming it and writes nothing.
TEST_F(StockPosting, ALineOfASizeTheGoodsNoLongerHasIsRefused) {
    const auto confirm = [](const std::string&) { return true; };
    ASSERT_TRUE(db.open(path, "pw"));
    add(editedInGoodsEditor(unevenShirt("T1"), [&](goods::ParamMatrixState& s) { goods::removeParameterValue(s, 1, 0, confirm); }));
    db.closeAll();
    const std::string before = field("T1", "K401数量");
    {
        rt::TableTransaction tx = db.transaction({path}, "pw");
        ASSERT_TRUE(tx.active());
        const common::RuleResult r = postStock(tx, db, path, "pw", bill(kRetail, {blueSmall("T1")}));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message(), stockCellGoneMessage("T1", "蓝", "S"));
    }
    db.closeAll();
    EXPECT_EQ(field("T1", "K401数量"), before);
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

// A kit's component names its colour and size as the kit's expansion wrote them beside the place:
// after the goods editor added 绿 and removed 红, a component of 蓝/S still moves 蓝/S (at its place
// 2,1 now stands 绿/S), and one of 红/S is refused with the line's message and moves nothing.
TEST_F(StockPosting, AKitComponentMovesTheCellItsColourAndSizeName) {
    const auto confirm = [](const std::string&) { return true; };
    ASSERT_TRUE(db.open(path, "pw"));
    auto shirt = editedInGoodsEditor(unevenShirt("T3"), [&](goods::ParamMatrixState& s) {
        goods::addParameter(s, "绿");
        goods::addParameterValue(s, 2, "S");
        goods::removeParameter(s, 0, confirm);
    });
    ASSERT_EQ(shirt["表头"], "蓝!绿&1");
    shirt["K401数量"] = shirt["合计数量"] = "4!4&7!7&11!11";
    add(shirt);
    db.closeAll();
    ASSERT_TRUE(post(bill(kRetail, {kitLine("KIT", "1", "T3*2|0|0|0|0|0|0|0*1*30*蓝*S*2*1*50", "")})).ok);
    EXPECT_EQ(field("T3", "K401数量"), "3!3&7!7&10!10");
    EXPECT_EQ(field("T3", "合计数量"), "3!3&7!7&10!10");

    const common::RuleResult r = post(bill(kRetail, {kitLine("KIT", "1", "T3*2|0|0|0|0|0|0|0*1*30*红*S*1*1*50", "")}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.notices.front().text, stockCellGoneMessage("T3", "红", "S"));
    EXPECT_EQ(field("T3", "K401数量"), "3!3&7!7&10!10");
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
        // The refusal names the goods and the bill, so that the line to take out can be found.
        {"deleted goods code", bill(kRetail, {plainLine("P1", "1", "1", ""), plainLine("GONE", "1", "1", "")}),
         "单据LS260310t1的商品GONE（商品GONE）已被删除，请删除这一行后再保存"},
        {"replenishment still checks codes", bill(kReplenish, {plainLine("GONE", "1", "1", "")}),
         "单据LS260310t1的商品GONE（商品GONE）已被删除，请删除这一行后再保存"},
        {"kit without components", bill(kRetail, {plainLine("P1", "1", "1", ""), kitLine("KIT", "1", "", "")}),
         "套餐计算失败"},
        {"kit component missing", bill(kRetail, {kitLine("KIT", "1", "GONE*0*1*1***1*1*1", "")}),
         "单据LS260310t1的套餐商品KIT中的商品GONE已被删除，请删除这一行后再保存"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            rt::TableTransaction tx = db.transaction({path}, "pw");
            ASSERT_TRUE(tx.active());
            common::RuleResult r = postStock(tx, db, path, "pw", c.bill);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message(), c.message);
        }
        db.closeAll();
        EXPECT_EQ(field("P1", "K401数量"), before);
    }
}

}  // namespace
