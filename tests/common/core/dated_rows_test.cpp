// Rows chosen by the day of their date, and the delete of a period's rows.

#include "common/core/dated_rows.h"

#include <gtest/gtest.h>

#include "support/data_root_test.h"
#include "support/table_fixture.h"

namespace common {
namespace {

// Seconds are fixed at 0, and a day given without a time means midnight.
rt::DateTime day(int y, int m, int d, int h = 0, int min = 0) { return {y, m, d, h, min, 0}; }

TEST(OnDayBetween, BothEndDaysCountWhateverTheTime) {
    // The bounds carry times that would exclude both end days if compared directly: June 10 at
    // 0:00 lies before 12:00, and June 20 at 23:59 after 8:00. Both must count, so only the date
    // part may decide.
    const rt::DateTime from = day(2025, 6, 10, 12), to = day(2025, 6, 20, 8);
    const struct {
        rt::DateTime d;
        bool in;
    } cases[] = {
        {day(2025, 6, 10, 0, 0), true}, {day(2025, 6, 20, 23, 59), true}, {day(2025, 6, 15), true},
        {day(2025, 6, 9, 23, 59), false}, {day(2025, 6, 21), false}, {day(2024, 6, 15), false}, {day(2026, 6, 15), false},
    };
    for (const auto& c : cases) EXPECT_EQ(onDayBetween(c.d, from, to), c.in) << rt::dateTimeText(c.d);
}

class DatedRows : public testsupport::DataRootTest {};

TEST_F(DatedRows, ThePeriodsRowsGoAndARowWithoutADateStays) {
    rt::TableSession session;
    const std::string path = "rows.edb";
    testsupport::makeLockedTable(session, path, {{"日期", rt::FieldKind::DateTime, 0}, {"名", rt::FieldKind::Text, 10}},
                                 "pw");
    ASSERT_TRUE(session.open(path, "pw"));
    // The rows sit on and just outside both ends of June 10 to 20; "last" at 23:59 would be missed
    // if the end were taken as midnight.
    for (const auto& [d, name] : {std::pair{day(2025, 6, 9), "before"}, {day(2025, 6, 10), "first"},
                                  {day(2025, 6, 20, 23, 59), "last"}, {day(2025, 6, 21), "after"}}) {
        ASSERT_TRUE(session.appendBlank());
        ASSERT_TRUE(session.replace({{"日期", rt::Value(d)}, {"名", rt::Value(std::string(name))}}));
    }
    // The date field is left unset here, and such a row must not be taken for one before or inside
    // the period.
    ASSERT_TRUE(session.appendBlank());
    ASSERT_TRUE(session.replace({{"名", rt::Value(std::string("undated"))}}));
    session.closeAll();

    // A wrong password must fail; the right one then does the delete on the same rows.
    EXPECT_FALSE(deleteRowsDatedBetween(session, path, "other", "日期", day(2025, 6, 10), day(2025, 6, 20)));
    ASSERT_TRUE(deleteRowsDatedBetween(session, path, "pw", "日期", day(2025, 6, 10), day(2025, 6, 20)));
    // The session is closed before the table is read back by path.
    session.closeAll();
    std::vector<std::string> names;
    for (const auto& row : testsupport::tableRecords(path, "pw")) names.push_back(row.at("名"));
    EXPECT_EQ(names, (std::vector<std::string>{"before", "after", "undated"}));
}

}  // namespace
}  // namespace common
