// The selections of the goods search and drill-down, the detail listing and the partner summary,
// over collected lines written straight into the work tables.

#include <gtest/gtest.h>

#include "drilldown_fixture.h"
#include "statistics/core/detail_listing.h"
#include "statistics/core/goods_search.h"
#include "statistics/core/partner_summary.h"
#include "support/table_fixture.h"

namespace drilltest {
namespace {

using statistics::ParameterOrder;
using statistics::StatisticsGroup;
using Texts = std::vector<std::string>;

// ---- Search ----------------------------------------------------------------------------------

TEST(FindCodeInGrid, LaterRowsWinFirstCellOfARowWinsAndCellsAreTrimmed) {
    // found is row and column counted from 1, and {0, 0} stands for no hit.
    struct Case {
        const char* what;
        std::string grid, searched;
        std::pair<int, int> found;
    };
    // In the grid text "&" ends a row and "!" ends a cell. "A1!B1!&C1!A1!&!!" holds A1 at row 1,
    // column 1 and at row 2, column 2, and the answer is {2, 2}. Blanks are dropped from the cells
    // but not from the searched code, so " A1" misses a bare A1.
    const std::vector<Case> cases = {
        {"held twice in one grid: the later row", "A1!B1!&C1!A1!&!!", "A1", {2, 2}},
        {"twice in one row: the earlier cell", "B1!A1!A1&!!", "A1", {1, 2}},
        {"a cell with blanks around the code matches", "X! A1 !&!!", "A1", {1, 2}},
        {"a typed code with blanks does not match a bare cell", "X!A1!&!!", " A1", {0, 0}},
        {"not held", "X!Y!&!!", "A1", {0, 0}},
        {"no grid", "", "A1", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(statistics::findCodeInGrid(c.grid, c.searched), c.found);
    }
}

// The second argument picks the side of "&": 1 gives the colours, 2 the sizes. A side that is
// absent, as in "红!蓝" for level 2, or that is blank, gives the single item 综合 instead of an empty
// list.
TEST(ParameterItems, SpacesGoAndAnEmptyListIsGeneral) {
    EXPECT_EQ(statistics::parameterItems("红 !蓝&S!M", 1), (Texts{"红", "蓝"}));
    EXPECT_EQ(statistics::parameterItems("红 !蓝&S!M", 2), (Texts{"S", "M"}));
    EXPECT_EQ(statistics::parameterItems("红!蓝", 2), (Texts{"综合"}));
    EXPECT_EQ(statistics::parameterItems("  ", 1), (Texts{"综合"}));
}

class GoodsSearch : public DrilldownTest {};

// K9 is on purpose held three times: as the barcode of A01, in the grid of goods K9 and in the
// grid of K99. The first goods in table order decides, so the answer is A01 even though another
// goods has K9 as its own code.
TEST_F(GoodsSearch, AnArticleCodeFindsTheFirstGoodsAndItsCell) {
    writeGoods({{"A01", "衬衫", "CS", kSingleCodeFlags, "", "K9"},
                {"K9", "夹克", "JK", kGridFlags, "红!蓝&S!M!L!XL", "Q1!Q2!Q3!K9!&Q5!Q6!Q7!Q8!&!!!!"},
                {"K99", "长裤", "CK", kGridFlags, "红&S", "K9!&!"}});
    const std::string lskj = paths.goodsCopy;

    auto single = statistics::findArticleCode(session, lskj, kPassword, "K9");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->goods.code, "A01");
    EXPECT_TRUE(single->goods.singleCode);

    auto cell = statistics::findArticleCode(session, lskj, kPassword, "Q8");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->goods.code, "K9");
    EXPECT_EQ(cell->goods.name, "夹克");
    // Q8 is the fourth cell of the second grid row, hence (2, 4), and the second colour of the
    // header "红!蓝" is 蓝.
    EXPECT_EQ(std::make_pair(cell->cell.row, cell->cell.column), std::make_pair(2, 4));
    EXPECT_EQ(cell->cell.rowValue, "蓝");

    // A code held by no barcode and no grid gives an empty result, not a goods with a blank cell.
    EXPECT_FALSE(statistics::findArticleCode(session, lskj, kPassword, "Z0"));
}

TEST_F(GoodsSearch, AHitListsTheLinesOfItsGoodsOrOfItsCell) {
    // Here K9 is held by the grid alone, at row 1, column 4, which is 红 and XL. The code joined
    // from goods, row and column is K9 + 1 + 4 = K914.
    writeGoods({{"K9", "夹克", "JK", kGridFlags, "红!蓝&S!M!L!XL", "Q1!Q2!Q3!K9!&Q5!Q6!Q7!Q8!&!!!!"},
                {"P1", "帽子", "MZ", kSingleCodeFlags, "", "P1"}});
    collect({{"K9", "K914", "夹克", "红", "XL", 1, 10},
             {"K9", "K911", "夹克", "红", "S", 1, 10},
             {"P1", "", "帽子", "", "", 1, 5},
             {"P1", "P111", "帽子", "综合", "综合", 2, 5},
             {"K9", "K914", "夹克", "红", "XL", 2, 20}});

    auto cell = statistics::findArticleCode(session, paths.goodsCopy, kPassword, "K9");
    ASSERT_TRUE(cell);
    // The hit decides the condition: for a grid goods linesOfHit keeps the lines of the one cell,
    // so K911, the same goods in size S, stays out.
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::detailLinesTable(), kPassword,
                                            statistics::linesOfHit(*cell)));
    EXPECT_EQ(actualCodes(paths.detail), (Texts{"K914", "K914"}));

    // A single-code goods lists every line of its code, whatever their 实际编号.
    auto single = statistics::findArticleCode(session, paths.goodsCopy, kPassword, "P1");
    ASSERT_TRUE(single);
    // The second selection writes the same detail table again. The list below shows that the two
    // K914 lines of the first one are gone, so a selection replaces and does not add.
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::detailLinesTable(), kPassword,
                                            statistics::linesOfHit(*single)));
    EXPECT_EQ(actualCodes(paths.detail), (Texts{"", "P111"}));
}

TEST_F(GoodsSearch, CellsWhoseJoinedCodesReadAlikeStayApart) {
    // Twelve sizes and eleven colours: cells (1, 12) and (11, 2) both join to "A01112".
    std::string colours, sizes;
    // Builds "C1!C2!...!C11", with the separator in front of each item but the first; the sizes
    // are built the same way up to S12.
    for (int i = 1; i <= 11; ++i) colours += (i > 1 ? "!" : "") + std::string("C") + std::to_string(i);
    for (int i = 1; i <= 12; ++i) sizes += (i > 1 ? "!" : "") + std::string("S") + std::to_string(i);
    const std::string header = colours + "&" + sizes;
    // A01 + 1 + 12 and A01 + 11 + 2 give the same text, so the two lines can be told apart by
    // colour and size but not by 实际编号. Their quantities, 1 and 3, show which line a selection has
    // picked.
    collect({{"A01", "A01112", "裙", "C1", "S12", 1, 10}, {"A01", "A01112", "裙", "C11", "S2", 3, 30}});

    const auto first = statistics::cellOf("A01", header, 1, 12);
    const auto second = statistics::cellOf("A01", header, 11, 2);
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::detailLinesTable(), kPassword,
                                            statistics::linesOfCell(first)));
    auto listing = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::Level1First,
                                             StatisticsGroup::Sales);
    ASSERT_EQ(listing.rows.size(), 1u);
    // Column 5 of a listing row is the quantity; 1 is the line of C1 and S12. Had the selection
    // compared the joined code alone, both lines would have been taken.
    EXPECT_EQ(listing.rows[0][5], "1");
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::detailLinesTable(), kPassword,
                                            statistics::linesOfCell(second)));
    listing = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::Level1First,
                                        StatisticsGroup::Sales);
    ASSERT_EQ(listing.rows.size(), 1u);
    EXPECT_EQ(listing.rows[0][5], "3");

    // Listed together they make two rows.
    listing = statistics::detailListing(session, paths.collected, kPassword, ParameterOrder::Level1First,
                                        StatisticsGroup::Sales);
    ASSERT_EQ(listing.rows.size(), 2u);
    EXPECT_EQ(listing.rows[0][3], "C1");
    EXPECT_EQ(listing.rows[1][3], "C11");

    // Detail lines that are there but cannot be read list nothing, not a 累计 of 0, and are named.
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // The session lets go of its tables before the file is damaged, so the listing has to open
        // the damaged file itself and cannot answer from a table opened earlier.
        session.closeAll();
        const testsupport::DamagedTableFile damaged(paths.detail, damage, kPassword);
        listing = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::Level1First,
                                            StatisticsGroup::Sales);
        EXPECT_TRUE(listing.rows.empty());
        EXPECT_TRUE(listing.total.empty());
        EXPECT_EQ(listing.error, common::damagedTableMessage(paths.detail));
        // Closing comes before the end of the loop body, so no table of this session is still open
        // when the damaged object is destroyed.
        session.closeAll();
    }
}

TEST_F(GoodsSearch, AFieldSearchListsCandidatesInCodeOrderUpToTheExactHit) {
    // In code order, A01 and A03 begin with 衬衫, A04 is 衬衫 itself and A05 begins with it again. The
    // search ends at A04, so A05 never becomes a candidate, and A04 is given as the exact hit and
    // not among the candidates.
    writeGoods({{"A01", "衬衫长袖", "CS1", kSingleCodeFlags, "", "A01"},
                {"A02", "西装", "XZ", kSingleCodeFlags, "", "A02"},
                {"A03", "衬衫短袖", "CS2", kSingleCodeFlags, "", "A03"},
                {"A04", "衬衫", "CS", kGridFlags, "红&M", "B1!&!"},
                {"A05", "衬衫女款", "CS3", kSingleCodeFlags, "", "A05"}});
    auto found = statistics::searchGoodsField(session, paths.goodsCopy, kPassword, goods::kGoodsName, "衬衫");
    ASSERT_TRUE(found.exact);
    EXPECT_EQ(found.exact->code, "A04");
    Texts codes;
    for (const auto& g : found.candidates) codes.push_back(g.code);
    EXPECT_EQ(codes, (Texts{"A01", "A03"}));

    // The shortcuts behave alike: CS1 and CS2 come before the exact CS of A04, which makes two
    // candidates, and CS3 lies behind it.
    auto prefixOnly = statistics::searchGoodsField(session, paths.goodsCopy, kPassword, goods::kGoodsShortcut, "CS");
    ASSERT_TRUE(prefixOnly.exact);
    EXPECT_EQ(prefixOnly.candidates.size(), 2u);

    auto none = statistics::searchGoodsField(session, paths.goodsCopy, kPassword, goods::kGoodsCode, "Z");
    EXPECT_FALSE(none.exact);
    EXPECT_TRUE(none.candidates.empty());
    // No match in a filled table is reported differently from a table without goods, so a caller
    // can tell the two apart.
    EXPECT_FALSE(none.tableEmpty);
}

TEST_F(GoodsSearch, ACategoryCountsItselfAndWhatLiesBelowItNeverASiblingThatBeginsAlike) {
    // Categories are paths with a backslash between the levels. 鞋\男鞋 lies below 鞋 and counts; 鞋帽
    // merely begins with the same character, and 童装\鞋 has 鞋 as a lower level of another branch, so
    // both stay out.
    collect({{"A01", "A0111", "男鞋", "", "", 1, 1, 0, "", "鞋\\男鞋"},
             {"A02", "A0211", "草帽", "", "", 1, 1, 0, "", "鞋帽"},
             {"A03", "A0311", "鞋", "", "", 1, 1, 0, "", "鞋"},
             {"A04", "A0411", "童鞋", "", "", 1, 1, 0, "", "童装\\鞋"}});
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::sortedLinesTable(), kPassword,
                                            statistics::linesOfCategory("鞋")));
    EXPECT_EQ(actualCodes(paths.sorted), (Texts{"A0111", "A0311"}));
}

TEST_F(GoodsSearch, APartnerIsMatchedExactly) {
    // The three names catch the usual slips: a prefix comparison would take 张三丰 along with 张三, and
    // a pattern comparison would let "%" match all three lines.
    collect({{"A01", "A0111", "衬衫", "", "", 1, 1, 0, "张三"},
             {"A02", "A0211", "衬衫", "", "", 1, 1, 0, "张三丰"},
             {"A03", "A0311", "衬衫", "", "", 1, 1, 0, "%"}});
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::sortedLinesTable(), kPassword,
                                            statistics::linesOfPartner("张三")));
    EXPECT_EQ(actualCodes(paths.sorted), (Texts{"A0111"}));
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::sortedLinesTable(), kPassword,
                                            statistics::linesOfPartner("%")));
    EXPECT_EQ(actualCodes(paths.sorted), (Texts{"A0311"}));
}

TEST_F(GoodsSearch, TheParameterCellMustFitTheLists) {
    statistics::PickedGoods g;
    // The text splits into three rows of three cells; the first two rows hold two codes each, and
    // the last row and the last cell of each row are blank.
    g.grid = common::textToGrid2D("Q1!Q2! &Q3!Q4! &!! ", "&", "!");
    // The arguments are the lengths of the two lists, then the picked row and column counted from
    // 0. Two by two fits this grid, a list of three sizes does not, and a row of -1, where nothing
    // is picked, is refused.
    EXPECT_TRUE(statistics::parameterCellFits(g, 2, 2, 1, 0));
    EXPECT_FALSE(statistics::parameterCellFits(g, 2, 3, 0, 0));
    EXPECT_FALSE(statistics::parameterCellFits(g, 2, 2, -1, 0));
    // Row 0 and column 0 lie inside both lists, so the refusal below comes from the goods having a
    // single code.
    g.singleCode = true;
    EXPECT_FALSE(statistics::parameterCellFits(g, 2, 2, 0, 0));
}

// ---- Detail listing --------------------------------------------------------------------------

class DetailListing : public DrilldownTest {};

TEST_F(DetailListing, OneRowPerCellWithRepeatsBlankedAndATotal) {
    // The first and third lines are the same cell with another cell between them, so lines of a
    // cell need not be neighbours to be added up. The row keeps the place of the first of them.
    writeLines(statistics::detailLinesTable(),
               {{"A01", "A0112", "衬衫", "红", "M", 2, 30, 10},
                {"A01", "A0113", "衬衫", "红", "L", 1, 15, 5},
                {"A01", "A0112", "衬衫", "红", "M", 1, 15, 5},
                {"A01", "A0122", "衬衫", "蓝", "M", 3, 10, 1}});
    const auto l = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::Level1First,
                                             StatisticsGroup::Sales);
    ASSERT_EQ(l.rows.size(), 3u);
    // The two A0112 lines give quantity 2 + 1 = 3, amount 30 + 15 = 45 and profit 10 + 5 = 15. The
    // average is 45 / 3 = 15 and the cost 45 - 15 = 30. The last two columns repeat the goods code
    // and name in full.
    EXPECT_EQ(l.rows[0], (Texts{"1", "A0112", "衬衫", "红", "M", "3", "件", "15", "45", "30", "15", "A01", "衬衫"}));
    // Name and colour equal those of the row above and are blanked for display, which is why the
    // unblanked name at the end is needed.
    EXPECT_EQ(l.rows[1], (Texts{"2", "A0113", "", "", "L", "1", "件", "15", "15", "10", "5", "A01", "衬衫"}));
    // 10 / 3 is rounded to 3.33. The colour changes to 蓝 and is shown again, while the name is
    // still a repeat.
    EXPECT_EQ(l.rows[2], (Texts{"3", "A0122", "", "蓝", "M", "3", "件", "3.33", "10", "9", "1", "A01", "衬衫"}));
    // The sums are 3 + 1 + 3 = 7, 45 + 15 + 10 = 70, 30 + 10 + 9 = 49 and 15 + 5 + 1 = 21. The
    // average has no total and stays blank.
    EXPECT_EQ(l.total, (Texts{"", "", "累计", "", "", "7", "", "", "70", "49", "21", "", ""}));
}

TEST_F(DetailListing, TheOrderDecidesTheParameterColumns) {
    writeLines(statistics::detailLinesTable(),
               {{"A01", "A0112", "衬衫", "红", "M", 1, 1}, {"A01", "A0122", "衬衫", "蓝", "M", 1, 1}});
    // With level 2 first the size moves to column 3 and the colour to column 4. Blanking follows
    // the shown order, so the second M disappears although the colours differ.
    auto l = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::Level2First,
                                       StatisticsGroup::Sales);
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.rows[0][3], "M");
    EXPECT_EQ(l.rows[0][4], "红");
    EXPECT_EQ(l.rows[1][3], "");
    EXPECT_EQ(l.rows[1][4], "蓝");
    // Without an order both parameter columns stay in the row, but empty, so the columns after
    // them keep their places.
    l = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::None, StatisticsGroup::Sales);
    EXPECT_EQ(l.rows[0][3], "");
    EXPECT_EQ(l.rows[0][4], "");
}

TEST_F(DetailListing, NoPositiveQuantityNoAveragePurchasesNoProfitAndAnEmptyTableTotalsZero) {
    writeLines(statistics::detailLinesTable(),
               {{"A01", "A0111", "衬衫", "红", "M", 1, 10, 4}, {"A01", "A0111", "衬衫", "红", "M", -1, -10, -4},
                {"A02", "A0211", "裤子", "黑", "L", -2, -20, -6}});
    auto l = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::Level1First,
                                       StatisticsGroup::Sales);
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.rows[0][5], "0");
    EXPECT_EQ(l.rows[0][7], "");
    EXPECT_EQ(l.rows[1][7], "");
    EXPECT_EQ(l.rows[1][10], "-6");
    l = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::Level1First,
                                  StatisticsGroup::Purchases);
    // For purchases the cost is the whole amount, -20, and the profit is 0, although the stored
    // line carries a profit of -6.
    EXPECT_EQ(l.rows[1][9], "-20");
    EXPECT_EQ(l.rows[1][10], "0");
    EXPECT_EQ(l.total[10], "0");

    // Making the table again drops its lines. A readable table without lines totals 0, while a
    // damaged one gives no total at all.
    makeTable(statistics::detailLinesTable());
    l = statistics::detailListing(session, paths.detail, kPassword, ParameterOrder::Level1First, StatisticsGroup::Sales);
    EXPECT_TRUE(l.rows.empty());
    EXPECT_EQ(l.total[5], "0");
    EXPECT_EQ(l.total[8], "0");
}

TEST(DetailTitles, TimeAndScope) {
    // The time of day, 13:05, does not appear in the title, and month and day are written without
    // leading zeros.
    EXPECT_EQ(statistics::detailTimeTitle({2026, 1, 2, 13, 5, 0}, {2026, 2, 3}), "时间：2026年1月2日——2026年2月3日");
    EXPECT_EQ(statistics::detailScopeTitle("指定商品", "衬衫"), "范围：指定商品      对象：衬衫");
    EXPECT_EQ(statistics::parameterOrderOf("2"), ParameterOrder::Level2First);
    EXPECT_EQ(statistics::parameterOrderOf("3"), ParameterOrder::None);
    EXPECT_EQ(statistics::parameterOrderValue(ParameterOrder::Level1First), "1");
}

// ---- Partner summary -------------------------------------------------------------------------

class PartnerSummary : public DrilldownTest {};

TEST_F(PartnerSummary, OneRowPerPartnerNameByteForByteWithATotal) {
    // The names differ by as little as one trailing blank: "张三" and "张三 " are two partners, and
    // lines without a partner form a row of their own.
    std::vector<Line> lines = {{"A01", "", "衬衫", "", "", 1, 30, 9, ""},
                               {"A01", "", "衬衫", "", "", 1, 10, 3, "张三"},
                               {"A01", "", "衬衫", "", "", 1, 20, 4, "张三"},
                               {"A01", "", "衬衫", "", "", -1, -10, -3, "张三 "},
                               {"A01", "", "衬衫", "", "", -1, -5, -1, "李四"}};
    collect(lines);
    // The empty condition takes every collected line; the field name after it sorts them by
    // partner into the table that the summary reads.
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::sortedLinesTable(), kPassword, {},
                                            bills::kKeptParty, true));
    const auto t = statistics::buildPartnerSummary(session, paths.sorted, kPassword, StatisticsGroup::Sales);
    // Six rows are the title row, four partners and the total.
    ASSERT_EQ(t.rows.size(), 6u);
    EXPECT_EQ(t.rows[0], (Texts{"序号", "单位名称", "金额合计", "成本合计", "利润合计"}));
    // The total row stays in the body, but its name is 累计, so looking up a partner does not meet
    // it.
    std::vector<Texts> body(t.rows.begin() + 1, t.rows.end());
    // The sort puts the rows in 单位名 order; check them by name.
    auto rowOf = [&](const std::string& name) {
        for (const auto& r : body)
            if (r[1] == name) return r;
        return Texts{};
    };
    EXPECT_EQ(rowOf("")[2], "30");
    // The serial number is taken from the row itself, so the check does not depend on where the
    // sort puts 张三. The amount is 10 + 20 = 30, the profit 3 + 4 = 7 and the cost 30 - 7 = 23.
    EXPECT_EQ(rowOf("张三"), (Texts{rowOf("张三")[0], "张三", "30", "23", "7"}));
    EXPECT_EQ(rowOf("张三 ")[2], "-10");
    // Returns keep their sign through the subtraction: -5 - (-1) = -4.
    EXPECT_EQ(rowOf("李四"), (Texts{rowOf("李四")[0], "李四", "-5", "-4", "-1"}));
    // The amounts 30 + 30 - 10 - 5 make 45, the profits 9 + 7 - 3 - 1 make 12, and the cost is 45
    // - 12 = 33.
    EXPECT_EQ(t.rows.back(), (Texts{"", "累计", "45", "33", "12"}));
    EXPECT_EQ(t.widthPercent, (std::vector<double>{5, 30, 10, 10, 10}));
}

TEST_F(PartnerSummary, PurchasesHaveThreeColumnsAndAnEmptyTableTotalsZero) {
    collect({{"A01", "", "衬衫", "", "", 1, 30, 9, "供应商甲"}});
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::sortedLinesTable(), kPassword, {},
                                            bills::kKeptParty, true));
    auto t = statistics::buildPartnerSummary(session, paths.sorted, kPassword, StatisticsGroup::Purchases);
    // The cost and profit columns are left out for purchases, not filled with zeros, though the
    // stored line has a profit of 9.
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0], (Texts{"序号", "单位名称", "金额合计"}));
    EXPECT_EQ(t.rows[1], (Texts{"1", "供应商甲", "30"}));
    EXPECT_EQ(t.rows[2], (Texts{"", "累计", "30"}));

    makeTable(statistics::sortedLinesTable());
    t = statistics::buildPartnerSummary(session, paths.sorted, kPassword, StatisticsGroup::Sales);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1], (Texts{"", "累计", "0", "0", "0"}));
    // Without a group there is no title row either, so the result is fully empty.
    EXPECT_TRUE(statistics::buildPartnerSummary(session, paths.sorted, kPassword, StatisticsGroup::None).rows.empty());

    // Lines that are there but cannot be read give no 累计 of zeros: the header alone, the file named.
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        session.closeAll();
        const testsupport::DamagedTableFile damaged(paths.sorted, damage, kPassword);
        t = statistics::buildPartnerSummary(session, paths.sorted, kPassword, StatisticsGroup::Sales);
        EXPECT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.error, common::damagedTableMessage(paths.sorted));
        session.closeAll();
    }
}

TEST_F(PartnerSummary, ThePartnerTreeListsTheDefaultPartyFirst) {
    // Asked before this test has made the customer table, the tree has no items, not even 默认.
    EXPECT_TRUE(statistics::partnerTreeItems(session, "khk\\khsz.edb", kPassword).empty());
    const common::TableDef& customers = partners::customerTable();
    ASSERT_TRUE(statistics::makeWorkTable(session, customers, kPassword));
    ASSERT_TRUE(session.open(customers.programPath(), kPassword));
    for (const char* name : {"张三", "李四"}) {
        // appendBlank adds the record and replace then fills the name in it, so the other customer
        // fields keep their blank values.
        ASSERT_TRUE(session.appendBlank());
        ASSERT_TRUE(session.replace({{partners::kCustomerName, rt::Value(name)}}));
    }
    session.close(customers.programPath());
    EXPECT_EQ(statistics::partnerTreeItems(session, customers.programPath(), kPassword),
              (Texts{"默认", "张三", "李四"}));
    // A partner table that is there but cannot be read is named, not listed as 默认 alone.
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        session.closeAll();
        const testsupport::DamagedTableFile damaged(customers.programPath(), damage, kPassword);
        std::string error;
        // The error goes out through an optional pointer; the calls above leave it off.
        EXPECT_TRUE(statistics::partnerTreeItems(session, customers.programPath(), kPassword, &error).empty());
        EXPECT_EQ(error, common::damagedTableMessage(customers.programPath()));
        session.closeAll();
    }
}

}  // namespace
}  // namespace drilltest
