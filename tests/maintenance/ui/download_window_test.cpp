// The manual download window and the updater hand-over, driven by their controls against a package
// server on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/core/ini_keys.h"
#include "common/core/module_context.h"
#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/download_window.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "support/archive_builder.h"
#include "support/data_root_test.h"
#include "support/local_http_server.h"
#include "support/ui_drive.h"

namespace {

// Presses the window's controls and then looks at the status label, the bar and the files under
// the data root. A local server answers each request from the fixture's shared state: served holds
// the body, and holdHalf and releaseHalf pause a transfer midway. A test therefore sets that state
// before the click, turns the event loop until the download ends, and checks only then. The
// updater tests reuse the fixture but call runUpdater directly, reading the recorded launches and
// updata.ini.
constexpr const char* kSettingsPassword = "settings-pw";

using testsupport::archiveBytes;

// Supplies just the main window pointer; a request for the tree editor is dropped.
class MainWindowStandIn : public common::SharedDialogs {
public:
    explicit MainWindowStandIn(QWidget* w) : window_(w) {}
    QWidget* mainWindow() const override { return window_; }
    void openTreeEditor(common::TreeEditorRequest) override {}

private:
    // Not owned: the widget has to outlive this object.
    QWidget* window_;
};

class DownloadWindowTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy set for the machine must not see test traffic
        ASSERT_TRUE(server.ready());
        ctx.dbPieceKey = "maintenance-test-key";
        // The settings password is stored as hex of its encrypted form, under the same piece key
        // that ctx carries. setSetting writes lykt.ini with the plain password, so the two must
        // stay in step.
        ctx.dbKeyPieces = {common::bytesToHex(rt::DataCipher::encrypt(kSettingsPassword, ctx.dbPieceKey))};
        ctx.userDataFolder = rt::dataRoot() + "\\lykt";
        setSetting("说明书服务器", server.base());
        good = archiveBytes({{"软件说明/立店软件说明书/1.htm", "new page"}});
    }
    void TearDown() override {
        // The pointer is null if the window already deleted itself, and deleting null does
        // nothing.
        delete window;
        DataRootTest::TearDown();
    }
    // The ASSERT leaves only this helper, so a failed write marks the test as failed but the
    // caller carries on.
    void setSetting(const std::string& key, const std::string& value) {
        ASSERT_TRUE(common::writeIniKey(rt::dataRoot() + "\\lykt.ini", kSettingsPassword, "在线升级", key, value));
    }
    // Overwrites the pointer without deleting the earlier window; a test that opens a second one
    // deletes the first beforehand.
    maintenance::DownloadWindow* open() {
        window = new maintenance::DownloadWindow(ctx, "1");
        window->show();
        return window;
    }
    std::string status() const { return drive::find<QLabel>(window, "标签1")->text().toStdString(); }
    int bar() const { return drive::find<QProgressBar>(window, "进度条1")->value(); }
    // Runs the event loop until the download is over (bounded; no speed is asserted).
    void waitForDownload() {
        // 2000 turns of 10 ms give about 20 seconds, after which the assertion fails instead of
        // the test hanging.
        for (int i = 0; i < 2000 && window->downloadRunning(); ++i) drive::wait(10);
        ASSERT_FALSE(window->downloadRunning());
    }
    void expectOldManual() {
        // A missing page reads as an empty string and so fails the comparison too. The names x and
        // readme.txt come from the refused archives.
        EXPECT_EQ(rt::readAll(at("软件说明/立店软件说明书/1.htm")).value_or(""), "old page");
        EXPECT_FALSE(rt::exists(at("x")));
        EXPECT_FALSE(rt::exists(at("readme.txt")));
    }

    // The value "slow" in served is a marker that selects the trickled reply, not a body to send.
    std::string good, served;
    std::atomic<bool> holdHalf{false}, releaseHalf{false};
    // Declared after the strings and flags its handler reads, so they exist before the server
    // starts and outlive it. The branches are tried in order: a wrong path gives 404 whatever the
    // flags say, and holdHalf sends good without looking at served.
    testsupport::LocalHttpServer server{[this](testsupport::LocalHttpServer::Reply& reply, const std::string& path) {
        if (path != "/other/updatg/gg.zip") reply.respond("404 Not Found", "none");
        else if (served == "slow") reply.dribble(1000000);
        else if (holdHalf) {
            // Half the package, then the rest once the test has seen the bar.
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(good.size()) +
                                     "\r\nConnection: close\r\n\r\n";
            // The header announces the full size although half the bytes follow, which lets the
            // client work out a share.
            reply.send(head + good.substr(0, good.size() / 2));
            // Also gives up when the server is stopping, so a failed test does not hold up its
            // shutdown.
            for (int i = 0; i < 2000 && !releaseHalf && !reply.stopping(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Starts at the same index where the first part ended, so the parts join exactly even
            // for an odd size.
            reply.send(good.substr(good.size() / 2));
        }
        else reply.respond("200 OK", served);
    }};
    common::ModuleContext ctx;
    // Becomes null when the window is destroyed, which the exit test relies on.
    QPointer<maintenance::DownloadWindow> window;
};

TEST_F(DownloadWindowTest, AGoodPackageUnpacksUnderTheManualFolder) {
    served = good;
    open();
    EXPECT_EQ(status(), "等待下载。。。。。。");
    EXPECT_EQ(drive::find<QLineEdit>(window, "编辑框1")->text().toStdString(), server.url("/other/updatg/gg.zip"));
    auto* download = drive::find<QPushButton>(window, "按钮1");
    drive::click(download);
    EXPECT_FALSE(download->isEnabled());  // one download at a time
    waitForDownload();
    EXPECT_EQ(status(), "下载完成！");
    EXPECT_EQ(bar(), 100);
    EXPECT_TRUE(download->isEnabled());
    EXPECT_EQ(rt::readAll(at("软件说明/立店软件说明书/1.htm")).value_or(""), "new page");
    // The downloaded archive stays in update/sms.zip, byte for byte as sent.
    EXPECT_EQ(rt::readAll(at("update/sms.zip")).value_or(""), good);
}

TEST_F(DownloadWindowTest, TheBarShowsTheReceivedShareOfAPackageOfKnownSize) {
    holdHalf = true;
    open();
    drive::click(window, "按钮1");
    // Whole-number division twice: a 201-byte package has a half of 100 bytes, and 100 * 100 / 201
    // gives 49, not 50.
    const int half = static_cast<int>(good.size() / 2 * 100 / good.size());
    for (int i = 0; i < 2000 && bar() != half; ++i) drive::wait(10);
    EXPECT_EQ(bar(), half);
    EXPECT_EQ(status(), "正在下载。。。。。。");
    // Set only after the checks above; earlier, the bar could run past the half before it was
    // seen.
    releaseHalf = true;
    waitForDownload();
    EXPECT_EQ(status(), "下载完成！");
    EXPECT_EQ(bar(), 100);
}

TEST_F(DownloadWindowTest, ABadOrMissingPackageUnpacksNothing) {
    put("软件说明/立店软件说明书/1.htm", "old page");
    struct Case {
        const char* what;
        std::string body;
        const char* status;
    } cases[] = {
        {"dot-dot entry", archiveBytes({{"软件说明/1.htm", "p"}, {"../x", "escape"}}), "校验失败，未解压。"},
        {"outside the manual", archiveBytes({{"软件说明/1.htm", "p"}, {"readme.txt", "r"}}), "校验失败，未解压。"},
        {"empty body", "", "下载失败！"},
    };
    // One window serves all three cases, so a failed download must also leave the button usable
    // for the next.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        served = c.body;
        drive::click(window, "按钮1");
        waitForDownload();
        EXPECT_EQ(status(), c.status);
        expectOldManual();
    }
    // A 404 brings no package, whatever its body.
    setSetting("说明书服务器", server.base() + "/missing");
    // The extra path part makes the request differ from the one path the server knows, hence the
    // 404.
    delete window;
    open();
    drive::click(window, "按钮1");
    waitForDownload();
    EXPECT_EQ(status(), "下载失败！");
    expectOldManual();
}

TEST_F(DownloadWindowTest, OnlyHttpsOrTheLocalServerIsFetched) {
    // The first address has the wrong scheme for a remote host; the second names the local host
    // but is not HTTP.
    for (const char* address : {"http://doc.example", "ftp://127.0.0.1"}) {
        SCOPED_TRACE(address);
        setSetting("说明书服务器", address);
        delete window;
        open();
        drive::click(window, "按钮1");
        waitForDownload();
        EXPECT_EQ(status(), "下载失败！");
    }
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(DownloadWindowTest, OpenOnAFreshInstallDownloadsFirstThenOpensThePage) {
    served = good;
    open();
    {
        rt::DialogScript answers;
        answers.answerMessage(rt::kOk, "初次使用，需要下载说明书");
        drive::click(window, "按钮3");
        EXPECT_TRUE(window->downloadRunning());
        waitForDownload();
        answers.verify();
    }
    EXPECT_EQ(status(), "下载完成！");
    // The finished download does not open the page by itself; that takes a second press.
    EXPECT_TRUE(rt::launchedForTests().empty());
    ASSERT_TRUE(window->manualPresent());
    drive::click(window, "按钮3");
    ASSERT_EQ(rt::launchedForTests().size(), 1u);
    EXPECT_NE(rt::launchedForTests()[0].target.find("1.htm"), std::string::npos);
    // Still one request: the second press used the unpacked manual.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(DownloadWindowTest, CloseBoxAndExitEndTheWorkerOfASlowDownload) {
    served = "slow";
    // The server's count runs on across both passes, so the first waits for 1 and the second for
    // 2.
    int requests = 0;
    for (bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "退出");
        open();
        drive::click(window, "按钮1");
        // Until the server is sending, and a little longer, so the stop lands mid-transfer.
        ++requests;
        for (int i = 0; i < 2000 && server.requests() < requests; ++i) drive::wait(10);
        drive::wait(200);
        ASSERT_TRUE(window->downloadRunning());
        if (closeBox) {
            window->close();
            EXPECT_FALSE(window->isVisible());
        } else {
            drive::click(window, "按钮2");
            // The exit button destroys the window, perhaps some event loop turns later, so allow
            // about 2 seconds.
            for (int i = 0; i < 200 && window; ++i) drive::wait(10);
            EXPECT_TRUE(window.isNull());
        }
        if (window) {
            EXPECT_FALSE(window->downloadRunning());
        }
        delete window;
        // A stopped transfer leaves no partial archive behind.
        EXPECT_FALSE(rt::exists(at("update/sms.zip")));
    }
}

class RunUpdaterTest : public DownloadWindowTest {
protected:
    void SetUp() override {
        DownloadWindowTest::SetUp();
        main.setWindowTitle("ABCD立店商业批零管理3.47.0.0");
        ctx.dialogs = &dialogs;
        setSetting("更新服务器", "https://upd.example");
        put("updata/updata.edb", "old");
    }
    // Declared before dialogs, which keeps a pointer to it, so it is destroyed after it.
    QWidget main;
    MainWindowStandIn dialogs{&main};
};

TEST_F(RunUpdaterTest, StartsTheConfiguredUpdaterOnce) {
    put("bin/updater", "#!/bin/sh\n");
    ::chmod(at("bin/updater").c_str(), 0755);
    setSetting("升级程序", "bin\\updater");
    maintenance::runUpdater(ctx);
    ASSERT_EQ(rt::launchedForTests().size(), 1u);
    EXPECT_EQ(rt::launchedForTests()[0].kind, rt::LaunchRequest::Program);
    EXPECT_EQ(rt::launchedForTests()[0].target, "bin\\updater");
    const std::string ini = rt::dataRoot() + "\\updata.ini";
    EXPECT_EQ(rt::IniFile::read(ini, "更新", "名称"), "ABCD立店商业批零管理");
    EXPECT_EQ(rt::IniFile::read(ini, "更新", "更新地址"), "https://upd.example/other/updata/pavd.zip");
    EXPECT_EQ(rt::IniFile::read(ini, "更新", "当前版本"), "3.47.0.0");
    // The old updata.edb goes once an updater starts; the next test shows that it stays when none
    // does.
    EXPECT_FALSE(rt::exists(at("updata/updata.edb")));
}

TEST_F(RunUpdaterTest, WithoutAnUpdaterNothingStarts) {
    rt::DialogScript answers;
    answers.answerMessage(rt::kOk, "没有找到升级程序");
    maintenance::runUpdater(ctx);
    answers.verify();
    EXPECT_TRUE(rt::launchedForTests().empty());
    EXPECT_TRUE(rt::exists(at("updata/updata.edb")));
}

}  // namespace
