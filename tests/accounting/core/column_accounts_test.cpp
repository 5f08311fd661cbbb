/*
 * Exercises adding, building and deleting the detail columns of multi-column accounts against
 * table files on disk, then reads the files back. Three kinds of state hang together here: the
 * column table pairs an account with its columns, each built account has a rows table and a
 * template table with one field per column, and the allocation schemes depend on the column names.
 * A test sets up rows through the fixture, calls one of the rule functions, and compares records,
 * field names or raw bytes. Refusals are checked by message and by what stayed the same on disk.
 */
#include <gtest/gtest.h>

#include "accounting/core/chart_store.h"
#include "accounting/core/column_accounts.h"
#include "runtime/data/file_ops.h"
#include "setup_books_fixture.h"

namespace accountingtest {
namespace {

using accounting::kDetail;
using accounting::kFirstLevel;

// The paths are worked out from the module's account folder at the time of the call, so the tests
// look at the same files the rule functions use.
class ColumnAccountTest : public SetupBooksFixture {
protected:
    std::string rowsPath(const std::string& account) {
        return accounting::ledgerRowsPath(module().ctx.acctFolder, account);
    }
    std::string templatePath(const std::string& account) {
        return accounting::ledgerTemplatePath(module().ctx.acctFolder, account);
    }
    std::vector<std::string> columnsOf(const std::string& account) {
        return accounting::columnNamesOf(module(), account, nullptr);
    }
};

TEST_F(ColumnAccountTest, AddRefusesBeforeTouchingTheColumnTable) {
    addColumn("管理费用", "工资");
    // Taken after the setup column is in, so the bytes cover a table with content. Comparing bytes
    // at the end also shows a rewrite that would leave the records equal.
    const std::string before = fileBytes(unitFile(accounting::columnAccountTable()));
    // Each row breaks one rule and is otherwise acceptable, so the message tells which check
    // answered. The first is refused because the account already has a three-column detail, the
    // third because setup added the same pair.
    const struct {
        std::vector<std::string> details;
        const char *account, *column, *direction, *message;
    } cases[] = {
        {{"原材料"}, "营业成本", "运费", "真", "存在三栏时不能添加多栏"},
        {{}, "", "运费", "真", "请选择总账科目名称"},
        {{}, "管理费用", "工资", "真", "名称重复，请修改"},
        {{}, "管理费用", "借方金额", "真", "名称重复，请修改"},  // a fixed field of the ledger tables
        {{}, "管理费用", "", "真", "请填写明细科目名称"},
        {{}, "管理费用", "房租", "", "请选择资金类型"},
    };
    for (const auto& c : cases) {
        const auto r = accounting::addColumnAccount(module(), c.account, c.details, c.column, c.direction);
        EXPECT_FALSE(r.ok) << c.message;
        EXPECT_EQ(r.message(), c.message);
    }
    EXPECT_EQ(fileBytes(unitFile(accounting::columnAccountTable())), before);
}

// A name has to be unique within its account only: 工资 is taken under 管理费用 and still accepted under
// 营业成本.
TEST_F(ColumnAccountTest, AddAppendsThePairAndTheSameColumnFitsAnotherAccount) {
    addColumn("管理费用", "工资");
    EXPECT_TRUE(accounting::addColumnAccount(module(), "营业成本", {}, "工资", "假").ok);
    EXPECT_TRUE(accounting::addColumnAccount(module(), "管理费用", {}, "房租", "真").ok);
    const auto rows = records(accounting::columnAccountTable());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].at(kFirstLevel), "营业成本");
    EXPECT_EQ(rows[1].at(accounting::kDirection), "假");
    // The new rows go to the end of the table, so the other account's row sits between these two.
    // The list skips it and keeps table order.
    EXPECT_EQ(columnsOf("管理费用"), (std::vector<std::string>{"工资", "房租"}));
}

TEST_F(ColumnAccountTest, FirstSaveBuildsBothTablesAndDropsTheAllocationSchemes) {
    // Listed in another order than the save below passes, so the order read back can only come
    // from the save.
    for (const char* c : {"工资", "商品消耗", "房租"}) addColumn("管理费用", c);
    addColumn("营业成本", "运费");
    add(accounting::allocationSchemeTable(), {{kFirstLevel, "管理费用"}});
    add(accounting::allocationSchemeTable(), {{kFirstLevel, "营业成本"}});

    const auto r = accounting::createMultiColumnAccount(module(), "管理费用", {"房租", "工资", "", "商品消耗", "水电"}, "真");
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), "管理费用账户创建成功");
    // Written again in list order after the other account's columns, the empty item left out.
    EXPECT_EQ(columnsOf("管理费用"), (std::vector<std::string>{"房租", "工资", "商品消耗", "水电"}));
    EXPECT_EQ(records(accounting::columnAccountTable()).front().at(kFirstLevel), "营业成本");
    for (const std::string& path : {rowsPath("管理费用"), templatePath("管理费用")}) {
        const auto names = fieldNames(path);
        // Ten fixed fields plus the four named columns make 14, which puts the first column at
        // index 10 and the last at 13.
        ASSERT_EQ(names.size(), 14u) << path;
        EXPECT_EQ(names[10], "房租");
        EXPECT_EQ(names[13], "水电");
        EXPECT_TRUE(records(path).empty());
    }
    const auto schemes = records(accounting::allocationSchemeTable());
    // Only the saved account's schemes go. The row of 营业成本 has to survive.
    ASSERT_EQ(schemes.size(), 1u);
    EXPECT_EQ(schemes[0].at(kFirstLevel), "营业成本");
}

// The schemes share an amount over the account's columns by name: a save of the same columns (in
// any order) keeps them; a column added or gone drops them, and the question is due first.
TEST_F(ColumnAccountTest, SchemesStayWhileTheColumnsStayAndGoWithAChange) {
    const auto schemesOf = [&](const std::string& account) {
        int n = 0;
        for (const auto& row : records(accounting::allocationSchemeTable())) n += row.at(kFirstLevel) == account;
        return n;
    };
    add(accounting::allocationSchemeTable(), {{kFirstLevel, "管理费用"}});
    // Before the first build every column is new.
    EXPECT_TRUE(accounting::multiColumnSaveDropsSchemes(module(), "管理费用", {"工资", "房租"}));
    ASSERT_TRUE(accounting::createMultiColumnAccount(module(), "管理费用", {"工资", "房租"}, "真").ok);
    EXPECT_EQ(schemesOf("管理费用"), 0);

    // Several rows for one account, so that a drop which removed just the first match would leave
    // a count above 0.
    for (int i = 0; i < 9; ++i) add(accounting::allocationSchemeTable(), {{kFirstLevel, "管理费用"}});
    add(accounting::allocationSchemeTable(), {{kFirstLevel, "营业成本"}});
    // Compared with the built columns 工资 and 房租 as a set of names. A rename counts as one column
    // gone and one new, so it drops the schemes too.
    const struct {
        const char* what;
        std::vector<std::string> columns;
        bool drops;
    } cases[] = {
        {"the same columns", {"工资", "房租"}, false},
        {"another order, an empty item", {"房租", "", "工资"}, false},
        {"a column added", {"工资", "房租", "水电"}, true},
        {"a column gone", {"工资"}, true},
        {"a column renamed", {"工资", "租金"}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(accounting::multiColumnSaveDropsSchemes(module(), "管理费用", c.columns), c.drops) << c.what;
    // An account without schemes loses none, whatever its columns.
    EXPECT_FALSE(accounting::multiColumnSaveDropsSchemes(module(), "财务费用", {"利息"}));

    // Nine rows left after this save show two things: asking the question above removed nothing,
    // and a mere change of order keeps the schemes.
    ASSERT_TRUE(accounting::createMultiColumnAccount(module(), "管理费用", {"房租", "工资"}, "真").ok);
    EXPECT_EQ(schemesOf("管理费用"), 9);
    ASSERT_TRUE(accounting::createMultiColumnAccount(module(), "管理费用", {"房租", "工资", "水电"}, "真").ok);
    EXPECT_EQ(schemesOf("管理费用"), 0);
    EXPECT_EQ(schemesOf("营业成本"), 1);
}

// Amounts follow the column's name, not its position. With 工资 and 房租 swapped, a copy by position
// would put February's 200 under 房租 instead of 40.
TEST_F(ColumnAccountTest, RebuildKeepsEveryRowsAmountsUnderTheirColumnNames) {
    ASSERT_TRUE(accounting::createMultiColumnAccount(module(), "管理费用", {"工资", "房租", "水电"}, "真").ok);
    add(rowsPath("管理费用"), {{"年", "2025"}, {"摘要", "一月"}, {"工资", "100"}, {"房租", "20"}, {"水电", "3"}});
    add(rowsPath("管理费用"), {{"年", "2025"}, {"摘要", "二月"}, {"工资", "200"}, {"房租", "40"}, {"水电", "6"}});

    // Reordered, one column dropped, one new.
    ASSERT_TRUE(accounting::createMultiColumnAccount(module(), "管理费用", {"房租", "工资", "电话"}, "真").ok);
    const auto names = fieldNames(rowsPath("管理费用"));
    EXPECT_EQ(std::vector<std::string>(names.begin() + 10, names.end()),
              (std::vector<std::string>{"房租", "工资", "电话"}));
    const auto rows = records(rowsPath("管理费用"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("摘要"), "二月");
    EXPECT_EQ(rows[1].at("工资"), "200");
    EXPECT_EQ(rows[1].at("房租"), "40");
    // A column the old table did not have is filled with 0 in the carried rows, not left empty.
    EXPECT_EQ(rows[1].at("电话"), "0");
    // The ledger rows are carried into the rows table only; the template stays without records.
    EXPECT_TRUE(records(templatePath("管理费用")).empty());
    EXPECT_FALSE(rt::exists(rowsPath("管理费用") + ".old"));
}

TEST_F(ColumnAccountTest, SaveRefusalsAndFailuresChangeNothing) {
    ASSERT_TRUE(accounting::createMultiColumnAccount(module(), "管理费用", {"工资"}, "真").ok);
    add(rowsPath("管理费用"), {{"工资", "100"}});
    add(accounting::allocationSchemeTable(), {{kFirstLevel, "管理费用"}});
    // The four files a save can change. Each holds or describes something of the account, so a
    // half-done save would show in at least one of them.
    const std::vector<std::string> files = {unitFile(accounting::columnAccountTable()),
                                            unitFile(accounting::allocationSchemeTable()), rowsPath("管理费用"),
                                            templatePath("管理费用")};
    std::vector<std::string> before;
    for (const auto& f : files) before.push_back(fileBytes(f));

    const struct {
        const char* account;
        std::vector<std::string> columns;
        const char* direction;
        const char* message;
    } cases[] = {
        {"", {"工资"}, "真", "请选择总账科目名称"},
        {"管理费用", {"工资"}, "", "请选择资金类型"},
        {"管理费用", {"工资", "工资"}, "真", "管理费用创建失败"},
        {"管理费用", {"工资", "月"}, "真", "管理费用创建失败"},
    };
    for (const auto& c : cases) {
        const auto r = accounting::createMultiColumnAccount(module(), c.account, c.columns, c.direction);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message(), c.message);
    }
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(fileBytes(files[i]), before[i]) << files[i];
    // A failed build must not leave its .new file beside the rows table, just as a good rebuild
    // leaves no .old one.
    EXPECT_FALSE(rt::exists(rowsPath("管理费用") + ".new"));
}

// The account name becomes part of a file path, so separators, a parent reference and a control
// character are refused before anything is built.
TEST_F(ColumnAccountTest, AnAccountNameThatIsNoPlainFileNameBuildsNoFile) {
    for (const char* name : {"..", "a\\b", "a/b", "x\ty"}) {
        const auto r = accounting::createMultiColumnAccount(module(), name, {"工资"}, "真");
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.message(), std::string(name) + "创建失败");
    }
    // Places where a name taken as a path could end up: a folder made from the part before the
    // separator, or a file above the account's own folder.
    EXPECT_FALSE(rt::exists(rt::dataRoot() + "\\hsk\\a"));
    EXPECT_FALSE(rt::exists(rt::dataRoot() + "\\fzpz.edb"));
}

TEST_F(ColumnAccountTest, DeleteRefusesBuiltInAndUsedColumns) {
        ASSERT_TRUE(accounting::createMultiColumnAccount(module(), "管理费用", {"工资", "商品消耗", "房租", "水电"}, "真").ok);
    // The two amounts lie on either side of what counts as data: 0.00000005 is treated as zero and
    // lets 房租 go, while 0.5 holds 水电.
    add(rowsPath("管理费用"), {{"房租", "0.00000005"}, {"水电", "0.5"}});
    // 电话 has no field in the rows table, so its refusal has to come from this voucher line.
    add(accounting::voucherLineTable(), {{kFirstLevel, "管理费用"}, {kDetail, "电话"}});
    addColumn("管理费用", "电话");  // listed after the last save: no field in the rows table yet

    const struct {
        const char* column;
        const char* message;  // "" deleted
    } cases[] = {
        {"工资", "软件内置项目，不能删除"},
        {"商品消耗", "软件内置项目，不能删除"},
        {"水电", "在凭证中存在数据，不能删除"},
        {"电话", "在凭证中存在数据，不能删除"},
        {"房租", ""},
    };
    for (const auto& c : cases) {
        const auto r = accounting::deleteColumnAccount(module(), "管理费用", c.column);
        EXPECT_EQ(r.ok, std::string(c.message).empty()) << c.column;
        EXPECT_EQ(r.message(), c.message) << c.column;
    }
    EXPECT_EQ(columnsOf("管理费用"), (std::vector<std::string>{"工资", "商品消耗", "水电", "电话"}));

    // Full rights lift the built-in rule. 工资 can then go because no amount was entered for it.
    module().ctx.acctRightsMode = accounting::kRightsFull;
    EXPECT_TRUE(accounting::deleteColumnAccount(module(), "管理费用", "工资").ok);
}

}  // namespace
}  // namespace accountingtest
