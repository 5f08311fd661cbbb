/*
 * Checks the customer message text built from a bill and the print settings file. Each case writes
 * its switches into a fresh settings folder, then compares the whole message, separators and line
 * ends included. Title and ending come from the same file and frame the pieces.
 */
#include <gtest/gtest.h>

#include "checkout/core/checkout_message.h"
#include "runtime/data/ini_file.h"
#include "support/temp_dir.h"

namespace {

using checkout::CheckoutMessageInputs;

TEST(CheckoutMessage, PiecesFollowTheSwitchesAndTheGroup) {
    struct Case {
        const char* name;
        CheckoutMessageInputs in;
        const char* lastNumber;   // 上次单号 stored, nullptr: missing
        const char* lastBalance;  // 上次余额
        const char* newBalance;   // 本次余额
        const char* expected;
    };
    // Balances are in hundredths: a sale gives 120.5 + 30 = 150.5, a return 120.5 - 30 = 90.5. A
    // missing switch counts as on, and blanks around 是 do not matter. Commas belong to the pieces
    // after them, so one may open the line.
    const Case cases[] = {
        {"sales, every switch missing counts as on", {1, true, "XS0007", 12050, 3000}, nullptr, nullptr, nullptr,
         "\r\n上次单据号：XS0007，上次应收账：120.5元，应收账累计：150.5元，\r\n"},
        {"a customer return deducts the credit", {4, true, "XS0007", 12050, 3000}, "否", "否", "是",
         "\r\n应收账累计：90.5元，\r\n"},
        {"purchases speak of 应付", {5, false, "CG01", 0, 1000}, "否", " 是 ", "是",
         "\r\n，上次应付账：0元，应付账累计：10元，\r\n"},
        {"every switch off", {2, true, "XS1", 1, 1}, "否", "否", "否", "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        const auto file = printing::PrintSettingsFile::inFolder(dir.str());
        const auto layout = file.billLayout(printing::BillPrintGroup::sales);
        // A null pointer leaves the key out of the file, which is a different case from storing 否.
        if (c.lastNumber) {
            ASSERT_TRUE(layout.showLastNumber().write(c.lastNumber));
        }
        if (c.lastBalance) {
            ASSERT_TRUE(layout.showLastBalance().write(c.lastBalance));
        }
        if (c.newBalance) {
            ASSERT_TRUE(layout.showNewBalance().write(c.newBalance));
        }
        EXPECT_EQ(checkout::buildCheckoutMessage(file, c.in), c.expected) << c.name;
    }
}

TEST(CheckoutMessage, TitleAndEndingFrameTheMessage) {
    testsupport::TempDir dir;
    const auto file = printing::PrintSettingsFile::inFolder(dir.str());
    ASSERT_TRUE(rt::IniFile::write(file.path(), "商品单据设置", "信息标题", "尊敬的顾客："));
    ASSERT_TRUE(rt::IniFile::write(file.path(), "商品单据设置", "信息结尾", "谢谢惠顾"));
    ASSERT_TRUE(rt::IniFile::write(file.path(), "商品单据设置", "上次余额", "否"));
    ASSERT_TRUE(rt::IniFile::write(file.path(), "商品单据设置", "本次余额", "否"));
    // With both balances off, the number stands alone without a comma.
    EXPECT_EQ(checkout::buildCheckoutMessage(file, {1, true, "XS9", 0, 0}), "尊敬的顾客：\r\n上次单据号：XS9\r\n谢谢惠顾");
}

}  // namespace
