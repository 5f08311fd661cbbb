#pragma once
// Calendar dates with an optional time of day, as the tables store them and the windows
// show them ("2024年4月5日 9:05:00"), plus a clock that tests can replace.

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool isNull() const { return year == 0; }
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Accepts "2024年4月5日[ H:MM:SS]", "2024-04-05[ HH:MM:SS]" and the year + month + day
// texts built by concatenation ("2024年" "4月" "5日", with or without blanks between).
// Blanks around the text are ignored. An impossible date (31 April, 13th month) gives nullopt.
std::optional<DateTime> parseDate(std::string_view text);
std::string dateText(const DateTime& d);      // "2024年4月5日"; "" for a null date
std::string dateTimeText(const DateTime& d);  // dateText plus " H:MM:SS" when the time is not 0:00:00
bool sameDay(const DateTime& a, const DateTime& b);
int daysBetween(const DateTime& from, const DateTime& to);  // calendar days, negative when to < from
DateTime addYears(const DateTime& d, int years);            // 29 February becomes 28 February
bool isValidDate(int year, int month, int day);
int daysInMonth(int year, int month);  // 28 to 31; month 1 to 12

// The system clock (local time) unless a test has installed its own.
DateTime today();
DateTime now();
void setClockForTests(std::function<DateTime()> clock);     // nullptr restores the system clock

} // namespace rt
