/*
 * Exercises the warehouse rules: parsing and handing out codes, adding, renaming and deleting
 * warehouses, and setting up the goods module over them. The first two tests call plain functions;
 * the others build tables through a fixture, and StockedShop also opens the module once its rows
 * are in place. A change of warehouse touches two tables, since a row in the warehouse table goes
 * with a quantity and amount pair of fields in the goods table. The tests therefore read both
 * back, and compare the dialog texts caught by a DialogScript with the exact list expected.
 */
#include <gtest/gtest.h>

#include "goods/ui/goods_module.h"
#include "goods/core/goods_table.h"
#include "goods/ui/warehouse_logic.h"
#include "goods_fixture.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/dialogs.h"

namespace goodstest {
namespace {

using goods::kGoodsCode;
using goods::kGoodsFlags;
using goods::kGoodsTotalAmount;
using goods::kGoodsTotalQuantity;

// Rows are split by & and cells by !. A blanked row keeps its ! marks and ends in a space, so
// a!b&c becomes "! " and " " joined by &. A text with neither mark is a plain figure and blanks to
// an empty text, not to a space.
TEST(BlankMatrixCopy, KeepsTheShapeAndEmptiesEveryCell) {
    const struct {
        const char* text;
        const char* blank;
    } cases[] = {
        {"a!b!c&d!e!f&g!h!i", "!! &!! &!! "},  // the first row is emptied too
        {"3!4! &5!6! &!! ", "!! &!! &!! "},
        {"x", ""},
        {"", ""},
        {"a!b&c", "! & "},
    };
    for (const auto& c : cases) EXPECT_EQ(goods::blankMatrixCopy(c.text), c.blank) << c.text;
}

// Spaces around the code are dropped, but other extra characters refuse it. 402.5 lies inside the
// range and still fails because it is not whole. value_or(0) can stand for a refusal because 0 is
// outside the range.
TEST(WarehouseCode, OnlyWholeCodesFrom401To499) {
    const struct {
        const char* text;
        int code;  // 0: refused
    } cases[] = {{"401", 401}, {"499", 499}, {" 450 ", 450}, {"400", 0}, {"500", 0},
                 {"402.5", 0}, {"4e2", 0},   {"", 0},        {"K1", 0},  {"402;", 0}};
    for (const auto& c : cases) {
        const auto code = goods::parseWarehouseCode(c.text);
        EXPECT_EQ(code.value_or(0), c.code) << c.text;
    }
}

class WarehouseTest : public GoodsFixture {};

// The lowest unused code is wanted, not the one after the highest: with 401 and 499 taken the
// answer is 402.
TEST_F(WarehouseTest, NextFreeCodeFillsGapsAndIsFullOnlyWhenNothingIsFree) {
    const struct {
        std::vector<double> codes;
        std::string expected;
    } cases[] = {
        {{}, "401"},
        {{401, 402, 404}, "403"},
        {{401, 402, 403, 404, 405}, "406"},
        {{401, 499}, "402"},
    };
    // The table is made anew for each case. If the rows of 401 to 405 stayed behind, the last case
    // would give 406 instead of 402.
    for (const auto& c : cases) {
        makeTable(warehousePath(), goods::warehouseTableFields());
        // The cast keeps the name at 库401; to_string on the double itself would give 库401.000000.
        for (double code : c.codes) addWarehouse(code, "库" + std::to_string(static_cast<int>(code)));
        rt::TableSession s;
        ASSERT_TRUE(s.open(warehousePath(), password_));
        rt::DialogScript script;
        EXPECT_EQ(goods::nextFreeCode(s, goods::kWarehouseCode, 401, 499), c.expected);
        EXPECT_TRUE(script.shown().empty());
    }
    // All 99 codes are taken here. The result is then an empty text together with one dialog, so a
    // caller can tell a full range from a free code.
    makeTable(warehousePath(), goods::warehouseTableFields());
    for (int code = 401; code <= 499; ++code) addWarehouse(code, "库" + std::to_string(code));
    rt::TableSession s;
    ASSERT_TRUE(s.open(warehousePath(), password_));
    rt::DialogScript script;
    EXPECT_EQ(goods::nextFreeCode(s, goods::kWarehouseCode, 401, 499), "");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"编号已满，请另外分类"});
}

// Two goods, one keeping a 2×2 parameter matrix, both with stock in the first warehouse.
class StockedShop : public WarehouseTest {
protected:
    // The last column and last row of the matrix are sums: 3+4=7, 5+6=11, and 8, 10, 18 below.
    // Goods 1102 holds the plain figure 12 instead, so the tests cover both shapes. The rows go in
    // before openModule(), which copies the goods table into the module's own tables.
    void SetUp() override {
        WarehouseTest::SetUp();
        addWarehouse(401, "总库");
        addGoods({{kGoodsCode, "1101"}, {kGoodsFlags, "2|1|0|0|0|0|0|0"},
                  {kGoodsTotalQuantity, "3!4!7&5!6!11&8!10!18"}, {kGoodsTotalAmount, "1!1!2&1!1!2&2!2!4"},
                  {"K401数量", "3!4!7&5!6!11&8!10!18"}, {"K401金额", "1!1!2&1!1!2&2!2!4"}});
        addGoods({{kGoodsCode, "1102"}, {kGoodsFlags, "0|0|0|0|0|0|0|0"}, {"K401数量", "12"}});
        openModule();
    }
    // Counts from 0, so goodsNumber(1) is goods 1102. The table is read again on each call, which
    // lets a test see the effect of its last change.
    Fields goodsNumber(int i) { return records(goodsPath()).at(i); }
};

TEST_F(StockedShop, AddingWarehousesAppendsTheirPairsAndKeepsEveryGoods) {
    rt::DialogScript script;
    ASSERT_TRUE(goods::addWarehouse("402", "东库", "张三"));
    ASSERT_TRUE(goods::addWarehouse("403", "西库", ""));
    const auto names = fieldNames(goodsPath());
    // 17 fields of the goods table itself plus three warehouses with two fields each make 23.
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 17, names.end()),
              (std::vector<std::string>{"K401数量", "K401金额", "K402数量", "K402金额", "K403数量", "K403金额"}));
    ASSERT_EQ(records(goodsPath()).size(), 2u);
    const Fields first = goodsNumber(0);
    EXPECT_EQ(first.at("K401数量"), "3!4!7&5!6!11&8!10!18");
    // A new warehouse starts empty in the goods' shape, never with another warehouse's figures.
    EXPECT_EQ(first.at("K403数量"), "!! &!! &!! ");
    EXPECT_EQ(first.at("K403金额"), "!! &!! &!! ");
    // The plain figure of goods 1102 gives an empty text for the new warehouse, where the matrix
    // of 1101 gives a blank matrix.
    EXPECT_EQ(goodsNumber(1).at("K402数量"), "");
    EXPECT_EQ(goodsNumber(1).at("K401数量"), "12");
    ASSERT_EQ(goods::moduleState().warehouseCodes.size(), 3u);
    EXPECT_EQ(goods::moduleState().warehouseCodes[2], (std::pair<std::string, std::string>{"403", "西库"}));
    // The work tables follow the new structure.
    EXPECT_EQ(fieldNames("lsk\\lssjk.edb"), names);
    EXPECT_TRUE(script.shown().empty());
}

// deleteWarehouse() takes the position in the warehouse list, counted from 1, not the code: 2
// means 402 here.
TEST_F(StockedShop, DeletingAWarehouseRemovesOnlyItsPair) {
    rt::DialogScript script;
    ASSERT_TRUE(goods::addWarehouse("402", "东库", ""));
    ASSERT_TRUE(goods::addWarehouse("403", "西库", ""));
    goods::moduleSession().select(goods::moduleState().goodsTablePath);
    // The empty condition matches both goods, hence the count of 2. Writing "0" marks the K403
    // pair, so that the check after the delete can tell its contents from the blank pair of 402.
    ASSERT_TRUE(goods::moduleSession().replaceWhere({}, {{"K403数量", rt::Value("0")}}) == 2);

    ASSERT_TRUE(goods::deleteWarehouse(2));
    const auto names = fieldNames(goodsPath());
    ASSERT_EQ(names.size(), 21u);
    // 17 own fields and the two of 401 fill indexes 0 to 18, so the K403 pair has moved up from
    // index 21 to 19.
    EXPECT_EQ(names[19], "K403数量");
    EXPECT_EQ(goodsNumber(0).at("K401数量"), "3!4!7&5!6!11&8!10!18");
    EXPECT_EQ(goodsNumber(0).at("K403数量"), "0");
    EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 403}));
    rt::TableSession& s = goods::moduleSession();
    ASSERT_TRUE(s.select(goods::moduleState().warehouseTablePath));
    // The code of the deleted warehouse is free again, although the higher 403 is still in use.
    EXPECT_EQ(goods::nextFreeCode(s, goods::kWarehouseCode, 401, 499), "402");
}

// Quantity and amount are tried separately, as either one is enough to block the delete. In the
// amount case just the last cell differs from zero, so a check that looked at the first cell alone
// would miss it.
TEST_F(StockedShop, DeleteIsRefusedForTheFirstWarehouseAndForAnyBalance) {
    rt::DialogScript quiet;
    ASSERT_TRUE(goods::addWarehouse("402", "东库", ""));
    const struct {
        const char* field;
        const char* value;
    } balances[] = {{"K402数量", "1!0!1&0!0!0&1!0!1"}, {"K402金额", "0!0!0&0!0!0&0!0!9.5"}};
    for (const auto& b : balances) {
        goods::moduleSession().select(goods::moduleState().goodsTablePath);
        // Clears the pair in both goods first; otherwise the quantity left by the first case could
        // be what refuses the second.
        goods::moduleSession().replaceWhere({}, {{"K402数量", rt::Value("")}, {"K402金额", rt::Value("")}});
        goods::moduleSession().replaceWhere([](const rt::Row& r) { return r.text(kGoodsCode) == "1101"; },
                                            {{b.field, rt::Value(b.value)}});
        rt::DialogScript script;
        EXPECT_FALSE(goods::deleteWarehouse(2)) << b.field;
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"该仓库尚有余额，只有仓库余额为0时才能删除仓库"});
        EXPECT_EQ(fieldNames(goodsPath()).size(), 21u);
    }
    rt::DialogScript script;
    // Warehouse 401 holds stock too, yet the message is the one about the default warehouse, so
    // that rule wins over the balance rule.
    EXPECT_FALSE(goods::deleteWarehouse(1));
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"默认仓库不能删除"});
    EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 402}));
}

// Each case breaks a single rule and leaves the other value acceptable, so the one message
// expected can come from that rule alone.
TEST_F(StockedShop, AddIsRefusedForBadOrTakenCodesAndNames) {
    const struct {
        const char* code;
        const char* name;
        const char* message;
    } cases[] = {
        {"402", "", "内容不能为空"},
        {"500", "东库", "仓库编号必须是401到499之间的整数"},
        {"abc", "东库", "仓库编号必须是401到499之间的整数"},
        {"401", "东库", "编号重复，请修改"},
        {"402", "总库", "仓库名称重复，请修改"},
    };
    for (const auto& c : cases) {
        rt::DialogScript script;
        EXPECT_FALSE(goods::addWarehouse(c.code, c.name, ""));
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{c.message}) << c.code << c.name;
    }
    EXPECT_EQ(warehouseCodes(), std::vector<double>{401});
    // Still 17 fields and one pair: a refused add must not have widened the goods table.
    EXPECT_EQ(fieldNames(goodsPath()).size(), 19u);
}

// The check for a repeated name has to leave out the row being renamed, or changing just the
// keeper would be refused.
TEST_F(StockedShop, RenameRefusesAnotherWarehousesName) {
    rt::DialogScript quiet;
    ASSERT_TRUE(goods::addWarehouse("402", "东库", ""));
    {
        rt::DialogScript script;
        EXPECT_FALSE(goods::renameWarehouse(2, "总库", "李四"));
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"仓库名称重复，请修改"});
    }
    rt::DialogScript script;
    EXPECT_TRUE(goods::renameWarehouse(2, "东库", "李四"));  // its own name stays allowed
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"修改成功"});
    // The name was the same before, so the keeper is what proves that the row was written.
    EXPECT_EQ(records(warehousePath()).at(1).at(goods::kWarehouseKeeper), "李四");
}

// Adding and deleting both restructure the goods table, which needs a backup first. When that
// fails, the warehouse row already changed has to be put back, or codes and field pairs would no
// longer match.
TEST_F(StockedShop, AFailedBackupUndoesTheWarehouseChange) {
    rt::DialogScript quiet;
    ASSERT_TRUE(goods::addWarehouse("402", "东库", ""));
    ASSERT_TRUE(goods::addWarehouse("403", "西库", ""));
    const auto goodsBefore = records(goodsPath());
    // A folder where the backup file should go makes the backup impossible.
    rt::deleteFile(goods::moduleState().rebuildBackupTablePath);
    ASSERT_TRUE(rt::createFolder(goods::moduleState().rebuildBackupTablePath));

    // Step 0 adds and step 1 deletes, both against the same blocked backup. The second step starts
    // from what the first one left, so an incomplete undo would show there as well.
    for (int step = 0; step < 2; ++step) {
        rt::DialogScript script;
        if (step == 0) EXPECT_FALSE(goods::addWarehouse("404", "南库", ""));
        else EXPECT_FALSE(goods::deleteWarehouse(2));
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"备份失败"});
        // The warehouses, in their order, still match the goods table's pairs.
        EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 402, 403}));
        EXPECT_EQ(fieldNames(goodsPath()).size(), 23u);
        EXPECT_EQ(records(goodsPath()), goodsBefore);
    }
    // The module's tables are open again afterwards.
    EXPECT_TRUE(goods::moduleSession().select(goods::moduleState().goodsWorkTablePath));
}

TEST_F(WarehouseTest, ModuleSetUpCopiesTheGoodsAndPreparesItsState) {
    addWarehouse(401, "总库");
    addGoods({{kGoodsCode, "1101"}});
    addSalesRegions(3);
    {
        rt::DialogScript script;
        openModule();
        EXPECT_TRUE(script.shown().empty());
    }
    // Held by reference: the checks after the second openModule() read the new state through it.
    const goods::GoodsModuleState& st = goods::moduleState();
    // Three sales regions give three empty ratios, with two slashes between them and a space at
    // the end.
    EXPECT_EQ(st.emptyRatioList, "// ");
    EXPECT_EQ(records(st.goodsBackupTablePath).size(), 1u);
    EXPECT_EQ(fieldNames("lsk\\lsbhk.edb"), std::vector<std::string>{kGoodsCode});
    EXPECT_EQ(fieldNames("lsk\\lssjk.edb"), fieldNames(goodsPath()));
    for (const auto& path : goods::moduleTablePaths(st)) EXPECT_TRUE(goods::moduleSession().isOpen(path)) << path;

    // No warehouse: the warning and one empty pair; no region: a single space.
    makeTable(warehousePath(), goods::warehouseTableFields());
    makeTable(goods::kSalesRegionTablePath, goods::salesRegionTableFields());
    rt::DialogScript script;
    // Opens the module a second time, now over the empty tables that replaced the filled ones. The
    // single empty warehouse pair keeps the list from being empty.
    openModule();
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"没有发现一个仓库，请及时创建，否则出错"});
    EXPECT_EQ(st.warehouseCodes.size(), 1u);
    EXPECT_EQ(st.emptyRatioList, " ");
}

}  // namespace
}  // namespace goodstest
