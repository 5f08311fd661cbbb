/*
 * Checks how new partner codes are proposed and how a name is turned into its shortcut. The code
 * cases fill a table, ask for the next code and compare, and the result depends on both the number
 * of rows and the codes present. The shortcut cases need no table.
 */
#include <gtest/gtest.h>

#include "partners/core/partner_codes.h"
#include "partners_fixture.h"

namespace partnerstest {
namespace {

class PartnerCodesTest : public PartnersFixture {};

// base for an empty table, else base + count + 1, stepping on while the candidate is taken.
TEST_F(PartnerCodesTest, CustomerCodesStepUntilFree) {
    // One row gives 800001 + 1 + 1 = 800003, so 800002 is passed over. In the last case three rows
    // give 800005, which is taken, as is 800006, so 800007 results.
    const struct {
        std::vector<std::string> codes;
        std::string expected;
    } cases[] = {
        {{}, "800001"},
        {{"800001"}, "800003"},
        {{"800003"}, "800004"},
        {{"800001", "800003"}, "800004"},
        {{"800004", "800005", "800006"}, "800007"},  // taken twice over
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fx_.open(customerPath(), password_));
        // Here empty() removes the rows of the case before, which would otherwise raise the count.
        ASSERT_TRUE(fx_.empty());
        fx_.close(customerPath());
        for (const auto& code : c.codes) addCustomer(customer(code, "客户" + code));
        EXPECT_EQ(partners::nextCustomerCode(module()), c.expected) << c.expected;
    }
}

TEST_F(PartnerCodesTest, SupplierCodesFromTheirBase) {
    const std::string table = "gyk\\yssz.edb";
    rt::createFolder("gyk");
    makeTable(table, partners::customerTable().fields);
    EXPECT_EQ(partners::nextSupplierCode(module(), table, partners::kFirstOtherReceivableCode), "700001");
    for (const char* code : {"700001", "700003", "700004", "700005", "700006"}) append(table, {rt::Value(code)});
    EXPECT_EQ(partners::nextSupplierCode(module(), table, partners::kFirstOtherReceivableCode), "700007");
    ASSERT_TRUE(fx_.open(table, password_));
    // The fifth record is the last one. Recoding it keeps the count at 5, so candidate 700007 is
    // now taken and 700008 follows.
    ASSERT_TRUE(fx_.gotoRecord(5));
    ASSERT_TRUE(fx_.replace({{partners::kCustomerCode, rt::Value("700007")}}));
    fx_.close(table);
    EXPECT_EQ(partners::nextSupplierCode(module(), table, partners::kFirstOtherReceivableCode), "700008");
}

// Names are read in pairs of bytes, one pair per character, so the single trailing byte in 张三a
// adds no letter.
TEST(PartnerShortcut, OneFirstLetterPerChineseCharacter) {
    const struct {
        const char* name;
        const char* shortcut;
    } cases[] = {
        {"安心", "ax"}, {"张三李四", "zsls"}, {"鄂州欧阳", "ezoy"}, {"", ""}, {"A张", ""},  // an odd byte shifts the pairs
        {"张三a", "zs"},
    };
    for (const auto& c : cases) EXPECT_EQ(partners::shortcutFromName(c.name), c.shortcut) << c.name;
}

}  // namespace
}  // namespace partnerstest
