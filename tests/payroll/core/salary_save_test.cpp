// Saving a month's sheet: the record, the month's payroll voucher with its number and date, and a
// failed step that leaves both tables as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/core/table_store.h"
#include "payroll/payroll.h"
#include "payroll_fixture.h"
#include "support/table_fixture.h"

namespace {

using accounting::VoucherLine;

// Each test starts with the set stored, the clock at 30 May 2025 and a sheet typed for two of its
// three employees: 甲 3012.5 - 180.25 and 乙 2100 - 162.3, together 5112.5 - 342.55 = 4769.95.
// save() passes the shared sheet, so a test changes what is stored by changing that member first.
class SalarySave : public paytest::PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        setToday(2025, 5, 30);
        rt::TableSession s;
        // The set has to be stored before a save: an unknown set is refused, and the sheet's
        // columns are checked against the stored ones.
        ASSERT_TRUE(payroll::PayrollSetStore(s, ctx.setsPath(), ctx.tablePassword).save(shopSet()));
        sheet = payroll::buildSheetFromAccountSet(shopSet());
        const std::vector<std::vector<std::string>> typed = {{"2500", "312.5", "200", "180.25", "0"},
                                                             {"2000", "", "100", "150", "12.3"}};
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 5; ++c) sheet.setCellText(r + 2, c + 1, typed[r][c]);
            payroll::sheetChanged(sheet, r + 2);
        }
    }
    // The last two fields are the voucher's account and detail. Left empty, they fall back to 管理费用
    // and 工资, whereas the 后勤 set further down brings its own.
    static payroll::PayrollSetRecord shopSet() {
        return {"门店", {"甲", "乙", "丙"}, {"底薪", "提成", "补贴"}, {"社保", "个税"}, {"101", "102", "103"}, "", ""};
    }
    static void setToday(int y, int m, int d) {
        rt::setClockForTests([=] { return rt::DateTime{y, m, d}; });
    }
    // append is the function that writes one voucher line; a test passes another to make a line
    // fail partway through the save.
    common::RuleResult save(const std::string& year, int month, const payroll::VoucherLineAppender& append =
                                                                    accounting::appendVoucherLine) {
        return payroll::saveSalarySheet(ctx, {"门店", year, month}, sheet, append);
    }
    std::vector<VoucherLine> lines() {
        rt::TableSession s;
        return common::TableStore<VoucherLine>(s, ctx.voucherStorePath(), ctx.tablePassword).list();
    }
    void enterVoucher(int year, int month, int number) {
        rt::TableSession s;
        VoucherLine line;
        line.year = year;
        line.month = month;
        line.day = 1;
        line.number = number;
        line.lineNo = 1;
        line.summary = "手工凭证";
        ASSERT_TRUE(accounting::appendVoucherLine(s, ctx.voucherStorePath(), ctx.tablePassword, line));
    }
    // Selects by the set's tag alone, so a line entered by hand under 门店 is included too.
    // enterVoucher sets no tag, which keeps its lines out.
    std::vector<VoucherLine> payrollLines() {
        std::vector<VoucherLine> out;
        for (const auto& l : lines())
            if (l.sourceTag == "门店") out.push_back(l);
        return out;
    }

    payroll::SalarySheet sheet;
};

TEST_F(SalarySave, AsksUnderItsTitleWithTheYearAndTheBareMonthNumber) {
    EXPECT_EQ(payroll::saveQuestion("2025", 2),
              "将要保存2025年2的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。");
    EXPECT_STREQ(payroll::kSaveQuestionTitle, "请认真核对时间");
}

TEST_F(SalarySave, StoresTheSheetAndPostsTheMonthsVoucherDatedInTheMonth) {
    const auto result = save("2025", 2);
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(result.message(), "保存成功");

    const auto records = testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("帐套"), "门店");
    EXPECT_EQ(records[0].at("年"), "2025");
    EXPECT_EQ(records[0].at("月"), "2");
    // Names and item headings are each joined by ! with & between the two groups. 分割号 is the
    // number of earnings, so the first three items add to the pay and the rest are taken off.
    EXPECT_EQ(records[0].at("表头"), "甲!乙!丙&底薪!提成!补贴!社保!个税");
    EXPECT_EQ(records[0].at("分割号"), "3");
    EXPECT_EQ(records[0].at("应发"), "5112.5");
    EXPECT_EQ(records[0].at("应扣"), "342.55");
    EXPECT_EQ(records[0].at("数据"), payroll::sheetBodyText(sheet));

    const auto v = lines();
    ASSERT_EQ(v.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(v[i].year, 2025);
        EXPECT_EQ(v[i].month, 2);
        EXPECT_EQ(v[i].day, 28);  // the 30th of May clamped to February
        EXPECT_EQ(v[i].number, 1);
        EXPECT_EQ(v[i].lineNo, i + 1);
        EXPECT_EQ(v[i].columnKind, "假");
        EXPECT_EQ(v[i].summary, "发放本月工资(门店)");
        EXPECT_EQ(v[i].direction, "真");
        EXPECT_EQ(v[i].extraAmount1, 4769.95);
        EXPECT_EQ(v[i].extraAmount2, 4769.95);
        EXPECT_EQ(v[i].maker, "张会计");
        EXPECT_EQ(v[i].sourceTag, "门店");
        EXPECT_TRUE(v[i].systemMade);
    }
    EXPECT_EQ(v[0].firstLevel, "管理费用");
    EXPECT_EQ(v[0].posted, "管理费用");
    EXPECT_EQ(v[0].detail, "工资");
    // The net pay, 5112.5 - 342.55, is debited on the first line and credited on the second, so
    // the voucher balances. EXPECT_EQ compares doubles exactly, so a rounding error left in the
    // sum would show.
    EXPECT_EQ(v[0].debit, 4769.95);
    EXPECT_EQ(v[0].credit, 0);
    EXPECT_EQ(v[1].firstLevel, "现金");
    EXPECT_EQ(v[1].posted, "现金");
    EXPECT_EQ(v[1].detail, "");
    EXPECT_EQ(v[1].debit, 0);
    EXPECT_EQ(v[1].credit, 4769.95);

    // The copies were taken first.
    for (const char* copy : {"lsk\\pzbf.edb", "lsk\\jlbf.edb"}) EXPECT_TRUE(rt::exists(copy)) << copy;
}

// Only the day of today's date counts, not its month: the 31st of May gives 30 for April, and the
// 15th stays 15 in February. The years 2000 and 1900 cover the century rule, as 2000 has a 29
// February and 1900 has none.
TEST_F(SalarySave, TheVoucherDayIsTodayClampedToTheSheetsMonth) {
    struct Case {
        int year, month, todayDay, want;
    } cases[] = {{2024, 2, 30, 29}, {2025, 2, 30, 28}, {2025, 4, 31, 30}, {2025, 1, 31, 31}, {2025, 2, 15, 15}, {2000, 2, 30, 29}, {1900, 2, 30, 28}};
    for (const auto& c : cases)
        EXPECT_EQ(payroll::salaryVoucherDay(c.year, c.month, {2025, 5, c.todayDay}), c.want) << c.year << "-" << c.month;
    ASSERT_TRUE(save("2024", 2));
    EXPECT_EQ(payrollLines().at(0).day, 29);
}

// The number is one above the month's highest once the set's own old lines are left out. With 2
// and 5 entered by hand the voucher moves from 1 to 6; on the next save its own 6 does not count,
// 5 is the highest again, and it stays at 6 instead of climbing to 7.
TEST_F(SalarySave, TheVoucherTakesTheMonthsNextNumberAndKeepsItWhenLast) {
    enterVoucher(2025, 3, 7);  // another month's numbers do not count
    ASSERT_TRUE(save("2025", 2));
    EXPECT_EQ(payrollLines().at(0).number, 1);
    enterVoucher(2025, 2, 2);
    enterVoucher(2025, 2, 5);
    ASSERT_TRUE(save("2025", 2));
    auto mine = payrollLines();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].number, 6);
    EXPECT_EQ(mine[1].number, 6);
    ASSERT_TRUE(save("2025", 2));
    mine = payrollLines();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].number, 6);
    EXPECT_EQ(lines().size(), 5u);
    // A second save replaced the record and added none.
    EXPECT_EQ(testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword).size(), 1u);
}

TEST_F(SalarySave, TwoSetsOfAMonthKeepTwoVouchersAndTheSetsOwnAccounts) {
    rt::TableSession s;
    payroll::PayrollSetRecord back{"后勤", {"丁"}, {"底薪"}, {}, {"104"}, "销售费用", "薪酬"};
    ASSERT_TRUE(payroll::PayrollSetStore(s, ctx.setsPath(), ctx.tablePassword).save(back));
    payroll::SalarySheet other = payroll::buildSheetFromAccountSet(back);
    other.setCellText(2, 1, "800");
    payroll::sheetChanged(other, 2);
    ASSERT_TRUE(save("2025", 2));
    ASSERT_TRUE(payroll::saveSalarySheet(ctx, {"后勤", "2025", 2}, other));
    // Saving 门店 again takes out its number 1 and adds two new lines behind those of 后勤, so 后勤
    // comes first in the list. Its 2 is the highest number left, which gives 门店 3; the freed 1 is
    // not used again.
    ASSERT_TRUE(save("2025", 2));
    const auto v = lines();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].sourceTag, "后勤");
    EXPECT_EQ(v[0].number, 2);
    EXPECT_EQ(v[0].firstLevel, "销售费用");
    EXPECT_EQ(v[0].detail, "薪酬");
    EXPECT_EQ(v[0].debit, 800);
    EXPECT_EQ(v[2].sourceTag, "门店");
    EXPECT_EQ(v[2].number, 3);
}

TEST_F(SalarySave, AfterTheSplitMovesASheetOfTheSetStoresItsSplitWithTotalsMatchingItsNetPay) {
    ASSERT_TRUE(save("2025", 2));
    rt::TableSession s;
    auto changed = shopSet();
    changed.earnings = {"底薪", "提成"};
    changed.deductions = {"补贴", "社保", "个税"};
    ASSERT_TRUE(payroll::PayrollSetStore(s, ctx.setsPath(), ctx.tablePassword).save(changed));
    // February's sheet was reckoned with three earnings: it is refused (see the table below).
    EXPECT_FALSE(save("2025", 2));
    // March opens on the set as it is now, and stores the split its net pay was reckoned by.
    auto load = payroll::loadSalarySheet(s, ctx, "门店", "2025", "3");
    ASSERT_TRUE(load.result);
    sheet = load.sheet;
    sheet.setCellText(2, 1, "2500");
    // Column 3 is 补贴, now a deduction, so the net pay is 2500 - 200 = 2300. Under the old split
    // the same cells would give 2700, so the stored totals and the voucher show which split was
    // used.
    sheet.setCellText(2, 3, "200");
    payroll::sheetChanged(sheet, 2);
    ASSERT_TRUE(save("2025", 3));
    for (const auto& r : testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword)) {
        if (r.at("月") != "3") continue;
        EXPECT_EQ(r.at("分割号"), "2");
        EXPECT_EQ(r.at("应发"), "2500");
        EXPECT_EQ(r.at("应扣"), "200");
    }
    double march = 0;
    for (const auto& l : payrollLines())
        if (l.month == 3) march += l.debit;
    EXPECT_EQ(march, 2300);
}

TEST_F(SalarySave, ASheetOfColumnsTheSetNoLongerHasIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(save("2025", 1));
    const auto sheetsBefore = testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword);
    const auto vouchersBefore = testsupport::tableRecords(ctx.voucherStorePath(), ctx.tablePassword);
    struct Case {
        std::vector<std::string> earnings, deductions;
    } cases[] = {{{"底薪", "提成", "补贴", "奖金"}, {"社保", "个税"}},  // a column more
                 {{"底薪", "提成"}, {"社保", "个税"}},                 // a column less
                 {{"底薪", "提成", "津贴"}, {"社保", "个税"}},          // a column renamed
                 {{"提成", "底薪", "补贴"}, {"社保", "个税"}},          // columns reordered
                 {{"底薪", "提成"}, {"补贴", "社保", "个税"}}};         // an earning become a deduction
    for (const auto& c : cases) {
        rt::TableSession s;
        // Each pass starts from shopSet and not from the case before it, so the stored set differs
        // from the sheet by that case's change alone. The sheet in hand keeps its columns
        // throughout.
        auto changed = shopSet();
        changed.earnings = c.earnings;
        changed.deductions = c.deductions;
        ASSERT_TRUE(payroll::PayrollSetStore(s, ctx.setsPath(), ctx.tablePassword).save(changed));
        const auto result = save("2025", 2);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.message(), "帐套的工资项目已修改，请重新打开本月工资表");
        EXPECT_EQ(testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword), sheetsBefore);
        EXPECT_EQ(testsupport::tableRecords(ctx.voucherStorePath(), ctx.tablePassword), vouchersBefore);
    }
}

TEST_F(SalarySave, AReSaveReplacesOnlyTheSystemMadeLinesOfItsMonthAndSet) {
    ASSERT_TRUE(save("2025", 2));
    ASSERT_TRUE(save("2025", 3));
    {
        // A line entered by hand that names the set keeps its place.
        rt::TableSession s;
        // This line shares the tag, year and month of the payroll voucher and differs in not being
        // marked systemMade. It shows that tag and month alone must not decide which lines a save
        // replaces.
        VoucherLine hand;
        hand.year = 2025;
        hand.month = 2;
        hand.day = 3;
        hand.number = 9;
        hand.lineNo = 1;
        hand.summary = "手工补发";
        hand.sourceTag = "门店";
        ASSERT_TRUE(accounting::appendVoucherLine(s, ctx.voucherStorePath(), ctx.tablePassword, hand));
    }
    ASSERT_TRUE(save("2025", 2));
    int handMade = 0, february = 0, march = 0;
    for (const auto& l : payrollLines()) {
        if (!l.systemMade) {
            ++handMade;
            EXPECT_EQ(l.summary, "手工补发");
        } else {
            (l.month == 2 ? february : march) += 1;
        }
    }
    EXPECT_EQ(handMade, 1);
    EXPECT_EQ(february, 2);
    EXPECT_EQ(march, 2);
}

TEST_F(SalarySave, AFailedVoucherLineLeavesBothTablesRowIdentical) {
    ASSERT_TRUE(save("2025", 1));
    enterVoucher(2025, 2, 1);
    const auto sheetsBefore = testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword);
    const auto vouchersBefore = testsupport::tableRecords(ctx.voucherStorePath(), ctx.tablePassword);
    const std::string monthFile = ctx.monthFilePath("门店", "2025", 2);
    // Gives the save a month file to copy, so that the copy and the unchanged original can both be
    // checked after the failure.
    put("gzk/门店2025年2月", "month");

    int calls = 0;
    // The first line is really written and only the second fails, so the failure comes when the
    // store already holds half a voucher. The error text is set only when the caller passed a
    // place for it.
    const payroll::VoucherLineAppender failSecond = [&](rt::TableSession& s, const std::string& path,
                                                        const std::string& pw, const VoucherLine& line, std::string* e) {
        if (++calls == 2) {
            if (e) *e = "forced";
            return false;
        }
        return accounting::appendVoucherLine(s, path, pw, line, e);
    };
    const auto result = save("2025", 2, failSecond);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message(), "保存失败");
    EXPECT_EQ(result.notices.at(0).icon, common::NoticeIcon::Error);
    // Two calls mean the save stopped at the failed line without trying it again. February's
    // record and the first line must then be gone, while January's rows and the hand-entered line
    // remain.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword), sheetsBefore);
    EXPECT_EQ(testsupport::tableRecords(ctx.voucherStorePath(), ctx.tablePassword), vouchersBefore);
    // The month file was copied and is untouched.
    EXPECT_EQ(testsupport::fileBytes(at("lsk/wjbf")), "month");
    EXPECT_EQ(testsupport::fileBytes(at("gzk/门店2025年2月")), "month");
    EXPECT_EQ(monthFile, "gzk\\门店2025年2月");
}

TEST_F(SalarySave, AFailedSheetWriteLeavesTheVoucherStoreAsItWas) {
    enterVoucher(2025, 2, 1);
    const auto vouchersBefore = testsupport::tableRecords(ctx.voucherStorePath(), ctx.tablePassword);
    // A sheet table whose 年 is a number cannot be searched by the year as typed.
    rt::TableSession s;
    // auto makes a copy of the field list, so the changed kind stays within this test and the
    // shared table definition keeps its own.
    auto fields = payroll::salarySheetTable().fields;
    fields[1].kind = rt::FieldKind::Int32;
    testsupport::makeLockedTable(s, ctx.sheetsPath(), fields, ctx.tablePassword);
    const auto result = save("2025", 2);
    EXPECT_EQ(result.message(), "保存失败");
    EXPECT_EQ(testsupport::tableRecords(ctx.voucherStorePath(), ctx.tablePassword), vouchersBefore);
    EXPECT_TRUE(testsupport::tableRecords(ctx.sheetsPath(), ctx.tablePassword).empty());
}

// A table another program damaged is named as such, as every other area names it, so the user is
// not left guessing between a full disk and a broken file.
TEST_F(SalarySave, ADamagedTableIsNamedAsDamagedAndNothingIsWritten) {
    enterVoucher(2025, 2, 1);
    const auto vouchersBefore = testsupport::tableRecords(ctx.voucherStorePath(), ctx.tablePassword);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(rt::nativePath(ctx.sheetsPath()).c_str(), &raw), SQLITE_OK);
    // Dropping the table leaves a file that SQLite still opens but that lacks the table the rows
    // are read from. The message must then speak of damage, unlike the plain 保存失败 of a failed
    // write.
    ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE data;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    const auto result = save("2025", 2);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("文件已损坏"), std::string::npos) << result.message();
    EXPECT_EQ(result.notices.at(0).icon, common::NoticeIcon::Error);
    EXPECT_EQ(testsupport::tableRecords(ctx.voucherStorePath(), ctx.tablePassword), vouchersBefore);
}

// However another program left the sheet table or the voucher store, the save names that file
// as damaged and writes neither table.
TEST_F(SalarySave, EachDamagedTableIsNamedWithItsFileAndNothingIsWritten) {
    enterVoucher(2025, 2, 1);
    for (const std::string& damaged : {ctx.sheetsPath(), ctx.voucherStorePath()})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(damaged + " " + testsupport::tableDamageName(damage));
            const std::string other = damaged == ctx.sheetsPath() ? ctx.voucherStorePath() : ctx.sheetsPath();
            // Compared as bytes and not as records, so even a rewrite that ended with the same
            // rows would be noticed. In the pass where the voucher store is damaged, the sheet
            // table is whole and must still not be written.
            const std::string otherBefore = testsupport::fileBytes(other);
            // The damage lasts for one pass: when this object goes out of scope the table can be
            // read again, which the next pass and the final save rely on.
            const testsupport::DamagedTableFile file(damaged, damage, ctx.tablePassword);
            const auto result = save("2025", 2);
            EXPECT_FALSE(result);
            EXPECT_EQ(result.message(), common::damagedTableMessage(damaged));
            EXPECT_EQ(result.notices.at(0).icon, common::NoticeIcon::Error);
            EXPECT_TRUE(file.untouched());
            EXPECT_EQ(testsupport::fileBytes(other), otherBefore);
        }
    // Whole again, the tables take the save.
    EXPECT_TRUE(save("2025", 2));
}

// A sheet table or voucher store under another password is named with the table layer's words, as
// the ledgers name it, and neither table is written.
TEST_F(SalarySave, ATableUnderAnotherPasswordIsNamedWithItsFileAndNothingIsWritten) {
    enterVoucher(2025, 2, 1);
    for (const std::string& locked : {ctx.sheetsPath(), ctx.voucherStorePath()}) {
        SCOPED_TRACE(locked);
        const std::string other = locked == ctx.sheetsPath() ? ctx.voucherStorePath() : ctx.sheetsPath();
        // A failing ASSERT inside the lambda returns from the lambda and not from the test, so a
        // password change that fails is reported and the test runs on.
        auto repassword = [&](const std::string& from, const std::string& to) {
            rt::TableSession s;
            ASSERT_TRUE(s.open(locked, from)) << s.lastError();
            ASSERT_TRUE(s.setPassword(to)) << s.lastError();
        };
        repassword(ctx.tablePassword, "另一个密码");
        // Taken after the password change, which may itself alter the file, so that the comparison
        // covers the save alone.
        const std::string lockedBefore = testsupport::fileBytes(locked);
        const std::string otherBefore = testsupport::fileBytes(other);
        const auto result = save("2025", 2);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.message(), "打开表（" + rt::nativePath(locked) + "）失败：密码错误");
        EXPECT_EQ(result.notices.at(0).icon, common::NoticeIcon::Error);
        EXPECT_EQ(testsupport::fileBytes(locked), lockedBefore);
        EXPECT_EQ(testsupport::fileBytes(other), otherBefore);
        // Put back in each pass; otherwise the voucher store's pass would meet a sheet table still
        // under the other password, and the last save would fail.
        repassword("另一个密码", ctx.tablePassword);
    }
    // Under the set's password again, the tables take the save.
    EXPECT_TRUE(save("2025", 2));
}

TEST_F(SalarySave, MissingTimeOrSetIsRefusedBeforeAnythingIsCopied) {
    // Each row has one fault. The year is text and must be a number, months 0 and 13 are out of
    // range, and a set that is not stored gets the same message as an empty name. The set's name
    // also goes into the month file's name, so one holding a path is refused in its own words.
    struct Case {
        const char* set;
        const char* year;
        int month;
        const char* message;
    } cases[] = {{"门店", "", 2, "请填写时间"},   {"门店", "2025", 0, "请填写时间"}, {"门店", "二〇二五", 2, "请填写时间"},
                 {"门店", "2025", 13, "请填写时间"}, {"", "2025", 2, "请选择帐套"},   {"仓库", "2025", 2, "请选择帐套"},
                 {"..\\门店", "2025", 2, "名称含有非法字符"}};
    for (const auto& c : cases) {
        const auto r = payroll::saveSalarySheet(ctx, {c.set, c.year, c.month}, sheet);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message(), c.message) << c.set << c.year << c.month;
    }
    // A save that goes through leaves this copy behind, so its absence shows that the refusals
    // came before the copying.
    EXPECT_FALSE(rt::exists("lsk\\pzbf.edb"));
    EXPECT_TRUE(lines().empty());
}

// A month without pay still gets its voucher: both lines are posted with an amount of 0 instead of
// being left out.
TEST_F(SalarySave, AnEmptyNetPayPostsTwoLinesOfZero) {
    payroll::clearSheetData(sheet);
    ASSERT_TRUE(save("2025", 4));
    const auto v = lines();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].debit, 0);
    EXPECT_EQ(v[1].credit, 0);
}

}  // namespace
