/*
 * Runs the cleanup jobs on real tables and files in a temporary data root: deleting bills and
 * vouchers, loading the template database, blanking the database, restoring, and clearing up after
 * a killed job. The fixture fills tables through one session and closes them, a job runs, and the
 * tables are then read back record by record. Most tests look at two sides, what the job removed
 * and what its copy still holds. To make a copy fail, a plain file is put where the backup folder
 * should go, and the data must then be untouched.
 */
#include "maintenance/core/data_cleanup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "common/core/year_letters.h"
#include "maintenance/core/data_repair.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"
#include "support/unread_table.h"
#include "vouchers/vouchers.h"

namespace maintenance {
namespace {

constexpr const char* kPw = "pw";

// Without a time the value is midnight, which matters for period ends: day(2025, 6, 20) is the
// start of that day, not its end.
rt::DateTime day(int y, int m, int d, int h = 0, int min = 0) { return {y, m, d, h, min, 0}; }

// Creates the data folders but no tables, so each test makes the tables it needs. The jobs get
// their folders from a default context, and the session is shared by the helpers and the jobs that
// take one.
class CleanupTables : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        for (const char* f : {"xsk", "cgk", "cwk", "hsk", "lsk", "khk", "spk"}) ASSERT_TRUE(rt::createFolder(f));
        common::ModuleContext ctx;
        places = cleanupPlacesOf(ctx, "");
    }
    // The five tables of 2025 with one record per date.
    std::vector<std::string> billTables(const std::vector<rt::DateTime>& dates) {
        // The order of the returned paths is relied on by the tests: header and line table of xsk,
        // header and line table of cgk, then the finance table. So paths[0] is the xsk header
        // table and paths[2] the cgk one.
        const std::string letters = common::yearToLetters(2025);
        std::vector<std::string> paths;
        for (const char* folder : {"xsk", "cgk"}) {
            // EXPECT is used here because ASSERT returns without a value, which does not compile
            // in a function that returns a vector.
            EXPECT_TRUE(bills::ensureKeptBillTables(session, folder, letters, kPw));
            paths.push_back(bills::keptHeaderPath(folder, letters));
            paths.push_back(bills::keptLinePath(folder, letters));
        }
        // The finance table is found by the year in digits, while the bill tables above take the
        // year as letters.
        paths.push_back(vouchers::financeDocTablePath("cwk", "2025"));
        testsupport::makeLockedTable(session, paths.back(), vouchers::financeDocTable().fields, kPw);
        for (const std::string& path : paths) {
            EXPECT_TRUE(session.open(path, kPw)) << path;
            for (const auto& d : dates) {
                EXPECT_TRUE(session.appendBlank());
                // Only the date is filled in. All five tables have it under the same field name,
                // so one loop serves them all.
                EXPECT_TRUE(session.replace({{bills::kKeptDate, rt::Value(d)}}));
            }
            session.close(path);
        }
        return paths;
    }
    // The date texts come in table order, so the first entry is the earliest record that is left
    // when the dates were given in order.
    std::vector<std::string> daysIn(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& row : testsupport::tableRecords(path, kPw)) out.push_back(row.at(bills::kKeptDate));
        return out;
    }
    std::string store() const { return accounting::voucherLineTable().pathIn("hsk"); }
    void voucherLines(const std::vector<accounting::VoucherLine>& lines) {
        testsupport::makeLockedTable(session, store(), accounting::voucherLineTable().fields, kPw);
        // A failing ASSERT leaves only this helper. The test that called it goes on, with the
        // failure recorded and the session not closed.
        for (const auto& l : lines) ASSERT_TRUE(accounting::appendVoucherLine(session, store(), kPw, l));
        session.closeAll();
    }
    // The line is posted to the first-level account itself, even when a detail is given, so
    // voucherKeys shows the first-level name and never the detail.
    static accounting::VoucherLine line(int month, int day, int number, const std::string& account,
                                        const std::string& detail = "") {
        accounting::VoucherLine l;
        l.year = 2025;
        l.month = month;
        l.day = day;
        l.number = number;
        l.firstLevel = account;
        l.posted = account;
        l.detail = detail;
        return l;
    }
    // Each line becomes month/number:account, such as 5/4:现金. The month is needed because number 1
    // occurs in both April and June in the test data.
    std::vector<std::string> voucherKeys(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& row : testsupport::tableRecords(path, kPw))
            out.push_back(row.at(accounting::kMonth) + "/" + row.at(accounting::kVoucherNumber) + ":" +
                          row.at(accounting::kPostedAccount));
        return out;
    }

    CleanupPlaces places;
    rt::TableSession session;
};

TEST_F(CleanupTables, BillsOfThePeriodGoFromEveryTableBothEndDaysIncluded) {
    // One minute before the period, its first moment, the last minute of its last day, and the
    // first moment after it. The middle two must go. The period end is passed as midnight of 20
    // June, so 23:59 on that day goes only if whole days are compared.
    const auto paths = billTables({day(2025, 6, 9, 23, 59), day(2025, 6, 10), day(2025, 6, 20, 23, 59), day(2025, 6, 21)});
    const auto result = cleanBills(session, places, kPw, day(2025, 6, 10), day(2025, 6, 20));
    ASSERT_TRUE(result.ok) << result.message();
    EXPECT_EQ(result.message(), kBillsCleaned);
    for (const auto& path : paths) {
        const auto days = daysIn(path);
        // This must be an ASSERT, since the next lines index both entries.
        ASSERT_EQ(days.size(), 2u) << path;
        EXPECT_NE(days[0].find("2025年6月9日"), std::string::npos) << path;
        EXPECT_NE(days[1].find("2025年6月21日"), std::string::npos) << path;
        // The copy in zdbf\qldj holds every bill as it was.
        const std::string name = path.substr(path.find('\\') + 1);
        const std::string copy = std::string(kBillCleanupBackupFolder) + "\\" + path.substr(0, 3) + "\\" + name;
        EXPECT_EQ(testsupport::tableRecords(copy, kPw).size(), 4u) << copy;
    }
}

TEST_F(CleanupTables, BillCleanupDoesNothingWithoutTheSalesHeadersOrWhenTheCopyFails) {
    const auto paths = billTables({day(2025, 6, 10)});
    // Without the xsk header table the job succeeds without any notice, and the cgk records stay
    // although their date lies in the period.
    ASSERT_TRUE(rt::deleteFile(paths[0]));
    auto result = cleanBills(session, places, kPw, day(2025, 6, 1), day(2025, 6, 30));
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.notices.empty());
    EXPECT_EQ(daysIn(paths[2]).size(), 1u);

    // Makes the deleted xsk header table again with one record. The tables that were kept may hold
    // more by now, so only paths[0] is checked for a count of 1.
    billTables({day(2025, 6, 10)});
    // A period that runs from June 2025 into January 2026 is refused, and the record of 10 June
    // stays.
    result = cleanBills(session, places, kPw, day(2025, 6, 1), day(2026, 1, 31));
    EXPECT_EQ(result.message(), kWrongBillPeriod);
    EXPECT_EQ(daysIn(paths[0]).size(), 1u);

    // A file named zdbf keeps the folder for the copy from being made. No copy means no deletion,
    // in any of the five tables.
    ASSERT_TRUE(rt::writeAll("zdbf", "not a folder"));
    result = cleanBills(session, places, kPw, day(2025, 6, 1), day(2025, 6, 30));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message(), kBackupFailed);
    for (const auto& path : paths) EXPECT_FALSE(daysIn(path).empty()) << path;
}

// The end keeps its month and day and takes the year of the start, even if it then lies before the
// start, as 2 March does here. 29 February becomes the 28th when the start year is no leap year.
// An end already in the start year gives an empty result.
TEST(BillPeriod, EndMovesIntoTheStartYear) {
    EXPECT_EQ(billPeriodEndInStartYear(day(2025, 6, 10), day(2026, 3, 2)), day(2025, 3, 2));
    EXPECT_EQ(billPeriodEndInStartYear(day(2025, 6, 10), day(2024, 2, 29)), day(2025, 2, 28));
    EXPECT_FALSE(billPeriodEndInStartYear(day(2025, 6, 10), day(2025, 12, 31)));
}

TEST_F(CleanupTables, VoucherCleanupByPeriodByAccountAndAll) {
    // Eight lines in six vouchers. Vouchers 5/4 and 6/1 have two lines each, which shows later
    // whether a voucher is deleted whole.
    const std::vector<accounting::VoucherLine> lines = {
        line(4, 30, 1, "现金"), line(5, 1, 2, "银行存款"), line(5, 15, 3, "应收账款"), line(5, 16, 4, "现金"),
        line(5, 16, 4, "银行存款"), line(6, 1, 1, "应付账款", "甲"), line(6, 1, 1, "现金"), line(6, 2, 2, "应付账款", "乙")};
    voucherLines(lines);
    // A fresh request names no kind of cleanup, and after the kind is set it still lacks an
    // account. Each gap has its own message.
    VoucherCleanupRequest request;
    EXPECT_EQ(cleanVouchers(session, places, kPw, request).message(), kChooseCleanupItem);
    request.kind = VoucherCleanup::ByAccount;
    EXPECT_EQ(cleanVouchers(session, places, kPw, request).message(), kChooseAccount);

    request.kind = VoucherCleanup::ByPeriod;
    request.from = day(2025, 5, 1);
    request.to = day(2025, 5, 15);
    auto result = cleanVouchers(session, places, kPw, request);
    ASSERT_TRUE(result.ok) << result.notices.back().text;
    EXPECT_EQ(result.message(), kDeleted);
    // The copy is taken before the deletion, so it holds all eight lines. The store loses vouchers
    // 5/2 and 5/3, dated on the first day and the last day of the period, and keeps six lines.
    EXPECT_EQ(testsupport::tableRecords(kVoucherCleanupCopy, kPw).size(), lines.size());
    EXPECT_EQ(voucherKeys(store()),
              (std::vector<std::string>{"4/1:现金", "5/4:现金", "5/4:银行存款", "6/1:应付账款", "6/1:现金", "6/2:应付账款"}));

    // Whole vouchers holding a line of the account go, their other lines too.
    request.kind = VoucherCleanup::ByAccount;
    // 现金 occurs in vouchers 4/1, 5/4 and 6/1. Their lines on 银行存款 and 应付账款 go with them, and only
    // 6/2 is left.
    request.firstLevel = "现金";
    ASSERT_TRUE(cleanVouchers(session, places, kPw, request).ok);
    EXPECT_EQ(voucherKeys(store()), (std::vector<std::string>{"6/2:应付账款"}));

    request.firstLevel = "应付账款";
    // The remaining line of 应付账款 has the detail 乙, so nothing matches 甲. The job still succeeds
    // and the line stays.
    request.detail = "甲";
    ASSERT_TRUE(cleanVouchers(session, places, kPw, request).ok);
    EXPECT_EQ(voucherKeys(store()).size(), 1u);

    // The account and detail set above are still in the request, but a full cleanup ignores them
    // and removes the line with detail 乙 too.
    request.kind = VoucherCleanup::All;
    result = cleanVouchers(session, places, kPw, request);
    EXPECT_EQ(result.message(), kCleared);
    EXPECT_TRUE(voucherKeys(store()).empty());
    // Every run replaces the copy. It now holds the single line that was there before the last
    // run, not the eight from the first.
    EXPECT_EQ(testsupport::tableRecords(kVoucherCleanupCopy, kPw).size(), 1u);
}

// A chart that cannot be read offers no account to clean as a failure, never as a chart without
// accounts.
TEST_F(CleanupTables, AnUnreadableChartIsAFailureNotAChartWithoutAccounts) {
    const std::string chart = accounting::firstLevelAccountTable().pathIn(places.accountingFolder);
    const std::string details = accounting::detailAccountTable().pathIn(places.accountingFolder);
    testsupport::makeLockedTable(session, chart, accounting::firstLevelAccountTable().fields, kPw);
    testsupport::makeLockedTable(session, details, accounting::detailAccountTable().fields, kPw);
    accounting::FirstLevelAccount account;
    account.name = "应付账款";
    accounting::DetailAccount detail;
    detail.firstLevel = "应付账款";
    detail.name = "甲";
    // Each table gets one record, so a successful read gives a list that is not empty. With empty
    // tables the lambdas could not tell a good read from a failed one.
    ASSERT_TRUE(session.open(chart, kPw));
    ASSERT_TRUE(session.append(common::RecordCodec<accounting::FirstLevelAccount>::values(account)));
    ASSERT_TRUE(session.open(details, kPw));
    ASSERT_TRUE(session.append(common::RecordCodec<accounting::DetailAccount>::values(detail)));
    session.closeAll();
    testsupport::expectUnreadTableReported(session, chart, kPw, [&](std::string* error) {
        return !firstLevelAccountNames(session, places, kPw, error).empty();
    });
    testsupport::expectUnreadTableReported(session, details, kPw, [&](std::string* error) {
        return !detailAccountNames(session, places, kPw, "应付账款", error).empty();
    });
}

// The fixture creates the hsk folder but no voucher table in it, so even a full cleanup has
// nothing to open and must report a failure.
TEST_F(CleanupTables, VoucherCleanupFailsWhenTheStoreDoesNotOpen) {
    VoucherCleanupRequest request;
    request.kind = VoucherCleanup::All;
    const auto result = cleanVouchers(session, places, kPw, request);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message(), kClearFailed);
}

TEST_F(CleanupTables, TemplateDatabaseHidesTheRealDataAndTheRestoreBringsItBack) {
    // No cleanup backup exists yet, so there is nothing to restore.
    EXPECT_EQ(restoreCleanupBackup(places).message(), kCleanupRestoreFailed);

    put("xsk/real.edb", "real bill");
    put("hsk/unit7/pz.edb", "a unit's books");
    put("ys/xsk/template.edb", "template");
    put("ys/spk/goods.edb", "template goods");
    std::vector<int> shares;
    auto result = loadTemplateDatabase(places, kPw, [&](int percent) { shares.push_back(percent); });
    ASSERT_TRUE(result.ok) << result.message();
    // A share for each file copied and each step after the copies, never going back.
    EXPECT_GE(shares.size(), 2u + 14u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 100);
    EXPECT_FALSE(rt::exists("xsk/real.edb"));
    EXPECT_FALSE(rt::exists("hsk/unit7"));
    EXPECT_TRUE(rt::exists("xsk/template.edb"));
    // The template was put under ys/xsk only. The template files of xsk are used for cgk as well.
    EXPECT_TRUE(rt::exists("cgk/template.edb"));
    EXPECT_EQ(testsupport::fileBytes("qlk/xsk/real.edb"), "real bill");

    // The restore swaps the two states: the data in qlk returns to its folders, and the template
    // data takes its place in qlk.
    result = restoreCleanupBackup(places);
    ASSERT_TRUE(result.ok) << result.message();
    EXPECT_EQ(result.message(), kCleanupRestored);
    EXPECT_EQ(testsupport::fileBytes("xsk/real.edb"), "real bill");
    EXPECT_EQ(testsupport::fileBytes("hsk/unit7/pz.edb"), "a unit's books");
    EXPECT_FALSE(rt::exists(kRestoreSafetyFolder));
    // The state just replaced is the next cleanup backup.
    EXPECT_TRUE(rt::exists("qlk/xsk/template.edb"));
}

TEST_F(CleanupTables, TheTemplateDatabaseComesFromTheContextsTemplateFolder) {
    // A decoy in ys, the folder a default context uses. If the job ignored the folder named in the
    // context, beside.edb would turn up in xsk.
    put("ys/xsk/beside.edb", "not the program's templates");
    put("shipped/xsk/template.edb", "template");
    common::ModuleContext ctx;
    ctx.templateFolder = "shipped";
    const CleanupPlaces shipped = cleanupPlacesOf(ctx, "");
    EXPECT_EQ(shipped.templateFolder, "shipped");
    const auto result = loadTemplateDatabase(shipped, kPw);
    ASSERT_TRUE(result.ok) << result.message();
    EXPECT_TRUE(rt::exists("xsk/template.edb"));
    EXPECT_TRUE(rt::exists("cgk/template.edb"));
    EXPECT_FALSE(rt::exists("xsk/beside.edb"));
}

TEST_F(CleanupTables, BlankDatabaseEmptiesEveryTableAfterTheBackup) {
    voucherLines({line(5, 1, 1, "现金")});
    auto result = makeBlankDatabase(places, kPw);
    ASSERT_TRUE(result.ok) << result.message();
    EXPECT_EQ(result.message(), kBlankDone);
    EXPECT_TRUE(testsupport::tableRecords(store(), kPw).empty());
    EXPECT_EQ(testsupport::tableRecords("qlk\\hsk\\pz.edb", kPw).size(), 1u);

    // The qlk folder from the first run has to go before a plain file can take its name. The store
    // is filled again because the first run emptied it, so the last check can see whether data was
    // lost.
    ASSERT_TRUE(rt::deleteFolderTree("qlk"));
    ASSERT_TRUE(rt::writeAll("qlk", "not a folder"));
    voucherLines({line(5, 1, 1, "现金")});
    result = makeBlankDatabase(places, kPw);
    EXPECT_EQ(result.message(), kBackupFailed);
    EXPECT_EQ(testsupport::tableRecords(store(), kPw).size(), 1u);
}

TEST_F(CleanupTables, ABlankDatabaseThatFailsHalfWayPutsTheDataAndQlkBack) {
    voucherLines({line(5, 1, 1, "现金")});
    // This file cannot be opened as a table, so the job fails after the backup has begun, and
    // everything already changed has to be put back.
    put("khk/broken.edb", "not a table");
    put("qlk/khk/older.edb", "an older cleanup backup");
    const auto result = makeBlankDatabase(places, kPw);
    EXPECT_EQ(result.message(), kClearFailed);
    EXPECT_EQ(testsupport::tableRecords(store(), kPw).size(), 1u);
    EXPECT_EQ(testsupport::fileBytes("khk/broken.edb"), "not a table");
    EXPECT_EQ(testsupport::fileBytes("qlk/khk/older.edb"), "an older cleanup backup");
    // The failed run's own backup must not remain mixed into the older one that was put back.
    EXPECT_FALSE(rt::exists("qlk/hsk/pz.edb"));
    EXPECT_FALSE(rt::exists(kRestoreSafetyFolder));
    // The marker file goes once the data is back. While it exists, the next start treats the job
    // as unfinished.
    EXPECT_FALSE(rt::exists("cleanup.unfinished"));
}

// What a cleanup job killed at each of its steps leaves, and what the next start makes of it.
TEST_F(CleanupTables, TheNextStartRemovesWhatAKilledCleanupLeftAndPutsQlkBackWhereItWas) {
    const struct {
        const char* killed;
        std::vector<std::pair<std::string, std::string>> left;
        std::string backup;  // qlk's file after the start
    } cases[] = {
        {"while copying the data into lsbf", {{"lsbf/xsk/a.edb", "half"}, {"qlk/xsk/a.edb", "backup"}}, "backup"},
        {"right after taking qlk aside", {{"lsbf/xsk/a.edb", "data"}, {"lsbf/qlk/xsk/a.edb", "backup"}}, "backup"},
        {"while removing lsbf after the job", {{"lsbf/qlk/xsk/a.edb", "backup"}, {"qlk/xsk/a.edb", "data"}}, "data"},
    };
    // Without a qlk inside lsbf, the one in place is kept. If lsbf holds the only qlk, it moves
    // back. If both exist, the one in place wins and the older one goes with lsbf.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killed);
        // Removes the result of the previous case, which would otherwise pass for a qlk that this
        // case left behind.
        ASSERT_TRUE(!rt::exists("qlk") || rt::deleteFolderTree("qlk"));
        for (const auto& [rel, bytes] : c.left) put(rel, bytes);
        EXPECT_TRUE(removeCleanupLeftovers(places.root));
        EXPECT_FALSE(rt::exists(kRestoreSafetyFolder));
        EXPECT_EQ(testsupport::fileBytes("qlk/xsk/a.edb"), c.backup);
    }
    // A job still marked keeps its copies for the put-back that failed.
    put("cleanup.unfinished", "清理库恢复\nD\t1\txsk\tgone\n");
    put("lsbf/xsk/a.edb", "data");
    // False tells the caller that leftovers remain. lsbf may hold the only good copy of the data,
    // so it must outlive the call.
    EXPECT_FALSE(removeCleanupLeftovers(places.root));
    EXPECT_TRUE(rt::exists("lsbf/xsk/a.edb"));
}

}  // namespace
}  // namespace maintenance
