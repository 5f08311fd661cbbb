// The column display dialog over the customer list: its lines start from the stored widths, a
// column shown again takes its re-show width, and the stored text follows.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "../core/partners_fixture.h"
#include "partners/ui/column_visibility_dialog.h"
#include "partners/ui/customer_window.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "support/ui_drive.h"

namespace partnerstest {
namespace {

using partners::CustomerButton;

class ColumnVisibilityDialogTest : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        partners::CustomerRecord c = customer("800001", "甲", "零售");
        c.cardPassword = partners::hashCardPassword("1234");
        c.points = 45;
        addCustomer(c);
        // The fixture owns the module; the window only borrows it.
        window_ = std::make_unique<partners::CustomerWindow>(
            std::shared_ptr<partners::PartnersModule>(&module_, [](partners::PartnersModule*) {}));
    }
    void TearDown() override {
        window_.reset();
        PartnersFixture::TearDown();
    }
    // Runs 列调整 with hook acting on the dialog's lines before 保存设置.
    void adjustColumns(const std::function<void(partners::ColumnVisibilityWindow&, rt::CheckedListBox&)>& act) {
        bool opened = false;
        rt::onModalShown("ColumnVisibilityWindow", [&](QWidget* w) {
            opened = true;
            auto* dialog = static_cast<partners::ColumnVisibilityWindow*>(w);
            act(*dialog, *rt::find<rt::CheckedListBox>(dialog, "选择列表框"));
            drive::click(rt::find<QPushButton>(dialog, "保存按钮"), Qt::LeftButton);
        });
        window_->onCustomerToolbar(static_cast<int>(CustomerButton::Columns));
        rt::clearModalHooks();
        EXPECT_TRUE(opened);
    }
    std::string storedWidths() {
        return rt::IniFile::read(module().state.customerSettingsPath(), "公司客户设置", "设置列宽", "<none>");
    }

    std::unique_ptr<partners::CustomerWindow> window_;
};

TEST_F(ColumnVisibilityDialogTest, ShowingTheEighthColumnStoresItsReshowWidth) {
    std::vector<bool> checks;
    adjustColumns([&](partners::ColumnVisibilityWindow&, rt::CheckedListBox& lines) {
        ASSERT_EQ(lines.count(), 15);
        EXPECT_EQ(lines.itemText(7), partners::kCustomerPoints);
        for (int i = 0; i < lines.count(); ++i) checks.push_back(lines.checked(i));
        lines.setChecked(7, true);
    });
    // Without a stored entry the default widths decide: the 6th, 8th, 9th and 13th are hidden.
    std::vector<bool> expected(15, true);
    for (int hidden : {5, 7, 8, 12}) expected[hidden] = false;
    EXPECT_EQ(checks, expected);
    EXPECT_EQ(storedWidths(), "75,207,70,71,85,0,187,59,0,95,55,67,0,60,30");
    EXPECT_EQ(window_->grid().columnWidth(7), 59);
    EXPECT_EQ(window_->grid().text(1, 7), "45");
    EXPECT_EQ(window_->currentWidths().at(7), "59");
}

TEST_F(ColumnVisibilityDialogTest, ThePasswordColumnShownAgainStaysEmptyAndUncheckingHides) {
    adjustColumns([](partners::ColumnVisibilityWindow&, rt::CheckedListBox& lines) {
        lines.setChecked(12, true);
        lines.setChecked(1, false);
    });
    EXPECT_EQ(window_->grid().columnWidth(12), 69);
    EXPECT_EQ(window_->grid().text(1, 12), "");
    EXPECT_EQ(window_->grid().columnWidth(1), 0);
    EXPECT_EQ(storedWidths(), "75,0,70,71,85,0,187,0,0,95,55,67,69,60,30");
}

TEST_F(ColumnVisibilityDialogTest, SelectAllAndDefaultSetTheLines) {
    adjustColumns([](partners::ColumnVisibilityWindow& dialog, rt::CheckedListBox& lines) {
        auto* all = rt::find<QCheckBox>(&dialog, "全部选择框");
        auto* defaults = rt::find<QCheckBox>(&dialog, "默认选择框");
        drive::click(all, Qt::LeftButton);
        EXPECT_EQ(lines.checkedIndexes().size(), 15u);
        drive::click(defaults, Qt::LeftButton);
        EXPECT_FALSE(all->isChecked());
        EXPECT_EQ(lines.checkedIndexes().size(), 11u);
        drive::click(all, Qt::LeftButton);
    });
    // Every hidden column comes back with its re-show width; the others keep theirs.
    EXPECT_EQ(storedWidths(), "75,207,70,71,85,65,187,59,67,95,55,67,69,60,30");
}

}  // namespace
}  // namespace partnerstest
