// The customer quick query over the customer list: the shortcut search, a pick, and the
// classification queries that narrow the list.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "../core/partners_fixture.h"
#include "partners/ui/customer_query_window.h"
#include "partners/ui/customer_window.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "support/ui_drive.h"

namespace partnerstest {
namespace {

// Runs the customer quick query against the customer list it narrows. A test types into the search
// box or chooses a classification and a value, then reads the hits from the query's own result
// grid or from the customer list's grid. The three customers differ in level, region and shortcut
// so that the queries give different hits. The query window belongs to the customer window and is
// destroyed with it, so the fixture keeps a plain pointer to it and frees just the customer
// window.
class CustomerQueryWindowTest : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        addLevel("金卡", "可", "0.8", "可");
        addLevel("普通", "否", "1", "否");
        addLevel("散客", "否", "1", "");
        addRegion(10001, "华东");
        addRegion(10002, "华北");
        add("800001", "张三", "普通", "zs", "华东");
        add("800003", "张少锋", "金卡", "zsf", "华北");
        add("800004", "李四", "散客", "ls", "华东");
        // The module is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing.
        customers_ = std::make_unique<partners::CustomerWindow>(
            std::shared_ptr<partners::PartnersModule>(&module_, [](partners::PartnersModule*) {}));
        query_ = new partners::CustomerQueryWindow(module(), *customers_);
    }
    void TearDown() override {
        customers_.reset();  // takes the query window with it
        PartnersFixture::TearDown();
    }
    void add(const std::string& code, const std::string& name, const std::string& level, const std::string& shortcut,
             const std::string& region) {
        partners::CustomerRecord c = customer(code, name, level);
        c.shortcut = shortcut;
        c.region = region;
        // Points and balance are not zero, so an empty cell in a listing cannot have come from the
        // stored figures.
        c.points = 30;
        c.cardBalance = 200;
        addCustomer(c);
    }
    rt::Grid& results() { return *rt::find<rt::Grid>(query_, "客户查询表"); }
    std::vector<std::string> column(rt::Grid& grid, int col) {
        std::vector<std::string> out;
        // Starts below the header, so an empty result means no hits.
        for (int r = 1; r < grid.rowCount(); ++r) out.push_back(grid.text(r, col));
        return out;
    }
    void choose(int cls, const std::string& value) {
        auto* classes = rt::find<rt::ComboBox>(query_, "分类组合框");
        auto* values = rt::find<rt::ComboBox>(query_, "客户区域组合框");
        classes->setCurrent(cls);
        // The selection is made from code, so the test sends the signal a user's choice would. It
        // must come before the search below, which needs the values of this classification.
        emit classes->chosen(cls);
        int index = -1;
        for (int i = 0; i < values->count(); ++i)
            if (values->itemText(i) == value) index = i;
        // A failed assertion leaves this helper only; the calling test runs on.
        ASSERT_GE(index, 0) << value;
        values->setCurrent(index);
        emit values->chosen(index);
    }

    std::unique_ptr<partners::CustomerWindow> customers_;
    partners::CustomerQueryWindow* query_ = nullptr;
};

TEST_F(CustomerQueryWindowTest, TypingListsTheShortcutsThatBeginWithTheTextAndAPickNarrowsTheList) {
    auto* box = rt::find<QLineEdit>(query_, "客户查询编辑框");
    // Both zs and zsf begin with this text, ls does not. The capitals below find nothing, so case
    // counts.
    box->setText("zs");
    EXPECT_EQ(column(results(), 1), (std::vector<std::string>{"张三", "张少锋"}));
    box->setText("ZS");
    EXPECT_TRUE(column(results(), 0).empty());
    box->setText("zsf");
    ASSERT_EQ(column(results(), 0), std::vector<std::string>{"800003"});
    drive::key(box, Qt::Key_Return);
    EXPECT_EQ(results().cursorRow(), 1);

    // Takes a row of the result grid: row 1 is 800003, the one hit left.
    query_->pickCustomer(1);
    EXPECT_EQ(column(customers_->grid(), 1), std::vector<std::string>{"张少锋"});
    EXPECT_EQ(customers_->grid().cursorRow(), 1);
    box->clear();
    // Clearing the box leaves the header alone instead of listing everybody.
    EXPECT_EQ(results().rowCount(), 1);
}

TEST_F(CustomerQueryWindowTest, ARegionListingFillsOnlyTheShownColumns) {
    choose(0, "华东");
    rt::Grid& list = customers_->grid();
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"张三", "李四"}));
    // Points and card balance are hidden columns: they stay empty.
    EXPECT_EQ(list.columnWidth(7), 0);
    EXPECT_EQ(column(list, 7), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(column(list, 11), (std::vector<std::string>{"0", "0"}));
    // The time query goes once a classification is chosen.
    EXPECT_FALSE(rt::find<QWidget>(query_, "时间查询")->isVisibleTo(query_));
}

TEST_F(CustomerQueryWindowTest, LevelsAndPermissionsGoThroughTheWorkTable) {
    choose(1, "金卡");
    EXPECT_EQ(column(customers_->grid(), 1), std::vector<std::string>{"张少锋"});
    // 普通 and 散客 both count as 否 here, so the customers of two levels are listed together.
    choose(6, "否");
    EXPECT_EQ(column(customers_->grid(), 1), (std::vector<std::string>{"张三", "李四"}));
    choose(4, "可");  // no level grants add-ons
    // No hit leaves just the header; the earlier listing is cleared.
    EXPECT_EQ(customers_->grid().rowCount(), 1);
}

}  // namespace
}  // namespace partnerstest
