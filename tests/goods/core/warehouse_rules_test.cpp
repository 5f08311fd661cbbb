#include <gtest/gtest.h>

#include "common/core/guarded_replace.h"
#include "goods/core/goods_table.h"
#include "goods/core/warehouse_rules.h"
#include "goods_tables_fixture.h"
#include "runtime/data/file_ops.h"

namespace goodstest {
namespace {

using goods::kGoodsCode;
using goods::kGoodsFlags;
using goods::kGoodsTotalAmount;
using goods::kGoodsTotalQuantity;

// The texts of a result's notices, in the order the window shows them.
std::vector<std::string> texts(const common::RuleResult& r) {
    std::vector<std::string> out;
    for (const auto& n : r.notices) out.push_back(n.text);
    return out;
}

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

class WarehouseTest : public GoodsTablesFixture {};

TEST(NextFreeCode, FillsGapsAndIsFullOnlyWhenNothingIsFree) {
    const struct {
        std::vector<double> codes;
        std::string expected;
    } cases[] = {
        {{}, "401"},
        {{401, 402, 404}, "403"},
        {{401, 402, 403, 404, 405}, "406"},
        {{401, 499}, "402"},
    };
    for (const auto& c : cases) {
        const auto next = common::nextFreeCode(c.codes, 401, 499, common::FreeCodeRule::FirstFreeFromLowest);
        EXPECT_EQ(next.code, c.expected);
        EXPECT_TRUE(next.result.notices.empty());
    }
    std::vector<double> all;
    for (int code = 401; code <= 499; ++code) all.push_back(code);
    const auto full = common::nextFreeCode(all, 401, 499, common::FreeCodeRule::FirstFreeFromLowest);
    EXPECT_EQ(full.code, "");
    EXPECT_EQ(texts(full.result), std::vector<std::string>{"编号已满，请另外分类"});
}

TEST_F(WarehouseTest, NextFreeWarehouseCodeReadsTheModulesTable) {
    for (double code : {401, 402, 404}) addWarehouse(code, "库" + std::to_string(static_cast<int>(code)));
    ASSERT_TRUE(prepareModule());
    EXPECT_EQ(goods::nextFreeWarehouseCode(module()).code, "403");
}

// Two goods, one keeping a 2×2 parameter matrix, both with stock in the first warehouse.
class StockedShop : public WarehouseTest {
protected:
    void SetUp() override {
        WarehouseTest::SetUp();
        addWarehouse(401, "总库");
        addGoods({{kGoodsCode, "1101"}, {kGoodsFlags, "2|1|0|0|0|0|0|0"},
                  {kGoodsTotalQuantity, "3!4!7&5!6!11&8!10!18"}, {kGoodsTotalAmount, "1!1!2&1!1!2&2!2!4"},
                  {"K401数量", "3!4!7&5!6!11&8!10!18"}, {"K401金额", "1!1!2&1!1!2&2!2!4"}});
        addGoods({{kGoodsCode, "1102"}, {kGoodsFlags, "0|0|0|0|0|0|0|0"}, {"K401数量", "12"}});
        ASSERT_TRUE(prepareModule());
    }
    Fields goodsNumber(int i) { return records(goodsPath()).at(i); }
};

TEST_F(StockedShop, AddingWarehousesAppendsTheirPairsAndKeepsEveryGoods) {
    const auto east = goods::addWarehouse(module(), "402", "东库", "张三");
    ASSERT_TRUE(east);
    ASSERT_TRUE(goods::addWarehouse(module(), "403", "西库", ""));
    const auto names = fieldNames(goodsPath());
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 17, names.end()),
              (std::vector<std::string>{"K401数量", "K401金额", "K402数量", "K402金额", "K403数量", "K403金额"}));
    ASSERT_EQ(records(goodsPath()).size(), 2u);
    const Fields first = goodsNumber(0);
    EXPECT_EQ(first.at("K401数量"), "3!4!7&5!6!11&8!10!18");
    // A new warehouse starts empty in the goods' shape, never with another warehouse's figures.
    EXPECT_EQ(first.at("K403数量"), "!! &!! &!! ");
    EXPECT_EQ(first.at("K403金额"), "!! &!! &!! ");
    EXPECT_EQ(goodsNumber(1).at("K402数量"), "");
    EXPECT_EQ(goodsNumber(1).at("K401数量"), "12");
    ASSERT_EQ(module().state.warehouseCodes.size(), 3u);
    EXPECT_EQ(module().state.warehouseCodes[2], (std::pair<std::string, std::string>{"403", "西库"}));
    // The work tables follow the new structure.
    EXPECT_EQ(fieldNames("lsk\\lssjk.edb"), names);
    EXPECT_TRUE(east.notices.empty());
}

TEST_F(StockedShop, DeletingAWarehouseRemovesOnlyItsPair) {
    ASSERT_TRUE(goods::addWarehouse(module(), "402", "东库", ""));
    ASSERT_TRUE(goods::addWarehouse(module(), "403", "西库", ""));
    module().session.select(module().state.goodsTablePath);
    ASSERT_TRUE(module().session.replaceWhere({}, {{"K403数量", rt::Value("0")}}) == 2);

    ASSERT_TRUE(goods::deleteWarehouse(module(), 2));
    const auto names = fieldNames(goodsPath());
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names[19], "K403数量");
    EXPECT_EQ(goodsNumber(0).at("K401数量"), "3!4!7&5!6!11&8!10!18");
    EXPECT_EQ(goodsNumber(0).at("K403数量"), "0");
    EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 403}));
    EXPECT_EQ(goods::nextFreeWarehouseCode(module()).code, "402");
}

TEST_F(StockedShop, DeleteIsRefusedForTheFirstWarehouseAndForAnyBalance) {
    ASSERT_TRUE(goods::addWarehouse(module(), "402", "东库", ""));
    const struct {
        const char* field;
        const char* value;
    } balances[] = {{"K402数量", "1!0!1&0!0!0&1!0!1"}, {"K402金额", "0!0!0&0!0!0&0!0!9.5"}};
    for (const auto& b : balances) {
        module().session.select(module().state.goodsTablePath);
        module().session.replaceWhere({}, {{"K402数量", rt::Value("")}, {"K402金额", rt::Value("")}});
        module().session.replaceWhere([](const rt::Row& r) { return r.text(kGoodsCode) == "1101"; },
                                            {{b.field, rt::Value(b.value)}});
        const auto r = goods::deleteWarehouse(module(), 2);
        EXPECT_FALSE(r) << b.field;
        EXPECT_EQ(texts(r), std::vector<std::string>{"该仓库尚有余额，只有仓库余额为0时才能删除仓库"});
        EXPECT_EQ(fieldNames(goodsPath()).size(), 21u);
    }
    const auto r = goods::deleteWarehouse(module(), 1);
    EXPECT_FALSE(r);
    EXPECT_EQ(texts(r), std::vector<std::string>{"默认仓库不能删除"});
    EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 402}));
}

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
        // A bill keeps its warehouse between "$" and "￥", the settings' lists split at "|": the
        // goods table is not rebuilt for a name that could not be stored.
        {"402", "东|库", "填写有误：仓库名称不能含“|”"},
        {"402", "东$库", "填写有误：仓库名称不能含“$”"},
        {"402", "东库￥", "填写有误：仓库名称不能含“￥”"},
        {"402", "东\n库", "填写有误：仓库名称不能含换行"},
    };
    const std::string goodsTable = fileBytes(goodsPath());
    for (const auto& c : cases) {
        const auto r = goods::addWarehouse(module(), c.code, c.name, "");
        EXPECT_FALSE(r);
        EXPECT_EQ(texts(r), std::vector<std::string>{c.message}) << c.code << c.name;
    }
    EXPECT_EQ(warehouseCodes(), std::vector<double>{401});
    EXPECT_EQ(fieldNames(goodsPath()).size(), 19u);
    EXPECT_EQ(fileBytes(goodsPath()), goodsTable);
}

TEST_F(StockedShop, RenameRefusesAnotherWarehousesNameAndASeparator) {
    ASSERT_TRUE(goods::addWarehouse(module(), "402", "东库", ""));
    {
        const auto r = goods::renameWarehouse(module(), 2, "总库", "李四");
        EXPECT_FALSE(r);
        EXPECT_EQ(texts(r), std::vector<std::string>{"仓库名称重复，请修改"});
    }
    {
        const auto r = goods::renameWarehouse(module(), 2, "东$库", "李四");
        EXPECT_FALSE(r);
        EXPECT_EQ(texts(r), std::vector<std::string>{"填写有误：仓库名称不能含“$”"});
        EXPECT_EQ(records(warehousePath()).at(1).at(goods::kWarehouseName), "东库");
    }
    const auto r = goods::renameWarehouse(module(), 2, "东库", "李四");  // its own name stays allowed
    EXPECT_TRUE(r);
    EXPECT_EQ(texts(r), std::vector<std::string>{"修改成功"});
    EXPECT_EQ(records(warehousePath()).at(1).at(goods::kWarehouseKeeper), "李四");
}

// A warehouse name is matched against the others, so one cut to its field could never be found
// again: one byte over is refused with the tables untouched, the exact width is kept whole.
TEST_F(StockedShop, NamesWiderThanTheirFieldAreRefusedBeforeAnyWrite) {
    const std::string exact = std::string(28, 'a') + "库";  // 30 GBK bytes
    const std::string over = std::string(29, 'a') + "库";   // 31
    const std::string refusal = "仓库名称最长30个字节（一个汉字占两个字节）";
    const std::string warehouses = fileBytes(warehousePath()), goodsTable = fileBytes(goodsPath());
    {
        const auto r = goods::addWarehouse(module(), "402", over, "");
        EXPECT_FALSE(r);
        EXPECT_EQ(texts(r), std::vector<std::string>{refusal});
        const auto rename = goods::renameWarehouse(module(), 1, over, "");
        EXPECT_FALSE(rename);
        EXPECT_EQ(texts(rename), std::vector<std::string>{refusal});
    }
    EXPECT_EQ(fileBytes(warehousePath()), warehouses);
    EXPECT_EQ(fileBytes(goodsPath()), goodsTable);

    ASSERT_TRUE(goods::addWarehouse(module(), "402", exact, ""));
    EXPECT_EQ(records(warehousePath()).at(1).at(goods::kWarehouseName), exact);
    // Found again as itself: a second warehouse of that name is refused as a duplicate.
    EXPECT_EQ(goods::addWarehouse(module(), "403", exact, "").message(), "仓库名称重复，请修改");
}

TEST_F(StockedShop, AFailedBackupUndoesTheWarehouseChange) {
    ASSERT_TRUE(goods::addWarehouse(module(), "402", "东库", ""));
    ASSERT_TRUE(goods::addWarehouse(module(), "403", "西库", ""));
    const auto goodsBefore = records(goodsPath());
    // A folder where the backup file should go makes the backup impossible.
    rt::deleteFile(module().state.rebuildBackupTablePath);
    ASSERT_TRUE(rt::createFolder(module().state.rebuildBackupTablePath));

    for (int step = 0; step < 2; ++step) {
        const auto r = step == 0 ? goods::addWarehouse(module(), "404", "南库", "") : goods::deleteWarehouse(module(), 2);
        EXPECT_FALSE(r);
        EXPECT_EQ(texts(r), std::vector<std::string>{"备份失败"});
        // The warehouses, in their order, still match the goods table's pairs.
        EXPECT_EQ(warehouseCodes(), (std::vector<double>{401, 402, 403}));
        EXPECT_EQ(fieldNames(goodsPath()).size(), 23u);
        EXPECT_EQ(records(goodsPath()), goodsBefore);
    }
    // The module's tables are open again afterwards.
    EXPECT_TRUE(module().session.select(module().state.goodsWorkTablePath));
}

// The new tables are built in a work folder of the change's own; when it cannot be made, neither
// table changes, nothing stays marked, and the next change works.
TEST_F(StockedShop, AFailedBuildLeavesBothTablesAsTheyWere) {
    ASSERT_TRUE(goods::addWarehouse(module(), "402", "东库", ""));
    const auto goodsBefore = records(goodsPath());
    const std::string warehouses = fileBytes(warehousePath());
    const std::string workFolder = module().state.rebuildWorkFolder;
    rt::deleteFolderTree(workFolder);
    ASSERT_TRUE(rt::writeAll(workFolder, "a file where the work folder goes"));

    for (int step = 0; step < 2; ++step) {
        const auto r = step == 0 ? goods::addWarehouse(module(), "403", "西库", "") : goods::deleteWarehouse(module(), 2);
        EXPECT_FALSE(r);
        EXPECT_EQ(texts(r), std::vector<std::string>{"创建失败"});
        EXPECT_EQ(fileBytes(warehousePath()), warehouses);
        EXPECT_EQ(fieldNames(goodsPath()).size(), 21u);
        EXPECT_EQ(records(goodsPath()), goodsBefore);
        EXPECT_FALSE(goods::warehouseChangeUnfinished());
    }
    EXPECT_TRUE(module().session.select(module().state.goodsWorkTablePath));
    ASSERT_TRUE(rt::deleteFile(workFolder));
    EXPECT_TRUE(goods::addWarehouse(module(), "403", "西库", ""));
    EXPECT_EQ(fieldNames(goodsPath()).size(), 23u);
}

// A change killed halfway and not yet put back (its kept copy is gone, say) leaves the goods table
// as the kill left it: the module's opening must not copy that over its own copy of the goods, and
// no new change may start over it.
TEST_F(StockedShop, WhileAChangeIsMarkedUnfinishedNothingCopiesOrRebuildsTheGoods) {
    const std::string copy = fileBytes(module().state.goodsBackupTablePath);
    const std::string marker = common::replacementMarker("warehouses");
    const std::string kept = rt::dataRoot() + "\\lsk\\gone.edb";
    ASSERT_TRUE(rt::writeAll(kept, "whole"));
    ASSERT_TRUE(common::markReplacementBegun(marker, "添加仓库", {{goodsPath(), kept, false, true}}));
    ASSERT_TRUE(rt::deleteFile(kept));
    addGoods({{kGoodsCode, "1103"}});  // the goods table differs from the opening's copy

    EXPECT_TRUE(prepareModule());
    EXPECT_EQ(fileBytes(module().state.goodsBackupTablePath), copy);
    const auto r = goods::addWarehouse(module(), "402", "东库", "");
    EXPECT_FALSE(r);
    EXPECT_EQ(texts(r), std::vector<std::string>{"添加失败"});
    EXPECT_EQ(warehouseCodes(), std::vector<double>{401});
    EXPECT_TRUE(goods::warehouseChangeUnfinished());
}

TEST_F(WarehouseTest, ModuleSetUpCopiesTheGoodsAndPreparesItsState) {
    addWarehouse(401, "总库");
    addGoods({{kGoodsCode, "1101"}});
    addSalesRegions(3);
    EXPECT_TRUE(prepareModule());
    const goods::GoodsModuleState& st = module().state;
    EXPECT_EQ(st.emptyRatioList, "// ");
    EXPECT_EQ(records(st.goodsBackupTablePath).size(), 1u);
    // A later opening with the goods unchanged finds its copy still holding them; after a change
    // it copies them again.
    EXPECT_TRUE(prepareModule());
    EXPECT_EQ(records(st.goodsBackupTablePath), records(goodsPath()));
    addGoods({{kGoodsCode, "1102"}});
    EXPECT_TRUE(prepareModule());
    EXPECT_EQ(records(st.goodsBackupTablePath).size(), 2u);
    EXPECT_EQ(records(st.goodsBackupTablePath), records(goodsPath()));
    EXPECT_EQ(fieldNames("lsk\\lsbhk.edb"), std::vector<std::string>{kGoodsCode});
    EXPECT_EQ(fieldNames("lsk\\lssjk.edb"), fieldNames(goodsPath()));
    for (const auto& path : goods::moduleTablePaths(st)) EXPECT_TRUE(module().session.isOpen(path)) << path;

    // No warehouse: the warning and one empty pair; no region: a single space.
    makeTable(warehousePath(), goods::warehouseTable().fields);
    makeTable(goods::salesRegionTable());
    // The entry then warns with the module's message.
    EXPECT_FALSE(prepareModule());
    EXPECT_STREQ(goods::kNoWarehouseMessage, "没有发现一个仓库，请及时创建，否则出错");
    EXPECT_EQ(st.warehouseCodes.size(), 1u);
    EXPECT_EQ(st.emptyRatioList, " ");
}

}  // namespace
}  // namespace goodstest
