// A child process doubles a keyed table file in one batch, or removes two thirds of its records
// and packs it, and either end has SQLite count the file's keys again; the child is killed with
// SIGKILL after a seeded random delay that may fall anywhere in that work. The counts and the
// structure row that says over how many records they were taken are written in one transaction:
// after every kill the file is sound, holds the records of before the batch or pack or those of
// after it, its counts are those of before together with the row that says so, or those of after
// with theirs, and the next upkeep (rt::runKeyUpkeep, after an open) counts what it holds.
//
// Set SHOPDESK_CRASH_SEED to repeat a failed run: its seed is printed with the failure.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "runtime/data/table_database.h"
#include "support/kill_trial.h"
#include "support/temp_dir.h"

namespace keycountscrash {
namespace {

namespace fs = std::filesystem;
using rt::FieldKind;

constexpr const char* kName = "counted.edb";
constexpr int kBefore = 1000;
constexpr int kAdded = 1500;
constexpr int kRuns = 40;
// The records a pack of the doubled file keeps: those whose NO is a multiple of three.
constexpr int kKept = (kBefore + kAdded + 2) / 3;

const std::vector<rt::FieldDef> kFields = {{"Y", FieldKind::Int32}, {"M", FieldKind::Int32}, {"NO", FieldKind::Int32},
                                           {"NAME", FieldKind::Text, 20}};

bool appended(rt::TableSession& s, int from, int count) {
    rt::TableBatch batch = s.batch();
    for (int n = from; n < from + count; ++n)
        if (!s.append({2016 + n % 10, 1 + n % 12, n, "名称" + std::to_string(n % 50)})) return false;
    return batch.commit();
}

// What a file holds, read straight through SQLite (which rolls back what a killed commit left):
// "ok" or what its check found, its records, and per key index the records its counts say the
// table has (SQLite's estimate past the entries a count reads), beside the structure row that
// says how many records they were taken over.
struct Found {
    std::string check;
    long long records = -1;
    std::vector<long long> countedRecords;
    long long countedAt = -1;
};

long long one(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_type(st, 0) != SQLITE_NULL)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

Found found(const std::string& path) {
    Found f;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        f.check = sqlite3_errmsg(db);
        sqlite3_close(db);
        return f;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            f.check += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    f.records = one(db, "SELECT count(*) FROM \"data\"");
    f.countedAt = one(db, "SELECT \"value\" FROM \"__meta\" WHERE \"key\"='keys counted at'");
    if (sqlite3_prepare_v2(db, "SELECT \"stat\" FROM sqlite_stat1 WHERE \"tbl\"='data' ORDER BY \"idx\"", -1, &st,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            f.countedRecords.push_back(std::atoll(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return f;
}

class KeyCountsCrash : public ::testing::Test {
protected:
    void SetUp() override {
        rt::declareKeyIndexes(kName, {{"Y"}, {"Y", "M", "NO"}});
        templ = dir.path() / "template";
        fs::create_directories(templ);
        rt::TableSession s;
        const std::string path = (templ / kName).string();
        ASSERT_TRUE(s.createTable(path, kFields));
        ASSERT_TRUE(s.open(path, ""));
        ASSERT_TRUE(appended(s, 0, kBefore));
    }
    void TearDown() override { rt::declareKeyIndexes(kName, {}); }

    std::string freshRoot(int run) const {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return (root / kName).string();
    }

    static killtrial::Job doubled(const std::string& path) {
        return [path](const killtrial::Probe&) {
            rt::TableSession s;
            return s.open(path, "") && appended(s, kBefore, kAdded) ? 0 : 4;
        };
    }
    static killtrial::Job packed(const std::string& path) {
        return [path](const killtrial::Probe&) {
            rt::TableSession s;
            if (!s.open(path, "") || s.deleteWhere([](const rt::Row& r) { return r.integer("NO") % 3 != 0; }) < 0)
                return 4;
            return s.pack() ? 0 : 5;
        };
    }

    // Runs the job undisturbed on a fresh copy of the template, then kRuns times killed at a
    // seeded random point, and checks what each kill left: records `from` or `to`, with the counts
    // that go with them, and counts of what it holds after the next upkeep.
    void trial(const std::function<killtrial::Job(const std::string&)>& job, long long from, long long to,
               unsigned seed, const char* what) {
        const std::string first = freshRoot(0);
        const Found start = found(first);
        ASSERT_EQ(start.check, "ok");
        ASSERT_EQ(start.records, from);
        ASSERT_EQ(start.countedAt, from);
        const long jobUs = killtrial::undisturbedMicroseconds(job(first));
        ASSERT_GT(jobUs, 0);
        const Found whole = found(first);
        ASSERT_EQ(whole.records, to);
        ASSERT_EQ(whole.countedAt, to);
        ASSERT_EQ(whole.countedRecords.size(), 2u);
        if (const char* s = std::getenv("SHOPDESK_CRASH_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
        int before = 0, after = 0, counted = 0;
        for (int run = 1; run <= kRuns; ++run, ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " (SHOPDESK_CRASH_SEED=" + std::to_string(seed) +
                         " repeats it)");
            std::mt19937 rng(seed);
            const std::string path = freshRoot(run);
            killtrial::KillPoint point;
            point.delayUs = static_cast<long>(rng() % static_cast<unsigned long>(jobUs + 1));
            killtrial::runInChild(job(path), point);
            const Found f = found(path);
            EXPECT_EQ(f.check, "ok");
            ASSERT_TRUE(f.records == from || f.records == to) << f.records;
            (f.records == from ? before : after)++;
            // The counts of before go with the row of before, those of after with the row of after.
            ASSERT_TRUE(f.countedAt == from || (f.countedAt == to && f.records == to)) << f.countedAt;
            EXPECT_EQ(f.countedRecords, f.countedAt == from ? start.countedRecords : whole.countedRecords);
            counted += f.countedAt == to;
            // An open notes the file, and the next upkeep counts what it holds if the kill left that
            // undone.
            {
                rt::TableReading reading(path, "");
                ASSERT_TRUE(reading.ok()) << reading.error();
            }
            rt::runKeyUpkeep();
            const Found next = found(path);
            EXPECT_EQ(next.check, "ok");
            EXPECT_EQ(next.countedAt, f.records);
            EXPECT_EQ(next.countedRecords, f.records == from ? start.countedRecords : whole.countedRecords);
        }
        std::cout << "[          ] key counts after " << what << ": " << kRuns << " runs, " << before << " before, "
                  << after << " after (" << counted << " counted again), 0 mixed\n";
    }

    testsupport::TempDir dir;
    fs::path templ;
};

TEST_F(KeyCountsCrash, AKilledCountAfterABatchLeavesTheOldCountsOrTheNewOnesWithTheRowThatSaysSo) {
    trial(doubled, kBefore, kBefore + kAdded, 20261218u, "a batch");
}

TEST_F(KeyCountsCrash, AKilledCountAfterAPackLeavesTheOldCountsOrTheNewOnesWithTheRowThatSaysSo) {
    {
        rt::TableSession s;
        const std::string path = (templ / kName).string();
        ASSERT_TRUE(s.open(path, ""));
        ASSERT_TRUE(appended(s, kBefore, kAdded));
    }
    trial(packed, kBefore + kAdded, kKept, 20261219u, "a pack");
}

}  // namespace
}  // namespace keycountscrash
