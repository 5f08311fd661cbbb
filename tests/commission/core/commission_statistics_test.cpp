// The commission statistics by goods and region and by sales total, over kept sales lines.
#include <gtest/gtest.h>

#include "commission/core/commission_statistics.h"
#include "kept_sales_fixture.h"

namespace commissiontest {
namespace {

using commission::StatsRow;
using commission::StatsRowStyle;
using Cells = std::vector<std::string>;

// The rows as their cells, a person row marked with a leading "#", a totals row with "=".
std::vector<Cells> shape(const std::vector<StatsRow>& rows) {
    // A mark is put in front as an extra cell, so a marked row is one cell longer than the row it
    // stands for and cannot be mistaken for a plain one.
    std::vector<Cells> out;
    for (const StatsRow& r : rows) {
        // Works on a copy, since the mark must not get into the rows under test.
        Cells c = r.cells;
        if (r.style == StatsRowStyle::Person) c.insert(c.begin(), "#");
        if (r.style == StatsRowStyle::Totals) c.insert(c.begin(), "=");
        out.push_back(c);
    }
    return out;
}

// Two tiers, with 2 percent up to 2000 and 3 percent up to 8000. The amounts below are chosen so
// that persons land in different tiers.
const std::vector<commission::SalesTier> kTiers = {{0, 2000, 0.02}, {2000, 8000, 0.03}};

class CommissionStatistics : public KeptSalesFixture {
protected:
    // A run over March 2026 with neither the summary nor the detail flag set. The sales total
    // statistics run as it stands; the goods and region statistics need one of the two flags.
    commission::StatsRequest request(int method, bool allPersons = false, const std::string& person = {}) {
        commission::StatsRequest r;
        r.salesFolder = kSalesFolder;
        r.password = kPassword;
        r.start = day(2026, 3, 1);
        // The end carries a time, so it is set to the last minute to take in the whole of March
        // 31.
        r.end = day(2026, 3, 31, 23, 59);
        r.method = method;
        r.allPersons = allPersons;
        // With all persons chosen the request carries the text of that entry, as the box would
        // hand it on, and any name passed in is ignored.
        r.person = allPersons ? commission::kAllPersons : person;
        return r;
    }
    commission::StatsRequest summary(int method, bool allPersons = false, const std::string& person = {}) {
        auto r = request(method, allPersons, person);
        r.summary = true;
        return r;
    }
    void twoPersons() {
        // Each line gives the day, bill number, customer, goods, person, amount and stored
        // commission. Within March A has 1000 + 500 = 1500 with a commission of 30, and B has 2500
        // with 50. The 7000 in April would show at once if the period were not respected.
        lines({
            {day(2026, 3, 2), "LS001", "甲", "衬衫", "A", 1000, 20},
            {day(2026, 3, 3), "LS002", "乙", "袜子", "B", 2500, 50},
            {day(2026, 3, 4), "PF001", "甲", "袜子", "A", 500, 10},
            {day(2026, 4, 1), "PF002", "甲", "袜子", "A", 7000, 70},  // after the period
        });
    }
};

TEST_F(CommissionStatistics, SalesTotalByPersonPaysEachTotalAtItsTierAndAddsTheShownCommissions) {
    twoPersons();
    // Method 3 gives one row per person.
    const auto view = commission::salesTotalCommissionStats(session, request(3), kTiers);
    ASSERT_TRUE(view.built) << view.result.message();
    EXPECT_EQ(view.caption, "姓名");
    // The tiers decide here and the stored commissions do not count: B gets 2500 × 0.03 = 75 and
    // not the stored 50. The last row adds the shown commissions, 30 + 75 = 105; the tier ratio on
    // the total of 4000 would give 120.
    EXPECT_EQ(shape(view.rows), (std::vector<Cells>{{"A", "1500", "30"}, {"B", "2500", "75"}, {"=", "累计", "4000", "105"}}));
    EXPECT_EQ(view.title, "提成汇总表");
    EXPECT_EQ(view.periodText, "2026年3月1日--2026年3月31日");

    // A customer return of 600 by A lowers A's sales and commission.
    lines({{day(2026, 3, 5), "XT001", "甲", "衬衫", "A", 600, 12}});
    // The new line is added to the earlier ones. Its amount is stored as a positive 600, and the
    // XT bill takes it off: 1500 - 600 = 900, paid at 0.02, gives 18.
    const auto after = commission::salesTotalCommissionStats(session, request(3), kTiers);
    EXPECT_EQ(shape(after.rows)[0], (Cells{"A", "900", "18"}));
    // With no tiers every commission is 0.
    const auto unpaid = commission::salesTotalCommissionStats(session, request(3), {});
    EXPECT_EQ(shape(unpaid.rows), (std::vector<Cells>{{"A", "900", "0"}, {"B", "2500", "0"}, {"=", "累计", "3400", "0"}}));
}

TEST_F(CommissionStatistics, SalesTotalBlocksWithAZeroTotalLeaveNoRowAtAll) {
    // A's goods come to 100 for 衬衫 and 100 - 200 = -100 for 袜子, so no single row is zero but the
    // person's total is. B is the other case, with one goods at zero inside a total of 300.
    lines({
        {day(2026, 3, 2), "LS001", "甲", "衬衫", "A", 100, 2},
        {day(2026, 3, 2), "LS002", "乙", "袜子", "A", 100, 2},
        {day(2026, 3, 3), "XT001", "乙", "袜子", "A", 200, 4},  // A's total comes to zero
        {day(2026, 3, 4), "LS003", "甲", "帽子", "B", 300, 6},
        {day(2026, 3, 4), "LS004", "甲", "袜子", "B", 50, 1},
        {day(2026, 3, 4), "XT002", "甲", "袜子", "B", 50, 1},   // B's 袜子 come to zero
    });
    const auto all = commission::salesTotalCommissionStats(session, request(1, true), kTiers);
    ASSERT_TRUE(all.built);
    // A vanishes together with the name row, and B loses just the 袜子 row. The commission is 300 ×
    // 0.02 = 6.
    EXPECT_EQ(shape(all.rows), (std::vector<Cells>{{"#", "B", "", ""}, {"帽子", "300", "6"}, {"=", "累计", "300", "6"}}));
    EXPECT_EQ(all.title, "提成汇总表");
    // The same person chosen alone shows nothing but the header, and a title with the name.
    const auto one = commission::salesTotalCommissionStats(session, request(1, false, "A"), kTiers);
    // An empty result is still a finished run and not a refusal, so the title is set as well.
    EXPECT_TRUE(one.built);
    EXPECT_TRUE(one.rows.empty());
    EXPECT_EQ(one.title, "A提成汇总表");
    // Names are compared exactly: "B " is nobody.
    EXPECT_TRUE(commission::salesTotalCommissionStats(session, request(2, false, "B "), kTiers).rows.empty());
    // Method 2 groups by customer. All of B's lines are with 甲, so the 50 and its return cancel
    // inside one row and 300 remains.
    const auto customers = commission::salesTotalCommissionStats(session, request(2, false, "B"), kTiers);
    EXPECT_EQ(customers.caption, "客户名称");
    EXPECT_EQ(shape(customers.rows), (std::vector<Cells>{{"甲", "300", "6"}, {"=", "累计", "300", "6"}}));
    // The person summary leaves A out.
    EXPECT_EQ(shape(commission::salesTotalCommissionStats(session, request(3), kTiers).rows),
              (std::vector<Cells>{{"B", "300", "6"}, {"=", "累计", "300", "6"}}));
}

TEST_F(CommissionStatistics, RunsRefuseBadDatesAndMissingChoicesWithTheirMessages) {
    twoPersons();
    struct Case {
        commission::StatsRequest req;
        bool regionGoods;
        const char* message;
    };
    // The end lies one minute before the start on the same day, so the check has to look at the
    // time and not just the date.
    auto late = request(1, true);
    late.start = day(2026, 3, 31, 23, 59);
    late.end = day(2026, 3, 31, 23, 58);
    // This request names a method and all persons but asks for neither summary nor detail, which
    // the goods and region statistics refuse.
    auto noMode = request(1, true);
    // Each request lacks one thing, so each message has one cause. The requests for method 1 or 2
    // without all persons carry an empty person name, which counts as no choice.
    const Case cases[] = {
        {late, false, "时间填列错误，请修改"},
        {request(0, true), false, "请选择一种统计方法！"},
        {request(1), false, "请选择提成人！"},
        {request(2), false, "请选择提成人！"},
        {noMode, true, "请选择一个统计方式！"},
        {summary(0, true), true, "请选择一种统计方法！"},
        {summary(1), true, "请选择提成人！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto view = c.regionGoods ? commission::regionGoodsCommissionStats(session, c.req)
                                        : commission::salesTotalCommissionStats(session, c.req, kTiers);
        EXPECT_FALSE(view.built);
        EXPECT_EQ(view.result.message(), c.message);
        // The period text is missing only when the dates are refused. The other refusals already
        // carry it, so it has to be set after the date check and before the checks of the choices.
        EXPECT_EQ(view.periodText.empty(), std::string(c.message) == "时间填列错误，请修改");
    }
}

TEST_F(CommissionStatistics, RegionGoodsByPersonShowsThreeRowsPerPerson) {
    twoPersons();
    auto req = summary(3);
    const auto view = commission::regionGoodsCommissionStats(session, req);
    ASSERT_TRUE(view.built);
    // The commissions are the stored ones, so B shows 50 where the tiers would give 75. Each
    // person has a closing row of their own, and there is no total over all persons.
    EXPECT_EQ(shape(view.rows), (std::vector<Cells>{{"#", "A", "", ""},
                                                    {"", "1500", "30"},
                                                    {"=", "累计", "1500", "30"},
                                                    {"#", "B", "", ""},
                                                    {"", "2500", "50"},
                                                    {"=", "累计", "2500", "50"}}));
    EXPECT_EQ(view.title, "提成汇总表");
}

TEST_F(CommissionStatistics, RegionGoodsSummariesGroupByStoredNamesPerPerson) {
    twoPersons();
    // This return takes back the whole 1000 that A sold of 衬衫, so the sum for those goods is
    // exactly zero.
    lines({{day(2026, 3, 6), "XT001", "甲", "衬衫", "A", 1000, 20}});
    const auto all = commission::regionGoodsCommissionStats(session, summary(1, true));
    ASSERT_TRUE(all.built);
    // A stored summary keeps a key whose sum is zero.
    EXPECT_EQ(shape(all.rows), (std::vector<Cells>{{"#", "A", "", ""},
                                                   {"衬衫", "0", "0"},
                                                   {"袜子", "500", "10"},
                                                   {"=", "累计", "500", "10"},
                                                   {"#", "B", "", ""},
                                                   {"袜子", "2500", "50"},
                                                   {"=", "累计", "2500", "50"}}));
    const auto none = commission::regionGoodsCommissionStats(session, summary(2, false, "C"));
    EXPECT_EQ(none.caption, "客户名称");
    // C has no lines, yet the closing row is still shown with zeros; the sales total statistics
    // would show no row at all.
    EXPECT_EQ(shape(none.rows), (std::vector<Cells>{{"=", "累计", "0", "0"}}));
    EXPECT_EQ(none.title, "C提成汇总表");
}

TEST_F(CommissionStatistics, RegionGoodsDetailsListBillsAndLinesOfTheScope) {
    twoPersons();
    // The last text of a header holds amounts parted by "$". For LS001 the parts after the first,
    // 800, 200 and 0, fill the three cells behind the amount; XT001 has just one such part, so its
    // other two cells stay empty.
    headers({{day(2026, 3, 2), "LS001", "甲", "A", 1000, 20, "1000$800$200$0$0$0"},
             {day(2026, 3, 9), "XT001", "甲", "A", 100, 2, "100$100"}});
    // Method 1 with the detail flag lists bills. They come from the headers: A's sale PF001 has a
    // line but no header here, so it is not in the list.
    auto byBill = request(1, false, "A");
    byBill.detail = true;
    const auto bills = commission::regionGoodsCommissionStats(session, byBill);
    ASSERT_TRUE(bills.built);
    EXPECT_EQ(bills.layout, commission::StatsLayout::ByBill);
    // A return shows its amount and commission with a minus sign, -100 and -2, and the closing
    // commission is 20 - 2 = 18.
    EXPECT_EQ(shape(bills.rows), (std::vector<Cells>{{"LS001", "甲", "1000", "800", "200", "0", "20"},
                                                     {"XT001", "甲", "-100", "100", "", "", "-2"},
                                                     {"=", "累计", "", "900", "", "", "", "18"}}));
    EXPECT_EQ(bills.title, "A提成统计表");

    // Method 2 with the detail flag lists the single sales lines, here for all persons.
    auto byLine = request(2, true);
    byLine.detail = true;
    const auto detail = commission::regionGoodsCommissionStats(session, byLine);
    // A has a name row, two lines and a closing row, and B has a name row, one line and a closing
    // row, which makes 4 + 3 = 7. The checks below rely on these places.
    ASSERT_EQ(detail.rows.size(), 7u);
    EXPECT_EQ(shape(detail.rows)[1], (Cells{"2026年3月2日", "衬衫", "甲", "1000", "0", "20"}));
    // A's lines add up to 1000 + 500 = 1500 and 20 + 10 = 30. The return among the headers does
    // not lower them, as this list is built from the lines.
    EXPECT_EQ(shape(detail.rows)[3], (Cells{"=", "累计", "", "", "1500", "", "30"}));
    EXPECT_EQ(detail.title, "提成统计表");
}

TEST_F(CommissionStatistics, ThePersonBoxListsTheRosterWhenNoCommissionPersonIsKept) {
    roster({"王一", "李二"});
    make(commission::commissionPersonTable());
    // The entry for all persons comes first, ahead of the names, and the roster keeps its stored
    // order.
    EXPECT_EQ(commission::commissionPersonBoxEntries(session, "rsk", kPassword),
              (std::vector<std::string>{"所有提成人", "王一", "李二"}));
    // The record type is named outright because it cannot be deduced from a braced list.
    add<commission::CommissionPersonRecord>(commission::commissionPersonTable(), {{"李二", ""}});
    // One kept person is enough to replace the roster, so 王一 is no longer offered, while the entry
    // for all persons stays.
    EXPECT_EQ(commission::commissionPersonBoxEntries(session, "rsk", kPassword),
              (std::vector<std::string>{"所有提成人", "李二"}));
}

}  // namespace
}  // namespace commissiontest
