// The backup window driven by its controls over a program folder of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <random>

#include "../core/backup_fixture.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/backup_window.h"
#include "runtime/data/data_cipher.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "support/ui_drive.h"

namespace maintenancetest {
namespace {

// Runs the real backup window over the folder that BackupTest prepares. A test first writes the
// settings it needs, then calls open, then reaches the widgets by object name through control;
// watchProgress needs the opened window too. Message and folder dialogs are answered by an
// rt::DialogScript that lives in the test's scope, so a click returns with the whole job done.
class BackupWindowTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        ctx.dbPieceKey = "backup-test-key";
        // The password goes in encrypted under dbPieceKey and then hex-encoded, so the key has to
        // be set before this line.
        ctx.dbKeyPieces = {common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
        ctx.userDataFolder = dir.str() + "\\lykt";
    }
    maintenance::BackupWindow* open() {
        window = maintenance::openBackupWindow(ctx);
        return window;
    }
    // The window goes before the base fixture does. The QPointer is null if the window was never
    // opened or has already been deleted, and then there is nothing to destroy.
    void TearDown() override {
        if (window) window->destroyWindow();
        QApplication::processEvents();
        BackupTest::TearDown();
    }
    // Call open first. A missing control is recorded as a failure under its name, but null is
    // still returned, so a caller that uses the result directly crashes right after that message.
    template <class T>
    T* control(const char* name) {
        T* c = drive::find<T>(window, name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Watches the bar: every move while the buttons are disabled, and any move while they are not.
    void watchProgress() {
        window->setProgressWatcher([this](int p) {
            moves.push_back(p);
            // Counts buttons, not moves: one move with all four enabled adds 4. The tests
            // therefore compare the count only with 0.
            for (const char* b : {"备份按钮", "恢复按钮", "恢复按钮1", "按钮2"})
                if (control<QPushButton>(b)->isEnabled()) ++movesWithButtonsOn;
            // The bar must already show the new value when the watcher is called.
            EXPECT_EQ(control<QProgressBar>("进度条1")->value(), p);
        });
    }

    common::ModuleContext ctx;
    QPointer<maintenance::BackupWindow> window;
    std::vector<int> moves;
    int movesWithButtonsOn = 0;
};

TEST_F(BackupWindowTest, ShowsTheBackupsAndSwitchesTheAutomaticOnes) {
    ASSERT_TRUE(setting("备份目录", "路径", target.str()));
    ASSERT_TRUE(setting("自动备份", "备份时间2", "2026年4月1日 18:00:00"));
    open();
    rt::Grid& g = window->backupGrid();
    // Row 0 holds the headings, so four rows mean three backups, in rows 1 to 3.
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.text(0, 0), "备份名称");
    EXPECT_EQ(g.text(0, 2), "是否恢复");
    EXPECT_EQ(g.text(1, 0), "上次手动备份");
    EXPECT_EQ(g.text(2, 0), "今天首次登陆自动备份");
    EXPECT_EQ(g.text(3, 1), "2026年4月1日 18:00:00");
    EXPECT_EQ(g.text(2, 1), "");
    EXPECT_EQ(g.cellKind(2, 2), rt::CellKind::Check);
    EXPECT_EQ(control<QLineEdit>("编辑框1")->text().toStdString(), target.str());
    // Missing keys show "关闭".
    EXPECT_EQ(control<QComboBox>("组合框1")->currentText(), QStringLiteral("关闭"));
    EXPECT_EQ(control<QComboBox>("组合框2")->currentText(), QStringLiteral("关闭"));
    // QComboBox emits activated only for a user's choice, so the test emits it itself. The index
    // is what gets stored: entry 0 writes "0" and entry 1 writes "1". In the two-argument reads
    // below, "1" is the key, not the expected value.
    emit control<QComboBox>("组合框1")->activated(0);
    EXPECT_EQ(setting("是否开机备份", "1"), "0");
    emit control<QComboBox>("组合框2")->activated(1);
    EXPECT_EQ(setting("是否关机备份", "1"), "1");

    // At most one row ticked.
    g.setChecked(2, 2, true);
    g.setChecked(3, 2, true);
    EXPECT_FALSE(g.checked(2, 2));
    EXPECT_TRUE(g.checked(3, 2));

    // 打开 puts the chosen folder in the edit box; cancelling empties it.
    rt::DialogScript script;
    script.answerFolder("/srv/elsewhere").answerFolder("");
    drive::click(window, "按钮2");
    EXPECT_EQ(control<QLineEdit>("编辑框1")->text(), QStringLiteral("/srv/elsewhere"));
    drive::click(window, "按钮2");
    EXPECT_EQ(control<QLineEdit>("编辑框1")->text(), QString());
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, maintenance::kChooseFolderPrompt);
}

TEST_F(BackupWindowTest, TheManualBackupChecksItsFolderAndShowsItsProgress) {
    open();
    watchProgress();
    auto* folder = control<QLineEdit>("编辑框1");
    {
        // The first click finds the edit box empty, the second finds a data folder in it. Each
        // gives its own message, in this order.
        rt::DialogScript script;
        drive::click(window, "备份按钮");
        folder->setText(QString::fromStdString(at("spk")));
        drive::click(window, "备份按钮");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{maintenance::kNoBackupFolder, maintenance::kWrongFolder}));
    }
    // Both refusals must come before any work: the bar has not moved and the refused folder was
    // not saved.
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(setting("备份目录", "路径"), "");

    // Fixed before the click, so that the time shown in row 1 can be compared exactly; its hour
    // has no leading zero.
    rt::setClockForTests([] { return rt::DateTime{2026, 4, 5, 9, 30, 0}; });
    folder->setText(QString::fromStdString(target.str()));
    rt::DialogScript script;
    drive::click(window, "备份按钮");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{maintenance::kBackupDone});
    EXPECT_EQ(window->backupGrid().text(1, 1), "2026年4月5日 9:30:00");
    EXPECT_EQ(control<QLabel>("标签3")->text(), QString::fromUtf8(maintenance::kBackupDone));
    EXPECT_EQ(control<QProgressBar>("进度条1")->value(), 100);
    EXPECT_TRUE(fs::exists(target.path() / "main.zb"));
    EXPECT_GE(moves.size(), 10u);
    EXPECT_EQ(movesWithButtonsOn, 0);
    EXPECT_TRUE(control<QPushButton>("备份按钮")->isEnabled());
}

TEST_F(BackupWindowTest, TheBarMovesWhileALargeFileIsPacked) {
    // 20 MB that do not pack away, so the archive takes a while to write.
    std::string big(20u << 20, '\0');
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    for (auto& c : big) c = static_cast<char>(random());
    put("gzk/big.dat", big);
    open();
    watchProgress();
    control<QLineEdit>("编辑框1")->setText(QString::fromStdString(target.str()));
    rt::DialogScript script;
    drive::click(window, "备份按钮");
    ASSERT_EQ(script.shownTexts(), std::vector<std::string>{maintenance::kBackupDone});
    // Packing is the second half of the bar; the one large entry alone moves it many times.
    const auto packing = std::count_if(moves.begin(), moves.end(), [](int p) { return p > 50 && p < 100; });
    // Only 51 to 99 are counted, so neither the halfway value nor the final 100 can help to reach
    // 20.
    EXPECT_GE(packing, 20);
    EXPECT_EQ(movesWithButtonsOn, 0);
}

TEST_F(BackupWindowTest, RestoreAsksForARowAndConfirmation) {
    open();
    rt::Grid& g = window->backupGrid();
    {
        rt::DialogScript script;
        drive::click(window, "恢复按钮");
        // Row 2 has no backup behind it, so ticking it changes the answer from "no row" to "no
        // data". The tick stays until row 1 is ticked further down.
        g.setChecked(2, 2, true);
        drive::click(window, "恢复按钮");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{maintenance::kNoRowTicked, maintenance::kNoBackupData}));
    }
    // A manual backup, a change, then the restore of row 1.
    control<QLineEdit>("编辑框1")->setText(QString::fromStdString(target.str()));
    {
        rt::DialogScript script;
        drive::click(window, "备份按钮");
    }
    // Read before the restore, because the question must name this time.
    const std::string time = window->backupGrid().text(1, 1);
    // Changed after the backup: the archive holds "roster v1" and the disk "roster v2", so the
    // file's text tells whether a restore ran.
    put("rsk/hmc.edb", "roster v2");
    g.setChecked(1, 2, true);
    EXPECT_FALSE(g.checked(2, 2));
    {
        rt::DialogScript script;
        script.answerMessage(rt::kCancel, "数据将要还原到");
        drive::click(window, "恢复按钮");
    }
    EXPECT_EQ(files(dir.path()).at("rsk/hmc.edb"), "roster v2");
    // Watched only from here, so moves holds the restore's steps and none of the backup's.
    watchProgress();
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "数据将要还原到");
    drive::click(window, "恢复按钮");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{maintenance::restoreQuestion(time), maintenance::kRestoreDone}));
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown()[0].buttons, rt::kButtonsOkCancel);
    EXPECT_EQ(files(dir.path()).at("rsk/hmc.edb"), "roster v1");
    EXPECT_FALSE(moves.empty());
    EXPECT_EQ(movesWithButtonsOn, 0);
}

TEST_F(BackupWindowTest, AStartMakesTheDueBackupOnceAndTheExitBackupItsOwnArchive) {
    ASSERT_TRUE(setting("是否开机备份", "1", "0"));
    // The last backup lies on an earlier day than the clock set below, 20 March against 5 April,
    // so one is due at this start.
    ASSERT_TRUE(setting("自动备份", "备份时间1", "2026年3月20日 9:00:00"));
    rt::setClockForTests([] { return rt::DateTime{2026, 4, 5, 10, 0, 0}; });
    maintenance::backupAtStartup(ctx, "ABCD立店商业批零管理3.47.0.0");
    EXPECT_TRUE(fs::is_directory(dir.path() / "bfk"));
    EXPECT_EQ(archiveTop(at("zdbf/main1.zb")), sortedDataFolders());
    EXPECT_EQ(setting("自动备份", "备份时间1"), "2026年4月5日 10:00:00");
    // With the archive gone and the clock unchanged, a second backup on the same day would show as
    // a new main1.zb.
    fs::remove(at("zdbf/main1.zb"));
    maintenance::backupAtStartup(ctx, "ABCD立店商业批零管理3.47.0.0");
    EXPECT_FALSE(fs::exists(at("zdbf/main1.zb")));

    // Called directly, without the exit switch being set in this test. It writes main2.zb, apart
    // from the start's main1.zb.
    maintenance::runAutoBackup(ctx, maintenance::BackupKind::Exit);
    EXPECT_EQ(archiveTop(at("zdbf/main2.zb")), sortedDataFolders());
}

}  // namespace
}  // namespace maintenancetest
