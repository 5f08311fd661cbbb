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

namespace accounting {

namespace {
// A period over more years than this is removed in one pass over the store.
constexpr int kYearsOneByOne = 100;
}  // namespace

common::RuleResult removeVoucherLines(const rt::TableBatch& batch, rt::TableSession& session,
                                      const VoucherLineCleanup& which) {
    using Kind = VoucherLineCleanup::Kind;
    const auto failed = [&] { return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error); };
    if (!batch.active()) return failed();
    if (which.kind == Kind::All) return session.empty() ? common::RuleResult::success() : failed();

    // The vouchers that hold a line of the account, by 年, 月 and 号.
    std::set<std::tuple<int, int, int>> chosen;
    const auto keyOf = [](const rt::Row& row) {
        return std::tuple{row.integer(kYear), row.integer(kMonth), row.integer(kVoucherNumber)};
    };
    if (which.kind == Kind::ByAccount) {
        session.countWhere([&](const rt::Row& row) {
            const bool account = row.text(kFirstLevel) == which.firstLevel || row.text(kPostedAccount) == which.firstLevel;
            if (account && (which.detail.empty() || row.text(kDetail) == which.detail)) chosen.insert(keyOf(row));
            return false;
        });
    }
    const auto lineDate = [&](const rt::Row& row) {
        return rt::parseDate(row.text(kYear) + "年" + row.text(kMonth) + "月" + row.text(kDay) + "日");
    };
    const auto goes = [&](const rt::Row& row) {
        if (which.kind == Kind::ByAccount) return chosen.count(keyOf(row)) > 0;
        const auto d = lineDate(row);
        return d && common::onDayBetween(*d, which.from, which.to);
    };
    // Each year's (or month's) lines are found through the store's key on 年 and 月, the chosen
    // vouchers' by their months; a period of more years than a store holds is one pass.
    std::vector<std::pair<int, std::optional<int>>> parts;
    if (which.kind == Kind::ByAccount) {
        for (const auto& [year, month, number] : chosen)
            if (parts.empty() || parts.back() != std::pair{year, std::optional<int>(month)}) parts.push_back({year, month});
    } else if (which.from.year <= which.to.year && which.to.year - which.from.year < kYearsOneByOne) {
        const bool oneMonth = which.from.year == which.to.year && which.from.month == which.to.month;
        for (int year = which.from.year; year <= which.to.year; ++year)
            parts.push_back({year, oneMonth ? std::optional<int>(which.from.month) : std::nullopt});
    } else if (which.from.year <= which.to.year) {
        return session.removePassing({}, goes) < 0 ? failed() : common::RuleResult::success();
    }
    for (const auto& [year, month] : parts)
        if (session.removePassing(voucherLineNarrowing(session, year, month), goes) < 0) return failed();
    return common::RuleResult::success();
}

common::RuleResult copyVoucherStore(rt::TableSession& session, const std::string& copyPath) {
    if (rt::exists(copyPath)) rt::deleteFile(copyPath);
    rt::createFolder(copyPath.substr(0, copyPath.find_last_of("\\/")));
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
