// The financial document print settings window over the program folder's dycc.ini: what it shows,
// the paper code it saves and reopens on, the boxes it refuses, and a save that fails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "printing/core/finance_doc_settings.h"
#include "printing/core/print_settings_file.h"
#include "printing/printing_windows.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "support/temp_dir.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace {

// Each test gets its own temporary folder as the data root, and the ini path is derived from that
// root, so a test starts without an ini file unless it writes one itself.
class FinanceDocPrintSettings : public testing::Test {
protected:
    void SetUp() override { rt::setDataRoot(dir.str()); }
    std::string ini() const { return printing::printSettingsPath(rt::dataRoot()); }
    // The fallback "(none)" tells a key that was never written from one stored with a value.
    std::string read(const char* key) const {
        return rt::IniFile::read(ini(), printing::FinanceDocSection::kSection, key, "(none)");
    }
    static std::string text(QWidget* w, const char* box) { return rt::find<QLineEdit>(w, box)->text().toStdString(); }
    static void type(QWidget* w, const char* box, const char* t) {
        rt::find<QLineEdit>(w, box)->setText(QString::fromUtf8(t));
    }
    static void click(QWidget* w, const char* name) { drive::click(rt::find<QAbstractButton>(w, name), Qt::LeftButton); }
    static rt::ComboBox* paper(QWidget* w) { return rt::find<rt::ComboBox>(w, "纸张组合框"); }
    // Runs the window as the financial document window does and drives it; returns whether the
    // window was still open when drive returned. 退出 then lets a change left unsaved go.
    bool run(const std::function<void(QWidget*)>& drive) {
        bool open = false;
        // The hook has to be registered before the window is run, because the driving happens
        // inside that call, while the window is up.
        const int hook = rt::onModalShown("FinanceDocPrintSettingsWindow", [&](QWidget* w) {
            drive(w);
            // Taken before 退出 is clicked, so the result tells what drive did to the window and not
            // how run left it.
            open = w->isVisible();
            if (!open) return;
            // Declared outside the if so that the script is still alive when the click below
            // brings up the question. The answer is added only when the window reports unsaved
            // input; after a mere look at the settings no question is expected.
            rt::DialogScript letGo;
            if (dynamic_cast<printing::FinanceDocPrintSettingsWindow&>(*w).holdsUnsavedInput())
                letGo.answerMessage(rt::kYes, "以下窗口中有尚未保存的内容：");
            click(w, "按钮2");
        });
        printing::runFinanceDocPrintSettings(&owner);
        // The hook holds references to drive and to locals of this call, so it must be gone before
        // run returns; a later run registers its own.
        rt::removeModalHook(hook);
        return open;
    }

    testsupport::TempDir dir;
    QWidget owner;
};

TEST_F(FinanceDocPrintSettings, ShowsTheDefaultsAndExitWritesNothing) {
    run([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "打印设置");
        // The line opens with its code padded to four characters, here "2" and three spaces.
        EXPECT_EQ(paper(w)->text(), "2   ：#A4纸(210x297毫米)");
        EXPECT_EQ(rt::find<rt::ComboBox>(w, "方向组合框")->text(), "0、纵向");
        EXPECT_EQ(text(w, "标题字体框"), "黑体,14");
        EXPECT_EQ(text(w, "表格字体框"), "宋体,11");
        const std::pair<const char*, const char*> shown[] = {{"行数框", "9"}, {"份数框", "1"}, {"行高框", "80"},
                                                             {"上框", "100"}, {"下框", "120"}, {"左框", "120"},
                                                             {"右框", "120"}};
        for (const auto& [box, value] : shown) EXPECT_EQ(text(w, box), value) << box;
        EXPECT_FALSE(rt::find<QCheckBox>(w, "立即打印单选框")->isChecked());
        // Leaves an unsaved change behind, so the exit in run has something to discard; the
        // missing ini file afterwards shows that neither opening nor leaving the window wrote one.
        type(w, "行数框", "12");
    });
    EXPECT_FALSE(rt::exists(ini()));
}

// The paper code is the chosen line's first four characters; a stored code of four characters
// or more reopens on the 1086 line.
TEST_F(FinanceDocPrintSettings, SavesThePaperCodeAndReopensOnItsLine) {
    // Items count from zero: item 12 stores 13 and item 9 stores 10, but item 16 stores 1086, so
    // the code can't be worked out from the position. The last case goes from a four-digit code
    // back to "1", which must read back without its padding.
    struct Case {
        int item;
        const char* code;
    } cases[] = {{12, "13"}, {9, "10"}, {16, "1086"}, {0, "1"}};
    // The cases share one ini file, so from the second on the window opens on the code saved by
    // the case before and has to replace it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const bool open = run([&](QWidget* w) {
            paper(w)->setCurrent(c.item);
            rt::find<rt::ComboBox>(w, "方向组合框")->setCurrent(1);
            rt::find<QCheckBox>(w, "立即打印单选框")->setChecked(true);
            click(w, "按钮1");
        });
        EXPECT_FALSE(open) << "a save closes the window";
        EXPECT_EQ(read("纸张"), c.code);
        EXPECT_EQ(read("方向"), "1");
        EXPECT_EQ(read("立即打印"), "是");
        EXPECT_EQ(printing::FinanceDocSection(ini()).paperCode(), std::stoi(c.code));
        // A second window reads the file afresh, so the choice it shows comes from the stored code
        // and not from the first window's state.
        run([&](QWidget* w) { EXPECT_EQ(paper(w)->current(), c.item); });
    }
}

// A stored code that names no line leaves the list without a choice, and saving keeps the code.
TEST_F(FinanceDocPrintSettings, AnUnknownPaperCodeIsKept) {
    ASSERT_TRUE(rt::IniFile::write(ini(), printing::FinanceDocSection::kSection, "纸张", "40"));
    run([&](QWidget* w) {
        // With no current line there are no four characters to take a code from, so the save has
        // to leave the stored 40 alone.
        EXPECT_EQ(paper(w)->current(), -1);
        click(w, "按钮1");
    });
    EXPECT_EQ(read("纸张"), "40");
}

TEST_F(FinanceDocPrintSettings, BoxesThatWouldBreakThePrintoutAreRefused) {
    // One way of being wrong per box: zero rows, a negative count, a letter O after the 8, a
    // fraction, and an empty box.
    struct Case {
        const char* box;
        const char* typed;
        const char* refusal;
    } cases[] = {{"行数框", "0", "填写有误：表格每页行数"}, {"份数框", "-1", "填写有误：打印份数"},
                 {"行高框", "8O", "填写有误：表格行高"},     {"上框", "1.5", "填写有误：上"},
                 {"右框", "", "填写有误：右"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, c.refusal);
        const bool open = run([&](QWidget* w) {
            type(w, c.box, c.typed);
            click(w, "按钮1");
        });
        EXPECT_TRUE(open);
        // Counted after run has also left the window. The question about the unsaved box is
        // answered by run's own script, so only the refusal may be counted here.
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_FALSE(rt::exists(ini()));
    }
}

// A font holding a control character is refused in the key's words; numbers typed in full-width
// digits are stored as the numbers they read as.
TEST_F(FinanceDocPrintSettings, FontsRefuseControlsAndNumbersAreStoredPlain) {
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "填写有误：标题字体不能含制表符");
        const bool open = run([&](QWidget* w) {
            type(w, "标题字体框", "黑体\t,14");
            click(w, "按钮1");
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_FALSE(rt::exists(ini()));
    }
    run([&](QWidget* w) {
        type(w, "上框", "１２０");
        type(w, "行数框", "８");
        click(w, "按钮1");
    });
    EXPECT_EQ(read("上"), "120");
    EXPECT_EQ(read("行数"), "8");
}

TEST_F(FinanceDocPrintSettings, AFailedSaveSaysSoAndChangesNothing) {
    // Gives the file a value to keep, and makes sure it exists before its permissions are changed.
    ASSERT_TRUE(rt::IniFile::write(ini(), printing::FinanceDocSection::kSection, "行数", "7"));
    const std::string native = rt::IniFile::resolve(ini());
    // Without a perm_options argument this replaces the whole mode, leaving the owner read access
    // only, so the reads at the end of the test still work.
    std::filesystem::permissions(native, std::filesystem::perms::owner_read);
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "保存失败");
    const bool open = run([&](QWidget* w) {
        type(w, "行数框", "20");
        click(w, "按钮1");
    });
    // Write access is put back before the checks, since a failing ASSERT would leave the test at
    // once.
    std::filesystem::permissions(native, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_TRUE(open);
    // An ASSERT, because the next line indexes the first message.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_EQ(read("行数"), "7");
    // 纸张 was not in the file beforehand, so finding it now would mean that part of the failed save
    // got through.
    EXPECT_EQ(read("纸张"), "(none)");
}

// 退出 or the close over a box, choice or tick changed and not saved asks first.
TEST_F(FinanceDocPrintSettings, ClosingOverAnUnsavedSettingAsksFirst) {
    // Compares the whole file rather than one key, so a write to some other setting would show
    // too; a file that can't be read counts as "(none)".
    const auto stored = [this] { return rt::readAll(rt::IniFile::resolve(ini())).value_or("(none)"); };
    const auto open = [] {
        return std::unique_ptr<rt::Window>(
            new printing::FinanceDocPrintSettingsWindow(printing::printSettingsPath(rt::dataRoot())));
    };
    const auto save = [](rt::Window& w) { click(&w, "按钮1"); };
    // Each subject gives a label, how to open the window, the change to make, how to save, what is
    // stored, and a check that the change is still showing. The values differ from the defaults,
    // such as 12 rows against 9, so each one is a real change.
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"a box", open, [](rt::Window& w) { type(&w, "行数框", "12"); }, save, stored,
         [](rt::Window& w) { return text(&w, "行数框") == "12"; }},
        {"the paper", open, [](rt::Window& w) { paper(&w)->setCurrent(9); }, save, stored,
         [](rt::Window& w) { return paper(&w)->current() == 9; }},
        {"the tick", open, [](rt::Window& w) { rt::find<QCheckBox>(&w, "立即打印单选框")->setChecked(true); }, save,
         stored, [](rt::Window& w) { return rt::find<QCheckBox>(&w, "立即打印单选框")->isChecked(); }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

}  // namespace
