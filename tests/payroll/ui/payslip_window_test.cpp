// The payslip window over a salary sheet grid: its layout, its widths and its print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include "payroll/payroll_windows.h"
#include "payroll/ui/payslip_window.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/test_mode.h"
#include "support/ui_drive.h"

namespace {

// Four employees, one earning, one deduction, laid out as the payroll window shows a sheet.
void fillSheet(rt::Grid& g) {
    const std::vector<std::vector<std::string>> rows{{"姓名", "应发项目", "应扣项目", "合计"},
                                                     {"", "底薪", "社保", ""},
                                                     {"甲", "2500", "180.25", "2319.75"},
                                                     {"乙", "2000", "150", "1850"},
                                                     {"丙", "1800.5", "", "1800.5"},
                                                     {"丁", "", "12.3", "-12.3"},
                                                     {"累计", "6300.5", "342.55", "5957.95"}};
    g.setColCount(4);
    g.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) g.setRowTexts(static_cast<int>(r), rows[r]);
    g.setCellKind({2, 1, 5, 3}, rt::CellKind::Numeric, 2);
}

TEST(PayslipWindowTest, CopiesTheSheetOnceIntoFourRowsPerEmployeeAndPrintsThem) {
    rt::Grid sheet;
    sheet.resize(600, 300);
    fillSheet(sheet);
    payroll::PayslipWindow w(sheet);
    EXPECT_EQ(w.caption(), "工资条打印");
    rt::Grid& g = w.grid();
    ASSERT_EQ(g.rowCount(), 16);
    ASSERT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.text(8, 1), "应发项目");
    EXPECT_EQ(g.text(8, 2), "应扣项目");
    EXPECT_TRUE(g.bold(8, 0));
    EXPECT_EQ(g.text(9, 0), "姓名");
    EXPECT_EQ(g.text(9, 3), "合计");
    EXPECT_EQ(g.text(10, 0), "丙");
    EXPECT_EQ(g.text(10, 1), "1800.5");
    EXPECT_EQ(g.cellKind(10, 1), rt::CellKind::Numeric);
    EXPECT_EQ(g.decimals(10, 1), 2);
    EXPECT_EQ(g.text(11, 0), "----裁剪线" + std::string(99, '-'));
    EXPECT_EQ(g.text(11, 3), g.text(11, 0));  // the cut line is one merged cell

    // A later edit of the sheet is not carried over.
    sheet.setText(2, 1, "9999");
    EXPECT_EQ(g.text(2, 1), "2500");

    rt::printSinkForTests().clear();
    drive::click(&w, "按钮1");
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    EXPECT_EQ(rt::printSinkForTests().lastJob()->pages.front().title, "");
    rt::printSinkForTests().clear();
}

// The payroll window's sheet heads its earnings and deductions with one merged cell each; the
// payslips head each group once, above its first column, and the window opens maximised over the
// payroll window it was opened from.
TEST(PayslipWindowTest, MergedHeadingsHeadTheirFirstColumnOnlyAndTheWindowOpensMaximised) {
    QWidget owner;
    owner.resize(900, 600);
    owner.show();
    rt::Grid sheet(&owner);
    const std::vector<std::vector<std::string>> rows{{"姓名", "应发项目", "", "应扣项目", "", "合计"},
                                                     {"", "底薪", "奖金", "社保", "个税", ""},
                                                     {"甲", "2500", "300", "180", "20", "2600"},
                                                     {"累计", "2500", "300", "180", "20", "2600"}};
    sheet.setColCount(6);
    sheet.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) sheet.setRowTexts(static_cast<int>(r), rows[r]);
    // As the payroll window merges them.
    for (const rt::GridRange& m : {rt::GridRange{0, 0, 2, 1}, rt::GridRange{0, 5, 2, 1}, rt::GridRange{0, 1, 1, 2},
                                   rt::GridRange{0, 3, 1, 2}})
        ASSERT_TRUE(sheet.merge(m));

    QWidget* opened = payroll::openPayslipWindow(sheet, &owner);
    ASSERT_NE(opened, nullptr);
    auto* w = qobject_cast<payroll::PayslipWindow*>(opened);
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    rt::Grid& g = w->grid();
    std::vector<std::string> headings, titles;
    for (int c = 0; c < g.colCount(); ++c) {
        headings.push_back(g.text(0, c));
        titles.push_back(g.text(1, c));
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"", "应发项目", "", "应扣项目", "", ""}));
    EXPECT_EQ(titles, (std::vector<std::string>{"姓名", "底薪", "奖金", "社保", "个税", "合计"}));
    // Maximised as the screen shows it, not only as the widget was asked.
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_TRUE(w->windowHandle()->windowStates() & Qt::WindowMaximized);
    delete w;
}

}  // namespace
