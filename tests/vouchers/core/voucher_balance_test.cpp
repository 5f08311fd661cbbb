// Totals, group heads and the header checks of the voucher being edited.

#include <gtest/gtest.h>

#include "vouchers/core/voucher_balance.h"

namespace voucherstest {
namespace {

using namespace vouchers;

// Amounts stay text, as in the edited grid, so a test can pass blanks. The direction is the same
// for each row, and the colour is derived from the kind.
VoucherRow row(const std::string& kind, const std::string& account, const std::string& debit,
               const std::string& credit) {
    VoucherRow r;
    r.cell(kColKind) = kind;
    r.cell(kColAccount) = account;
    r.cell(kColDebit) = debit;
    r.cell(kColCredit) = credit;
    r.cell(kColDirection) = "真";
    r.colour = colourOfKind(kind);
    return r;
}

// 250 against 240.5 leaves 9.5. 80 against 80.00000003 differs by 0.00000003, under the tolerance
// of 0.0000001, and so balances. Two blank amounts count as equal.
TEST(VoucherBalance, DifferenceIsShownAndToleranceIsOneTenMillionth) {
    struct Case {
        std::string debit, credit, label;
        bool balanced;
    };
    for (const Case& c : std::vector<Case>{{"250", "240.5", "借贷相差：9.5", false},
                                           {"80", "80.00000003", "借贷平衡", true},
                                           {"100", "99", "借贷相差：1", false},
                                           {"", "", "借贷平衡", true}}) {
        VoucherRows rows{row("假", "现金", c.debit, ""), row("假", "银行存款", "", c.credit)};
        const BalanceOutcome b = balanceVoucher(rows);
        EXPECT_EQ(b.label, c.label) << c.debit << " / " << c.credit;
        EXPECT_EQ(b.balanced, c.balanced);
        EXPECT_EQ(b.result.message(), c.balanced ? "" : kUnbalancedMessage);
    }
}

// The head's typed 999 is overwritten in place with 12.5 + 7.5 = 20. Rows with a blank account
// belong to the head above them, and the next named account ends the group. If the head were
// counted too, the debit total would be 40 and the voucher would not balance.
TEST(VoucherBalance, HeadShowsTheSumOfItsLinesAndIsLeftOutOfTheTotals) {
    VoucherRows rows{row("真", "应收账款", "999", ""), row("假", "", "12.5", ""), row("假", "", "7.5", ""),
                     row("假", "主营业务收入", "", "20")};
    const BalanceOutcome b = balanceVoucher(rows);
    EXPECT_EQ(rows[0].cell(kColDebit), "20");
    EXPECT_EQ(b.debitText, "20");
    EXPECT_EQ(b.creditText, "20");
    EXPECT_TRUE(b.balanced);
}

// The second and third cases also carry the wrong maker, yet the missing month or number is
// reported, which fixes the order: time, number, then maker. The last case passes with the
// optional fields blank.
TEST(VoucherBalance, HeaderChecksComeInOrder) {
    struct Case {
        VoucherHeader header;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"", "3", "1", "1", "", "", "", "", "张三"}, "请填写时间"},
        {{"2026", "", "1", "1", "", "", "", "", "李四"}, "请填写时间"},
        {{"2026", "3", "1", "", "", "", "", "", "李四"}, "请填写凭证号码"},
        {{"2026", "3", "1", "1", "", "", "", "", "李四"}, "请不要用别人的名义制作凭证，你这样做是行不通的"},
        {{"2026", "3", "1", "1", "", "", "", "", "张三"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(checkVoucherHeader(c.header, "张三").message(), c.message);
}

}  // namespace
}  // namespace voucherstest
