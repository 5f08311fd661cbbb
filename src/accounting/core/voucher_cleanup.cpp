#include "accounting/core/voucher_cleanup.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>
#include <tuple>

#include "accounting/core/tables.h"
#include "common/core/dated_rows.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace accounting {

namespace {
// A period over more years than this is removed year by year of those the store holds.
constexpr int kYearsOneByOne = 100;
}  // namespace

common::RuleResult removeVoucherLines(const rt::TableBatch& batch, rt::TableSession& session,
                                      const VoucherLineCleanup& which) {
    using Kind = VoucherLineCleanup::Kind;
    const auto failed = [&] { return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error); };
    if (!batch.active()) return failed();
    if (which.kind == Kind::All) return session.empty() ? common::RuleResult::success() : failed();

    const auto isInt = [&](const char* f) { return session.hasField(f) && session.fieldKind(f) == rt::FieldKind::Int32; };
    const auto isText = [&](const char* f) {
        return session.hasField(f) &&
               (session.fieldKind(f) == rt::FieldKind::Text || session.fieldKind(f) == rt::FieldKind::Memo);
    };
    if (which.kind == Kind::ByAccount && isInt(kYear) && isInt(kMonth) && isInt(kVoucherNumber) && isText(kFirstLevel) &&
        isText(kPostedAccount) && (which.detail.empty() || isText(kDetail))) {
        // One statement removes every line of the vouchers (by 年, 月 and 号) that hold a line of
        // the account, first-level or posted: SQLite finds those lines through the store's keys on
        // (年, 总账科目, 月) and (年, 核算科目, 明细科目), one search for each year the store holds,
        // and the vouchers' lines through the key on (年, 月, 号).
        std::vector<int> years;
        const int indexed = session.keyNumbers(kYear, years);
        if (indexed < 0) return failed();
        std::vector<rt::StoredTest> byFirstLevel, byPosted;
        if (indexed > 0) {
            rt::StoredTest inYears;
            inYears.kind = rt::StoredTest::Kind::NumberIn;
            inYears.field = kYear;
            inYears.numbers.assign(years.begin(), years.end());
            byFirstLevel.push_back(inYears);
            byPosted.push_back(std::move(inYears));
        }
        narrowByText(session, byFirstLevel, kFirstLevel, which.firstLevel);
        narrowByText(session, byPosted, kPostedAccount, which.firstLevel);
        if (!which.detail.empty()) {
            narrowByText(session, byFirstLevel, kDetail, which.detail);
            narrowByText(session, byPosted, kDetail, which.detail);
        }
        return session.removeSharing({kYear, kMonth, kVoucherNumber}, {byFirstLevel, byPosted}) < 0
                   ? failed()
                   : common::RuleResult::success();
    }
    // A store that keeps one of those fields as another kind: the vouchers that hold a line of the
    // account, by 年, 月 and 号 as read, from one pass over the store, then their lines.
    std::set<std::tuple<int, int, int>> chosen;
    const auto keyOf = [](const rt::Row& row) {
        return std::tuple{row.integer(kYear), row.integer(kMonth), row.integer(kVoucherNumber)};
    };
    if (which.kind == Kind::ByAccount) {
        const auto holds = [&](const rt::Row& row) {
            const bool account = row.text(kFirstLevel) == which.firstLevel || row.text(kPostedAccount) == which.firstLevel;
            if (account && (which.detail.empty() || row.text(kDetail) == which.detail)) chosen.insert(keyOf(row));
            return false;
        };
        // Only the fields the test reads (those the store has: a missing one reads as "" or 0).
        const std::vector<std::string> read =
            storedFields(session, {kYear, kMonth, kVoucherNumber, kFirstLevel, kPostedAccount, kDetail});
        if (session.countPassing({}, read, holds) < 0) return failed();
    }
    // A line's day is its 年, 月 and 日 as the store's whole numbers hold them, a day no calendar
    // has in no period; a store that keeps one of them as another kind has it read as a date text.
    const bool numbered = isInt(kYear) && isInt(kMonth) && isInt(kDay);
    const auto lineDate = [&](const rt::Row& row) -> std::optional<rt::DateTime> {
        if (numbered) {
            const int y = row.integer(kYear), m = row.integer(kMonth), d = row.integer(kDay);
            if (!rt::isValidDate(y, m, d)) return std::nullopt;
            return rt::DateTime{y, m, d, 0, 0, 0};
        }
        return rt::parseDate(row.text(kYear) + "年" + row.text(kMonth) + "月" + row.text(kDay) + "日");
    };
    const auto goes = [&](const rt::Row& row) {
        if (which.kind == Kind::ByAccount) return chosen.count(keyOf(row)) > 0;
        const auto d = lineDate(row);
        return d && common::onDayBetween(*d, which.from, which.to);
    };
    // The chosen vouchers' lines are found in one pass; a period's, year by year (or its month)
    // through the store's key on 年 and 月, or the years the store holds of a longer one.
    std::vector<std::pair<int, std::optional<int>>> parts;
    if (which.kind == Kind::ByPeriod && which.from.year <= which.to.year &&
        which.to.year - which.from.year < kYearsOneByOne) {
        const bool oneMonth = which.from.year == which.to.year && which.from.month == which.to.month;
        for (int year = which.from.year; year <= which.to.year; ++year)
            parts.push_back({year, oneMonth ? std::optional<int>(which.from.month) : std::nullopt});
    }
    // The routine reads the key or the day alone.
    const std::vector<std::string> decides =
        storedFields(session, {kYear, kMonth, which.kind == Kind::ByAccount ? kVoucherNumber : kDay});
    if (which.kind == Kind::ByAccount)
        return chosen.empty() || session.removePassing({}, goes, decides) >= 0 ? common::RuleResult::success() : failed();
    if (parts.empty() && which.from.year <= which.to.year) {
        // A period of more years than a store holds: the years the store has within it.
        std::vector<int> years;
        const int indexed = isInt(kYear) ? session.keyNumbers(kYear, years) : 0;
        if (indexed < 0) return failed();
        if (indexed == 0)
            return session.removePassing({}, goes, decides) < 0 ? failed() : common::RuleResult::success();
        for (int year : years)
            if (year >= which.from.year && year <= which.to.year) parts.push_back({year, std::nullopt});
    }
    const bool oneDay = rt::sameDay(which.from, which.to) && isInt(kDay);
    for (const auto& [year, month] : parts) {
        std::vector<rt::StoredTest> tests = voucherLineNarrowing(session, year, month);
        if (oneDay) {
            // SQLite leaves out the month's other days before the routine sees them.
            rt::StoredTest t;
            t.kind = rt::StoredTest::Kind::NumberIs;
            t.field = kDay;
            t.number = which.from.day;
            tests.push_back(std::move(t));
        }
        if (session.removePassing(tests, goes, decides) < 0) return failed();
    }
    return common::RuleResult::success();
}

common::RuleResult copyVoucherStore(rt::TableSession& session, const std::string& copyPath) {
    if (rt::exists(copyPath)) rt::deleteFile(copyPath);
    rt::createFolder(rt::folderOf(copyPath));
    if (session.copyRecordsTo(copyPath) < 0)
        return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    return common::RuleResult::success();
}

common::RuleResult replaceDetailAccounts(const rt::TableBatch& batch, rt::TableSession& session,
                                         const std::string& firstLevel, const std::vector<DetailAccount>& accounts,
                                         const std::function<void()>& appended) {
    const auto failed = [&] { return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error); };
    if (!batch.active()) return failed();
    if (session.deleteWhere([&](const rt::Row& row) { return row.text(kFirstLevel) == firstLevel; }) < 0 ||
        !session.pack())
        return failed();
    std::vector<std::vector<rt::Value>> rows;
    for (const DetailAccount& a : accounts) rows.push_back(common::RecordCodec<DetailAccount>::values(a));
    return common::appendRowsInBatch(batch, session, rows, appended);
}

}  // namespace accounting
