// The points rule window shows the stored rule and saves it in place.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "../core/partners_fixture.h"
#include "partners/ui/points_rule_window.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "support/ui_drive.h"
#include "support/unsaved_close.h"

namespace partnerstest {
namespace {

using PointsRuleWindowTest = PartnersFixture;

// Runs the points rule window against the fixture's table and checks both the boxes and the stored
// rows. The first test saves twice from one window, then builds a second window to prove that the
// rule is read back from the table. The second hands a shared close check the steps it needs:
// build the window, type, save, read the rows and confirm that the typed text is still there.
TEST_F(PointsRuleWindowTest, SavingTwiceKeepsOneRecordAndTheWindowShowsIt) {
    auto window = std::make_unique<partners::PointsRuleWindow>(module());
    const char* boxes[] = {"编辑框1", "编辑框2", "编辑框3", "编辑框4"};
    for (const char* b : boxes) EXPECT_TRUE(rt::find<QLineEdit>(window.get(), b)->text().isEmpty());
    const char* typed[] = {"100", "1", "1", "10"};
    for (int i = 0; i < 4; ++i) rt::find<QLineEdit>(window.get(), boxes[i])->setText(typed[i]);
    {
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(window.get(), "按钮1"), Qt::LeftButton);
        // Only the fourth box changes between the saves, so a single stored row ending in 20 shows
        // that the second save replaced the first instead of adding a row.
        rt::find<QLineEdit>(window.get(), "编辑框4")->setText("20");
        drive::click(rt::find<QPushButton>(window.get(), "按钮1"), Qt::LeftButton);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存完成", "保存完成"}));
    }
    EXPECT_EQ(rows(partners::pointsRuleTable().programPath()),
              (std::vector<std::vector<std::string>>{{"100", "1", "1", "20"}}));
    // The new window is built before the assignment destroys the old one, so its boxes can only be
    // filled from the stored rule.
    window = std::make_unique<partners::PointsRuleWindow>(module());
    EXPECT_EQ(rt::find<QLineEdit>(window.get(), "编辑框4")->text().toStdString(), "20");
    EXPECT_EQ(rt::find<QLineEdit>(window.get(), "编辑框1")->text().toStdString(), "100");
}

// Closing over a typed, unsaved rule asks first; as loaded, or saved, it closes without a question.
TEST_F(PointsRuleWindowTest, ClosingOverATypedRuleAsksFirst) {
    const auto box = [](rt::Window& w) { return rt::find<QLineEdit>(&w, "编辑框1"); };
    testsupport::expectCloseAsksOverUnsavedInput({
        "积分设置",
        [&] { return std::make_unique<partners::PointsRuleWindow>(module()); },
        [&](rt::Window& w) {
            const char* typed[] = {"100", "1", "1", "10"};
            // i + 1 turns indexes 0 to 3 into the box names 编辑框1 to 编辑框4.
            for (int i = 0; i < 4; ++i) drive::type(rt::find<QLineEdit>(&w, "编辑框" + std::to_string(i + 1)), typed[i]);
        },
        [](rt::Window& w) { drive::click(rt::find<QPushButton>(&w, "按钮1"), Qt::LeftButton); },
        [&] { return testsupport::joinedRows(rows(partners::pointsRuleTable().programPath())); },
        [&](rt::Window& w) { return box(w)->text() == "100"; },
    });
}

}  // namespace
}  // namespace partnerstest
