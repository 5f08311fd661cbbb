// Choosing first-level accounts, details and columns, and what each choice makes of a line.

#include <gtest/gtest.h>

#include "books_fixture.h"
#include "common/core/table_store.h"
#include "support/table_fixture.h"
#include "support/unread_table.h"
#include "vouchers/core/account_picking.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_navigation.h"

namespace voucherstest {
namespace {

using namespace vouchers;

class Picking : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        addAccount("现金", "xj", "真");
        addAccount("银行存款", "yhck", "真");
        addAccount("应收账款", "yszk", "真");
        addAccount("管理费用", "glfy", "真");
        addAccount("银行借款", "y", "假");  // shorter than what is typed below
        addDetail("应收账款", "甲公司");
        addDetail("应收账款", "乙公司");
        addColumns("管理费用", {"工资", "房租"});
        readFirstLevelAccounts(module_);
        rows_.resize(4);
    }
    // Picks the first-level account named `name` on the row, as from the full list.
    void pickFirstLevel(int row, const std::string& name) {
        auto list = fullAccountList(module_, rows_, row);
        ASSERT_TRUE(list);
        const auto it = std::find(list->items.begin(), list->items.end(), name);
        ASSERT_NE(it, list->items.end());
        startAccountEdit(rows_, row);
        ASSERT_TRUE(pickAccount(module_, rows_, row, kColAccount, *list, static_cast<size_t>(it - list->items.begin())));
    }
    VoucherRows rows_;
};

// A chart that is there but cannot be read offers nothing to pick, and says why, instead of a
// chart without accounts; a line whose account cannot be looked up stays as it was.
TEST_F(Picking, AnUnreadableChartIsAFailureNotAChartWithoutAccounts) {
    testsupport::expectUnreadTableReported(module_.session, module_.chartPath(), module_.password, [&](std::string* e) {
        *e = readFirstLevelAccounts(module_);
        const auto full = fullAccountList(module_, rows_, 0);
        const auto typed = accountsByShortcut(module_, rows_, 0, "y");
        EXPECT_TRUE(full && typed);
        if (!full || !typed) return false;
        EXPECT_EQ(full->error, *e);
        EXPECT_EQ(typed->error, *e);
        return !full->items.empty() && !typed->items.empty();
    });
    // The detail edit of an account with details, and with columns, and the pick of each.
    for (const auto& chart : {std::pair{module_.detailChartPath(), std::string("应收账款")},
                              std::pair{module_.columnChartPath(), std::string("管理费用")}}) {
        const std::string& path = chart.first;
        const std::string& account = chart.second;
        SCOPED_TRACE(account);
        testsupport::expectUnreadTableReported(module_.session, path, module_.password, [&](std::string* e) {
            VoucherRows picked(2);
            const auto full = fullAccountList(module_, picked, 0);
            if (!full) return false;
            const auto it = std::find(full->items.begin(), full->items.end(), account);
            const bool pick = pickAccount(module_, picked, 0, kColAccount, *full,
                                          static_cast<size_t>(it - full->items.begin()), e);
            if (!pick) {
                EXPECT_EQ(picked[0].cell(kColAccount), "");
                return false;
            }
            const auto details = startDetailEdit(module_, picked, 0);
            if (!details) return false;
            *e = details->error;
            return details->pickable > 0;
        });
    }
}

TEST_F(Picking, ShortcutPrefixListsTheAccountAndPickingFillsTheLine) {
    auto list = accountsByShortcut(module_, rows_, 0, "yh");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->items, (std::vector<std::string>{"银行存款"}));
    EXPECT_TRUE(accountsByShortcut(module_, rows_, 0, "zz")->items.empty());
    EXPECT_FALSE(accountsByShortcut(module_, rows_, 0, "").has_value());

    ASSERT_TRUE(pickAccount(module_, rows_, 0, kColAccount, *list, 0));
    const VoucherRow& r = rows_[0];
    EXPECT_EQ(r.cell(kColLineNo), "1");
    EXPECT_EQ(r.cell(kColDirection), "真");
    EXPECT_EQ(r.cell(kColPosted), "银行存款");
    EXPECT_EQ(r.kind(), kPlainKind);
    EXPECT_EQ(r.colour, AmountColour::Black);
    EXPECT_TRUE(r.allocationLocked);
}

TEST_F(Picking, AccountWithDetailsHeadsAGroupAndColumnsMakeAMultiColumnLine) {
    pickFirstLevel(0, "应收账款");
    EXPECT_EQ(rows_[0].kind(), kDetailKind);
    EXPECT_EQ(rows_[0].colour, AmountColour::Blue);
    EXPECT_TRUE(rows_[0].allocationLocked);

    rows_ = VoucherRows(3);
    pickFirstLevel(0, "现金");
    pickFirstLevel(1, "现金");
    pickFirstLevel(2, "管理费用");
    EXPECT_EQ(rows_[2].kind(), kMultiColumnKind);
    EXPECT_EQ(rows_[2].colour, AmountColour::Violet);
    EXPECT_EQ(rows_[2].mark, AllocationMark::Picked);
    EXPECT_FALSE(rows_[2].allocationLocked);
    EXPECT_EQ(rows_[2].cell(kColLineNo), "3");
}

TEST_F(Picking, DetailUnderTheHeadMakesAContinuationLine) {
    pickFirstLevel(0, "应收账款");
    // Nothing else may start directly under a head that has no detail line yet.
    EXPECT_FALSE(accountsByShortcut(module_, rows_, 1, "xj").has_value());
    EXPECT_FALSE(fullAccountList(module_, rows_, 1).has_value());

    auto details = startDetailEdit(module_, rows_, 1);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->marker, kThreeColumnMarker);
    EXPECT_EQ(details->items, (std::vector<std::string>{"甲公司", "乙公司", "", "", "", "", kThreeColumnMarker}));
    // The blanks and the marker are not accounts.
    for (size_t i = 2; i < details->items.size(); ++i) EXPECT_FALSE(pickAccount(module_, rows_, 1, kColDetail, *details, i));
    EXPECT_EQ(rows_[1].detail(), "");

    ASSERT_TRUE(pickAccount(module_, rows_, 1, kColDetail, *details, 1));
    const VoucherRow& c = rows_[1];
    EXPECT_EQ(c.detail(), "乙公司");
    EXPECT_EQ(c.account(), "");
    EXPECT_EQ(c.cell(kColPosted), "应收账款");
    EXPECT_EQ(c.cell(kColDirection), "真");
    EXPECT_EQ(c.cell(kColLineNo), "2");
    EXPECT_TRUE(c.systemMade);
    EXPECT_EQ(c.kind(), kPlainKind);
    EXPECT_EQ(rows_[0].colour, AmountColour::Blue);

    // Under an empty row the full list does not open.
    EXPECT_FALSE(fullAccountList(module_, rows_, 3).has_value());
}

TEST_F(Picking, DetailUnderAMultiColumnLineTurnsItIntoAHead) {
    pickFirstLevel(0, "管理费用");
    auto columns = startDetailEdit(module_, rows_, 1);
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->marker, kMultiColumnMarker);
    ASSERT_TRUE(pickAccount(module_, rows_, 1, kColDetail, *columns, 0));
    EXPECT_EQ(rows_[0].kind(), kDetailKind);
    EXPECT_EQ(rows_[0].mark, AllocationMark::None);
    EXPECT_EQ(rows_[0].colour, AmountColour::Blue);
}

TEST_F(Picking, MultiColumnPickDropsOnlyThePickedLinesOwnAllocation) {
    pickFirstLevel(0, "管理费用");
    // Allocations of lines 1 and 2 left in the account's work table.
    const std::string work = allocationWorkTablePath("管理费用");
    ASSERT_TRUE(fx_.open(accounting::ledgerTemplatePath(acctFolder(), "管理费用"), kPassword));
    ASSERT_TRUE(fx_.copyStructure(work));
    fx_.closeAll();
    ASSERT_TRUE(fx_.open(work, kPassword));
    for (int n : {1, 2})
        ASSERT_TRUE(fx_.append({rt::Value(2026), rt::Value(3), rt::Value(1), rt::Value(1), rt::Value("x"), rt::Value(1.0),
                                rt::Value(0.0), rt::Value(0.0), rt::Value(n)}));
    fx_.closeAll();
    pickFirstLevel(1, "管理费用");
    ASSERT_TRUE(fx_.open(work, kPassword));
    std::vector<int> left;
    fx_.countWhere([&](const rt::Row& r) {
        left.push_back(r.integer(accounting::kLedgerLine));
        return false;
    });
    fx_.closeAll();
    EXPECT_EQ(left, (std::vector<int>{1}));
}

// A work table that is there but cannot be read would keep the line's earlier allocation: the
// pick is refused with the file named and the line left as it was.
TEST_F(Picking, AMultiColumnPickOverADamagedWorkTableIsRefused) {
    const std::string work = leaveAllocation("管理费用", 1);
    auto list = fullAccountList(module_, rows_, 0);
    ASSERT_TRUE(list);
    const size_t at = static_cast<size_t>(std::find(list->items.begin(), list->items.end(), "管理费用") - list->items.begin());
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        module_.session.closeAll();
        const testsupport::DamagedTableFile damaged(work, damage, kPassword);
        std::string error;
        EXPECT_FALSE(pickAccount(module_, rows_, 0, kColAccount, *list, at, &error));
        EXPECT_EQ(error, common::damagedTableMessage(work));
        EXPECT_EQ(rows_[0].account(), "");
        module_.session.closeAll();
        EXPECT_TRUE(damaged.untouched());
    }
}

}  // namespace
}  // namespace voucherstest
