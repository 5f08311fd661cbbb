// Transactions across table files, batches on one table, and a process killed in the middle
// of a commit.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"
#include "support/test_seed.h"

namespace {

using rt::FieldKind;
using rt::Row;
using rt::TableSession;
using rt::Value;

std::string dump(TableSession& db, const std::string& path) {
    TableSession s;
    if (!s.open(path, "pw"))
        return "<" + s.lastError() + ">";
    std::string out;
    for (bool ok = s.first(); ok; ok = s.next())
        out += s.read("K").text() + "=" + s.read("N").text() + ";";
    (void)db;
    return out;
}

// Three tables with the password "pw": stock, ledger and log.
class ThreeTables : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"stock.edb", "ledger.edb", "log.edb"}) {
            std::string p = dir.file(name);
            ASSERT_TRUE(db.createTable(p, {{"K", FieldKind::Text, 8}, {"N", FieldKind::Double}}));
            ASSERT_TRUE(db.open(p, "pw"));
            ASSERT_TRUE(db.setPassword("pw"));
            ASSERT_TRUE(db.append({"a", 1.0}));
            ASSERT_TRUE(db.append({"b", 2.0}));
            paths.push_back(p);
        }
        db.closeAll();
        for (const auto& p : paths)
            before.push_back(dump(db, p));
    }

    // Changes every table a different way: append, replace, delete.
    void changeAll() {
        ASSERT_TRUE(db.open(paths[0], "pw"));
        ASSERT_TRUE(db.append({"c", 3.0}));
        ASSERT_TRUE(db.open(paths[1], "pw"));
        ASSERT_TRUE(db.gotoRecord(2));
        ASSERT_TRUE(db.replace({{"N", 20.0}}));
        ASSERT_TRUE(db.open(paths[2], "pw"));
        ASSERT_EQ(db.deleteWhere([](const Row& r) { return r.text("K") == "a"; }), 1);
        ASSERT_TRUE(db.pack());
    }

    std::vector<std::string> dumps() {
        std::vector<std::string> out;
        for (const auto& p : paths)
            out.push_back(dump(db, p));
        return out;
    }

    testsupport::TempDir dir;
    TableSession db;
    std::vector<std::string> paths;
    std::vector<std::string> before;
};

const std::vector<std::string> kAfter = {"a=1;b=2;c=3;", "a=1;b=20;", "b=2;"};

TEST_F(ThreeTables, CommitShowsEveryChangeAtOnce) {
    auto tx = db.transaction(paths, "pw");
    ASSERT_TRUE(tx.active()) << tx.lastError();
    changeAll();
    // Inside the transaction this session sees its changes; everyone else still sees the old files.
    ASSERT_TRUE(db.select(paths[0]));
    EXPECT_EQ(db.recordCount(), 3);
    EXPECT_EQ(dumps(), before);
    ASSERT_TRUE(tx.commit()) << tx.lastError();
    EXPECT_EQ(dumps(), kAfter);
    // The session goes on with its own cursor after the commit.
    ASSERT_TRUE(db.select(paths[0]));
    EXPECT_EQ(db.recordNumber(), 3);
    ASSERT_TRUE(db.append({"d", 4.0}));
    EXPECT_EQ(dump(db, paths[0]), "a=1;b=2;c=3;d=4;");
}

TEST_F(ThreeTables, AnErrorBeforeCommitLeavesAllThreeUnchanged) {
    {
        auto tx = db.transaction(paths, "pw");
        ASSERT_TRUE(tx.active()) << tx.lastError();
        changeAll();
        // A failing step; the caller leaves without committing.
        ASSERT_TRUE(db.open(paths[1], "pw"));
        EXPECT_FALSE(db.replace({{"NOSUCH", 1}}));
    }
    EXPECT_EQ(dumps(), before);
    // Member cursors are back on the first record, with the old content.
    ASSERT_TRUE(db.select(paths[0]));
    EXPECT_EQ(db.recordNumber(), 1);
    EXPECT_EQ(db.recordCount(), 2);
    ASSERT_TRUE(db.select(paths[2]));
    EXPECT_EQ(db.read("K").text(), "a");
}

TEST_F(ThreeTables, MemberFilesCannotBeReplacedWhileItRuns) {
    std::string outside = dir.file("outside.edb");
    ASSERT_TRUE(db.createTable(outside, {{"K", FieldKind::Text, 8}, {"N", FieldKind::Double}}));
    auto tx = db.transaction(paths, "pw");
    ASSERT_TRUE(tx.active()) << tx.lastError();
    ASSERT_TRUE(db.open(paths[0], "pw"));
    EXPECT_FALSE(db.createTable(paths[1], {{"X", FieldKind::Int32}}));
    EXPECT_NE(db.lastError(), "");
    EXPECT_EQ(db.copyRecordsTo(paths[2]), -1);
    EXPECT_EQ(db.sortTo(paths[2], "K"), -1);
    EXPECT_FALSE(rt::copyFile(outside, paths[1]));
    EXPECT_FALSE(rt::deleteFile(paths[2]));
    // Scratch tables outside the transaction work as usual, and so do reads of members.
    EXPECT_EQ(db.copyRecordsTo(dir.file("scratch.edb")), 2);
    TableSession other;
    ASSERT_TRUE(other.open(outside, "pw"));
    EXPECT_EQ(other.appendFrom(paths[0]), 2);
    // Another session reads a member's committed records but cannot write it meanwhile.
    TableSession reader;
    ASSERT_TRUE(reader.open(paths[1], "pw"));
    EXPECT_EQ(reader.countWhere(), 2);
    EXPECT_FALSE(reader.append({"z", 9.0}));
    EXPECT_NE(reader.lastError().find("事务"), std::string::npos) << reader.lastError();
    // A second transaction in the same session is refused.
    EXPECT_FALSE(db.transaction({outside}).active());
    ASSERT_TRUE(tx.commit());
    EXPECT_TRUE(db.createTable(paths[1], {{"X", FieldKind::Int32}}));
}

TEST_F(ThreeTables, MembersOpenedOrCopiedInsideTheTransactionShareIt) {
    auto tx = db.transaction(paths, "pw");
    ASSERT_TRUE(tx.active()) << tx.lastError();
    // First opened inside the transaction, then fed from another member's uncommitted records.
    ASSERT_TRUE(db.open(paths[0], "pw"));
    ASSERT_TRUE(db.append({"c", 3.0}));
    ASSERT_TRUE(db.open(paths[1], "pw"));
    EXPECT_EQ(db.appendFrom(paths[0], [](const Row& r) { return r.text("K") == "c"; }), 1);
    EXPECT_EQ(db.recordCount(), 3);
    EXPECT_EQ(dumps(), before);
    tx.rollback();
    EXPECT_EQ(dumps(), before);
    EXPECT_FALSE(tx.commit());
    ASSERT_TRUE(db.select(paths[1]));
    EXPECT_EQ(db.recordCount(), 2);
}

TEST_F(ThreeTables, StartIsRefusedForBadMemberLists) {
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i) {
        std::string p = dir.file("t" + std::to_string(i) + ".edb");
        ASSERT_TRUE(db.createTable(p, {{"K", FieldKind::Text, 8}, {"N", FieldKind::Double}}));
        twelve.push_back(p);
    }
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string password;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"eleven files", std::vector<std::string>(twelve.begin(), twelve.begin() + 11), "", true},
        {"twelve files", twelve, "", false},
        {"a repeated file counts once", {paths[0], paths[0], paths[1]}, "pw", true},
        {"wrong password", paths, "nope", false},
        {"missing file", {paths[0], dir.file("none.edb")}, "pw", false},
        {"no files", {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tx = db.transaction(c.files, c.password);
        EXPECT_EQ(tx.active(), c.starts) << tx.lastError();
        if (!c.starts) {
            EXPECT_NE(tx.lastError(), "");
        }
    }
    // Eleven files commit together.
    auto tx = db.transaction(std::vector<std::string>(twelve.begin(), twelve.begin() + 11));
    ASSERT_TRUE(tx.active()) << tx.lastError();
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(db.open(twelve[i], ""));
        ASSERT_TRUE(db.append({"x", static_cast<double>(i)}));
    }
    ASSERT_TRUE(tx.commit()) << tx.lastError();
    db.closeAll();
    TableSession check;
    ASSERT_TRUE(check.open(twelve[10], ""));
    EXPECT_EQ(check.recordCount(), 1);
}

TEST(TableBatch, CommitKeepsAndDestroyingUndoes) {
    testsupport::TempDir dir;
    TableSession db;
    std::string p = dir.file("b.edb");
    ASSERT_TRUE(db.createTable(p, {{"N", FieldKind::Int32}}));
    ASSERT_TRUE(db.open(p, ""));
    ASSERT_TRUE(db.append({1}));
    {
        auto batch = db.batch();
        ASSERT_TRUE(batch.active());
        for (int i = 2; i <= 50; ++i)
            ASSERT_TRUE(db.append({i}));
        ASSERT_TRUE(batch.commit());
    }
    EXPECT_EQ(db.recordCount(), 50);
    {
        auto batch = db.batch();
        ASSERT_EQ(db.deleteWhere([](const Row& r) { return r.get("N").integer() > 10; }), 40);
        ASSERT_TRUE(db.append({99}));
        EXPECT_EQ(db.recordCount(), 11);
    }
    EXPECT_EQ(db.recordCount(), 50);
    ASSERT_TRUE(db.last());
    EXPECT_EQ(db.read("N").integer(), 50);
    TableSession other;
    ASSERT_TRUE(other.open(p, ""));
    EXPECT_EQ(other.recordCount(), 50);
}

// A batch dropped uncommitted leaves the file as it was to the byte, change counter included, so
// a failed multi-record write cannot be told from no write at all.
TEST(TableBatch, DroppedBatchLeavesTheFileByteIdentical) {
    testsupport::TempDir dir;
    TableSession db;
    std::string p = dir.file("b.edb");
    ASSERT_TRUE(db.createTable(p, {{"N", FieldKind::Int32}}));
    ASSERT_TRUE(db.open(p, ""));
    ASSERT_TRUE(db.append({1}));
    const auto before = rt::readAll(p);
    ASSERT_TRUE(before.has_value());
    {
        auto batch = db.batch();
        ASSERT_TRUE(batch.active());
        ASSERT_TRUE(db.append({2}));
        ASSERT_EQ(db.deleteWhere([](const Row& r) { return r.get("N").integer() == 1; }), 1);
    }
    EXPECT_EQ(db.recordCount(), 1);
    EXPECT_EQ(rt::readAll(p), before);
    // A batch inside a batch undoes only its own part and leaves the outer one running.
    {
        auto outer = db.batch();
        ASSERT_TRUE(db.append({3}));
        {
            auto inner = db.batch();
            ASSERT_TRUE(db.append({4}));
        }
        EXPECT_EQ(db.recordCount(), 2);
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(db.recordCount(), 2);
}

// A fresh folder on the memory-backed /dev/shm where there is one, else under the temp folder. A
// killed process leaves the same files there as on a disk, and commits need no disk flush, so
// many kills fit in a short run.
class CrashDir {
public:
    CrashDir() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) {
            std::random_device rd;
            auto candidate = std::filesystem::path("/dev/shm") / ("shopdesk-crash-" + std::to_string(rd()) +
                                                                  std::to_string(::getpid()));
            if (std::filesystem::create_directory(candidate, ec))
                path_ = candidate;
        }
        if (path_.empty())
            path_ = fallback_.path();
    }
    ~CrashDir() {
        std::error_code ec;
        if (path_ != fallback_.path())
            std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    testsupport::TempDir fallback_;
    std::filesystem::path path_;
};

// The super-journals below a folder, by file name.
std::vector<std::string> superJournals(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.find("-mj") != std::string::npos)
            out.push_back(name);
    }
    return out;
}

std::vector<std::string> crashTables(const CrashDir& dir, int count) {
    std::vector<std::string> paths;
    TableSession db;
    for (int i = 0; i < count; ++i) {
        paths.push_back(dir.file("t" + std::to_string(i) + ".edb"));
        EXPECT_TRUE(db.createTable(paths.back(), {{"TRIAL", FieldKind::Int32}, {"PAD", FieldKind::Text, 200}}));
    }
    return paths;
}

// A child process commits one append to each file in one transaction and is killed at a random
// moment of the commit, `trials` times; before each trial `prepare` may change the files the way
// an outside tool would. Whatever the moment, the files must reopen all changed or all unchanged.
void killCommitsAtRandom(const std::vector<std::string>& paths, int trials,
                         const std::function<void(int trial)>& prepare) {
    auto runChild = [&](int trial, int readyFd) {
        TableSession s;
        auto tx = s.transaction(paths);
        if (!tx.active())
            _exit(2);
        for (const auto& p : paths)
            if (!s.open(p, "") || !s.append({trial, std::string(150, 'x')}))
                _exit(3);
        char go = 'x';
        if (write(readyFd, &go, 1) != 1)
            _exit(4);
        _exit(tx.commit() ? 0 : 5);
    };
    auto counts = [&]() {
        std::vector<int> n;
        TableSession s;
        for (const auto& p : paths) {
            EXPECT_TRUE(s.open(p, "")) << s.lastError();
            n.push_back(s.recordCount());
        }
        return n;
    };

    // How long one commit takes here, so the kills spread over all of it.
    long commitUs = 0;
    {
        TableSession s;
        auto tx = s.transaction(paths);
        ASSERT_TRUE(tx.active()) << tx.lastError();
        for (const auto& p : paths) {
            ASSERT_TRUE(s.open(p, ""));
            ASSERT_TRUE(s.append({0, "calibration"}));
        }
        auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(tx.commit());
        commitUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    }
    const unsigned seed = testsupport::testSeed(20261215u);
    SCOPED_TRACE(testsupport::seedTrace(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> delay(0, commitUs + commitUs / 4 + 1);
    int changed = 0, unchanged = 0;
    for (int trial = 1; trial <= trials; ++trial) {
        std::vector<int> was = counts();
        prepare(trial);
        if (::testing::Test::HasFatalFailure())
            return;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runChild(trial, fds[1]);
        }
        close(fds[1]);
        char ready = 0;
        bool gotReady = read(fds[0], &ready, 1) == 1;
        close(fds[0]);
        if (gotReady)
            std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(gotReady) << "child failed before its commit, status " << status;

        std::vector<int> now = counts();
        for (size_t i = 1; i < now.size(); ++i)
            ASSERT_EQ(now[i], now[0]) << "trial " << trial << ", file " << i << " was " << ::testing::PrintToString(was) << " now " << ::testing::PrintToString(now);
        ASSERT_TRUE(now[0] == was[0] || now[0] == was[0] + 1) << "trial " << trial;
        (now[0] == was[0] ? unchanged : changed)++;
    }
    std::cout << "[          ] commit " << commitUs << " us; killed runs: " << changed << " all changed, "
              << unchanged << " none changed\n";
}

TEST(TableTransactionCrash, AKilledCommitLeavesAllOrNothing) {
    testsupport::TempDir dir;
    std::vector<std::string> paths;
    {
        TableSession db;
        for (const char* name : {"a.edb", "b.edb", "c.edb"}) {
            paths.push_back(dir.file(name));
            ASSERT_TRUE(db.createTable(paths.back(), {{"TRIAL", FieldKind::Int32}, {"PAD", FieldKind::Text, 200}}));
        }
    }
    killCommitsAtRandom(paths, 50, [](int) {});
    if (::testing::Test::HasFatalFailure())
        return;

    // Kills early in a commit leave super-journals that nothing names; opening the data folder
    // removes them, and the tables still agree.
    rt::removeOrphanSuperJournals(dir.str());
    EXPECT_EQ(superJournals(dir.str()), std::vector<std::string>{});
    TableSession s;
    std::vector<int> n;
    for (const auto& p : paths) {
        ASSERT_TRUE(s.open(p, "")) << s.lastError();
        n.push_back(s.recordCount());
    }
    EXPECT_EQ(n, std::vector<int>(paths.size(), n[0]));
}

// A super-journal is removed only once nothing needs it: not while another connection holds its
// member files (a commit may still be running), and never a file that merely looks alike.
TEST(TableTransactionCrash, ASuperJournalIsRemovedOnlyWhenNoMemberNeedsIt) {
    testsupport::TempDir dir;
    std::vector<std::string> paths;
    {
        TableSession db;
        for (const char* name : {"a.edb", "b.edb"}) {
            paths.push_back(dir.file(name));
            ASSERT_TRUE(db.createTable(paths.back(), {{"N", FieldKind::Int32}}));
        }
    }
    auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    const std::string super = paths[0] + "-mj1A2B3C9D4";
    write(super, paths[0] + "-journal" + std::string(1, '\0') + paths[1] + "-journal" + std::string(1, '\0'));
    const std::string lookalike = dir.file("notes-mjournal.txt");
    write(lookalike, "x");
    {
        TableSession other;
        auto tx = other.transaction(paths);
        ASSERT_TRUE(tx.active()) << tx.lastError();
        ASSERT_TRUE(other.open(paths[1], ""));
        ASSERT_TRUE(other.append({1}));
        EXPECT_EQ(rt::removeOrphanSuperJournals(dir.str()), 0);
        EXPECT_TRUE(std::filesystem::exists(super));
        ASSERT_TRUE(tx.commit()) << tx.lastError();
    }
    EXPECT_EQ(rt::removeOrphanSuperJournals(dir.str()), 1);
    EXPECT_FALSE(std::filesystem::exists(super));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
    TableSession s;
    ASSERT_TRUE(s.open(paths[1], ""));
    EXPECT_EQ(s.recordCount(), 1);
}

// An outside tool may leave a table file in WAL mode. Such a member would commit on its own,
// outside the transaction's super-journal, unless the transaction takes it back to a rollback
// journal first.
TEST(TableTransactionCrash, AMemberLeftInWalModeStillCommitsAllOrNothing) {
    CrashDir dir;
    std::vector<std::string> paths = crashTables(dir, 8);
    ASSERT_FALSE(::testing::Test::HasFailure());
    killCommitsAtRandom(paths, 200, [&](int trial) {
        sqlite3* tool = nullptr;
        ASSERT_EQ(sqlite3_open(paths[trial % paths.size()].c_str(), &tool), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(tool, "PRAGMA journal_mode=WAL", nullptr, nullptr, &err);
        sqlite3_free(err);
        sqlite3_close(tool);
        ASSERT_EQ(rc, SQLITE_OK);
    });
}

}  // namespace
