// The goods × region rules: ratio lists as the grid shows and writes them, the category copy with
// its path boundary, and the one-transaction save of both views.
#include <gtest/gtest.h>

#include <tuple>

#include "common/core/region_ratio_list.h"
#include "goods_region_fixture.h"
#include "support/table_fixture.h"
#include "support/unread_table.h"

namespace commissiontest {
namespace {

using commission::GoodsCommissionEdit;
using commission::GoodsRegionView;

TEST(GoodsRegionLists, TheGridCellsWriteAListThatNeverEndsInABareSlash) {
    struct Case {
        std::vector<std::string> cells;
        bool perParameter;
        std::string text;
    };
    const Case cases[] = {
        {{"0.03", "", "0.04", ""}, false, "0.03//0.04 / "},
        {{"0.05", "0.06", ""}, false, "0.05/0.06 / "},
        {{"0.05", "", "0.07"}, false, "0.05//0.07"},
        {{"0.05"}, false, "0.05"},
        // typed with full-width digits: stored as the numbers they read as
        {{"０．０５", " ０．０６ "}, false, "0.05/0.06"},
        {{"0.01!0.02&0.03!0.04", "", "0.05!0.06&!"}, true, "0.01!0.02&0.03!0.04//0.05!0.06&!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(commission::ratioListOf(c.cells, c.perParameter), c.text);
    }
}

TEST(GoodsRegionLists, ABatchFillsOnlyPlainRowsAndOnlyFromFilledBatchCells) {
    const std::vector<std::string> row{"0.01", "0.02", ""}, batch{"", "0.05", "0.06"};
    EXPECT_EQ(commission::batchFilledCells(row, false, batch), (std::vector<std::string>{"0.01", "0.05", "0.06"}));
    EXPECT_EQ(commission::batchFilledCells(row, true, batch), row);
    EXPECT_FALSE(commission::perParameterAllowed("0|1|0|0|0|0|0|0"));
    EXPECT_TRUE(commission::perParameterAllowed("1|1|0|0|0|0|0|0"));
    EXPECT_TRUE(commission::perParameterAllowed("2|1|0|0|0|0|0|0"));
}

class GoodsRegionRules : public GoodsRegionFixture {
protected:
    std::vector<commission::GoodsCommissionRow> rowsOf(const std::string& work, int regions) {
        auto rows = commission::goodsCommissionRows(session, work, kPassword, regions);
        EXPECT_TRUE(rows.has_value());
        return rows.value_or(std::vector<commission::GoodsCommissionRow>{});
    }
    commission::GoodsCommissionSaveResult save(GoodsRegionView view, const std::string& path,
                                               const std::vector<GoodsCommissionEdit>& rows) {
        return commission::saveGoodsCommissionRows(session, tables, view, path, rows);
    }
    // Every row of a view as it was loaded, with its cells and tick unchanged.
    std::vector<GoodsCommissionEdit> unchanged(const std::string& work, int regions) {
        std::vector<GoodsCommissionEdit> edits;
        for (const auto& r : rowsOf(work, regions)) edits.push_back({r.code, r.regionCells, r.perParameter});
        return edits;
    }
};

// A region table that cannot be read gives no regions as a failure: ratio lists edited against no
// regions and saved would lose every ratio.
TEST_F(GoodsRegionRules, AnUnreadableRegionTableIsAFailureNotAShopWithoutRegions) {
    addRegions({"东区", "西区"});
    testsupport::expectUnreadTableReported(session, goods::salesRegionTable().programPath(), kPassword,
                                           [&](std::string* error) {
                                               return !commission::salesRegionNames(session, context, error).empty();
                                           });
}

TEST_F(GoodsRegionRules, FourRegionsSaveTheirRatiosWithTheEndingAndReadThemBack) {
    addRegions({"东区", "西区", "南区", "北区"});
    addGoods({"男装", "A1", "0|0|0|0|0|0|0|0", "", "", "   ", "假"});
    EXPECT_EQ(commission::salesRegionNames(session, context), (std::vector<std::string>{"东区", "西区", "南区", "北区"}));
    ASSERT_TRUE(commission::copyAllGoodsCommission(session, tables).ok);
    const auto saved = save(GoodsRegionView::AllGoods, "", {{"A1", {"0.03", "", "0.04", ""}, false}});
    ASSERT_TRUE(saved.result.ok) << saved.result.message();
    ASSERT_EQ(saved.result.notices.size(), 1u);
    EXPECT_EQ(saved.result.message(), "保存成功！");
    EXPECT_EQ(saved.result.notices[0].icon, common::NoticeIcon::Information);
    EXPECT_EQ(ratios(tcb()), std::vector<std::string>{"0.03//0.04 / "});
    EXPECT_EQ(column(tcb(), goods::kCommissionMode), std::vector<std::string>{"假"});

    const common::RegionRatioList list = common::RegionRatioList::read(ratios(tcb()).at(0));
    const double expected[] = {0.03, 0, 0.04, 0};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(list.plainRatio(k, 4).has_value());
        EXPECT_DOUBLE_EQ(common::ratioValue(*list.plainRatio(k, 4)), expected[k - 1]);
    }
    ASSERT_TRUE(commission::copyAllGoodsCommission(session, tables).ok);
    EXPECT_EQ(rowsOf(tables.allGoodsWork, 4).at(0).regionCells, (std::vector<std::string>{"0.03", "", "0.04", ""}));
}

// A plain list written for another number of regions shows no ratio anywhere and is rewritten with
// one item per region; a per-parameter list keeps the items of the regions there are and drops the rest.
TEST_F(GoodsRegionRules, ListsOfAnotherRegionCountShowWhatStillBelongsToARegion) {
    addRegions({"东区", "西区", "南区", "北区"});
    addGoods({"男装", "A1", "0|0|0|0|0|0|0|0", "", "", "0.01/0.02/0.03", "假"});
    addGoods({"男装", "B1", "1|0|0|0|0|0|0|0", "红!蓝&S!M", "", "0.1!0.2&0.3!0.4//0.5!0.6&0.7!0.8/9/8", "真"});
    ASSERT_TRUE(commission::copyAllGoodsCommission(session, tables).ok);
    const auto rows = rowsOf(tables.allGoodsWork, 4);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].regionCells, std::vector<std::string>(4));
    EXPECT_FALSE(rows[0].perParameter);
    EXPECT_EQ(rows[1].regionCells, (std::vector<std::string>{"0.1!0.2&0.3!0.4", "", "0.5!0.6&0.7!0.8", "9"}));
    EXPECT_TRUE(rows[1].perParameter);
    EXPECT_EQ(rows[1].storedList, "0.1!0.2&0.3!0.4//0.5!0.6&0.7!0.8/9/8");

    ASSERT_TRUE(save(GoodsRegionView::AllGoods, "", unchanged(tables.allGoodsWork, 4)).result.ok);
    EXPECT_EQ(ratios(tcb()), (std::vector<std::string>{"// / ", "0.1!0.2&0.3!0.4//0.5!0.6&0.7!0.8/9"}));
    EXPECT_EQ(column(tcb(), goods::kCommissionMode), (std::vector<std::string>{"假", "真"}));
}

// The category filter stops at a path boundary: 男装配件 is no part of 男装, so a category save
// neither lists it nor moves it, while 男装's own goods and those below it go to the end.
TEST_F(GoodsRegionRules, ACategorySaveReplacesThatCategoryAndLeavesItsNamesakeInPlace) {
    addRegions({"东区", "西区"});
    addGoods({"男装", "A1", "0|0|0|0|0|0|0|0", "", "", "0.01/0.02"});
    addGoods({"男装配件", "B1", "0|0|0|0|0|0|0|0", "", "", "0.05/0.05"});
    addGoods({"男装\\衬衫", "A2", "0|0|0|0|0|0|0|0", "", "", "/ "});
    addGoods({"女装", "C1", "0|0|0|0|0|0|0|0", "", "", "0.07/0.08"});
    ASSERT_TRUE(commission::copyAllGoodsCommission(session, tables).ok);
    EXPECT_EQ(commission::copyCategoryGoodsCommission(session, tables, "男装"), 2);
    EXPECT_EQ(codes(tables.categoryWork), (std::vector<std::string>{"A1", "A2"}));

    const auto saved = save(GoodsRegionView::Category, "男装", {{"A1", {"0.03", ""}, false}, {"A2", {"", "0.04"}, false}});
    ASSERT_TRUE(saved.result.ok) << saved.result.message();
    EXPECT_EQ(saved.result.message(), "保存成功！");
    EXPECT_EQ(codes(tcb()), (std::vector<std::string>{"B1", "C1", "A1", "A2"}));
    EXPECT_EQ(ratios(tcb()), (std::vector<std::string>{"0.05/0.05", "0.07/0.08", "0.03 / ", "/0.04"}));
    // The unfiltered view shows what was saved.
    EXPECT_EQ(codes(tables.allGoodsWork), codes(tcb()));
    EXPECT_EQ(ratios(tables.allGoodsWork), ratios(tcb()));
}

// A ratio list that tcb.edb cannot hold whole fails the append of a category save. The save
// before it stays; nothing of the failed one (not even the delete of the category) is kept.
TEST_F(GoodsRegionRules, AFailedAppendLeavesTcbAsTheLastGoodSaveLeftIt) {
    addRegions({"东区", "西区"});
    const std::vector<CommissionGoods> shop = {{"男装", "A1", "1|0|0|0|0|0|0|0", "红!蓝&S!M", "", "0.01/0.02"},
                                               {"女装", "C1", "0|0|0|0|0|0|0|0", "", "", "0.07/0.08"}};
    narrowRatioField(20, shop);
    ASSERT_TRUE(commission::copyAllGoodsCommission(session, tables).ok);
    ASSERT_EQ(commission::copyCategoryGoodsCommission(session, tables, "男装"), 1);
    ASSERT_TRUE(save(GoodsRegionView::Category, "男装", {{"A1", {"0.03", "0.04"}, false}}).result.ok);
    const std::string afterGoodSave = testsupport::fileBytes(tcb());
    const auto allGoodsBefore = testsupport::tableRecords(tables.allGoodsWork, kPassword);

    for (GoodsRegionView view : {GoodsRegionView::Category, GoodsRegionView::AllGoods}) {
        SCOPED_TRACE(static_cast<int>(view));
        const std::string work = view == GoodsRegionView::Category ? tables.categoryWork : tables.allGoodsWork;
        std::vector<GoodsCommissionEdit> rows = unchanged(work, 2);
        for (GoodsCommissionEdit& e : rows)
            if (e.code == "A1") e = {"A1", {"0.05!0.06&0.07!0.08", "0.05!0.06&0.07!0.09"}, true};
        const auto failed = save(view, "男装", rows);
        EXPECT_FALSE(failed.result.ok);
        ASSERT_EQ(failed.result.notices.size(), 1u);
        EXPECT_EQ(failed.result.message(), "保存失败！");
        EXPECT_EQ(failed.result.notices[0].icon, common::NoticeIcon::Error);
        EXPECT_EQ(testsupport::fileBytes(tcb()), afterGoodSave);
        EXPECT_EQ(codes(tcb()), (std::vector<std::string>{"C1", "A1"}));
        EXPECT_EQ(ratios(tcb()), (std::vector<std::string>{"0.07/0.08", "0.03/0.04"}));
        EXPECT_EQ(testsupport::tableRecords(tables.allGoodsWork, kPassword), allGoodsBefore);
    }
}

// The work table changed behind the grid (another goods now sits in a row's record): nothing is
// written, and the message says the work data could not be saved.
TEST_F(GoodsRegionRules, RowsThatNoLongerMatchTheirRecordsWriteNothing) {
    addRegions({"东区"});
    addGoods({"男装", "A1", "0|0|0|0|0|0|0|0", "", "", "0.01"});
    addGoods({"男装", "A2", "0|0|0|0|0|0|0|0", "", "", "0.02"});
    ASSERT_TRUE(commission::copyAllGoodsCommission(session, tables).ok);
    const auto before = testsupport::tableRecords(tcb(), kPassword);
    for (const std::vector<GoodsCommissionEdit>& rows :
         {std::vector<GoodsCommissionEdit>{{"A2", {"0.09"}, false}, {"A1", {"0.08"}, false}},
          std::vector<GoodsCommissionEdit>{{"A1", {"0.09"}, false}}}) {
        const auto r = save(GoodsRegionView::AllGoods, "", rows);
        EXPECT_FALSE(r.result.ok);
        EXPECT_EQ(r.result.message(), "保存数据失败");
        EXPECT_EQ(testsupport::tableRecords(tcb(), kPassword), before);
    }
    const auto none = save(GoodsRegionView::AllGoods, "", {});
    EXPECT_TRUE(none.result.ok);
    EXPECT_TRUE(none.result.notices.empty());
    EXPECT_EQ(testsupport::tableRecords(tcb(), kPassword), before);
}

// A region ratio its readers would take as 0 ("abc") or that is below 0 is refused before anything
// is written; a per-parameter row holds a list, not one ratio, and is left to its panel, whose
// ratios are refused alike.
TEST_F(GoodsRegionRules, ARatioThatIsNoNumberOfZeroOrMoreIsRefusedAndNothingWritten) {
    addRegions({"东区", "西区"});
    addGoods({"男装", "A1", "0|0|0|0|0|0|0|0", "", "", "0.01/0.02"});
    addGoods({"男装", "A2", "0|0|0|0|0|0|0|0", "", "", "0.03/0.04"});
    ASSERT_TRUE(commission::copyAllGoodsCommission(session, tables).ok);
    const auto before = testsupport::tableRecords(tcb(), kPassword);
    for (const auto& [cells, row, col] : std::vector<std::tuple<std::vector<std::string>, int, int>>{
             {{"0.05", "abc"}, 1, 1}, {{"-0.1", "0.02"}, 1, 0}, {{"0.05", "0.0.5"}, 1, 1}}) {
        const std::vector<GoodsCommissionEdit> rows = {{"A1", {"0.01", ""}, false}, {"A2", cells, false}};
        const auto refused = commission::goodsRatioRefusal(rows);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->row, row);
        EXPECT_EQ(refused->column, col);
        const auto r = save(GoodsRegionView::AllGoods, "", rows);
        EXPECT_FALSE(r.result.ok);
        EXPECT_EQ(r.result.message(), "填写有误：提成比例");
        EXPECT_EQ(testsupport::tableRecords(tcb(), kPassword), before);
    }
    EXPECT_FALSE(commission::goodsRatioRefusal({{"A1", {"0.01!x&0.02!0.03"}, true}}));
    const auto panel = commission::parameterRatiosRefusal({"0.01", "", "-2"});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->row, 2);
    EXPECT_EQ(panel->message, "填写有误：提成比例");
}

}  // namespace
}  // namespace commissiontest
