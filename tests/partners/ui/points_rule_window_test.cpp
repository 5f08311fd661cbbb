// The points rule window shows the stored rule and saves it in place.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "../core/partners_fixture.h"
#include "partners/ui/points_rule_window.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "support/ui_drive.h"

namespace partnerstest {
namespace {

using PointsRuleWindowTest = PartnersFixture;

TEST_F(PointsRuleWindowTest, SavingTwiceKeepsOneRecordAndTheWindowShowsIt) {
    auto window = std::make_unique<partners::PointsRuleWindow>(module());
    const char* boxes[] = {"编辑框1", "编辑框2", "编辑框3", "编辑框4"};
    for (const char* b : boxes) EXPECT_TRUE(rt::find<QLineEdit>(window.get(), b)->text().isEmpty());
    const char* typed[] = {"100", "1", "1", "10"};
    for (int i = 0; i < 4; ++i) rt::find<QLineEdit>(window.get(), boxes[i])->setText(typed[i]);
    {
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(window.get(), "按钮1"), Qt::LeftButton);
        rt::find<QLineEdit>(window.get(), "编辑框4")->setText("20");
        drive::click(rt::find<QPushButton>(window.get(), "按钮1"), Qt::LeftButton);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存完成", "保存完成"}));
    }
    EXPECT_EQ(rows(partners::pointsRuleTable().programPath()),
              (std::vector<std::vector<std::string>>{{"100", "1", "1", "20"}}));
    window = std::make_unique<partners::PointsRuleWindow>(module());
    EXPECT_EQ(rt::find<QLineEdit>(window.get(), "编辑框4")->text().toStdString(), "20");
    EXPECT_EQ(rt::find<QLineEdit>(window.get(), "编辑框1")->text().toStdString(), "100");
}

}  // namespace
}  // namespace partnerstest
