// The transfer window driven by its controls over a program folder of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "../core/backup_fixture.h"
#include "common/ui/kit_facade.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/transfer_window.h"
#include "runtime/data/data_cipher.h"
#include "runtime/ui/dialogs.h"
#include "support/ui_drive.h"

namespace maintenancetest {
namespace {

using maintenance::TransferWindow;

// Opens the transfer window on a temporary program folder and works it through its tabs, folder
// boxes and buttons. Exports go to the separate target folder as out.zb, and the import tests read
// that archive back and compare files by content. The helpers select the right tab before filling
// its box, because the export and import buttons are enabled only on their own tab. watchProgress
// has to be called before the run it observes, and its records add up over the whole test.
class TransferWindowTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        ctx.dbPieceKey = "transfer-test-key";
        // Encrypted with the piece key set just above, so the key has to be assigned first.
        ctx.dbKeyPieces = {common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
        ctx.userDataFolder = dir.str() + "\\lykt";
        // The opener returns a more general type; the cast holds as long as it really creates a
        // TransferWindow.
        window = static_cast<TransferWindow*>(maintenance::openTransferWindow(ctx));
        ASSERT_NE(window.data(), nullptr);
    }
    void TearDown() override {
        // Skipped when the test itself closed the window and it is already gone.
        if (window) window->destroyWindow();
        // Lets pending events, such as a deferred deletion, run before the base fixture takes down
        // its folders.
        QApplication::processEvents();
        BackupTest::TearDown();
    }
    template <class T = QPushButton>
    T* control(const char* name) {
        T* c = drive::find<T>(window, name);
        // Puts the control's name in the failure, which a bare null check would not show.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    bool enabled(const char* name) { return control(name)->isEnabled(); }
    // Follows the bar: every value, and whether a button could be clicked while it moved.
    void watchProgress() {
        // With the window as context object, the connection ends when the window does.
        QObject::connect(control<QProgressBar>("进度条1"), &QProgressBar::valueChanged, window, [this](int v) {
            moves.push_back(v);
            // Both ends are exempt, since the buttons may rightly be enabled before the start and
            // after the finish.
            if (v > 0 && v < 100)
                for (const char* b : {"按钮1", "按钮2", "按钮3", "按钮8", "按钮9"})
                    if (enabled(b)) ++movesWithButtonsOn;
        });
    }
    void showTab(int tab) { window->surface().setCurrentTab(window->tabControl(), tab); }
    void exportTo(const std::string& folder) {
        showTab(TransferWindow::kExportTab);
        control<QLineEdit>("编辑框1")->setText(QString::fromStdString(folder));
        rt::DialogScript script;
        drive::click(window, "按钮8");
        // The success text contains the folder, so this also shows that the box's content was
        // used. Any additional dialog would break the exact match.
        ASSERT_EQ(script.shownTexts(), std::vector<std::string>{"数据导出到" + folder + "成功"});
    }
    void chooseImportFolder(const std::string& folder) {
        showTab(TransferWindow::kImportTab);
        control<QLineEdit>("编辑框2")->setText(QString::fromStdString(folder));
    }

    common::ModuleContext ctx;
    // Clears itself when the window is destroyed, so TearDown and the close check can test it.
    QPointer<TransferWindow> window;
    std::vector<int> moves;
    int movesWithButtonsOn = 0;
};

TEST_F(TransferWindowTest, TheTabsSwitchTheButtonsAndThePages) {
    common::KitSurface& kit = window->surface();
    const int tabs = window->tabControl();
    EXPECT_EQ(kit.tabCount(tabs), 2);
    EXPECT_EQ(kit.currentTab(tabs), TransferWindow::kExportTab);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(maintenance::kTransferWindowTitle));
    // It opens ready to export.
    EXPECT_TRUE(enabled("按钮8"));
    EXPECT_FALSE(enabled("按钮9"));
    EXPECT_TRUE(kit.visible(window->exportLabel()));
    EXPECT_FALSE(kit.visible(window->importLabel()));
    // isHidden asks about the box's own hidden state, so the answer does not depend on whether its
    // parents are on screen.
    EXPECT_FALSE(control<QLineEdit>("编辑框1")->isHidden());
    EXPECT_TRUE(control<QLineEdit>("编辑框2")->isHidden());

    showTab(TransferWindow::kImportTab);
    EXPECT_FALSE(enabled("按钮8"));
    EXPECT_TRUE(enabled("按钮9"));
    EXPECT_TRUE(kit.visible(window->importLabel()));
    EXPECT_FALSE(kit.visible(window->exportLabel()));
    EXPECT_FALSE(control<QLineEdit>("编辑框2")->isHidden());
    EXPECT_TRUE(control("按钮3")->isHidden());
    EXPECT_EQ(kit.caption(window->importLabel()), "导入数据位置：");

    // Each 打开 fills its own box; a cancel empties it.
    rt::DialogScript script;
    // Answers are used in the order they are queued: import folder, export folder, then an empty
    // string that stands for a cancel.
    script.answerFolder("/srv/from").answerFolder("/srv/to").answerFolder("");
    drive::click(window, "按钮2");
    showTab(TransferWindow::kExportTab);
    drive::click(window, "按钮3");
    EXPECT_EQ(control<QLineEdit>("编辑框2")->text(), QStringLiteral("/srv/from"));
    EXPECT_EQ(control<QLineEdit>("编辑框1")->text(), QStringLiteral("/srv/to"));
    drive::click(window, "按钮3");
    EXPECT_EQ(control<QLineEdit>("编辑框1")->text(), QString());
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].text, maintenance::kChooseImportFolderPrompt);
    EXPECT_EQ(script.shown()[1].text, maintenance::kChooseExportFolderPrompt);

    drive::click(window, "按钮1");
    QApplication::processEvents();
    // Closing may destroy the window or merely hide it; either is accepted.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(TransferWindowTest, APressOnTheImportHeaderSwitchesToImport) {
    // The strip runs along the top of the tab control at (16, 56), the "数据导入" header first.
    drive::click(window, Qt::LeftButton, {}, QPoint(24, 62));
    // The press at (24, 62) lies 8 pixels right of and 6 below the strip's corner, inside the
    // first header.
    EXPECT_EQ(window->surface().currentTab(window->tabControl()), TransferWindow::kImportTab);
    EXPECT_TRUE(enabled("按钮9"));
    EXPECT_FALSE(enabled("按钮8"));
    EXPECT_FALSE(control<QLineEdit>("编辑框2")->isHidden());
    EXPECT_TRUE(control<QLineEdit>("编辑框1")->isHidden());
    // Beside the headers, on the page, nothing changes.
    drive::click(window, Qt::LeftButton, {}, QPoint(300, 100));
    // A press at (300, 100) is below the strip, so the tab chosen before has to stay.
    EXPECT_EQ(window->surface().currentTab(window->tabControl()), TransferWindow::kImportTab);
}

TEST_F(TransferWindowTest, TheExportChecksItsFolderAndShowsItsProgress) {
    {
        rt::DialogScript script;
        drive::click(window, "按钮8");
        // hsk is a folder of the program itself, which the export refuses as a destination; the
        // first press, with an empty box, brings the other message.
        control<QLineEdit>("编辑框1")->setText(QString::fromStdString(at("hsk")));
        drive::click(window, "按钮8");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{maintenance::kNoExportFolder, maintenance::kWrongFolder}));
    }
    // The refused export must not have left its zc folder behind.
    EXPECT_FALSE(fs::exists(dir.path() / "hsk" / "zc"));
    watchProgress();
    exportTo(target.str());
    EXPECT_EQ(archiveTop(target.file("out.zb")).size(), 12u);
    // After a successful export only the archive counts; the zc folder is gone from the target as
    // well.
    EXPECT_FALSE(fs::exists(target.path() / "zc"));
    EXPECT_FALSE(moves.empty());
    EXPECT_TRUE(std::is_sorted(moves.begin(), moves.end()));
    EXPECT_EQ(control<QProgressBar>("进度条1")->value(), 100);
    EXPECT_EQ(movesWithButtonsOn, 0);
    // The buttons come back as the tab has them.
    EXPECT_TRUE(enabled("按钮8"));
    EXPECT_FALSE(enabled("按钮9"));
}

TEST_F(TransferWindowTest, TheImportAsksTwiceAndKeepsTheOperatorsOnNo) {
    exportTo(target.str());
    // Changed after the export, so the archive holds v1 and the program folder v2. Without this
    // difference an import could not be told from no import.
    put("rsk/hmc.edb", "roster v2");
    put("lykt/pswd.edb", "this installation's operators");
    {
        rt::DialogScript script;
        showTab(TransferWindow::kImportTab);
        drive::click(window, "按钮9");
        // The first press had an empty box; this folder exists but is not accepted as an import
        // source.
        chooseImportFolder(unpacked.str());
        drive::click(window, "按钮9");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{maintenance::kNoImportFolder, maintenance::kWrongFolder}));
    }
    chooseImportFolder(target.str());
    {
        rt::DialogScript script;
        script.answerMessage(rt::kCancel, maintenance::kImportQuestion);
        drive::click(window, "按钮9");
        EXPECT_EQ(script.shown().at(0).buttons, rt::kButtonsOkCancel);
    }
    // Cancel at the first question leaves the newer roster untouched.
    EXPECT_EQ(files(dir.path()).at("rsk/hmc.edb"), "roster v2");

    // Started only now, so the moves of the earlier export are not counted with those of the
    // import.
    watchProgress();
    {
        rt::DialogScript script;
        // The first answer starts the import and the second declines the operators: the roster
        // returns to v1 while pswd.edb keeps this installation's content.
        script.answerMessage(rt::kOk, maintenance::kImportQuestion).answerMessage(rt::kNo, "操作员");
        drive::click(window, "按钮9");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{maintenance::kImportQuestion,
                                                                 maintenance::kImportUserDataQuestion,
                                                                 maintenance::kImportDone}));
        EXPECT_EQ(script.shown().at(1).buttons, rt::kButtonsYesNo);
    }
    EXPECT_EQ(files(dir.path()).at("rsk/hmc.edb"), "roster v1");
    EXPECT_EQ(files(dir.path()).at("lykt/pswd.edb"), "this installation's operators");
    // Importing does not use up the archive, which is what lets the second import below run.
    EXPECT_TRUE(fs::exists(target.path() / "out.zb"));
    EXPECT_FALSE(moves.empty());
    EXPECT_EQ(movesWithButtonsOn, 0);
    EXPECT_TRUE(enabled("按钮9"));

    rt::DialogScript script;
    script.answerMessage(rt::kOk, maintenance::kImportQuestion).answerMessage(rt::kYes, "操作员");
    drive::click(window, "按钮9");
    EXPECT_EQ(script.shownTexts().back(), maintenance::kImportDone);
    // With yes to the operators, the exported pswd.edb replaces the local one.
    EXPECT_EQ(files(dir.path()).at("lykt/pswd.edb"), "operators");
}

TEST_F(TransferWindowTest, AnArchiveWithAnEscapingEntryIsNotImported) {
    // The two ordinary entries come first, so an import that unpacked as it went would already
    // have changed the roster when it reached ../x.
    makeArchive(target.file("out.zb"), {{"rsk/hmc.edb", "bad"}, {"lykt/pswd.edb", "bad"}, {"../x", "escape"}});
    const auto before = files(dir.path());
    chooseImportFolder(target.str());
    rt::DialogScript script;
    script.answerMessage(rt::kOk, maintenance::kImportQuestion);
    drive::click(window, "按钮9");
    // Refused before anything is asked about the operators.
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{maintenance::kImportQuestion, maintenance::kImportFailed}));
    // Compares the whole program folder with the snapshot, names and contents, not just the files
    // named in the archive.
    EXPECT_EQ(files(dir.path()), before);
    EXPECT_TRUE(enabled("按钮9"));
}

}  // namespace
}  // namespace maintenancetest
