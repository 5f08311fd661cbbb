/*
 * Parses, formats and calculates with calendar dates and supplies the current time. Parsing moves
 * one Cursor over the text, first through the date and then through an optional time of day, and
 * gives a result only if the whole text fits. Day differences go through a running day number. The
 * current time comes from a replaceable clock guarded by a mutex.
 */
#include "runtime/data/date_time.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace rt {
namespace {
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

int daysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
long long dayNumber(int y, int m, int d) {
    // January and February count as the last months of the previous year, which puts the leap day
    // at the year's end. For 1970-01-01 this gives year 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// A small cursor over the date text. Numbers are ASCII digit runs; blanks may stand
// between the parts of the 年/月/日 form because that text is often glued together
// from separate fields.
struct Cursor {
    std::string_view s;
    size_t i = 0;

    bool atEnd() const { return i == s.size(); }
    void skipBlanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // Reads one to maxDigits digits. On failure out is unchanged, but the cursor may already have
    // moved past digits.
    bool number(int maxDigits, int& out) {
        size_t begin = i;
        long long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - begin) < maxDigits) {
            v = v * 10 + (s[i] - '0');
            ++i;
        }
        if (i == begin) return false;
        // With a limit of 4, "20245" is refused here rather than read as 2024 with a 5 left over.
        if (i < s.size() && s[i] >= '0' && s[i] <= '9') return false;  // too many digits
        out = static_cast<int>(v);
        return true;
    }
    // Moves only on a match, so a caller can try another literal at the same place.
    bool literal(std::string_view word) {
        if (s.substr(i, word.size()) != word) return false;
        i += word.size();
        return true;
    }
};

// " H:MM[:SS]" at the end of the text, or nothing.
bool parseTimeOfDay(Cursor& c, DateTime& d) {
    // The blank is optional, so "2024年4月5日9:05" parses as well.
    c.skipBlanks();
    if (c.atEnd()) return true;
    int h = 0, mi = 0, se = 0;
    if (!c.number(2, h) || !c.literal(":") || !c.number(2, mi)) return false;
    // Seconds may be missing, but a second colon must be followed by them: "9:05:" fails.
    if (c.literal(":") && !c.number(2, se)) return false;
    c.skipBlanks();
    if (!c.atEnd() || h > 23 || mi > 59 || se > 59) return false;
    d.hour = h;
    d.minute = mi;
    d.second = se;
    return true;
}

// A function-local static is built on first use, so the clock also works while other static
// objects are being initialised.
std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}

std::function<DateTime()>& testClock() {
    static std::function<DateTime()> clock;
    return clock;
}

DateTime systemNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace

bool isValidDate(int year, int month, int day) {
    // The month is checked before daysInMonth(), which uses it as a table index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

std::optional<DateTime> parseDate(std::string_view text) {
    Cursor c{text};
    c.skipBlanks();
    DateTime d;
    // Short years are taken literally: "24-4-5" is the year 24, with no century added.
    if (!c.number(4, d.year)) return std::nullopt;
    c.skipBlanks();
    if (c.literal("年")) {
        c.skipBlanks();
        if (!c.number(2, d.month)) return std::nullopt;
        c.skipBlanks();
        if (!c.literal("月")) return std::nullopt;
        c.skipBlanks();
        if (!c.number(2, d.day)) return std::nullopt;
        c.skipBlanks();
        if (!c.literal("日")) return std::nullopt;
    } else if (c.literal("-")) {
        if (!c.number(2, d.month) || !c.literal("-") || !c.number(2, d.day)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!isValidDate(d.year, d.month, d.day)) return std::nullopt;
    if (!parseTimeOfDay(c, d)) return std::nullopt;
    return d;
}

std::string dateText(const DateTime& d) {
    if (d.isNull()) return {};
    return std::to_string(d.year) + "年" + std::to_string(d.month) + "月" + std::to_string(d.day) + "日";
}

std::string dateTimeText(const DateTime& d) {
    std::string out = dateText(d);
    // Midnight counts as having no time of day, so it is left out of the text.
    if (out.empty() || (d.hour == 0 && d.minute == 0 && d.second == 0)) return out;
    char buf[32];
    std::snprintf(buf, sizeof buf, " %d:%02d:%02d", d.hour, d.minute, d.second);
    return out + buf;
}

bool sameDay(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

int daysBetween(const DateTime& from, const DateTime& to) {
    // A null date on either side gives 0, the same answer as for two equal days.
    if (from.isNull() || to.isNull()) return 0;
    // Time of day plays no part: 23:59 to 0:01 the next day is 1, and 28 February to 1 March 2024
    // is 2.
    return static_cast<int>(dayNumber(to.year, to.month, to.day) - dayNumber(from.year, from.month, from.day));
}

DateTime addYears(const DateTime& d, int years) {
    if (d.isNull()) return d;
    DateTime out = d;
    out.year += years;
    // 2024-02-29 plus 1 year becomes 2025-02-28, while plus 4 years stays on the 29th.
    if (out.month == 2 && out.day == 29 && !isLeap(out.year)) out.day = 28;
    return out;
}

DateTime now() {
    std::function<DateTime()> clock;
    {
        // The clock is copied under the lock but called after its release, so an installed clock
        // may itself call now() without blocking on this non-recursive mutex.
        std::lock_guard lock(clockMutex());
        clock = testClock();
    }
    return clock ? clock() : systemNow();
}

DateTime today() {
    // Built on now(), so a clock installed by a test moves the date too.
    DateTime d = now();
    d.hour = d.minute = d.second = 0;
    return d;
}

void setClockForTests(std::function<DateTime()> clock) {
    std::lock_guard lock(clockMutex());
    testClock() = std::move(clock);
}

} // namespace rt
