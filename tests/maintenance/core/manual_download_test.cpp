/*
 * Checks the manual download in its separate stages: which addresses are allowed, how the worker
 * fetches bytes, and how a package is installed. The worker tests start a download from a local
 * server, join the thread and then take the body out of the shared state. The install tests hand
 * bytes straight to installManualPackage and look at the files and the reported statuses. An empty
 * body links the stages: the worker leaves one when a download fails, and the installer answers it
 * with the failed status.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "maintenance/core/manual_download.h"
#include "runtime/data/file_ops.h"
#include "support/archive_builder.h"
#include "support/data_root_test.h"
#include "support/local_http_server.h"

namespace {

using namespace std::chrono_literals;

using testsupport::archiveBytes;

class ManualPackageTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        // One page also exists in the new package and the other does not, which lets the tests
        // tell a swapped folder from a merged one.
        put("软件说明/立店软件说明书/1.htm", "old page");
        put("软件说明/old-only.htm", "old");
    }
    std::string root() const { return rt::dataRoot(); }
    std::string install(const std::string& bytes) {
        // Cleared first, so that statuses describes the latest install only.
        statuses.clear();
        return maintenance::installManualPackage(root(), bytes, [this](const std::string& s) { statuses.push_back(s); });
    }
    // The manual must be as SetUp left it. The names x and readme.txt come from entries of the
    // refused packages, and 解压 is the unpacking folder, which must not be left behind either.
    void expectOldManual() {
        EXPECT_EQ(rt::readAll(at("软件说明/立店软件说明书/1.htm")).value_or(""), "old page");
        EXPECT_TRUE(rt::exists(at("软件说明/old-only.htm")));
        EXPECT_FALSE(rt::exists(at("x")));
        EXPECT_FALSE(rt::exists(at("readme.txt")));
        EXPECT_FALSE(rt::exists(at("update/解压")));
    }
    std::vector<std::string> statuses;
};

TEST_F(ManualPackageTest, AGoodPackageReplacesTheManualFolder) {
    const std::string zip = archiveBytes({{"软件说明/", ""},
                                       {"软件说明/立店软件说明书/1.htm", "new page"},
                                       {"软件说明/立店软件说明书/2.htm", "two"}});
    // An empty archive would take the path of a failed download, so the builder's result is
    // checked first.
    ASSERT_FALSE(zip.empty());
    EXPECT_EQ(install(zip), maintenance::kStatusDone);
    // The callback gets the steps in between; the final status is the return value and is not
    // reported a second time.
    EXPECT_EQ(statuses, (std::vector<std::string>{maintenance::kStatusWriting, maintenance::kStatusUnpacking}));
    EXPECT_EQ(rt::readAll(at("软件说明/立店软件说明书/1.htm")).value_or(""), "new page");
    EXPECT_EQ(rt::readAll(at("软件说明/立店软件说明书/2.htm")).value_or(""), "two");
    EXPECT_FALSE(rt::exists(at("软件说明/old-only.htm")));  // swapped whole, not merged
    EXPECT_EQ(rt::readAll(at("update/sms.zip")).value_or(""), zip);  // the package stays
    EXPECT_FALSE(rt::exists(at("update/解压")));
    EXPECT_FALSE(rt::exists(at("update/旧说明")));
}

TEST_F(ManualPackageTest, AFreshInstallGetsItsFirstManual) {
    // SetUp has already placed a manual, so it is removed to reach the state where there is
    // nothing to swap out.
    ASSERT_TRUE(rt::deleteFolderTree(at("软件说明")));
    EXPECT_EQ(install(archiveBytes({{"软件说明/立店软件说明书/1.htm", "page"}})), maintenance::kStatusDone);
    EXPECT_EQ(rt::readAll(at("软件说明/立店软件说明书/1.htm")).value_or(""), "page");
}

// Several cases put a good page beside one bad entry, because a single bad entry must refuse the
// whole package. All cases run on the same folder, so damage done by an earlier one would show in
// a later check.
TEST_F(ManualPackageTest, NothingIsUnpackedFromAFailedOrRefusedPackage) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* status;
    } cases[] = {
        {"empty body", "", maintenance::kStatusDownloadFailed},
        {"not an archive", "<html>404</html>", maintenance::kStatusCheckFailed},
        {"dot-dot entry", archiveBytes({{"软件说明/1.htm", "p"}, {"../x", "escape"}}), maintenance::kStatusCheckFailed},
        {"dot-dot inside", archiveBytes({{"软件说明/../x", "escape"}}), maintenance::kStatusCheckFailed},
        {"absolute entry", archiveBytes({{"软件说明/1.htm", "p"}, {"/tmp/x", "abs"}}), maintenance::kStatusCheckFailed},
        {"outside the manual", archiveBytes({{"软件说明/1.htm", "p"}, {"readme.txt", "r"}}), maintenance::kStatusCheckFailed},
        {"a program beside it", archiveBytes({{"软件说明/1.htm", "p"}, {"在线升级.exe", "MZ"}}), maintenance::kStatusCheckFailed},
        {"symbolic link", archiveBytes({{"软件说明/link", "/etc/passwd", true}}), maintenance::kStatusCheckFailed},
        {"no files", archiveBytes({{"软件说明/", ""}}), maintenance::kStatusCheckFailed},
        {"manual as a file", archiveBytes({{"软件说明", "flat"}}), maintenance::kStatusCheckFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(install(c.bytes), c.status);
        expectOldManual();
        // The std::string makes this compare contents instead of pointers. An empty body is turned
        // away before the first step is reported, so no status may have arrived.
        if (std::string(c.status) == maintenance::kStatusDownloadFailed) {
            EXPECT_TRUE(statuses.empty());
        }
    }
}

TEST(ManualAddress, HttpsOrTheLocalTestServerOnly) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://doc.example/other/updatg/gg.zip", true},
        {"HTTPS://doc.example:8443/other/updatg/gg.zip", true},
        {"http://127.0.0.1:8080/other/updatg/gg.zip", true},
        {"http://127.0.0.1/other/updatg/gg.zip", true},
        {"http://doc.example/other/updatg/gg.zip", false},
        {"http://127.0.0.1.evil.example/gg.zip", false},
        {"http://127.0.0.1:80@evil.example/gg.zip", false},
        {"http://127.0.0.1:x/gg.zip", false},
        {"https://user@doc.example/gg.zip", false},
        {"https:///gg.zip", false},
        {"ftp://doc.example/gg.zip", false},
        {"file:///etc/passwd", false},
        {"/other/updatg/gg.zip", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(maintenance::isAllowedManualAddress(c.url), c.allowed) << c.url;
}

class ManualDownloadWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy set for the machine must not see test traffic
        ASSERT_TRUE(server.ready());
    }
    // Runs one download to its end. The state is shared with the worker thread, so the body is
    // taken only after the join, and the status read then is the last one the worker set.
    std::string fetch(const std::string& path) {
        auto state = std::make_shared<maintenance::ManualDownloadState>();
        auto handle = maintenance::startManualDownload(state, server.url(path));
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_EQ(handle, state->threadHandle);
        EXPECT_TRUE(rt::DownloadThread::join(handle, 20s));
        lastStatus = rt::DownloadThread::progress(handle).status;
        return maintenance::takeDownloadedBody(*state);
    }
    // The reply depends on the path alone. The 404 carries a body on purpose, so that a worker
    // which kept it would be noticed.
    testsupport::LocalHttpServer server{[](testsupport::LocalHttpServer::Reply& reply, const std::string& path) {
        if (path == "/other/updatg/gg.zip") reply.respond("200 OK", "package bytes");
        else if (path == "/empty") reply.respond("200 OK", "");
        else if (path == "/slow") reply.dribble(1000000);
        else reply.respond("404 Not Found", "no such package");
    }};
    std::string lastStatus;
};

TEST_F(ManualDownloadWorkerTest, TheWorkerFetchesOnlyAndLeavesTheBytes) {
    EXPECT_EQ(fetch("/other/updatg/gg.zip"), "package bytes");
    // The status still says downloading after the thread has ended, because checking and unpacking
    // belong to the installer.
    EXPECT_EQ(lastStatus, maintenance::kStatusDownloading);
    EXPECT_EQ(fetch("/missing"), "");  // a 404 body is no package
    EXPECT_EQ(fetch("/empty"), "");
}

TEST_F(ManualDownloadWorkerTest, AStopEndsASlowDownloadAndReleasesTheLock) {
    auto state = std::make_shared<maintenance::ManualDownloadState>();
    auto handle = maintenance::startManualDownload(state, server.url("/slow"));
    // Wait until bytes arrive, so the stop lands in the middle of the transfer.
    for (int i = 0; i < 2000 && rt::DownloadThread::progress(handle).received == 0; ++i)
        std::this_thread::sleep_for(5ms);
    // The wait above gives up after 2000 rounds of 5 ms, about ten seconds.
    EXPECT_GT(rt::DownloadThread::progress(handle).total, 0);
    rt::DownloadThread::requestStop(handle);
    ASSERT_TRUE(rt::DownloadThread::join(handle, 20s));
    // Bytes that had already arrived are not handed over, so a partial package cannot reach the
    // installer.
    EXPECT_EQ(maintenance::takeDownloadedBody(*state), "");
    // Entering without waiting succeeds only if the stopped worker gave the lock back. It is left
    // again at once to keep enter and leave paired.
    EXPECT_TRUE(state->lock.tryEnter());  // never left held
    state->lock.leave();
}

}  // namespace
