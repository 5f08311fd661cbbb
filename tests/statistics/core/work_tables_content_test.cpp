// The work tables of the goods statistics hold exactly these stored values, type included
// (a zero is stored as 0), whichever way they are built: the views, searches and drill-downs of other windows
// read them as they are. The lines cover two years, every source, the period's edges, month 20,
// bill numbers that only begin like a source code, zero and near-zero amounts, widths filled to
// the last byte, empty texts, a line without a date and a deleted line.

#include <string>

#include "statistics_fixture.h"
#include "support/stored_dump.h"

namespace stattest {
namespace {

using statistics::StatisticsGroup;

// Each test starts from the same two kept sales books, filled in SetUp, and passes through up to
// three stages: collecting copies the lines that match into one work table, sorting writes a
// second work table from that, and the goods table is built from the sorted one or straight from
// the collected one. Each stage reads what the stage before left on disk, so the order of calls
// matters. A line added to SetUp changes the literal dumps of the first three tests wherever it
// falls within the period, as well as their row numbers and totals.
class WorkTablesContent : public StatisticsFixture {
protected:
    void SetUp() override {
        StatisticsFixture::SetUp();
        // The code has 20 characters, the width that the dumps give for the 编号 column, so a single
        // byte lost at the end would show. The time 23:59:59 on 31 January puts the line in the
        // last second of a period whose end is given as a bare date.
        Line wide = line({2026, 1, 31, 23, 59, 59}, "LS2601310001234567", "A2345678901234567890", 1.5, 0.1, 0.03);
        wide.name = "名称名称名称名称名称名称名称名称名称名称";  // 40 GBK bytes
        // Empty colour and unit must come out as empty text, a bare T in the dump, and not as a
        // null, which would read N.
        wide.colour = "";
        wide.size = "XXL";
        wide.unit = "";
        // The 分类 column is the one text column of the collected table declared with width 0, so a
        // text far longer than the other columns allow has to pass through it uncut.
        wide.category = std::string(300, 'c');
        // LS0 begins like a retail bill, so what keeps this line out of the dumps is its empty
        // date, which lies in no period.
        Line noDate = line({}, "LS0", "A01", 1, 1);
        // These amounts lie on both sides of the point where a return is negated. With other
        // sources ticked, 1e-8 and -1e-7 keep their sign in the dump, while 2e-7 becomes -2e-7.
        Line tiny = line({2026, 1, 3}, "XT260103", "B02", 1e-8, -1e-7, 2e-7);
        // The first two lines lie one second apart across the start of the period: 14 December
        // 23:59:59 stays out and 15 December 00:00:00 comes in. The last one is dated inside the
        // period but carries 20 as its final argument, the month, and appears in no dump.
        addLines("xsk", 2025, {line({2025, 12, 14, 23, 59, 59}, "LS2512", "A01", 1, 10, 1),
                               line({2025, 12, 15, 0, 0, 0}, "LS2512a", "B02", 2, 20, 2),
                               line({2025, 12, 20}, "PF2512", "A01", 3, 33.3, 3.3),
                               line({2025, 12, 21}, "XT2512", "A01", 1, 10, 1),
                               line({2025, 12, 22}, "LS2512b", "C03", 5, 50, 5, 20)});
        // LSX01 counts as an LS bill because the two leading letters decide, while ls260106 and
        // the single letter L match no source. The line of 1 February lies just past the end of
        // the period. The all-zero lines check that a negated zero is stored as plain 0 and not as
        // minus zero.
        addLines("xsk", 2026, {line({2026, 1, 1}, "PF2601", "中文编号", 4, 44.44, -4.4),
                               line({2026, 1, 2}, "XT2601", "B02", 0, 0, 0),
                               tiny,
                               line({2026, 1, 4}, "XT260104", "A01", -2, -20, -2),
                               line({2026, 1, 5}, "LSX01", "C03", 1e15, 123456789.125, 0.5),
                               line({2026, 1, 6}, "ls260106", "A01", 1, 1, 1),
                               line({2026, 1, 7}, "L", "A01", 1, 1, 1),
                               line({2026, 1, 8}, "LS260108", "", 0, 0, 0),
                               wide,
                               noDate,
                               line({2026, 2, 1}, "LS2602", "A01", 1, 1, 1),
                               line({2026, 1, 9}, "LS260109", "B02", 7, 70, 7)});
        // The last line of 2026 is deleted and never counts.
        const std::string path = bills::keptLinePath("xsk", common::yearToLetters(2026));
        // The book is opened by hand because addLines offers no deletion here. An ASSERT that
        // fails in SetUp leaves SetUp at once, and the test body is then not run.
        ASSERT_TRUE(session.open(path, kPassword)) << session.lastError();
        // The deletion takes whichever line stands last, so LS260109 has to remain the final entry
        // of the list above. A line appended after it would be deleted in its place, and LS260109
        // would turn up in the collected rows.
        ASSERT_TRUE(session.last() && session.deleteCurrent()) << session.lastError();
        session.close(path);
    }

    // Collects, sorts and builds the goods table; the three work tables and the table rows as text.
    std::string collectAndDump(const std::vector<bool>& ticked) {
        // The period runs over the turn of the year, so the lines have to come from both books,
        // 2025 and 2026.
        const auto got = statistics::collectStatisticsSources(
            session, request(StatisticsGroup::Sales, ticked, {2025, 12, 15}, {2026, 1, 31}));
        // These checks are EXPECT because the function returns a string, and a failing ASSERT can
        // only leave a function that returns void. After a failure the remaining stages still run,
        // so the first message reported is the one to look at.
        EXPECT_TRUE(got.result.ok) << got.result.message();
        // A negative result stands for failure, while 0 is accepted. The sort reads the collected
        // table just written and fills the table at paths.sorted, which both the dump and the
        // goods table below read.
        EXPECT_GE(statistics::sortCollectedLines(session, kPassword), 0) << session.lastError();
        const auto paths = statistics::workPaths();
        std::string out = "sjk\n" + testsupport::storedDump(paths.collected) + "yjsjk\n" +
                          testsupport::storedDump(paths.sorted) + "table\n";
        const auto table = statistics::buildGoodsStatisticsTable(session, paths.sorted, kPassword,
                                                                 StatisticsGroup::Sales, "颜色", "尺码");
        // The rows already include the heading and the closing total row, so the text shows the
        // whole table, with a bar after each cell, the last one included.
        for (const auto& row : table.rows) {
            for (const auto& cell : row) out += cell + "|";
            out += "\n";
        }
        return out;
    }
};

// The ticks stand for LS, PF and XT in that order, and the collected rows follow it: first the LS
// lines of both years, then PF, then XT, with 2025 before 2026 inside each source. Returns are
// negated here because other sources are ticked with them: XT2512 was kept as 1, 10 and 1 and is
// stored as -1, -10 and -1, while XT260104, kept as -2, becomes 2.
TEST_F(WorkTablesContent, EverySourceTickedWithTheReturnsNegated) {
    const std::string got = collectAndDump({true, true, true});
    EXPECT_EQ(got, R"dump(sjk
Tfield|I0|T日期|I8|I0|N
Tfield|I1|T月|I3|I0|N
Tfield|I2|T单据号|I10|I30|N
Tfield|I3|T单位名|I10|I40|N
Tfield|I4|T仓库名|I10|I30|N
Tfield|I5|T编号|I10|I20|N
Tfield|I6|T实际编号|I10|I40|N
Tfield|I7|T名称|I10|I40|N
Tfield|I8|T颜色|I10|I30|N
Tfield|I9|T尺码|I10|I30|N
Tfield|I10|T数量|I6|I0|N
Tfield|I11|T单位|I10|I20|N
Tfield|I12|T单价|I6|I0|N
Tfield|I13|T金额|I6|I0|N
Tfield|I14|T利润|I6|I0|N
Tfield|I15|T分类|I12|I0|N
Tfield|I16|T提成人|I10|I30|N
Tfield|I17|T提成比例|I6|I0|N
Tfield|I18|T提成金额|I6|I0|N
Tfield|I19|T提成关联|I10|I30|N
Tfield|I20|T货号|I10|I40|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|N|N|I16
Tverifier|I0|N|N|N|I32
I1|I0|T2025-12-15 00:00:00|I1|TLS2512a|T客户甲|T|TB02|TB02|T商品B02|T|T|R0x1p+1|T件|R0x0p+0|R0x1.4p+4|R0x1p+1|T服装|T|R0x0p+0|R0x0p+0|T|T
I2|I0|T2026-01-05 00:00:00|I1|TLSX01|T客户甲|T|TC03|TC03|T商品C03|T|T|R0x1.c6bf52634p+49|T件|R0x0p+0|R0x1.d6f34548p+26|R0x1p-1|T服装|T|R0x0p+0|R0x0p+0|T|T
I3|I0|T2026-01-08 00:00:00|I1|TLS260108|T客户甲|T|T|T|T商品|T|T|R0x0p+0|T件|R0x0p+0|R0x0p+0|R0x0p+0|T服装|T|R0x0p+0|R0x0p+0|T|T
I4|I0|T2026-01-31 23:59:59|I1|TLS2601310001234567|T客户甲|T|TA2345678901234567890|TA2345678901234567890|T名称名称名称名称名称名称名称名称名称名称|T|TXXL|R0x1.8p+0|T|R0x0p+0|R0x1.999999999999ap-4|R0x1.eb851eb851eb8p-6|Tcccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc|T|R0x0p+0|R0x0p+0|T|T
I5|I0|T2025-12-20 00:00:00|I1|TPF2512|T客户甲|T|TA01|TA01|T商品A01|T|T|R0x1.8p+1|T件|R0x0p+0|R0x1.0a66666666666p+5|R0x1.a666666666666p+1|T服装|T|R0x0p+0|R0x0p+0|T|T
I6|I0|T2026-01-01 00:00:00|I1|TPF2601|T客户甲|T|T中文编号|T中文编号|T商品中文编号|T|T|R0x1p+2|T件|R0x0p+0|R0x1.63851eb851eb8p+5|R-0x1.199999999999ap+2|T服装|T|R0x0p+0|R0x0p+0|T|T
I7|I0|T2025-12-21 00:00:00|I1|TXT2512|T客户甲|T|TA01|TA01|T商品A01|T|T|R-0x1p+0|T件|R0x0p+0|R-0x1.4p+3|R-0x1p+0|T服装|T|R0x0p+0|R0x0p+0|T|T
I8|I0|T2026-01-02 00:00:00|I1|TXT2601|T客户甲|T|TB02|TB02|T商品B02|T|T|R0x0p+0|T件|R0x0p+0|R0x0p+0|R0x0p+0|T服装|T|R0x0p+0|R0x0p+0|T|T
I9|I0|T2026-01-03 00:00:00|I1|TXT260103|T客户甲|T|TB02|TB02|T商品B02|T|T|R0x1.5798ee2308c3ap-27|T件|R0x0p+0|R-0x1.ad7f29abcaf48p-24|R-0x1.ad7f29abcaf48p-23|T服装|T|R0x0p+0|R0x0p+0|T|T
I10|I0|T2026-01-04 00:00:00|I1|TXT260104|T客户甲|T|TA01|TA01|T商品A01|T|T|R0x1p+1|T件|R0x0p+0|R0x1.4p+4|R0x1p+1|T服装|T|R0x0p+0|R0x0p+0|T|T
yjsjk
Tfield|I0|T编号|I10|I20|N
Tfield|I1|T实际编号|I10|I40|N
Tfield|I2|T名称|I10|I40|N
Tfield|I3|T颜色|I10|I30|N
Tfield|I4|T尺码|I10|I30|N
Tfield|I5|T数量|I6|I0|N
Tfield|I6|T单位|I10|I20|N
Tfield|I7|T金额|I6|I0|N
Tfield|I8|T利润|I6|I0|N
Tfield|I9|T日期|I8|I0|N
Tfield|I10|T单据号|I10|I30|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|I0|I0|I16
Tverifier|I0|N|I0|I0|I32
I1|I0|T|T|T商品|T|T|R0x0p+0|T件|R0x0p+0|R0x0p+0|T2026-01-08 00:00:00|TLS260108
I2|I0|TA01|TA01|T商品A01|T|T|R0x1.8p+1|T件|R0x1.0a66666666666p+5|R0x1.a666666666666p+1|T2025-12-20 00:00:00|TPF2512
I3|I0|TA01|TA01|T商品A01|T|T|R-0x1p+0|T件|R-0x1.4p+3|R-0x1p+0|T2025-12-21 00:00:00|TXT2512
I4|I0|TA01|TA01|T商品A01|T|T|R0x1p+1|T件|R0x1.4p+4|R0x1p+1|T2026-01-04 00:00:00|TXT260104
I5|I0|TA2345678901234567890|TA2345678901234567890|T名称名称名称名称名称名称名称名称名称名称|T|TXXL|R0x1.8p+0|T|R0x1.999999999999ap-4|R0x1.eb851eb851eb8p-6|T2026-01-31 23:59:59|TLS2601310001234567
I6|I0|TB02|TB02|T商品B02|T|T|R0x1p+1|T件|R0x1.4p+4|R0x1p+1|T2025-12-15 00:00:00|TLS2512a
I7|I0|TB02|TB02|T商品B02|T|T|R0x0p+0|T件|R0x0p+0|R0x0p+0|T2026-01-02 00:00:00|TXT2601
I8|I0|TB02|TB02|T商品B02|T|T|R0x1.5798ee2308c3ap-27|T件|R-0x1.ad7f29abcaf48p-24|R-0x1.ad7f29abcaf48p-23|T2026-01-03 00:00:00|TXT260103
I9|I0|TC03|TC03|T商品C03|T|T|R0x1.c6bf52634p+49|T件|R0x1.d6f34548p+26|R0x1p-1|T2026-01-05 00:00:00|TLSX01
I10|I0|T中文编号|T中文编号|T商品中文编号|T|T|R0x1p+2|T件|R0x1.63851eb851eb8p+5|R-0x1.199999999999ap+2|T2026-01-01 00:00:00|TPF2601
table
序号|商品编号|商品名称|颜色|尺码|数量|单位|均价|金额|成本|利润|实际编号|
1||商品|||0|件||0|0|0||
2|A01|商品A01|||4|件|10.83|43.3|39|4.3|A01|
3|A2345678901234567890|名称名称名称名称名称名称名称名称名称名称|||1.5||0.07|0.1|0.07|0.03|A2345678901234567890|
4|B02|商品B02|||2.00000001|件|10|19.9999999|18.0000001|1.9999998|B02|
5|C03|商品C03|||1000000000000000|件|0|123456789.125|123456788.625|0.5|C03|
6|中文编号|商品中文编号|||4|件|11.11|44.44|48.84|-4.4|中文编号|
|累计||||1000000000000010|||123456896.965|123456894.535|2.4299998||
)dump");
}

// With XT as the only ticked source nothing is negated, so the same bills carry the opposite signs
// from the test above: XT2512 stays 1 and XT260104 stays -2.
TEST_F(WorkTablesContent, TheReturnsAloneKeepTheirValues) {
    // A01 comes to 1 - 2 = -1 pieces and 10 - 20 = -10. The average stays blank for the quantities
    // -1 and 0.00000001. The small profit 2e-7 keeps its sign here, so the cost of B02 is
    // -0.0000001 - 0.0000002 = -0.0000003.
    EXPECT_EQ(collectAndDump({false, false, true}), R"dump(sjk
Tfield|I0|T日期|I8|I0|N
Tfield|I1|T月|I3|I0|N
Tfield|I2|T单据号|I10|I30|N
Tfield|I3|T单位名|I10|I40|N
Tfield|I4|T仓库名|I10|I30|N
Tfield|I5|T编号|I10|I20|N
Tfield|I6|T实际编号|I10|I40|N
Tfield|I7|T名称|I10|I40|N
Tfield|I8|T颜色|I10|I30|N
Tfield|I9|T尺码|I10|I30|N
Tfield|I10|T数量|I6|I0|N
Tfield|I11|T单位|I10|I20|N
Tfield|I12|T单价|I6|I0|N
Tfield|I13|T金额|I6|I0|N
Tfield|I14|T利润|I6|I0|N
Tfield|I15|T分类|I12|I0|N
Tfield|I16|T提成人|I10|I30|N
Tfield|I17|T提成比例|I6|I0|N
Tfield|I18|T提成金额|I6|I0|N
Tfield|I19|T提成关联|I10|I30|N
Tfield|I20|T货号|I10|I40|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|N|N|I16
Tverifier|I0|N|N|N|I32
I1|I0|T2025-12-21 00:00:00|I1|TXT2512|T客户甲|T|TA01|TA01|T商品A01|T|T|R0x1p+0|T件|R0x0p+0|R0x1.4p+3|R0x1p+0|T服装|T|R0x0p+0|R0x0p+0|T|T
I2|I0|T2026-01-02 00:00:00|I1|TXT2601|T客户甲|T|TB02|TB02|T商品B02|T|T|R0x0p+0|T件|R0x0p+0|R0x0p+0|R0x0p+0|T服装|T|R0x0p+0|R0x0p+0|T|T
I3|I0|T2026-01-03 00:00:00|I1|TXT260103|T客户甲|T|TB02|TB02|T商品B02|T|T|R0x1.5798ee2308c3ap-27|T件|R0x0p+0|R-0x1.ad7f29abcaf48p-24|R0x1.ad7f29abcaf48p-23|T服装|T|R0x0p+0|R0x0p+0|T|T
I4|I0|T2026-01-04 00:00:00|I1|TXT260104|T客户甲|T|TA01|TA01|T商品A01|T|T|R-0x1p+1|T件|R0x0p+0|R-0x1.4p+4|R-0x1p+1|T服装|T|R0x0p+0|R0x0p+0|T|T
yjsjk
Tfield|I0|T编号|I10|I20|N
Tfield|I1|T实际编号|I10|I40|N
Tfield|I2|T名称|I10|I40|N
Tfield|I3|T颜色|I10|I30|N
Tfield|I4|T尺码|I10|I30|N
Tfield|I5|T数量|I6|I0|N
Tfield|I6|T单位|I10|I20|N
Tfield|I7|T金额|I6|I0|N
Tfield|I8|T利润|I6|I0|N
Tfield|I9|T日期|I8|I0|N
Tfield|I10|T单据号|I10|I30|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|I0|I0|I16
Tverifier|I0|N|I0|I0|I32
I1|I0|TA01|TA01|T商品A01|T|T|R0x1p+0|T件|R0x1.4p+3|R0x1p+0|T2025-12-21 00:00:00|TXT2512
I2|I0|TA01|TA01|T商品A01|T|T|R-0x1p+1|T件|R-0x1.4p+4|R-0x1p+1|T2026-01-04 00:00:00|TXT260104
I3|I0|TB02|TB02|T商品B02|T|T|R0x0p+0|T件|R0x0p+0|R0x0p+0|T2026-01-02 00:00:00|TXT2601
I4|I0|TB02|TB02|T商品B02|T|T|R0x1.5798ee2308c3ap-27|T件|R-0x1.ad7f29abcaf48p-24|R0x1.ad7f29abcaf48p-23|T2026-01-03 00:00:00|TXT260103
table
序号|商品编号|商品名称|颜色|尺码|数量|单位|均价|金额|成本|利润|实际编号|
1|A01|商品A01|||-1|件||-10|-9|-1|A01|
2|B02|商品B02|||0.00000001|件||-0.0000001|-0.0000003|0.0000002|B02|
|累计||||-0.99999999|||-10.0000001|-9.0000003|-0.9999998||
)dump");
}

// One further source beside the returns is enough to have them negated; it does not have to be
// retail. The PF lines come first and take the numbers 1 and 2, and the returns follow.
TEST_F(WorkTablesContent, WholesaleAndReturns) {
    // The profit of B02 is now negative, so its cost becomes -0.0000001 + 0.0000002 = 0.0000001,
    // where the returns alone gave -0.0000003. The total quantity 8.00000001 is 4 + 0.00000001 +
    // 4.
    EXPECT_EQ(collectAndDump({false, true, true}), R"dump(sjk
Tfield|I0|T日期|I8|I0|N
Tfield|I1|T月|I3|I0|N
Tfield|I2|T单据号|I10|I30|N
Tfield|I3|T单位名|I10|I40|N
Tfield|I4|T仓库名|I10|I30|N
Tfield|I5|T编号|I10|I20|N
Tfield|I6|T实际编号|I10|I40|N
Tfield|I7|T名称|I10|I40|N
Tfield|I8|T颜色|I10|I30|N
Tfield|I9|T尺码|I10|I30|N
Tfield|I10|T数量|I6|I0|N
Tfield|I11|T单位|I10|I20|N
Tfield|I12|T单价|I6|I0|N
Tfield|I13|T金额|I6|I0|N
Tfield|I14|T利润|I6|I0|N
Tfield|I15|T分类|I12|I0|N
Tfield|I16|T提成人|I10|I30|N
Tfield|I17|T提成比例|I6|I0|N
Tfield|I18|T提成金额|I6|I0|N
Tfield|I19|T提成关联|I10|I30|N
Tfield|I20|T货号|I10|I40|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|N|N|I16
Tverifier|I0|N|N|N|I32
I1|I0|T2025-12-20 00:00:00|I1|TPF2512|T客户甲|T|TA01|TA01|T商品A01|T|T|R0x1.8p+1|T件|R0x0p+0|R0x1.0a66666666666p+5|R0x1.a666666666666p+1|T服装|T|R0x0p+0|R0x0p+0|T|T
I2|I0|T2026-01-01 00:00:00|I1|TPF2601|T客户甲|T|T中文编号|T中文编号|T商品中文编号|T|T|R0x1p+2|T件|R0x0p+0|R0x1.63851eb851eb8p+5|R-0x1.199999999999ap+2|T服装|T|R0x0p+0|R0x0p+0|T|T
I3|I0|T2025-12-21 00:00:00|I1|TXT2512|T客户甲|T|TA01|TA01|T商品A01|T|T|R-0x1p+0|T件|R0x0p+0|R-0x1.4p+3|R-0x1p+0|T服装|T|R0x0p+0|R0x0p+0|T|T
I4|I0|T2026-01-02 00:00:00|I1|TXT2601|T客户甲|T|TB02|TB02|T商品B02|T|T|R0x0p+0|T件|R0x0p+0|R0x0p+0|R0x0p+0|T服装|T|R0x0p+0|R0x0p+0|T|T
I5|I0|T2026-01-03 00:00:00|I1|TXT260103|T客户甲|T|TB02|TB02|T商品B02|T|T|R0x1.5798ee2308c3ap-27|T件|R0x0p+0|R-0x1.ad7f29abcaf48p-24|R-0x1.ad7f29abcaf48p-23|T服装|T|R0x0p+0|R0x0p+0|T|T
I6|I0|T2026-01-04 00:00:00|I1|TXT260104|T客户甲|T|TA01|TA01|T商品A01|T|T|R0x1p+1|T件|R0x0p+0|R0x1.4p+4|R0x1p+1|T服装|T|R0x0p+0|R0x0p+0|T|T
yjsjk
Tfield|I0|T编号|I10|I20|N
Tfield|I1|T实际编号|I10|I40|N
Tfield|I2|T名称|I10|I40|N
Tfield|I3|T颜色|I10|I30|N
Tfield|I4|T尺码|I10|I30|N
Tfield|I5|T数量|I6|I0|N
Tfield|I6|T单位|I10|I20|N
Tfield|I7|T金额|I6|I0|N
Tfield|I8|T利润|I6|I0|N
Tfield|I9|T日期|I8|I0|N
Tfield|I10|T单据号|I10|I30|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|I0|I0|I16
Tverifier|I0|N|I0|I0|I32
I1|I0|TA01|TA01|T商品A01|T|T|R0x1.8p+1|T件|R0x1.0a66666666666p+5|R0x1.a666666666666p+1|T2025-12-20 00:00:00|TPF2512
I2|I0|TA01|TA01|T商品A01|T|T|R-0x1p+0|T件|R-0x1.4p+3|R-0x1p+0|T2025-12-21 00:00:00|TXT2512
I3|I0|TA01|TA01|T商品A01|T|T|R0x1p+1|T件|R0x1.4p+4|R0x1p+1|T2026-01-04 00:00:00|TXT260104
I4|I0|TB02|TB02|T商品B02|T|T|R0x0p+0|T件|R0x0p+0|R0x0p+0|T2026-01-02 00:00:00|TXT2601
I5|I0|TB02|TB02|T商品B02|T|T|R0x1.5798ee2308c3ap-27|T件|R-0x1.ad7f29abcaf48p-24|R-0x1.ad7f29abcaf48p-23|T2026-01-03 00:00:00|TXT260103
I6|I0|T中文编号|T中文编号|T商品中文编号|T|T|R0x1p+2|T件|R0x1.63851eb851eb8p+5|R-0x1.199999999999ap+2|T2026-01-01 00:00:00|TPF2601
table
序号|商品编号|商品名称|颜色|尺码|数量|单位|均价|金额|成本|利润|实际编号|
1|A01|商品A01|||4|件|10.83|43.3|39|4.3|A01|
2|B02|商品B02|||0.00000001|件||-0.0000001|0.0000001|-0.0000002|B02|
3|中文编号|商品中文编号|||4|件|11.11|44.44|48.84|-4.4|中文编号|
|累计||||8.00000001|||87.7399999|87.8400001|-0.1000002||
)dump");
}

// "全部商品" built in one pass over the collected lines is the table of the sorted copy, row for
// row, whichever lines it takes: codes that order differently as GBK than as UTF-8, a character
// GBK lacks, case, a trailing space, and goods whose lines lie far apart all keep the sort's order
// and the sums it adds in.
TEST_F(WorkTablesContent, TheOnePassGoodsTableIsTheSortedCopysTable) {
    // 啊 comes before 一 in GBK (B0A1 against D2BB) but after it in Unicode (U+554A against U+4E00),
    // so the order of the rows tells which encoding was compared. The two 啊 lines are kept apart
    // by other goods. The fractions 0.7 and 0.1 have no exact binary form, so adding them in
    // another order can change the last digits of a sum.
    addLines("xsk", 2026, {line({2026, 1, 10}, "LS260110", "啊", 1, 1.1, 0.1),
                           line({2026, 1, 10}, "LS260111", "一", 2, 2.2, 0.2),
                           line({2026, 1, 11}, "PF260111", "a01", 3, 0.3, 0.03),
                           line({2026, 1, 11}, "XT260111", "A01 ", 1, 0.7, 0.07),
                           line({2026, 1, 12}, "LS260112", "🙂", 1, 3, 1),
                           line({2026, 1, 12}, "LS260113", "啊", 0.1, 0.2, 0.3),
                           line({2026, 1, 13}, "PF260113", "A01", 0.1, 0.7, 0.1)});
    const auto paths = statistics::workPaths();
    // An empty condition routine takes all collected lines; a set one narrows both the sort and
    // the one-pass table to the lines it accepts.
    struct Case {
        const char* what;
        std::vector<bool> ticked;
        rt::ConditionRoutine lines;
    };
    // With no source ticked the collection still succeeds and both ways have to agree on a table
    // without goods.
    const std::vector<Case> cases{
        {"every source", {true, true, true}, {}},
        {"returns alone", {false, false, true}, {}},
        {"no source", {false, false, false}, {}},
        {"one goods", {true, true, true}, statistics::linesOfGoods("A01")},
        {"one partner", {true, true, true}, statistics::linesOfPartner("客户甲")},
    };
    // The trace names the case in each failure message, since the assertions below are the same
    // for all cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = statistics::collectStatisticsSources(
            session, request(StatisticsGroup::Sales, c.ticked, {2025, 12, 15}, {2026, 1, 31}));
        ASSERT_TRUE(got.result.ok) << got.result.message();
        // Both groups are built from the one collection made for Sales. The group is passed to the
        // table builders alone, so nothing has to be collected again between the two turns.
        for (StatisticsGroup group : {StatisticsGroup::Sales, StatisticsGroup::Purchases}) {
            // The sort gets the same condition as the one-pass builder below. Leaving it out on
            // one side would compare the table of one goods with the table of all.
            ASSERT_GE(statistics::sortCollectedLines(session, kPassword, c.lines), 0) << session.lastError();
            const auto sorted =
                statistics::buildGoodsStatisticsTable(session, paths.sorted, kPassword, group, "颜色", "尺码");
            const auto onePass =
                statistics::buildCollectedGoodsTable(session, kPassword, group, "颜色", "尺码", c.lines);
            // Besides the cell texts, the bold rows and the column widths are compared, because
            // the grid takes its look from them.
            EXPECT_EQ(onePass.rows, sorted.rows);
            EXPECT_EQ(onePass.boldRows, sorted.boldRows);
            EXPECT_EQ(onePass.widthPercent, sorted.widthPercent);
        }
    }
    // Without a collection there is nothing to add up.
    ASSERT_TRUE(rt::deleteFile(paths.collected));
    // The missing file is no error for the builder: it still returns two rows, as many as the
    // heading and the total row take up in the dumps above.
    EXPECT_EQ(statistics::buildCollectedGoodsTable(session, kPassword, StatisticsGroup::Sales, "颜色", "尺码").rows.size(),
              2u);
}

// The sorted copy that "全部商品" leaves to be written holds, once something reads it, exactly what
// the sort wrote before: of the collection the table on show came from, even when another
// collection was made in between.
TEST_F(WorkTablesContent, TheSortedCopyWrittenWhenReadIsTheSortOfTheTableOnShow) {
    const auto paths = statistics::workPaths();
    // The ASSERT inside the lambda leaves only the lambda. After a failed collection the calling
    // test runs on, and its later comparisons fail as well.
    const auto collect = [&](const std::vector<bool>& ticked) {
        const auto got = statistics::collectStatisticsSources(
            session, request(StatisticsGroup::Sales, ticked, {2025, 12, 15}, {2026, 1, 31}));
        ASSERT_TRUE(got.result.ok) << got.result.message();
    };
    struct Case {
        const char* what;
        rt::ConditionRoutine lines;
        bool collectInBetween;
    };
    // The cases with a condition also check that the routine given to showGoods is remembered
    // until the write, which receives no condition of its own.
    const std::vector<Case> cases{{"all lines", {}, false},
                                  {"one goods", statistics::linesOfGoods("A01"), false},
                                  {"all lines, collected again", {}, true},
                                  {"one goods, collected again", statistics::linesOfGoods("A01"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        collect({true, false, true});
        // The plain sort supplies the reference. It has to run while the collection of this case
        // is still the current one, because the collections made further down replace it.
        ASSERT_GE(statistics::sortCollectedLines(session, kPassword, c.lines), 0) << session.lastError();
        const std::string expected = testsupport::storedDump(paths.sorted);
        // The sorted table is made anew after its dump was taken, so the match at the end can come
        // only from the write and not from rows left by the reference sort.
        ASSERT_TRUE(statistics::makeWorkTable(session, statistics::sortedLinesTable(), kPassword));

        statistics::SortedLinesOnDemand sorted;
        sorted.keepCollection(session, kPassword);  // nothing owed yet: nothing kept
        EXPECT_FALSE(rt::exists(statistics::SortedLinesOnDemand::keptCollectionPath()));
        const auto table = sorted.showGoods(session, kPassword, StatisticsGroup::Sales, "颜色", "尺码", c.lines);
        // Three rows are the heading, the total and at least one goods, so the comparison cannot
        // pass on an empty selection.
        EXPECT_GE(table.rows.size(), 3u);
        EXPECT_TRUE(sorted.owed());
        if (c.collectInBetween) {
            // The caller has to keep the collection before the next one replaces it. The two later
            // collections tick other sources, {true, true, false} and {false, true, false}, so a
            // sort taken from either of them would differ from the expected dump.
            sorted.keepCollection(session, kPassword);
            collect({true, true, false});
            sorted.keepCollection(session, kPassword);  // a second collection keeps the first one
            collect({false, true, false});
        }
        // The write settles the debt: owed() turns false and the kept copy of the collection, if
        // one was made, is removed.
        sorted.write(session, kPassword);
        EXPECT_FALSE(sorted.owed());
        EXPECT_EQ(testsupport::storedDump(paths.sorted), expected);
        EXPECT_FALSE(rt::exists(statistics::SortedLinesOnDemand::keptCollectionPath()));
    }
}

// A view that writes the sorted copy itself takes the place of the one owed.
TEST_F(WorkTablesContent, ASortedCopyWrittenOtherwiseIsNotOverwritten) {
    const auto paths = statistics::workPaths();
    const auto got = statistics::collectStatisticsSources(
        session, request(StatisticsGroup::Sales, {true, true, true}, {2025, 12, 15}, {2026, 1, 31}));
    ASSERT_TRUE(got.result.ok) << got.result.message();
    statistics::SortedLinesOnDemand sorted;
    // The table itself is of no interest here. The call is made because showing the goods is what
    // leaves a sorted copy owed.
    sorted.showGoods(session, kPassword, StatisticsGroup::Sales, "颜色", "尺码");
    sorted.keepCollection(session, kPassword);
    ASSERT_TRUE(rt::exists(statistics::SortedLinesOnDemand::keptCollectionPath()));
    // Dropping gives up the owed copy without writing it and removes the kept collection. It comes
    // before the other view fills the sorted table, so that the later write finds nothing to do.
    sorted.drop(session);
    EXPECT_FALSE(rt::exists(statistics::SortedLinesOnDemand::keptCollectionPath()));
    // The same sorted table is now filled by partner instead of by goods code, so a write that
    // still ran would change the dump.
    ASSERT_TRUE(statistics::selectLinesInto(session, paths.collected, statistics::sortedLinesTable(), kPassword, {},
                                            bills::kKeptParty, true));
    const std::string byPartner = testsupport::storedDump(paths.sorted);
    sorted.write(session, kPassword);
    EXPECT_EQ(testsupport::storedDump(paths.sorted), byPartner);
}

// A collection whose lines are written only when read shows, and then writes, exactly what the
// collection written at once shows and holds: every source and group, the returns negated or
// alone, the near-zero amounts, two years; and a goods table with a condition, which reads the
// written lines.
TEST_F(WorkTablesContent, ACollectionWrittenWhenReadIsTheCollectionWrittenAtOnce) {
    const auto paths = statistics::workPaths();
    struct Case {
        const char* what;
        std::vector<bool> ticked;
        rt::ConditionRoutine lines;
    };
    // The case with a condition takes the other path: showGoods has to write the lines first,
    // whereas the cases with an empty routine are shown from what is still owed.
    const std::vector<Case> cases{
        {"every source", {true, true, true}, {}},
        {"returns alone", {false, false, true}, {}},
        {"wholesale and returns", {false, true, true}, {}},
        {"no source", {false, false, false}, {}},
        {"one goods", {true, true, true}, statistics::linesOfGoods("A01")},
    };
    for (const Case& c : cases) {
        for (StatisticsGroup group : {StatisticsGroup::Sales, StatisticsGroup::Purchases}) {
            SCOPED_TRACE(std::string(c.what) + (group == StatisticsGroup::Sales ? ", sales" : ", purchases"));
            const auto req = request(StatisticsGroup::Sales, c.ticked, {2025, 12, 15}, {2026, 1, 31});
            // All reference values are taken first, since the collection on demand below removes
            // the collected table that they are read from.
            const auto atOnce = statistics::collectStatisticsSources(session, req);
            ASSERT_TRUE(atOnce.result.ok) << atOnce.result.message();
            const std::string lines = testsupport::storedDump(paths.collected);
            const auto shown = statistics::buildCollectedGoodsTable(session, kPassword, group, "颜色", "尺码", c.lines);
            ASSERT_GE(statistics::sortCollectedLines(session, kPassword, c.lines), 0) << session.lastError();
            const std::string sorted = testsupport::storedDump(paths.sorted);

            statistics::SortedLinesOnDemand onDemand;
            // From here the same request goes through the deferred way. Title and message have to
            // match as well, because they are known at once, before a single line is written.
            const auto owed = onDemand.collect(session, req);
            ASSERT_TRUE(owed.result.ok) << owed.result.message();
            EXPECT_EQ(owed.title, atOnce.title);
            EXPECT_EQ(owed.result.message(), atOnce.result.message());
            EXPECT_EQ(onDemand.collectionOwed(), true);
            // The lines of the earlier collection must be gone while new ones are owed; otherwise
            // a reader could take the old file for the new collection.
            EXPECT_FALSE(rt::exists(paths.collected));
            const auto table = onDemand.showGoods(session, kPassword, group, "颜色", "尺码", c.lines);
            EXPECT_EQ(table.rows, shown.rows);
            EXPECT_EQ(table.boldRows, shown.boldRows);
            EXPECT_EQ(table.error, "");
            // After a table with a condition the collection is no longer owed, because the lines
            // were written to be read; after one without a condition it still is. So "one goods"
            // expects false and the other cases expect true.
            EXPECT_EQ(onDemand.collectionOwed(), static_cast<bool>(!c.lines));
            // One write settles both debts, first the collected lines and then the sorted copy
            // made from them, so both files can be compared afterwards.
            onDemand.write(session, kPassword);
            EXPECT_FALSE(onDemand.collectionOwed());
            EXPECT_EQ(testsupport::storedDump(paths.collected), lines);
            EXPECT_EQ(testsupport::storedDump(paths.sorted), sorted);
        }
    }
    // Once written, nothing is left of the copies the lines were written from.
    EXPECT_EQ(rt::listFiles("lsk", "sjkly*", false), std::vector<std::string>{});
}

// What the books take after a collection changes nothing it shows or writes later; a collection
// made in between keeps the one whose sorted copy is owed; a source that cannot be read fails the
// collection and leaves the last one as it was.
TEST_F(WorkTablesContent, ACollectionWrittenWhenReadHoldsTheBooksAsTheyStoodWhenCollected) {
    const auto paths = statistics::workPaths();
    const auto req = request(StatisticsGroup::Sales, {true, true, true}, {2025, 12, 15}, {2026, 1, 31});
    // The reference comes from the books before any line is added, and both its dumps are taken
    // before the first collection on demand.
    ASSERT_TRUE(statistics::collectStatisticsSources(session, req).result.ok);
    const std::string lines = testsupport::storedDump(paths.collected);
    const auto shown = statistics::buildCollectedGoodsTable(session, kPassword, StatisticsGroup::Sales, "颜色", "尺码");
    ASSERT_GE(statistics::sortCollectedLines(session, kPassword), 0);
    const std::string sorted = testsupport::storedDump(paths.sorted);

    statistics::SortedLinesOnDemand onDemand;
    ASSERT_TRUE(onDemand.collect(session, req).result.ok);
    // The line lies within the period and belongs to a ticked source, so a table read afresh from
    // the books would show A01 with 9 pieces more. The rows must stay as they were.
    addLines("xsk", 2026, {line({2026, 1, 20}, "LS260120", "A01", 9, 90, 9)});
    EXPECT_EQ(onDemand.showGoods(session, kPassword, StatisticsGroup::Sales, "颜色", "尺码").rows, shown.rows);
    // The book of the other year changes too, this time between showing and writing, so the later
    // write must not go back to the books either.
    addLines("xsk", 2025, {line({2025, 12, 20}, "PF251220", "Z99", 9, 90, 9)});

    // Collected again over another period, with the sorted copy of the first still owed.
    ASSERT_TRUE(onDemand.collect(session, request(StatisticsGroup::Sales, {true, false, false}, {2026, 1, 1}, {2026, 1, 31}))
                    .result.ok);
    // Two collections are in play here: the sorted copy belongs to the first, although the second
    // has already been made. The write must take the first one and then remove what was kept of
    // it.
    onDemand.write(session, kPassword);
    EXPECT_EQ(testsupport::storedDump(paths.sorted), sorted);
    EXPECT_FALSE(rt::exists(statistics::SortedLinesOnDemand::keptCollectionPath()));
    // The second collection holds the line added before it.
    const auto second = onDemand.showGoods(session, kPassword, StatisticsGroup::Sales, "颜色", "尺码", statistics::linesOfGoods("A01"));
    ASSERT_GE(second.rows.size(), 2u);
    // Showing with a condition needs the lines on disk, so the collected table can be searched
    // here for the bill added before the second collection.
    EXPECT_NE(testsupport::storedDump(paths.collected).find("LS260120"), std::string::npos);

    // A wrong password fails the collection; the last one stays, written or owed.
    statistics::SortedLinesOnDemand owedOne;
    ASSERT_TRUE(owedOne.collect(session, req).result.ok);
    // Only the password differs in the copied request, so the failure cannot come from the period
    // or the sources.
    auto wrong = req;
    wrong.password = "other";
    const auto failed = owedOne.collect(session, wrong);
    EXPECT_FALSE(failed.result.ok);
    EXPECT_NE(failed.result.message().find("密码错误"), std::string::npos) << failed.result.message();
    // A failed collection must not clear the debt of the one before, which can still be shown and
    // written.
    EXPECT_TRUE(owedOne.collectionOwed());
    // There is one row more than in the first table: Z99 is a new goods, while LS260120 only adds
    // to the A01 row that is already there.
    EXPECT_EQ(owedOne.showGoods(session, kPassword, StatisticsGroup::Sales, "颜色", "尺码").rows.size(), shown.rows.size() + 1);
    EXPECT_EQ(rt::listFiles("lsk", "sjkly*", false).size(), 2u);  // two years of the owed collection
    EXPECT_FALSE(statistics::collectStatisticsSources(session, wrong).result.ok);
}

}  // namespace
}  // namespace stattest
