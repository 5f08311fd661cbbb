// A child process opens a table file made with untyped columns, which converts it to the typed
// layout, and is killed with SIGKILL at a seeded random point: right before or after one of the
// renames it makes (the one that moves the new file over the old is the conversion's commit),
// right before one of the files it removes or one of the file modes it sets, or after a random
// delay that may fall anywhere in its work. The temporary files of killed writers are then removed
// as the program's start removes them, and after every kill the file is byte for byte the old one
// or wholly the converted one, its memo marker is whole, nothing else is left beside it, and its
// next open reads every record as the old file read it.
// Batch 0 first kills one run at each of those points of an undisturbed run in turn; it flushes to
// disk as the program does, the later batch skips the flushes (cheapflush).
//
// Set SHOPDESK_CRASH_SEED to repeat a failed batch: its first seed is printed with the failure.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/cheap_flushes.h"
#include "support/kill_batch.h"
#include "support/kill_trial.h"
#include "support/raw_table_file.h"
#include "support/temp_dir.h"

// Every rename the conversion makes goes through these calls of the C library, and every file it
// or SQLite removes through unlink: in this binary each is a probe of the job running, before it
// and, for a rename that succeeded, after it too.
namespace conversioncrash {
namespace {
std::function<void()> onProbe;

void probe() {
    if (onProbe) onProbe();
}

int renamed(int rc) {
    if (rc == 0) probe();
    return rc;
}
}  // namespace
}  // namespace conversioncrash

extern "C" int unlink(const char* path) noexcept {
    conversioncrash::probe();
    return static_cast<int>(syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept {
    conversioncrash::probe();
    return conversioncrash::renamed(static_cast<int>(syscall(SYS_renameat2, fromDir, from, toDir, to, flags)));
}

// A file's mode is set once its temporary copy is written (and, by a writer that rewrites a file
// where it stands, right after the open that emptied it).
extern "C" int fchmod(int fd, mode_t mode) noexcept {
    conversioncrash::probe();
    return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

extern "C" int rename(const char* from, const char* to) noexcept {
    conversioncrash::probe();
    return conversioncrash::renamed(static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0)));
}

namespace conversioncrash {
namespace {

namespace fs = std::filesystem;
using rt::FieldKind;

constexpr int kBatches = 2;
constexpr const char* kName = "lines.edb";
constexpr const char* kPassword = "pw";

const std::vector<rt::FieldDef> kFields = {{"Y", FieldKind::Int32},    {"M", FieldKind::Int32},
                                           {"NAME", FieldKind::Text, 20}, {"AMOUNT", FieldKind::Double},
                                           {"DAY", FieldKind::DateTime}, {"DONE", FieldKind::Logical},
                                           {"NOTE", FieldKind::Memo}};

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every live record as the session reads it, field by field, as texts.
std::vector<std::string> records(const std::string& path) {
    std::vector<std::string> out;
    rt::TableSession s;
    if (!s.open(path, kPassword)) {
        out.push_back("error: " + s.lastError());
        return out;
    }
    s.countWhere([&](const rt::Row& row) {
        std::string r;
        for (int f = 1; f <= static_cast<int>(kFields.size()); ++f) r += row.get(f).text() + "|";
        out.push_back(r);
        return false;
    });
    return out;
}

// Everything in the folder but the table file itself.
std::vector<std::string> beside(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename() != kName && e.path().extension() != ".edt")
            out.push_back(e.path().lexically_relative(root).generic_string());
    return out;
}

class ConversionCrash : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        templ = dir.path() / "template";
        fs::create_directories(templ);
        const std::string path = (templ / kName).string();
        {
            rt::TableSession s;
            ASSERT_TRUE(s.createTable(path, kFields));
            ASSERT_TRUE(s.open(path, ""));
            rt::TableBatch batch = s.batch();
            for (int n = 0; n < 3000; ++n)
                ASSERT_TRUE(s.append({2020 + n % 7, 1 + n % 12, "名称" + std::to_string(n % 50), n * 0.25,
                                      n % 5 ? rt::DateTime{2024, 1 + n % 12, 1 + n % 28, 0, 0, 0} : rt::DateTime{},
                                      n % 2 == 0, std::string(n % 40, 'm')}));
            ASSERT_TRUE(batch.commit());
            ASSERT_EQ(s.deleteWhere([](const rt::Row& r) { return r.integer("M") == 3; }), 250);
            ASSERT_TRUE(s.setPassword(kPassword));
        }
        testsupport::rawUntypedLayout(path);
        // What another program may have left in the old file.
        testsupport::rawTableSql(path, "UPDATE \"data\" SET \"f1\"='2025' WHERE \"__rid\" % 97=0;"
                                       "UPDATE \"data\" SET \"f2\"=NULL, \"f4\"='7.5' WHERE \"__rid\" % 89=0;"
                                       "UPDATE \"data\" SET \"f3\"=CAST('甲' AS BLOB), \"f6\"='1' WHERE \"__rid\" % 83=0;");
        oldBytes = fileBytes(path);
        memoMarker = fileBytes(templ / "lines.edt");
        ASSERT_FALSE(memoMarker.empty());
    }

    std::string freshRoot(int run) const {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return root.string();
    }

    static int runIn(const std::string& root, killtrial::KillPoint point) {
        const killtrial::Job job = [root](const killtrial::Probe& p) {
            onProbe = p;
            rt::TableSession s;
            const bool ok = s.open((fs::path(root) / kName).string(), kPassword);
            onProbe = nullptr;
            return ok ? 0 : 4;
        };
        return killtrial::runInChild(job, point);
    }

    // After the kill: the stray temporary files go as at the program's start; the file is the old
    // one or the converted one, and reads as the old one read.
    void checkAfterKill(const std::string& root) {
        rt::removeStrayTempFiles(root);
        const std::string path = (fs::path(root) / kName).string();
        const std::string layout = testsupport::rawTableLayout(path);
        if (layout == "untyped") {
            EXPECT_TRUE(fileBytes(path) == oldBytes) << "the old file was changed";
            ++asBefore;
        } else {
            EXPECT_EQ(layout, "typed");
            EXPECT_TRUE(fileBytes(path) == convertedBytes) << "the converted file is not whole";
            ++asAfter;
        }
        EXPECT_EQ(beside(root), std::vector<std::string>{});
        EXPECT_EQ(fileBytes(fs::path(root) / "lines.edt"), memoMarker) << "the memo marker is not whole";
        EXPECT_EQ(records(path), expected);
        EXPECT_EQ(testsupport::rawTableLayout(path), "typed");
    }

    testsupport::TempDir dir;
    fs::path templ;
    std::string oldBytes, convertedBytes, memoMarker;
    std::vector<std::string> expected;
    int asBefore = 0, asAfter = 0;
};

TEST_P(ConversionCrash, AKilledConversionLeavesTheOldFileOrTheConvertedOne) {
    // One undisturbed run gives the converted file, what it reads as and how many probes the
    // conversion passes; one more in a child how long it takes, so the timed kills spread over it.
    const std::string first = freshRoot(0);
    int probes = 0;
    onProbe = [&] { ++probes; };
    {
        rt::TableSession s;
        ASSERT_TRUE(s.open((fs::path(first) / kName).string(), kPassword)) << s.lastError();
    }
    onProbe = nullptr;
    convertedBytes = fileBytes(fs::path(first) / kName);
    expected = records((fs::path(first) / kName).string());
    ASSERT_EQ(expected.size(), 2750u);
    ASSERT_NE(convertedBytes, oldBytes);
    ASSERT_GE(probes, 2);
    const long jobUs = killtrial::undisturbedMicroseconds(
        [root = freshRoot(0)](const killtrial::Probe&) {
            rt::TableSession s;
            return s.open((fs::path(root) / kName).string(), kPassword) ? 0 : 4;
        });
    ASSERT_GT(jobUs, 0);

    killtrial::Batch b;
    b.batch = GetParam();
    b.probes = probes;
    b.jobUs = jobUs;
    b.firstSeed = 20261231u + static_cast<unsigned>(b.batch * b.maxRuns);
    const cheapflush::SkippedFlushes skipped(b.batch > 0);
    const killtrial::BatchTally t = killtrial::runBatch(
        b, [&](int run) { return freshRoot(run); }, &ConversionCrash::runIn,
        [&](const std::string& root) { checkAfterKill(root); });
    std::cout << "[          ] conversion batch " << b.batch << " (the job " << jobUs / 1000 << " ms, " << probes
              << " probes): " << t.runs << " runs, " << t.killed << " killed (" << t.afterEachProbe
              << " at each probe); " << asBefore << " old, " << asAfter << " converted, 0 mixed\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, ConversionCrash, ::testing::Range(0, kBatches),
                         [](const auto& info) { return "conversion" + std::to_string(info.param); });

}  // namespace
}  // namespace conversioncrash
