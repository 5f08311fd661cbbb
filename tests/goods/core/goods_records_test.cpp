// The goods save, modify and delete rules over the three tables a goods lives in.

#include <gtest/gtest.h>

#include "goods/core/category_editor_rules.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/goods_records.h"
#include "goods/core/goods_store.h"
#include "goods/core/kit_cells.h"
#include "goods_tables_fixture.h"

namespace goodstest {
namespace {

using namespace goods;

// A shop with one warehouse, one goods 1101 with stock and its commission record.
class GoodsRecordsTest : public GoodsTablesFixture {
protected:
    void SetUp() override {
        GoodsTablesFixture::SetUp();
        addWarehouse(401, "总库");
        addGoods({{kGoodsCategory, "服装"}, {kGoodsCode, "1101"}, {kGoodsName, "衬衫"}, {kGoodsFlags, "0|0|0|0|0|0|0|0"},
                  {kGoodsUnits, "件"}, {"K401数量", "6"}});
        addCommission("1101", "5/3");
        ASSERT_TRUE(prepareModule());
        listCategoryInWorkTable();
    }
    // What the navigator does on choosing the category: its goods into the work table.
    void listCategoryInWorkTable() {
        rt::TableSession& s = module().session;
        ASSERT_TRUE(s.select(workPath()));
        ASSERT_TRUE(s.empty());
        ASSERT_EQ(s.appendFrom(module().state.goodsTablePath), 1);
    }
    std::string workPath() { return module().state.goodsWorkTablePath; }
    GoodsEntry entry(const std::string& code, const std::string& name = "西装") {
        GoodsEntry e;
        e.code = code;
        e.name = name;
        e.units = {{"套", ""}};
        return e;
    }
    std::vector<std::string> codesOf(const std::string& path) {
        std::vector<std::string> codes;
        for (const auto& r : records(path)) codes.push_back(r.at(kGoodsCode));
        return codes;
    }
    // The three tables' files, to show that nothing was written.
    std::vector<std::string> threeTables() {
        return {fileBytes(goodsPath()), fileBytes(workPath()), fileBytes(commissionPath())};
    }
    // A commission table without its last field: any full record is refused by it, so the third
    // write of a goods save or modify fails after the first two went through.
    void makeCommissionTableRefuseFullRecords() {
        module().session.closeAll();
        std::vector<rt::FieldDef> fields = commissionTable().fields;
        fields.pop_back();
        makeTable(commissionPath(), fields);
        ASSERT_TRUE(fx_.open(commissionPath(), password_));
        ASSERT_TRUE(fx_.append({rt::Value(""), rt::Value("1101"), rt::Value("衬衫")}));
        fx_.close(commissionPath());
        for (const std::string& path : moduleTablePaths(module().state))
            module().session.open(path, module().state.goodsDbPassword);
    }
};

TEST_F(GoodsRecordsTest, SaveWritesTheGoodsItsWorkRecordAndItsCommissionTogether) {
    GoodsEntry e = entry("1102");
    e.checks.managed = {true, true, false, false, false};
    const GoodsWriteResult r = saveNewGoods(module(), e, true, "服装");
    ASSERT_TRUE(r.ok()) << r.result.message();
    EXPECT_EQ(r.result.message(), "保存完成");
    EXPECT_EQ(codesOf(goodsPath()), (std::vector<std::string>{"1101", "1102"}));
    EXPECT_EQ(codesOf(workPath()), (std::vector<std::string>{"1101", "1102"}));
    EXPECT_EQ(codesOf(commissionPath()), (std::vector<std::string>{"1101", "1102"}));
    const Fields saved = records(goodsPath()).at(1);
    EXPECT_EQ(saved.at(kGoodsCategory), "服装");
    EXPECT_EQ(saved.at(kGoodsFlags), "2|1|0|0|0|0|0|0");
    EXPECT_EQ(saved.at(kGoodsBarcode), "1102");
    EXPECT_EQ(records(workPath()).at(1), saved);
    EXPECT_EQ(records(commissionPath()).at(1).at(kGoodsRatio), " ");
}

TEST_F(GoodsRecordsTest, ASaveWhoseThirdWriteFailsLeavesAllThreeTablesAsTheyWere) {
    makeCommissionTableRefuseFullRecords();
    const auto before = threeTables();
    GoodsEntry e = entry("1102");
    const GoodsWriteResult r = saveNewGoods(module(), e, true, "服装");
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(r.result.notices.size(), 1u);
    EXPECT_NE(r.result.message().find("，保存失败"), std::string::npos) << r.result.message();
    EXPECT_EQ(threeTables(), before);
    // The module goes on: its tables answer as before.
    EXPECT_EQ(GoodsStore(module().session, workPath(), {}).countCode("1102"), 0);
}

TEST_F(GoodsRecordsTest, AModifyWhoseThirdWriteFailsLeavesAllThreeTablesAsTheyWere) {
    makeCommissionTableRefuseFullRecords();
    const auto before = threeTables();
    GoodsEntry e = entry("1109", "长袖衬衫");
    const GoodsWriteResult r = modifyGoods(module(), e, false, true, "1101", 1, "服装");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.result.message(), "修改失败");
    EXPECT_EQ(threeTables(), before);
}

TEST_F(GoodsRecordsTest, ModifyRewritesAllThreeAndKeepsTheRatiosAndTheStock) {
    GoodsEntry e = entry("1109", "长袖衬衫");
    e.managedTexts = {"", "", "", "", "", "6", ""};
    const GoodsWriteResult r = modifyGoods(module(), e, false, true, "1101", 1, "服装");
    ASSERT_TRUE(r.ok()) << r.result.message();
    EXPECT_EQ(r.result.message(), "修改成功");
    EXPECT_EQ(codesOf(goodsPath()), std::vector<std::string>{"1109"});
    EXPECT_EQ(codesOf(workPath()), std::vector<std::string>{"1109"});
    const Fields commission = records(commissionPath()).at(0);
    EXPECT_EQ(commission.at(kGoodsCode), "1109");
    EXPECT_EQ(commission.at(kGoodsName), "长袖衬衫");
    EXPECT_EQ(commission.at(kGoodsRatio), "5/3");
    EXPECT_EQ(records(goodsPath()).at(0).at("K401数量"), "6");
}

// What the editor showed of 1101 (its K401 stock 6), against a stock sheet that may have saved 9
// since and an editor that may have reshaped the stock (a parameter edit) since it showed it: the
// stored stock stays unless the editor changed it, and a change on both sides writes nothing.
TEST_F(GoodsRecordsTest, AModifyKeepsStockSavedElsewhereUnlessTheEditorReshapedIt) {
    const std::vector<std::string> shown = {"", "", "", "", "", "6", ""};
    const struct {
        const char* what;
        bool sheetSaved;
        std::string editorQuantity;
        std::vector<std::string> shownTexts;
        std::string stored;  // K401数量 afterwards; empty: the modify is refused
    } cases[] = {
        {"sheet saved, editor left it", true, "6", shown, "9"},
        {"sheet saved, editor shows nothing", true, "6", {}, "9"},
        {"no sheet save, editor reshaped it", false, "6&0", shown, "6&0"},
        {"both changed it", true, "6&0", shown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stock as shown, then as the sheet saved it, in both tables the sheet writes.
        for (const std::string& path : {goodsPath(), workPath()}) {
            ASSERT_TRUE(module().session.select(path));
            const rt::Value quantity(c.sheetSaved ? "9" : "6");
            ASSERT_EQ(module().session.replaceWhere(goodsCodeIs("1101"), {{"K401数量", quantity}}), 1);
        }
        const auto before = threeTables();
        GoodsEntry e = entry("1101", "长袖衬衫");
        e.managedTexts = shown;
        e.managedTexts[5] = c.editorQuantity;
        e.shownManagedTexts = c.shownTexts;
        const GoodsWriteResult r = modifyGoods(module(), e, false, true, "1101", 1, "服装");
        if (c.stored.empty()) {
            EXPECT_EQ(r.result.message(), kStaleStockMessage);
            EXPECT_EQ(threeTables(), before);
        } else {
            ASSERT_TRUE(r.ok()) << r.result.message();
            EXPECT_EQ(records(goodsPath()).at(0).at(kGoodsName), "长袖衬衫");
            EXPECT_EQ(records(goodsPath()).at(0).at("K401数量"), c.stored);
            EXPECT_EQ(records(workPath()).at(0).at("K401数量"), c.stored);
            EXPECT_EQ(r.managedTexts.at(5), c.stored);
        }
    }
}

TEST_F(GoodsRecordsTest, DeleteRemovesTheGoodsEverywhereAndAMissingCodeIsNoSuccess) {
    const auto before = threeTables();
    const common::RuleResult none = deleteGoodsEverywhere(module(), "9999");
    EXPECT_FALSE(none);
    EXPECT_EQ(none.message(), "删除失败");
    EXPECT_EQ(threeTables(), before);

    EXPECT_TRUE(goodsHasQuantity(module(), "1101"));
    EXPECT_TRUE(deleteGoodsEverywhere(module(), "1101"));
    EXPECT_TRUE(records(goodsPath()).empty());
    EXPECT_TRUE(records(workPath()).empty());
    EXPECT_TRUE(records(commissionPath()).empty());
    EXPECT_FALSE(goodsHasQuantity(module(), "1101"));
}

// Codes, names and shortcuts are matched and looked up, so a value cut to its field would be
// another value: one byte over is refused before anything is written, the exact width is stored
// whole and found again.
// A unit factor that is no positive number would be read by the bills as 1: the save and the modify
// refuse it, naming the unit and the field, and write nothing. A factor left empty is a row not
// filled in, as before.
TEST_F(GoodsRecordsTest, AUnitFactorThatIsNotAPositiveNumberIsRefused) {
    const struct {
        std::vector<UnitRow> units;
        const char* refusal;
    } cases[] = {
        {{{"件", "0"}}, "计量单位“件”的换算数值必须是大于0的数字"},
        {{{"个", "1"}, {"件", "0"}}, "计量单位“件”的换算数值必须是大于0的数字"},
        {{{"个", "1"}, {"箱", "-10"}}, "计量单位“箱”的换算数值必须是大于0的数字"},
        {{{"个", "1"}, {"箱", "1O"}}, "计量单位“箱”的换算数值必须是大于0的数字"},
        {{{"个", "1"}, {"箱", "10"}}, nullptr},
        {{{"件", ""}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units.back().name + "!" + c.units.back().factor);
        EXPECT_EQ(unitFactorRefusal(c.units), c.refusal ? std::optional<std::string>(c.refusal) : std::nullopt);
        if (!c.refusal) continue;
        const auto before = threeTables();
        GoodsEntry e = entry("1102");
        e.units = c.units;
        const GoodsWriteResult saved = saveNewGoods(module(), e, true, "服装");
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.result.message(), c.refusal);
        GoodsEntry m = entry("1101", "衬衫");
        m.units = c.units;
        const GoodsWriteResult modified = modifyGoods(module(), m, false, true, "1101", 1, "服装");
        EXPECT_FALSE(modified.ok());
        EXPECT_EQ(modified.result.message(), c.refusal);
        EXPECT_EQ(threeTables(), before);
    }
}

// The parameter titles and values are written into 表头 and 内容 and from there onto the bill
// lines: whatever holds a character those texts may not is refused with the table's words, by a
// save and by a modify, and none of the three tables changes.
TEST_F(GoodsRecordsTest, ParameterNamesABillLineCannotHoldAreRefusedWithTheCharacter) {
    const struct {
        std::string kinds, titles, content, refusal;
    } cases[] = {
        {"张$三", "", "", "填写有误：表头不能含“$”"},
        {"颜色", "个|件", "", "填写有误：表头不能含“|”"},
        {"颜色", "S", "甲\t乙! &! ", "填写有误：内容不能含制表符"},
        {"颜色", "S", "甲\n乙! &! ", "填写有误：内容不能含换行"},
    };
    const auto before = threeTables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        for (const bool modify : {false, true}) {
            GoodsEntry e = modify ? entry("1101", "衬衫") : entry("1102");
            e.parameterKinds = c.kinds;
            e.parameterPositionTitles = c.titles;
            e.parameterContent = c.content;
            const GoodsWriteResult r = modify ? modifyGoods(module(), e, false, true, "1101", 1, "服装")
                                              : saveNewGoods(module(), e, true, "服装");
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.result.message(), c.refusal);
        }
        EXPECT_EQ(threeTables(), before);
    }
}

TEST_F(GoodsRecordsTest, ValuesWiderThanTheirFieldAreRefusedAndTheExactWidthIsKept) {
    const std::string code20 = std::string(18, '1') + "商";  // 20 GBK bytes
    const struct {
        const char* what;
        std::string code, name, shortcut;
        std::string refusal;
    } refused[] = {
        {"code", code20 + "1", "西装", "", "商品编号最长20个字节（一个汉字占两个字节）"},
        {"code ending in half a character", std::string(19, '1') + "商", "西装", "", "商品编号最长20个字节（一个汉字占两个字节）"},
        {"name", "1102", std::string(39, 'x') + "装", "", "商品名称最长40个字节（一个汉字占两个字节）"},
        {"shortcut", "1102", "西装", "XZXZXZXZXZX", "助记码最长10个字节（一个汉字占两个字节）"},
    };
    const auto before = threeTables();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        GoodsEntry e = entry(c.code, c.name);
        e.shortcut = c.shortcut;
        const GoodsWriteResult saved = saveNewGoods(module(), e, true, "服装");
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.result.message(), c.refusal);
        GoodsEntry m = entry(c.code, c.name);
        m.shortcut = c.shortcut;
        const GoodsWriteResult modified = modifyGoods(module(), m, false, true, "1101", 1, "服装");
        EXPECT_FALSE(modified.ok());
        EXPECT_EQ(modified.result.message(), c.refusal);
        EXPECT_EQ(threeTables(), before);
    }

    GoodsEntry e = entry(code20, std::string(38, 'x') + "装");
    e.shortcut = "XZXZXZXZXZ";
    ASSERT_TRUE(saveNewGoods(module(), e, true, "服装").ok());
    EXPECT_EQ(codesOf(goodsPath()).back(), code20);
    EXPECT_EQ(records(goodsPath()).back().at(kGoodsName), e.name);
    EXPECT_EQ(records(goodsPath()).back().at(kGoodsShortcut), "XZXZXZXZXZ");
    // Found again by the same code: a second save is refused, and the delete removes it.
    GoodsEntry again = entry(code20);
    EXPECT_EQ(saveNewGoods(module(), again, true, "服装").result.message(), "编号重复，请修改");
    EXPECT_TRUE(deleteGoodsEverywhere(module(), code20));
    EXPECT_EQ(codesOf(goodsPath()), std::vector<std::string>{"1101"});
    EXPECT_EQ(codesOf(commissionPath()), std::vector<std::string>{"1101"});
}

// A kit's composition keeps its components' cells by place. The T恤 2101 (红 S M, 蓝 S) is in two
// kits at 蓝/S, place 2,1: one without a range (its fifth field the colour's sizes), one with a
// range, which also takes 蓝 with no size chosen. 红 removed and 绿 added: both follow 蓝 to place
// 1 (蓝/S to 1,1) and the plain component stays; 蓝
// removed next: the modify is refused naming the first kit, and nothing is written.
TEST_F(GoodsRecordsTest, AColourRemovedCarriesTheKitsThatNameItsCellsOrIsRefused) {
    module().session.closeAll();
    addGoods({{kGoodsCategory, "服装"}, {kGoodsCode, "2101"}, {kGoodsName, "T恤"}, {kGoodsFlags, "2|0|0|0|0|0|0|0"},
              {kGoodsUnits, "件"}, {kGoodsHeader, "红!蓝&1!2"}, {kGoodsContent, "S!M! &S!! &!! "}});
    addGoods({{kGoodsCode, "K1"}, {kGoodsName, "夏装套餐"}, {kGoodsFlags, "0|0|0|0|0|0|0|1"},
              {kGoodsTotalQuantity, "2101*2*1*1*S!! ^1101*综合*综合*2*综合"}});
    addGoods({{kGoodsCode, "K2"}, {kGoodsName, "大套餐"}, {kGoodsFlags, "1|0|0|0|0|0|0|1"}, {kGoodsHeader, "大&A"},
              {kGoodsTotalQuantity, "2101*2*1*1^2101*2*0*1^1101*综合*综合*1! & "}});
    ASSERT_TRUE(prepareModule());
    auto tee = [&](const std::string& kinds, const std::string& content) {
        GoodsEntry e = entry("2101", "T恤");
        e.hasParameters = true;
        e.checks.managed[0] = true;
        e.parameterKinds = kinds;
        e.parameterPositionTitles = "1!2";
        e.parameterContent = content;
        e.summaryRows = 3;
        e.summaryCols = 3;
        return modifyGoods(module(), e, false, true, "2101", 1, "服装");
    };
    auto composition = [&](const std::string& code) {
        for (const Fields& r : records(goodsPath()))
            if (r.at(kGoodsCode) == code) return r.at(kGoodsTotalQuantity);
        return std::string("(none)");
    };

    const GoodsWriteResult moved = tee("蓝!绿", "S!! &S!! &!! ");
    ASSERT_TRUE(moved.ok()) << moved.result.message();
    EXPECT_EQ(composition("K1"), "2101*1*1*1*S!! ^1101*综合*综合*2*综合");
    EXPECT_EQ(composition("K2"), "2101*1*1*1^2101*1*0*1^1101*综合*综合*1! & ");

    const auto before = threeTables();
    const GoodsWriteResult refused = tee("绿", "S!! &!! ");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.result.message(), kitCellInUseMessage("K1", "夏装套餐", "2101", "蓝", "S"));
    EXPECT_EQ(threeTables(), before);
}

TEST_F(GoodsRecordsTest, AutomaticCodesMoveOnPastTakenOnesAndGiveUpAfterFive) {
    EXPECT_EQ(nextAutoGoodsCode(module(), "1", 1).code, "1102");  // 1101 is taken
    for (const char* code : {"2101", "2102", "2103", "2104", "2105"}) {
        GoodsEntry e = entry(code);
        ASSERT_TRUE(saveNewGoods(module(), e, true, "鞋").ok());
    }
    const CodeProposal full = nextAutoGoodsCode(module(), "2", 1);
    EXPECT_EQ(full.code, "");
    EXPECT_EQ(full.result.message(), "系统不能自动编号，请你手工输入编号");
    EXPECT_EQ(nextAutoGoodsCode(module(), "2", 6).code, "2106");
}

// A goods saved while no category was chosen keeps an empty category: after the program starts
// again it is in the goods table, in no category's listing, and the first top-level category
// added under no selection takes it in, so it is listed there.
TEST_F(GoodsRecordsTest, AGoodsSavedWithoutACategoryIsKeptAndFiledByTheFirstTopLevelCategory) {
    GoodsEntry e = entry("1102");
    ASSERT_TRUE(saveNewGoods(module(), e, true, "").ok());
    EXPECT_EQ(codesOf(workPath()), (std::vector<std::string>{"1101", "1102"}));

    module().session.closeAll();
    GoodsModule restarted;
    ASSERT_TRUE(prepareGoodsModule(restarted, goodsFolder(), password_, "颜色", "尺码"));
    GoodsModuleState& st = restarted.state;
    EXPECT_EQ(records(goodsPath()).at(1).at(kGoodsCategory), "");
    auto listed = [&](const std::string& category) {
        std::vector<NavigatorRow> rows;
        int copied = -2;
        EXPECT_TRUE(fillGoodsWorkTable(restarted.session, workPath(), st.goodsTablePath, category, &rows, &copied));
        EXPECT_EQ(copied, static_cast<int>(rows.size()));
        std::vector<std::string> codes;
        for (const NavigatorRow& r : rows) codes.push_back(r.texts[0]);
        EXPECT_EQ(codes, codesOf(workPath()));
        return codes;
    };
    EXPECT_EQ(listed("服装"), std::vector<std::string>{"1101"});

    CategoryEditorModel tree;
    ASSERT_TRUE(tree.load(restarted.session, st.categoryTablePath, st.goodsTablePath));
    ASSERT_TRUE(tree.addCategory(-1, kUnderSelected, "鞋").ok);
    ASSERT_TRUE(tree.save(restarted.session, st.categoryTablePath, st.goodsTablePath,
                          goodsFolder() + "\\spkcqk.edb")
                    .ok);
    EXPECT_EQ(records(goodsPath()).at(1).at(kGoodsCategory), "鞋");
    EXPECT_EQ(records(goodsPath()).at(0).at(kGoodsCategory), "服装");
    EXPECT_EQ(listed("鞋"), std::vector<std::string>{"1102"});
    EXPECT_EQ(listed("服装"), std::vector<std::string>{"1101"});
    restarted.session.closeAll();
}

}  // namespace
}  // namespace goodstest
