// What a typed cell of the salary sheet may hold: names without the stored separators, amounts as
// money to the 分.
#include <gtest/gtest.h>

#include "payroll/core/sheet_edit.h"

namespace {

TEST(SheetEdit, NamesKeepNoSeparatorAndAmountsAreMoney) {
    const payroll::SalarySheet sheet = payroll::buildEmptySheet({"甲", "乙"}, {"底薪", "社保"}, 1);
    struct Case {
        int column;
        const char* text;
        const char* refusal;  // "" when taken
    };
    for (const Case& c : {Case{0, "丙", ""}, Case{0, "丙!丁", "名称含有非法字符"}, Case{0, "丙&丁", "名称含有非法字符"},
                          Case{1, "", ""}, Case{1, "2500", ""}, Case{1, "312.5", ""}, Case{2, "-12.30", ""},
                          Case{1, "1!2", "底薪须是金额"}, Case{2, "abc", "社保须是金额"}, Case{1, "3.333", "底薪须是金额"}}) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.column));
        const common::RuleResult r = payroll::checkSheetEdit(sheet, c.column, c.text);
        EXPECT_EQ(r.ok, std::string(c.refusal).empty());
        EXPECT_EQ(r.message().rfind(c.refusal, 0), 0u) << r.message();
    }
}

}  // namespace
