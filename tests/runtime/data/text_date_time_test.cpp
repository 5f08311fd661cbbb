/*
 * Checks the date functions against tables of inputs and expected results, with no file or session
 * involved. Parsing and writing are tied together by a round trip: a text made from a date must
 * parse back to that date. Day and year arithmetic is tried at leap years and century ends. The
 * last test swaps the clock that now and today share, and must put the real one back for whatever
 * runs after it.
 */
#include "runtime/data/date_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using rt::DateTime;

TEST(TextDates, ParseAcceptsTheStoredAndTheGluedForms) {
    // Leading zeros and blanks between the parts are optional, and seconds may be left out, but
    // the closing 日 may not. Days are checked against the month and year: 29 February passes for
    // 2024 and fails for 2023. Leftover text such as a trailing x refuses the whole.
    const struct { const char* text; std::optional<DateTime> date; } cases[] = {
        {"2024年4月5日", DateTime{2024, 4, 5}},
        {"2024年4月5日 9:05:07", DateTime{2024, 4, 5, 9, 5, 7}},
        {"2024年12月31日 23:59:59", DateTime{2024, 12, 31, 23, 59, 59}},
        {"2024-04-05", DateTime{2024, 4, 5}},
        {"2024-04-05 09:05:07", DateTime{2024, 4, 5, 9, 5, 7}},
        {"2024-4-5", DateTime{2024, 4, 5}},
        {" 2024年04月05日 ", DateTime{2024, 4, 5}},       // year, month and day fields glued
        {"2024 年 4 月 5 日", DateTime{2024, 4, 5}},
        {"2024年4月5日 9:05", DateTime{2024, 4, 5, 9, 5, 0}},
        {"2024年2月29日", DateTime{2024, 2, 29}},
        {"1899年12月30日", DateTime{1899, 12, 30}},
        {"100年1月1日", DateTime{100, 1, 1}},
        // Not dates.
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"2023年2月29日", std::nullopt},
        {"2024年4月31日", std::nullopt},
        {"2024年13月1日", std::nullopt},
        {"2024年0月1日", std::nullopt},
        {"2024年4月5", std::nullopt},
        {"2024年4月5日 25:00:00", std::nullopt},
        {"2024年4月5日 9:60", std::nullopt},
        {"2024年4月5日x", std::nullopt},
        {"2024-04", std::nullopt},
        {"20240405", std::nullopt},
        {"2024/04/05", std::nullopt},
        {"0年1月1日", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::parseDate(c.text), c.date) << c.text;
}

TEST(TextDates, TextsHaveNoLeadingZerosAndRoundTrip) {
    // Hours have no leading zero, while minutes and seconds keep two digits. A time of exactly
    // midnight is left out, so one second past it is the first to show: 0:00:01.
    const struct { DateTime d; const char* date; const char* dateTime; } cases[] = {
        {{2024, 4, 5}, "2024年4月5日", "2024年4月5日"},
        {{2024, 4, 5, 9, 5, 7}, "2024年4月5日", "2024年4月5日 9:05:07"},
        {{2024, 11, 25, 0, 0, 1}, "2024年11月25日", "2024年11月25日 0:00:01"},
        {{2024, 11, 25, 23, 0, 0}, "2024年11月25日", "2024年11月25日 23:00:00"},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::dateText(c.d), c.date);
        EXPECT_EQ(rt::dateTimeText(c.d), c.dateTime);
        // A null date is written as empty text, which parses to no date at all and so cannot make
        // the round trip.
        if (!c.d.isNull()) {
            EXPECT_EQ(rt::parseDate(rt::dateTimeText(c.d)), c.d) << c.dateTime;
        }
    }
}

TEST(TextDates, DayArithmetic) {
    // Counts changes of calendar day, not spans of 24 hours: 23:00 to 1:00 is one day. The century
    // has 100 times 365 days plus 24 leap days, which makes 36524.
    const struct { DateTime from, to; int days; } spans[] = {
        {{2024, 4, 5}, {2024, 4, 5, 23, 59, 59}, 0},
        {{2024, 2, 28}, {2024, 3, 1}, 2},        // leap year
        {{2023, 2, 28}, {2023, 3, 1}, 1},
        {{2023, 12, 31}, {2024, 1, 1}, 1},
        {{2024, 1, 1}, {2023, 1, 1}, -365},
        {{1900, 1, 1}, {2000, 1, 1}, 36524},     // 1900 is no leap year, 2000 is
        {{2024, 4, 5, 23, 0, 0}, {2024, 4, 6, 1, 0, 0}, 1},
    };
    for (const auto& c : spans) EXPECT_EQ(rt::daysBetween(c.from, c.to), c.days) << rt::dateText(c.from);

    EXPECT_TRUE(rt::sameDay({2024, 4, 5, 8}, {2024, 4, 5, 20}));
    EXPECT_FALSE(rt::sameDay({2024, 4, 5}, {2024, 4, 6}));
    EXPECT_FALSE(rt::sameDay({2024, 4, 5}, {2023, 4, 5}));

    // 29 February falls back to the 28th when the target year has none, as in 2100, and the time
    // of day is kept. A null date stays null.
    const struct { DateTime d; int years; DateTime result; } adds[] = {
        {{2024, 2, 29}, 1, {2025, 2, 28}},
        {{2024, 2, 29}, 4, {2028, 2, 29}},
        {{2024, 2, 29}, -100, {1924, 2, 29}},
        {{2000, 2, 29}, 100, {2100, 2, 28}},
        {{2024, 4, 5, 9, 30, 0}, -1, {2023, 4, 5, 9, 30, 0}},
        {{}, 3, {}},
    };
    for (const auto& c : adds) EXPECT_EQ(rt::addYears(c.d, c.years), c.result) << rt::dateText(c.d) << c.years;
}

TEST(TextDates, ClockCanBeReplacedAndRestored) {
    rt::setClockForTests([] { return DateTime{2024, 4, 5, 13, 14, 15}; });
    EXPECT_EQ(rt::now(), (DateTime{2024, 4, 5, 13, 14, 15}));
    EXPECT_EQ(rt::today(), (DateTime{2024, 4, 5}));

    // Passing null brings the system clock back.
    rt::setClockForTests(nullptr);
    const DateTime real = rt::now();
    EXPECT_GE(real.year, 2024);
    // The day may change between the two calls; as real was taken first, today can be ahead by one
    // but not behind.
    EXPECT_TRUE(rt::sameDay(rt::today(), real) || rt::daysBetween(real, rt::today()) == 1);  // midnight race
    EXPECT_EQ(rt::today().hour, 0);
}

} // namespace
