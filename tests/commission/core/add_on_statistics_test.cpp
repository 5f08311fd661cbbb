// The business add-on statistics: the share rule and the rows of each view.
#include <gtest/gtest.h>

#include "commission_fixture.h"
#include "common/core/table_store.h"
#include "support/table_fixture.h"

namespace commissiontest {
namespace {

using commission::AddOnLink;
using commission::AddOnMethod;
using commission::AddOnRequest;
using commission::AddOnRow;
using K = commission::AddOnRowKind;

// The fixed ratio 0.05 and the tiers (0, 500] 0.01, (500, 2000] 0.025 and (2000, 100000] 0.04.
commission::AddOnRatios ratios() {
    // The braces give the fixed ratio first and then each tier as lower bound, upper bound and
    // ratio. All of them are texts, just as the ratio table stores them, so the share rule has to
    // turn them into numbers itself.
    return {"0.05", {{"0", "500", "0.01"}, {"500", "2000", "0.025"}, {"2000", "100000", "0.04"}}};
}

// A kept line as the period selection hands it on.
struct Line {
    const char* goods;
    const char* customer;
    const char* link;
    double amount;
};
// Fills the four fields the views need from each short line and keeps the order, because the
// expected rows depend on which goods or customer comes first. Every other field of the period
// line keeps its default.
std::vector<commission::PeriodLine> periodLines(const std::vector<Line>& lines) {
    std::vector<commission::PeriodLine> out;
    for (const Line& l : lines) {
        commission::PeriodLine p;
        p.goodsName = l.goods;
        // The customer of a line travels in the field named party, and the view by customer groups
        // on it.
        p.party = l.customer;
        p.link = l.link;
        p.amount = l.amount;
        out.push_back(p);
    }
    return out;
}

TEST(AddOnShare, TiersExcludeTheirLowerBoundAndIncludeTheUpperOneAndTheFixedRatioAppliesToAnyAmount) {
    struct Case {
        const char* mode;
        double amount;
        const char* share;
    };
    // 500 still belongs to the first tier and gives 5, while 500.01 moves to the second and gives
    // 12.50025, shown as 12.5. Amounts of 0, below 0 or above 100000 lie in no tier. The fixed
    // ratio also applies to a negative amount, so -100 gives -5, and -0.04 rounds to a plain "0"
    // without a minus sign. A mode that is neither of the two known ones gives 0.
    for (const Case& c : {Case{"分段比例", 500, "5"}, Case{"分段比例", 2000.5, "80.02"}, Case{"分段比例", 500.01, "12.5"},
                          Case{"分段比例", 2000, "50"}, Case{"分段比例", 0, "0"}, Case{"分段比例", -300, "0"},
                          Case{"分段比例", 100000.5, "0"}, Case{"固定比例", 1234.56, "61.73"},
                          Case{"固定比例", -0.04, "0"}, Case{"固定比例", -100, "-5"}, Case{"", 800, "0"},
                          Case{"其他", 800, "0"}}) {
        // Names the mode and amount in a failure message, since all cases share the one
        // expectation below.
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.amount));
        EXPECT_EQ(commission::addOnShare(ratios(), c.mode, c.amount), c.share);
    }
    // Empty bounds and ratios count as 0; with no tiers nothing matches.
    EXPECT_EQ(commission::addOnShare({"", {{"", "1000", "0.1"}}}, "分段比例", 300), "30");
    EXPECT_EQ(commission::addOnShare({"", {}}, "分段比例", 300), "0");
    EXPECT_EQ(commission::addOnShare({"", {}}, "固定比例", 300), "0");
}

// Drops the row kind, for the checks where only the shown texts matter.
std::vector<std::vector<std::string>> cells(const std::vector<AddOnRow>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows) out.push_back(r.cells);
    return out;
}

// The defaults stand for a window in which no link text and no mode has been chosen.
AddOnRequest request(AddOnMethod method, bool all, const std::string& text = "", const std::string& mode = "") {
    return {method, all, text, mode};
}

TEST(AddOnViews, ByLinkGivesOneRowPerLinkWithSalesAndNoTotal) {
    const std::vector<AddOnLink> links = {{"A", "分段比例"}, {"B", "分段比例"}, {"C", "固定比例"}};
    // B has a sale and its return; lines of other links or of none are in no view.
    const auto lines = periodLines({{"衬衫", "客户1", "A", 300},  {"裤子", "客户2", "B", 120},
                                          {"衬衫", "客户1", "A", 500},  {"裤子", "客户2", "B", -120},
                                          {"帽子", "客户3", "", 900},   {"帽子", "客户3", "D", 900}});
    // A has 300 + 500 = 800, which lies in (500, 2000], so its share is 800 × 0.025 = 20. B comes
    // to 120 - 120 = 0 and C has no line, so neither gets a row.
    const auto view = commission::addOnViewRows(request(AddOnMethod::ByLink, false), links, ratios(), lines);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0], (AddOnRow{K::LinkShare, {"A", "800", "20"}}));
    // C is the last link of the list and the one with this mode, so the mode is handed back even
    // though C has no row.
    EXPECT_EQ(view.currentMode, "固定比例");
    // A link without an add-on name sums the lines without one.
    const auto unnamed = commission::addOnViewRows(request(AddOnMethod::ByLink, false), {{"", "固定比例"}}, ratios(), lines);
    // The 900 without a link gives 900 × 0.05 = 45. The other 900, on the unlisted link D, must
    // stay out, or the row would read 1800.
    EXPECT_EQ(cells(unnamed.rows), (std::vector<std::vector<std::string>>{{"", "900", "45"}}));
}

TEST(AddOnViews, EveryLinkGetsItsTitleKeyRowsAndTotalAndABlockThatSumsToZeroLeavesNoRow) {
    // 甲 appears twice with different modes, 乙 has lines that cancel out and 丙 has no lines at all.
    const std::vector<AddOnLink> links = {{"甲", "固定比例"}, {"乙", "分段比例"}, {"丙", "分段比例"}, {"甲", "分段比例"}};
    const auto lines = periodLines({
        {"衬衫", "客户1", "甲", 100.5}, {"裤子", "客户2", "甲", 40},  {"衬衫", "客户2", "甲", 99.5},
        {"帽子", "客户1", "甲", 30},    {"帽子", "客户1", "甲", -30},  // cancels out: no row for 帽子
        {"衬衫", "客户3", "乙", 100},   {"裤子", "客户3", "乙", -100},  // a sale and a return of another goods
    });
    const auto byGoods = commission::addOnViewRows(request(AddOnMethod::ByGoods, true), links, ratios(), lines);
    // The goods rows come in the order of their first line: 衬衫 is 100.5 + 99.5 = 200 and 裤子 is 40.
    // The share stands in the closing row alone, 240 × 0.05 = 12. 乙 has two goods with sums of 100
    // and -100, but its total is zero, so its whole block is missing, title included.
    const std::vector<AddOnRow> block = {{K::LinkTitle, {"甲", "", ""}},
                                         {K::Key, {"衬衫", "200", ""}},
                                         {K::Key, {"裤子", "40", ""}},
                                         {K::Closing, {"累计", "240", "12"}}};
    // A copy, because the insert below reads from block while expected grows; a vector may not be
    // given a range of itself to insert.
    std::vector<AddOnRow> expected = block;
    // The second link of the same name is shown again under its own mode.
    expected.insert(expected.end(), block.begin(), block.end() - 1);
    // Under the tiers the same 240 falls in (0, 500] and gives 240 × 0.01 = 2.4.
    expected.push_back({K::Closing, {"累计", "240", "2.4"}});
    EXPECT_EQ(byGoods.rows, expected);

    // Grouped by customer, 客户1 keeps 100.5 because the 30 and -30 cancel, and 客户2 has 40 + 99.5 =
    // 139.5.
    const auto byCustomer = commission::addOnViewRows(request(AddOnMethod::ByCustomer, true), links, ratios(), lines);
    // Stops the test here when rows are missing, before the checks below reach for them by index.
    ASSERT_GE(byCustomer.rows.size(), 4u);
    EXPECT_EQ(cells(byCustomer.rows).at(1), (std::vector<std::string>{"客户1", "100.5", ""}));
    EXPECT_EQ(cells(byCustomer.rows).at(2), (std::vector<std::string>{"客户2", "139.5", ""}));
    // Two blocks for 甲, each with a title, two customers and a closing row. 乙 adds nothing, as its
    // one customer sums to zero.
    EXPECT_EQ(byCustomer.rows.size(), 8u);
}

TEST(AddOnViews, OneLinkUsesTheTypedTextExactlyAndTheCurrentMode) {
    const std::vector<AddOnLink> links = {{"甲", "固定比例"}};
    const auto lines = periodLines({{"衬衫", "客户1", "甲", 600}, {"衬衫", "客户1", "甲 ", 50},
                                          {"裤子", "客户2", "", 70}});
    auto one = commission::addOnViewRows(request(AddOnMethod::ByGoods, false, "甲", "分段比例"), links, ratios(), lines);
    // The mode of the request wins over the one kept with the link: 600 × 0.025 = 15, where the
    // link's own fixed ratio would give 30. A single link gets no title row.
    EXPECT_EQ(one.rows, (std::vector<AddOnRow>{{K::Key, {"衬衫", "600", ""}}, {K::Closing, {"累计", "600", "15"}}}));
    // A name with a trailing blank is another name.
    one = commission::addOnViewRows(request(AddOnMethod::ByGoods, false, "甲 ", "固定比例"), links, ratios(), lines);
    // The typed name is matched against the lines and need not be in the link list, which holds 甲
    // without the blank. The share is 50 × 0.05 = 2.5.
    EXPECT_EQ(cells(one.rows), (std::vector<std::vector<std::string>>{{"衬衫", "50", ""}, {"累计", "50", "2.5"}}));
    // No entry chosen: the lines without an add-on, under no mode.
    one = commission::addOnViewRows(request(AddOnMethod::ByCustomer, false), links, ratios(), lines);
    // With an empty mode the sum of 70 is still shown, but its share is 0.
    EXPECT_EQ(cells(one.rows), (std::vector<std::vector<std::string>>{{"客户2", "70", ""}, {"累计", "70", "0"}}));
    EXPECT_TRUE(commission::addOnViewRows(request(AddOnMethod::None, true), links, ratios(), lines).rows.empty());
    // The view of all links walks the link list, so without links there are no rows, however many
    // lines there are.
    EXPECT_TRUE(commission::addOnViewRows(request(AddOnMethod::ByGoods, true), {}, ratios(), lines).rows.empty());
}

TEST(AddOnViews, TitlesAndPeriodText) {
    EXPECT_EQ(commission::addOnReportTitle(true, "所有关联人"), "提成关联人分成表");
    EXPECT_EQ(commission::addOnReportTitle(false, "甲"), "甲分成表");
    // An empty name leaves the bare title rather than a blank in front of it.
    EXPECT_EQ(commission::addOnReportTitle(false, ""), "分成表");
    // The time of day is left out, and months and days are not padded with zeros.
    EXPECT_EQ(commission::periodText({2026, 12, 1, 9, 30}, {2027, 1, 31}), "2026年12月1日--2027年1月31日");
}

class AddOnSettingsRead : public CommissionFixture {};

TEST_F(AddOnSettingsRead, LinksAndRatiosAreReadInTableOrder) {
    make(commission::addOnRatioTable());
    make(commission::addOnLinkTable());
    // Tables that exist but hold no record read as empty lists, which is the normal state before
    // anything is saved.
    EXPECT_TRUE(commission::loadAddOnLinks(session, "tck", kPassword).empty());
    EXPECT_TRUE(commission::loadAddOnRatios(session, "tck", kPassword).tiers.empty());
    ASSERT_TRUE(commission::saveTableRows(session, commission::addOnLinkTable().programPath(), kPassword,
                                          {{"甲", "张三", "固定比例"}, {"乙", "李四", "分段比例"}})
                    .ok);
    // The row label decides what a row is. In the fixed row the ratio is the last text, 0.05, and
    // not the 0.8 before it; a tier row holds its bounds in the second and third texts and its
    // ratio in the last.
    ASSERT_TRUE(commission::saveTableRows(session, commission::addOnRatioTable().programPath(), kPassword,
                                          {{"固定比例", "", "", "0.8", "0.05"},
                                           {"分段比例1", "0", "500", "", "0.01"},
                                           {"分段比例2", "500", "2000", "", "0.025"}})
                    .ok);
    // The person in the middle field is not part of a link, so the name and the share mode are
    // what comes back.
    EXPECT_EQ(commission::loadAddOnLinks(session, "tck", kPassword),
              (std::vector<AddOnLink>{{"甲", "固定比例"}, {"乙", "分段比例"}}));
    const auto read = commission::loadAddOnRatios(session, "tck", kPassword);
    EXPECT_EQ(read.fixedRatio, "0.05");
    ASSERT_EQ(read.tiers.size(), 2u);
    EXPECT_EQ(read.tiers[1].lower, "500");
    EXPECT_EQ(read.tiers[1].upper, "2000");
    EXPECT_EQ(read.tiers[1].ratio, "0.025");
    // A folder without a link table reads as no links.
    EXPECT_TRUE(commission::loadAddOnLinks(session, "nowhere", kPassword).empty());
}

// A link or ratio table that is there but cannot be read gives nothing and names the file, so that
// no share is reckoned as though the shop had no links or ratios. (Both are read by position, so a
// table with other fields still reads.)
TEST_F(AddOnSettingsRead, ADamagedLinkOrRatioTableIsNamed) {
    make(commission::addOnRatioTable());
    make(commission::addOnLinkTable());
    ASSERT_TRUE(commission::saveTableRows(session, commission::addOnLinkTable().programPath(), kPassword,
                                          {{"甲", "张三", "固定比例"}}).ok);
    ASSERT_TRUE(commission::saveTableRows(session, commission::addOnRatioTable().programPath(), kPassword,
                                          {{"固定比例", "", "", "0.8", "0.05"}, {"分段比例1", "0", "500", "", "0.01"}}).ok);
    // Each table is damaged in turn while the other one stays intact, so the message can name just
    // the damaged one.
    for (const bool links : {true, false})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            if (damage == testsupport::TableDamage::OtherFields) continue;
            const common::TableDef& def = links ? commission::addOnLinkTable() : commission::addOnRatioTable();
            SCOPED_TRACE(def.file + " " + testsupport::tableDamageName(damage));
            // Lets go of any open table first, so that the read below has to open the damaged file
            // itself.
            session.closeAll();
            const testsupport::DamagedTableFile damaged(def.programPath(), damage, kPassword);
            std::string error;
            if (links) {
                EXPECT_TRUE(commission::loadAddOnLinks(session, "tck", kPassword, &error).empty());
            } else {
                const auto read = commission::loadAddOnRatios(session, "tck", kPassword, &error);
                // The fixed ratio must come back empty as well as the tiers; a half-read set of
                // ratios would pay some shares and not others.
                EXPECT_EQ(read.fixedRatio, "");
                EXPECT_TRUE(read.tiers.empty());
            }
            EXPECT_EQ(error, common::damagedTableMessage(def.programPath()));
            session.closeAll();
            // A failed read must leave the damaged file exactly as it found it.
            EXPECT_TRUE(damaged.untouched());
        }
}

}  // namespace
}  // namespace commissiontest
