// The tests SQLite runs on stored values (StoredTest), the SQL functions the table layer's
// statements call, and the record of what SQLite plans for those statements.
//
// Every column of a table file holds values of its field's kind alone (see dataTableSql), so a
// test is a plain comparison of the column with a bound value, which SQLite's planner answers
// through an index whose leading fields the tests name.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <climits>
#include <cstdio>
#include <mutex>

#include "runtime/data/table_internal.h"
#include "runtime/data/text_helpers.h"

namespace rt {

using namespace detail;

namespace {

long long dayKeyOf(const DateTime& d) { return d.year * 10000LL + d.month * 100LL + d.day; }

// The highest day key a stored date text can have: year 9999, month and day 99.
constexpr long long kLastDayKey = 99999999;

// The first ten bytes of a stored date of day `key` (1 .. kLastDayKey): they order as the keys do,
// and every stored date of that day begins with them.
std::string dayText(long long key) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", key / 10000, key / 100 % 100, key % 100);
    return buf;
}

// The least text above every text that begins with `prefix`, "" when there is none (a prefix of
// 0xFF bytes alone): SQLite compares texts byte by byte.
std::string pastPrefix(std::string prefix) {
    while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF)
        prefix.pop_back();
    if (!prefix.empty())
        prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
    return prefix;
}

// The whole number within 1e-7 of `n` as Row's reading of an Int32 field tests it (the one
// nearest), when it lies in the int range.
std::optional<long long> wholeWithin(double n) {
    const double whole = std::round(n);
    if (!(std::fabs(whole - n) <= 1e-7) || whole < INT_MIN || whole > INT_MAX)
        return std::nullopt;
    return static_cast<long long>(whole);
}

constexpr const char* kNone = " AND 0";

}  // namespace

bool StoredTest::passes(const Row& row) const {
    const Value v = row.get(field);
    switch (kind) {
    case Kind::TextBeginsWith: {
        const std::string s = v.text();
        return s.size() >= text.size() && s.compare(0, text.size(), text) == 0;
    }
    case Kind::NumberIsNot: return v.number() != number;
    case Kind::TextIs: return v.text() == text;
    case Kind::PathAtOrBelow: return isPathAtOrBelow(v.text(), text);
    case Kind::NumberIs: return std::fabs(v.number() - number) <= 1e-7;
    case Kind::NumberAtMost: return v.number() <= number;
    case Kind::NumberIn: {
        const double x = v.number();
        return std::any_of(numbers.begin(), numbers.end(), [x](double n) { return std::fabs(x - n) <= 1e-7; });
    }
    case Kind::DayBetween: {
        const long long day = dayKeyOf(v.date());
        return day >= dayKeyOf(from) && day <= dayKeyOf(to);
    }
    }
    return false;
}

namespace detail {

void bindAll(sqlite3_stmt* st, const std::vector<Bind>& binds) {
    for (size_t i = 0; i < binds.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (const auto* n = std::get_if<long long>(&binds[i]))
            sqlite3_bind_int64(st, at, *n);
        else if (const auto* x = std::get_if<double>(&binds[i]))
            sqlite3_bind_double(st, at, *x);
        else if (const auto* t = std::get_if<BoundText>(&binds[i]))
            sqlite3_bind_text(st, at, t->text.data(), static_cast<int>(t->text.size()), SQLITE_STATIC);
        else if (const auto* r = std::get_if<RoutineCall*>(&binds[i]))
            sqlite3_bind_pointer(st, at, *r, "rt_routine", nullptr);
        else {
            const std::string& s = std::get<std::string>(binds[i]);
            sqlite3_bind_blob(st, at, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
}

bool testTerms(const TableMeta& meta, const std::vector<StoredTest>& tests, std::string& sql,
               std::vector<Bind>& binds, std::string& why) {
    for (const StoredTest& test : tests) {
        const int pos = meta.find(test.field);
        if (pos < 0) {
            why = "字段“" + test.field + "”不存在";
            return false;
        }
        const FieldKind kind = meta.fields[pos].kind;
        const bool text = kind == FieldKind::Text || kind == FieldKind::Memo;
        const bool number = kind == FieldKind::Int32 || kind == FieldKind::Double;
        const bool whole = kind == FieldKind::Int32;
        const std::string col = columnName(pos);
        switch (test.kind) {
        case StoredTest::Kind::TextIs:
        case StoredTest::Kind::TextBeginsWith:
        case StoredTest::Kind::PathAtOrBelow:
            if (!text) {
                why = "字段“" + test.field + "”不是文字字段";
                return false;
            }
            break;
        case StoredTest::Kind::NumberIs:
        case StoredTest::Kind::NumberIsNot:
        case StoredTest::Kind::NumberAtMost:
        case StoredTest::Kind::NumberIn:
            if (!number) {
                why = "字段“" + test.field + "”不是数字字段";
                return false;
            }
            break;
        case StoredTest::Kind::DayBetween:
            if (kind != FieldKind::DateTime) {
                why = "字段“" + test.field + "”不是日期字段";
                return false;
            }
            break;
        }
        // A whole-number field holds whole numbers of the int range, which Row reads as they are;
        // a number field holds reals, a text field texts, both read as stored.
        switch (test.kind) {
        case StoredTest::Kind::TextIs:
            sql += " AND " + col + "=?";
            binds.emplace_back(BoundText{test.text});
            break;
        case StoredTest::Kind::TextBeginsWith: {
            // Every text begins with nothing; the others that begin with the text lie between it
            // and the least text past all of them.
            if (test.text.empty())
                break;
            sql += " AND " + col + ">=?";
            binds.emplace_back(BoundText{test.text});
            const std::string past = pastPrefix(test.text);
            if (!past.empty()) {
                sql += " AND " + col + "<?";
                binds.emplace_back(BoundText{past});
            }
            break;
        }
        case StoredTest::Kind::PathAtOrBelow:
            // The path itself, or a text that begins with it and a "\" (and "]" follows "\").
            sql += " AND (" + col + "=? OR (" + col + ">=? AND " + col + "<?))";
            binds.emplace_back(BoundText{test.text});
            binds.emplace_back(BoundText{test.text + "\\"});
            binds.emplace_back(BoundText{test.text + "]"});
            break;
        case StoredTest::Kind::NumberIs:
            if (whole) {
                // Only the whole number nearest can lie within 1e-7.
                if (const auto n = wholeWithin(test.number)) {
                    sql += " AND " + col + "=?";
                    binds.emplace_back(*n);
                } else {
                    sql += kNone;
                }
            } else {
                sql += " AND abs(" + col + "-?)<=?";
                binds.emplace_back(test.number);
                binds.emplace_back(1e-7);
            }
            break;
        case StoredTest::Kind::NumberIn: {
            if (whole) {
                std::vector<long long> in;
                for (double x : test.numbers)
                    if (const auto n = wholeWithin(x))
                        in.push_back(*n);
                std::sort(in.begin(), in.end());
                in.erase(std::unique(in.begin(), in.end()), in.end());
                if (in.empty()) {
                    sql += kNone;
                    break;
                }
                sql += " AND " + col + " IN (";
                for (size_t i = 0; i < in.size(); ++i) {
                    sql += i ? ",?" : "?";
                    binds.emplace_back(in[i]);
                }
                sql += ")";
            } else {
                if (test.numbers.empty()) {
                    sql += kNone;
                    break;
                }
                sql += " AND (";
                for (size_t i = 0; i < test.numbers.size(); ++i) {
                    sql += std::string(i ? " OR " : "") + "abs(" + col + "-?)<=?";
                    binds.emplace_back(test.numbers[i]);
                    binds.emplace_back(1e-7);
                }
                sql += ")";
            }
            break;
        }
        case StoredTest::Kind::NumberIsNot:
            // No whole number is a number with a fraction or outside the int range, and no number
            // is none (NaN, which SQLite would bind as NULL): every record passes those.
            if (whole) {
                if (test.number == std::round(test.number) && test.number >= INT_MIN && test.number <= INT_MAX) {
                    sql += " AND " + col + "<>?";
                    binds.emplace_back(static_cast<long long>(test.number));
                }
            } else if (!std::isnan(test.number)) {
                sql += " AND " + col + "<>?";
                binds.emplace_back(test.number);
            }
            break;
        case StoredTest::Kind::NumberAtMost:
            if (std::isnan(test.number)) {
                sql += kNone;
            } else if (whole) {
                // A whole number is not above the number when it is not above its whole part.
                if (test.number < INT_MIN) {
                    sql += kNone;
                } else if (test.number < INT_MAX) {
                    sql += " AND " + col + "<=?";
                    binds.emplace_back(static_cast<long long>(std::floor(test.number)));
                }
            } else {
                sql += " AND " + col + "<=?";
                binds.emplace_back(test.number);
            }
            break;
        case StoredTest::Kind::DayBetween: {
            // A date is stored as its ISO text, "" for none (day 0): a text from the first day's
            // on, and below the text of the day after the last.
            const long long from = dayKeyOf(test.from), to = dayKeyOf(test.to);
            if (from > to || to < 0 || from > kLastDayKey) {
                sql += kNone;
                break;
            }
            if (from > 0) {
                sql += " AND " + col + ">=?";
                binds.emplace_back(BoundText{dayText(from)});
            }
            if (to < kLastDayKey) {
                sql += " AND " + col + "<?";
                binds.emplace_back(BoundText{dayText(to + 1)});
            }
            break;
        }
        }
    }
    return true;
}

namespace {

// The sort key of a stored text in the table collation, as sortKeyOf makes it.
void storedSortKeyFunction(sqlite3_context* ctx, int, sqlite3_value** v) {
    const unsigned char* t = sqlite3_value_text(v[0]);
    if (!t) {
        sqlite3_result_zeroblob(ctx, 0);
        return;
    }
    const std::string key = gbkSortKey(std::string_view(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v[0])));
    sqlite3_result_blob(ctx, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// rt_passes(routine, field values…): whether the routine passes the record those values are of.
// What the routine throws is kept for the caller to throw again once the statement has ended.
void passesFunction(sqlite3_context* ctx, int n, sqlite3_value** v) {
    auto* call = n > 0 ? static_cast<RoutineCall*>(sqlite3_value_pointer(v[0], "rt_routine")) : nullptr;
    if (!call || n - 1 != static_cast<int>(call->meta->fields.size())) {
        sqlite3_result_error(ctx, "rt_passes: no routine", -1);
        return;
    }
    try {
        sqlite3_result_int(ctx, (*call->cond)(call->meta->row(v + 1, 0)) ? 1 : 0);
    } catch (...) {
        call->thrown = std::current_exception();
        sqlite3_result_error(ctx, "rt_passes: the routine failed", -1);
    }
}

std::atomic<bool> recordingPlans{false};
std::mutex plansMutex;
std::vector<QueryPlan> plans;

}  // namespace

bool addTableFunctions(sqlite3* db) {
    return sqlite3_create_function(db, "rt_sortkey", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                   storedSortKeyFunction, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "rt_passes", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, passesFunction,
                                   nullptr, nullptr) == SQLITE_OK;
}

void notePlan(Conn& conn, const std::string& schema, const std::string& sql, bool mapped) {
    if (!recordingPlans.load(std::memory_order_relaxed))
        return;
    QueryPlan plan;
    plan.mapped = mapped;
    if (const char* file = sqlite3_db_filename(conn.db(), schema.c_str()))
        plan.file = file;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn.db(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const unsigned char* detail = sqlite3_column_text(st, 3))
                plan.steps += (plan.steps.empty() ? "" : "\n") + std::string(reinterpret_cast<const char*>(detail));
    sqlite3_finalize(st);
    std::lock_guard<std::mutex> lock(plansMutex);
    plans.push_back(std::move(plan));
}

}  // namespace detail

void recordQueryPlans(bool on) {
    std::lock_guard<std::mutex> lock(plansMutex);
    plans.clear();
    recordingPlans.store(on, std::memory_order_relaxed);
}

std::vector<QueryPlan> recordedQueryPlans() {
    std::lock_guard<std::mutex> lock(plansMutex);
    return plans;
}

}  // namespace rt
