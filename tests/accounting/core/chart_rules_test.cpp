// The rules of the chart of accounts: what each refuses, and what a delete or rename leaves in
// every table it touches.

#include <gtest/gtest.h>

#include <functional>

#include "accounting/core/chart_rules.h"
#include "accounting/core/chart_store.h"
#include "accounting_fixture.h"
#include "accounting/core/sample_books.h"
#include "accounting/statements/core/statement_template.h"
#include "common/core/data_folders.h"
#include "runtime/data/ini_file.h"
#include "support/unread_table.h"

namespace accountingtest {
namespace {

using namespace accounting;

class ChartRulesTest : public AccountingFixture {};

TEST_F(ChartRulesTest, FreshChartFromThePresetsListsTwelveAccountsInFileOrder) {
    // The presets go first: initChartOfAccounts fills the chart from that file, and the first
    // module() call reads the same file for the built-in accounts.
    writePresets();
    ASSERT_TRUE(accounting::initChartOfAccounts(kPassword));
    EXPECT_EQ(accountNames(), (std::vector<std::string>{"现金", "银行存款", "应收账款", "其他应收款", "存货", "营业成本",
                                                        "管理费用", "应付账款", "其他应付款", "储值金", "营业收入",
                                                        "营业外收入"}));
    const auto accounts = all<FirstLevelAccount>();
    EXPECT_EQ(accounts.front().direction, "真");
    EXPECT_EQ(accounts.front().shortcut, "xj");
    EXPECT_EQ(accounts.back().direction, "假");
    EXPECT_EQ(detailNamesOf(module(), "营业成本", nullptr), (std::vector<std::string>{"原材料", "运费", "积分", "免单"}));
    EXPECT_EQ(detailNamesOf(module(), "其他应付款", nullptr), (std::vector<std::string>{"代收运费", "定金"}));
    EXPECT_EQ(module().state.builtIn.firstLevel.size(), 12u);
}

// A chart table that is there but cannot be read is a failure the settings window shows, with the
// file named, not a chart without accounts.
TEST_F(ChartRulesTest, AnUnreadableChartTableIsAFailureNotAChartWithoutAccounts) {
    writePresets();
    ASSERT_TRUE(accounting::initChartOfAccounts(kPassword));
    // An empty list is also what a chart without accounts gives, so the error text is what tells a
    // broken table from an empty one. The last two readers go to the same detail table through
    // different functions.
    const struct {
        const char* what;
        std::string table;
        std::function<bool(std::string*)> read;
    } readers[] = {
        {"the first-level accounts", module().path(firstLevelAccountTable()),
         [&](std::string* e) { return !listFirstLevelAccounts(module(), e).empty(); }},
        {"the detail accounts", module().path(detailAccountTable()),
         [&](std::string* e) { return !detailNamesOf(module(), "营业成本", e).empty(); }},
        {"the accounts with details", module().path(detailAccountTable()),
         [&](std::string* e) { return !detailFirstLevelNames(module(), e).empty(); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        testsupport::expectUnreadTableReported(module().session, r.table, module().password(), r.read);
    }
}

TEST(PresetList, MissingKeysAndShortEntries) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    EXPECT_TRUE(loadBuiltInAccounts(presetFilePath()).firstLevel.empty());
    // Entries are split at / and fields at the comma. The short entry 现金,真 gets an empty shortcut,
    // the fourth field x is dropped, and the missing key for details gives an empty list, not a
    // failure.
    ASSERT_TRUE(rt::writeAll(presetFilePath(), "[配置]\r\n一级=现金,真/银行存款,真,yhck,x\r\n"));
    const BuiltInAccounts b = loadBuiltInAccounts(presetFilePath());
    EXPECT_TRUE(b.detail.empty());
    ASSERT_EQ(b.firstLevel.size(), 2u);
    EXPECT_EQ(b.firstLevel[0], (PresetRow{"现金", "真", ""}));
    EXPECT_EQ(b.firstLevel[1], (PresetRow{"银行存款", "真", "yhck"}));
    EXPECT_TRUE(isBuiltInFirstLevelAccount(b, "现金"));
    EXPECT_FALSE(isBuiltInFirstLevelAccount(b, "现金 "));
}

TEST_F(ChartRulesTest, AddRefusesIncompleteOrUnsafeNamesAndDuplicates) {
    addAccount("现金");
    // FirstLevelInput takes name, shortcut, direction, while addAccount takes name, direction,
    // shortcut. The first three cases fix the order of the checks: name, then direction, then
    // shortcut. The 41 letters are one byte over the limit, the string with a NUL needs its length
    // given or it would end at a, and 现金 counts as a duplicate although its direction differs.
    const struct {
        FirstLevelInput input;
        const char* message;
    } cases[] = {
        {{"", "", ""}, "请填写科目名称"},
        {{"预付账款", "", ""}, "请选择资金类型"},
        {{"预付账款", "", "真"}, "请输入快捷方式"},
        {{"a\\b", "x", "真"}, "科目名称含有非法字符"},
        {{"a/b", "x", "真"}, "科目名称含有非法字符"},
        {{"..", "x", "真"}, "科目名称含有非法字符"},
        {{".", "x", "真"}, "科目名称含有非法字符"},
        {{"a\tb", "x", "真"}, "科目名称含有非法字符"},
        {{std::string("a\0b", 3), "x", "真"}, "科目名称含有非法字符"},
        // The statement formulas name accounts between "，" and "。", as a rename refuses them.
        {{"测，试", "x", "真"}, "填写有误：总账科目不能含“，”"},
        {{"测。试", "x", "真"}, "填写有误：总账科目不能含“。”"},
        {{"测|试", "x", "真"}, "填写有误：总账科目不能含“|”"},
        {{std::string(41, 'a'), "x", "真"}, "总账科目最长40个字节（一个汉字占两个字节）"},
        {{"现金", "x", "假"}, "名称重复"},
    };
    for (const auto& c : cases) EXPECT_EQ(addFirstLevelAccount(module(), c.input).message(), c.message) << c.input.name;
    EXPECT_EQ(accountNames(), std::vector<std::string>{"现金"});
}

TEST_F(ChartRulesTest, AddAppendsTheRecordAndNamesCompareExactly) {
    ASSERT_TRUE(addFirstLevelAccount(module(), {"预付账款", "yfzk", "真"}).ok);
    // A successful add leaves its direction in the state, where adding and renaming details pick
    // it up.
    EXPECT_EQ(module().state.currentDirection, "真");
    EXPECT_EQ(addFirstLevelAccount(module(), {"预付账款", "yfzk", "真"}).message(), "名称重复");
    // The trailing space makes this another name; names are compared without trimming.
    EXPECT_TRUE(addFirstLevelAccount(module(), {"预付账款 ", "yfzk", "假"}).ok);
    const auto accounts = all<FirstLevelAccount>();
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].name, "预付账款");
    EXPECT_EQ(accounts[0].direction, "真");
    EXPECT_EQ(accounts[0].shortcut, "yfzk");
    EXPECT_EQ(accounts[1].name, "预付账款 ");
}

TEST_F(ChartRulesTest, AddWithoutItsTableShowsAddFailed) {
    ASSERT_TRUE(rt::deleteFile(path(firstLevelAccountTable())));
    EXPECT_EQ(addFirstLevelAccount(module(), {"预付账款", "yfzk", "真"}).message(), "添加失败");
}

class FirstLevelDeleteTest : public ChartRulesTest {
protected:
    // 预付账款 is the account to delete, with a detail and a column; 存货 has a detail as well and shows
    // what must stay.
    void SetUp() override {
        ChartRulesTest::SetUp();
        addAccount("预付账款");
        addAccount("存货");
        addDetail("预付账款", "甲");
        addDetail("存货", "乙");
        addColumn("预付账款", "栏一");
    }
};

TEST_F(FirstLevelDeleteTest, AmountsWithinTheToleranceDoNotBlockAndTheBackupsAreWritten) {
    // 0.00000009 lies under the tolerance and 0.0000002 in the next test lies over it, so the two
    // pin the limit between them.
    addVoucher("预付账款", "预付账款", "", 0, 0.00000009);
    ASSERT_TRUE(deleteFirstLevelAccount(module(), "预付账款").ok);
    EXPECT_EQ(accountNames(), std::vector<std::string>{"存货"});
    ASSERT_EQ(all<DetailAccount>().size(), 1u);
    EXPECT_EQ(all<DetailAccount>()[0].firstLevel, "存货");
    EXPECT_TRUE(all<ColumnAccount>().empty());
    EXPECT_EQ(all<VoucherLine>().size(), 1u);  // lines with zero amounts stay
    // The copies are written to the work folder before the delete changes a table, and they remain
    // there after it succeeds.
    for (const char* copy : {"dlkm.edb", "slkm.edb", "zzkm.edb", "pz.edb"}) EXPECT_TRUE(rt::exists(workFile(copy))) << copy;
}

TEST_F(FirstLevelDeleteTest, AVoucherAmountBlocksTheDeleteAndNothingChanges) {
    // The line has an empty firstLevel and an amount on the credit side only, so the check must go
    // by the posted account and look at both sides.
    addVoucher("", "预付账款", "甲", 0, 0.0000002);
    EXPECT_EQ(deleteFirstLevelAccount(module(), "预付账款").message(), "发现该科目已制作凭证且借贷方金额不为0，不能删除");
    EXPECT_EQ(accountNames(), (std::vector<std::string>{"预付账款", "存货"}));
    EXPECT_EQ(all<DetailAccount>().size(), 2u);
    EXPECT_EQ(all<ColumnAccount>().size(), 1u);
}

TEST_F(FirstLevelDeleteTest, BuiltInAccountsAreProtectedOnlyInRightsModeZero) {
    writePresets();
    addAccount("现金");
    EXPECT_EQ(deleteFirstLevelAccount(module(kRightsProtected), "现金").message(), "系统内置科目不能删除");
    EXPECT_EQ(renameFirstLevelAccount(module(), "现金", {"现款", "xk", "真"}).message(), "系统内置项目不能修改");
    // module() would hand back the protected module whatever mode it is given, so the old one is
    // dropped first. The fixture loads no built-in accounts in full mode.
    module_.reset();
    EXPECT_TRUE(deleteFirstLevelAccount(module(kRightsFull), "现金").ok);
    EXPECT_EQ(accountNames(), (std::vector<std::string>{"预付账款", "存货"}));
}

TEST_F(FirstLevelDeleteTest, AFailedBackupChangesNothingAndADeleteMatchingNothingSucceeds) {
    // A folder in place of a backup file: the copy cannot be written.
    ASSERT_TRUE(rt::createFolder(workFile("zzkm.edb")));
    // One copy that cannot be written stops the delete before the chart is touched.
    EXPECT_EQ(deleteFirstLevelAccount(module(), "预付账款").message(), "删除失败");
    EXPECT_EQ(accountNames(), (std::vector<std::string>{"预付账款", "存货"}));
    ASSERT_TRUE(rt::deleteFolderTree(workFile("zzkm.edb")));
    // A name that is not in the chart is no failure: nothing matches, and the result is ok.
    EXPECT_TRUE(deleteFirstLevelAccount(module(), "无此科目").ok);
    EXPECT_EQ(accountNames(), (std::vector<std::string>{"预付账款", "存货"}));
}

TEST_F(FirstLevelDeleteTest, ARefusedRightShowsTheWarning) {
    module().state.accountSetupRight = false;
    const auto r = deleteFirstLevelAccount(module(), "预付账款");
    EXPECT_EQ(r.message(), "你没有操作权限！");
    EXPECT_EQ(r.notices[0].icon, common::NoticeIcon::Warning);
}

class RenameTest : public ChartRulesTest {
protected:
    // 商品消耗 is the account most tests rename. It stands between two others, so a rewrite in place
    // can be told from a delete and an append, and it is named in each kind of table the fixture
    // makes, plus two ledger files that carry its name.
    void SetUp() override {
        ChartRulesTest::SetUp();
        addAccount("现金", "真", "xj");
        addAccount("商品消耗", "真", "spxh");
        addAccount("存货", "真", "ch");
        addDetail("商品消耗", "甲");
        // The same detail under another account, to catch a detail rename that goes by the detail
        // name alone.
        addDetail("存货", "甲");
        addColumn("商品消耗", "栏一");
        addVoucher("商品消耗", "商品消耗", "甲", 5, 0);
        addVoucher("", "商品消耗", "乙", 1, 0);  // a continuation line: only 核算科目 names it
        // The opposite case of the line above: firstLevel names the account and the posting goes
        // to 存货.
        addVoucher("商品消耗", "存货", "甲", 2, 0);
        addVoucher("存货", "存货", "甲", 3, 0);
        add(AccountBalanceRow{2024, 12, "商品消耗", 1, 2, 1, "真", 0});
        add(DetailBalanceRow{2024, 12, "商品消耗", "甲", 1, 2, 1, "真", 0});
        add(PartnerUnitInfo{"商品消耗", "001", "某单位"});
        add(AllocationSchemeRow{"商品消耗", "方案一", "栏一", 100});
        makeTable(ledgerRowsPath(folder(), "商品消耗"), multiColumnLedgerFields({"栏一"}));
        makeTable(ledgerTemplatePath(folder(), "商品消耗"), multiColumnLedgerFields({"栏一"}));
    }
};

TEST_F(RenameTest, AFirstLevelRenameRewritesEveryTableThatNamesTheAccount) {
    ASSERT_TRUE(renameFirstLevelAccount(module(kRightsFull), "商品消耗", {"物料消耗", "wlxh", "假"}).ok);
    const auto accounts = all<FirstLevelAccount>();
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[1].name, "物料消耗");  // in place
    EXPECT_EQ(accounts[1].shortcut, "wlxh");
    EXPECT_EQ(accounts[1].direction, "假");
    EXPECT_EQ(module().state.currentDirection, "假");
    EXPECT_EQ(all<DetailAccount>()[0].firstLevel, "物料消耗");
    EXPECT_EQ(all<DetailAccount>()[0].direction, "真");  // details keep their direction
    EXPECT_EQ(all<DetailAccount>()[1].firstLevel, "存货");
    const auto lines = all<VoucherLine>();
    // firstLevel and posted are rewritten each by its own value: the third line gets the new name
    // in firstLevel and keeps 存货 as posted, and the second keeps its empty firstLevel.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"物料消耗", "物料消耗"}, {"", "物料消耗"}, {"物料消耗", "存货"}, {"存货", "存货"}};
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(std::make_pair(lines[i].firstLevel, lines[i].posted), expected[i]) << i;
    EXPECT_EQ(all<ColumnAccount>()[0].firstLevel, "物料消耗");
    EXPECT_EQ(all<AccountBalanceRow>()[0].firstLevel, "物料消耗");
    EXPECT_EQ(all<DetailBalanceRow>()[0].firstLevel, "物料消耗");
    EXPECT_EQ(all<PartnerUnitInfo>()[0].firstLevel, "物料消耗");
    EXPECT_EQ(all<AllocationSchemeRow>()[0].firstLevel, "物料消耗");
    // The ledger files are named after the account, so they move with it; left behind, they could
    // not be found under the new name.
    EXPECT_FALSE(rt::exists(ledgerRowsPath(folder(), "商品消耗")));
    EXPECT_TRUE(rt::exists(ledgerRowsPath(folder(), "物料消耗")));
    EXPECT_TRUE(rt::exists(ledgerTemplatePath(folder(), "物料消耗")));
}

TEST_F(RenameTest, TakenNamesAndExistingLedgerFilesAreRefusedBeforeAnyChange) {
    EXPECT_EQ(renameFirstLevelAccount(module(), "商品消耗", {"存货", "ch", "真"}).message(), "名称重复");
    // No account is called 物料消耗 here. The ledger file alone takes the name, since moving the
    // account's own file there would collide with it.
    makeTable(ledgerRowsPath(folder(), "物料消耗"), multiColumnLedgerFields({}));
    EXPECT_EQ(renameFirstLevelAccount(module(), "商品消耗", {"物料消耗", "wlxh", "真"}).message(), "名称重复");
    EXPECT_EQ(renameFirstLevelAccount(module(), "商品消耗", {"物/料", "wlxh", "真"}).message(), "科目名称含有非法字符");
    EXPECT_EQ(accountNames(), (std::vector<std::string>{"现金", "商品消耗", "存货"}));
    EXPECT_TRUE(rt::exists(ledgerRowsPath(folder(), "商品消耗")));
    EXPECT_EQ(all<VoucherLine>()[0].firstLevel, "商品消耗");
}

TEST_F(RenameTest, AFailureOnALaterTableUndoesTheWholeRename) {
    // An allocation table that cannot be opened fails the rename after the ledger files moved.
    ASSERT_TRUE(rt::writeAll(path(allocationSchemeTable()), "not a table"));
    const auto r = renameFirstLevelAccount(module(), "商品消耗", {"物料消耗", "wlxh", "真"});
    EXPECT_EQ(r.message(), "修改失败");
    EXPECT_EQ(r.notices[0].icon, common::NoticeIcon::Error);
    // The rows already rewritten and the ledger files already moved must both come back, as the
    // undo covers tables and files together.
    EXPECT_EQ(accountNames(), (std::vector<std::string>{"现金", "商品消耗", "存货"}));
    EXPECT_EQ(all<DetailAccount>()[0].firstLevel, "商品消耗");
    EXPECT_EQ(all<VoucherLine>()[1].posted, "商品消耗");
    EXPECT_TRUE(rt::exists(ledgerRowsPath(folder(), "商品消耗")));
    EXPECT_TRUE(rt::exists(ledgerTemplatePath(folder(), "商品消耗")));
    EXPECT_FALSE(rt::exists(ledgerRowsPath(folder(), "物料消耗")));
}

TEST_F(RenameTest, ChangingOnlyTheShortcutKeepsTheName) {
    // The unchanged name must not count as taken, either by the account itself or by its existing
    // ledger files.
    ASSERT_TRUE(renameFirstLevelAccount(module(), "商品消耗", {"商品消耗", "x", "真"}).ok);
    EXPECT_EQ(all<FirstLevelAccount>()[1].shortcut, "x");
    EXPECT_TRUE(rt::exists(ledgerRowsPath(folder(), "商品消耗")));
}

TEST_F(RenameTest, ADetailRenameTouchesOnlyLinesPostedToItsAccount) {
    // The renamed detail takes the direction held in the state, so it turns from 真 to 假; with an
    // empty direction the rename is refused.
    module().state.currentDirection = "假";
    ASSERT_TRUE(renameDetailAccount(module(), "商品消耗", "甲", "丙").ok);
    const auto details = all<DetailAccount>();
    EXPECT_EQ(details[0].name, "丙");
    EXPECT_EQ(details[0].direction, "假");
    EXPECT_EQ(details[1].name, "甲");
    const auto lines = all<VoucherLine>();
    EXPECT_EQ(lines[0].detail, "丙");
    EXPECT_EQ(lines[1].detail, "乙");
    EXPECT_EQ(lines[2].detail, "甲");  // 总账科目 names the account, but it is posted to 存货
    EXPECT_EQ(lines[3].detail, "甲");
    EXPECT_EQ(all<DetailBalanceRow>()[0].detail, "丙");
}

TEST_F(RenameTest, ADetailRenameRefusals) {
    writePresets();
    addDetail("营业成本", "运费");
    addDetail("应收账款", "客户甲");
    addDetail("商品消耗", "丁");
    // A direction is set so that the cases below fail for their own reason; it is emptied after
    // them to reach that refusal with an otherwise valid rename.
    module().state.currentDirection = "真";
    // The built-in pair comes from the presets, the partner refusal from the account 应收账款, and 丁
    // is taken within the same account. A detail that does not exist is a failure, unlike the
    // delete of an unknown account, which succeeds.
    const struct {
        const char* first;
        const char* oldName;
        const char* newName;
        const char* message;
    } cases[] = {
        {"营业成本", "运费", "运杂费", "系统内置项目不能修改"},
        {"", "甲", "丙", "请选择总账科目名称"},
        {"商品消耗", "甲", "", "请填写明细科目名称"},
        {"应收账款", "客户甲", "客户乙", kPartnerDetailRefusal},
        {"商品消耗", "甲", "丁", "名称重复，请修改"},
        {"商品消耗", "无此明细", "戊", "修改失败"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renameDetailAccount(module(), c.first, c.oldName, c.newName).message(), c.message) << c.newName;
    module().state.currentDirection.clear();
    EXPECT_EQ(renameDetailAccount(module(), "商品消耗", "甲", "丙").message(), "请选择资金类型");
    EXPECT_EQ(all<DetailAccount>()[0].name, "甲");
}

// Renames reach the statement formulas of bbbj.ini, byte for byte, and go back with the tables.
class FormulaRenameTest : public RenameTest {
protected:
    // The formula holds one of each kind: the pair 商品消耗/甲, the account alone, the same detail
    // under 存货, a part naming no account, and 商品消耗甲, which begins with the account's name but is
    // another name. A plain text replace would damage the last one.
    void SetUp() override {
        RenameTest::SetUp();
        addAccount("预付账款", "真", "yfzk");
        ASSERT_TRUE(createDefaultStatementTemplate(folder()));
        ASSERT_TRUE(rt::IniFile::write(templatePath(), "xjllb", "左项目科目",
                                       "$+商品消耗/甲j，+商品消耗y，-存货/甲d。%+01x。$+商品消耗甲y"));
        // Taken last, after the changes to the file above, so a difference comes from the rename
        // alone.
        before_ = bytes();
    }
    std::string templatePath() const { return statementTemplatePath(folder()); }
    // The marker keeps a missing file from passing as an empty one.
    std::string bytes() const { return rt::readAll(templatePath()).value_or("<missing>"); }
    std::string formulaKey() const { return rt::IniFile::read(templatePath(), "xjllb", "左项目科目"); }
    // Replaces the first match only and fails the test when there is none, so an expected text
    // cannot stay unchanged by mistake.
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    std::string before_;
};

TEST_F(FormulaRenameTest, AFirstLevelRenameGivesItsTermsTheNewNameAndKeepsEveryOtherByte) {
    ASSERT_TRUE(renameFirstLevelAccount(module(kRightsFull), "预付账款", {"预付款项", "yfkx", "真"}).ok);
    // Comparing the whole file also covers line ends and the keys that the rename must leave
    // alone.
    EXPECT_EQ(bytes(), replaced(before_, "$+预付账款y", "$+预付款项y"));
    EXPECT_EQ(readStatementTemplate(templatePath(), StatementKind::BalanceSheet).left.formulas[10], "$+预付款项y");
    // The line's name is text of the template, not a reference to the account, so it keeps the old
    // name while the formula changes.
    EXPECT_EQ(readStatementTemplate(templatePath(), StatementKind::BalanceSheet).left.names[10], "预付账款");

    ASSERT_TRUE(renameFirstLevelAccount(module(kRightsFull), "商品消耗", {"物料消耗", "wlxh", "真"}).ok);
    EXPECT_EQ(formulaKey(), "$+物料消耗/甲j，+物料消耗y，-存货/甲d。%+01x。$+商品消耗甲y");
}

TEST_F(FormulaRenameTest, ADetailRenameRewritesOnlyTermsOfItsPair) {
    module().state.currentDirection = "真";
    ASSERT_TRUE(renameDetailAccount(module(), "商品消耗", "甲", "丙").ok);
    // The account's own term 商品消耗y and the term 存货/甲d stay, since the detail is matched together
    // with its account.
    EXPECT_EQ(formulaKey(), "$+商品消耗/丙j，+商品消耗y，-存货/甲d。%+01x。$+商品消耗甲y");
    EXPECT_EQ(bytes(), replaced(before_, "商品消耗/甲j", "商品消耗/丙j"));
}

TEST_F(FormulaRenameTest, NamesTheFormulasCannotHoldAreRefused) {
    module().state.currentDirection = "真";
    // A first-level name also names the account's files, where "/" is refused first.
    const struct {
        const char* name;
        const char* firstLevel;
        const char* detail;
    } cases[] = {
        {"预付，款项", "填写有误：总账科目不能含“，”", "填写有误：明细科目不能含“，”"},
        {"预付款项。", "填写有误：总账科目不能含“。”", "填写有误：明细科目不能含“。”"},
        {"预付/款项", "科目名称含有非法字符", "填写有误：明细科目不能含“/”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(renameFirstLevelAccount(module(kRightsFull), "预付账款", {c.name, "yf", "真"}).message(), c.firstLevel);
        // The detail name gets no file name refusal, so / is turned down by the formula rule with
        // its own message.
        EXPECT_EQ(renameDetailAccount(module(), "商品消耗", "甲", c.name).message(), c.detail);
    }
    EXPECT_EQ(bytes(), before_);
    EXPECT_EQ(all<DetailAccount>()[0].name, "甲");
    EXPECT_EQ(accountNames().back(), "预付账款");
}

TEST_F(FormulaRenameTest, AFailedRenamePutsTheFormulasBack) {
    ASSERT_TRUE(rt::writeAll(path(allocationSchemeTable()), "not a table"));
    EXPECT_EQ(renameFirstLevelAccount(module(), "商品消耗", {"物料消耗", "wlxh", "真"}).message(), "修改失败");
    EXPECT_EQ(bytes(), before_);
    EXPECT_EQ(accountNames()[1], "商品消耗");

    // A folder without bbbj.ini renames as before and creates no file.
    ASSERT_TRUE(rt::deleteFile(path(allocationSchemeTable())));
    // The unreadable allocation table was removed above too: a table that is missing is passed
    // over, one that is there but cannot be read fails the rename.
    ASSERT_TRUE(rt::deleteFile(templatePath()));
    ASSERT_TRUE(renameFirstLevelAccount(module(kRightsFull), "预付账款", {"预付款项", "yfkx", "真"}).ok);
    EXPECT_FALSE(rt::exists(templatePath()));
}

class DetailRulesTest : public ChartRulesTest {
protected:
    void SetUp() override {
        ChartRulesTest::SetUp();
        // The presets must be there before the first module() call two lines down, or the built-in
        // details would not be known.
        writePresets();
        addAccount("商品消耗");
        module().state.currentDirection = "真";
    }
};

TEST_F(DetailRulesTest, AddRefusalsInTheirOrder) {
    addDetail("商品消耗", "甲");
    // The first case is wrong in three ways and gets the message about columns, so that check
    // comes first. SetUp has set the direction; emptied below, it is asked for after the
    // first-level account.
    const struct {
        const char* first;
        const char* name;
        bool hasColumns;
        const char* message;
    } cases[] = {
        {"", "", true, "存在多栏时不能添加三栏"},
        {"", "乙", false, "请选择总账科目名称"},
        {"商品消耗", "", false, "请填写明细科目名称"},
        {"商品消耗", "甲", false, "名称重复，请修改"},
        {"应付账款", "某供应商", false, kPartnerDetailRefusal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addDetailAccount(module(), c.first, c.name, c.hasColumns).message(), c.message) << c.name;
    module().state.currentDirection.clear();
    EXPECT_EQ(addDetailAccount(module(), "", "乙", false).message(), "请选择总账科目名称");
    EXPECT_EQ(addDetailAccount(module(), "商品消耗", "乙", false).message(), "请选择资金类型");
    EXPECT_EQ(all<DetailAccount>().size(), 1u);
}

TEST_F(DetailRulesTest, AddAppendsWithTheCurrentDirection) {
    module().state.currentDirection = "假";
    ASSERT_TRUE(addDetailAccount(module(), "商品消耗", "乙", false).ok);
    // A detail must be unique within its account only. 存货 is not in this chart, and the add does
    // not ask for it.
    ASSERT_TRUE(addDetailAccount(module(), "存货", "乙", false).ok);  // the same name elsewhere
    const auto details = all<DetailAccount>();
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].firstLevel, "商品消耗");
    EXPECT_EQ(details[0].name, "乙");
    EXPECT_EQ(details[0].direction, "假");
}

TEST_F(DetailRulesTest, DeleteRefusalsAndRemovalOfEveryCopyOfThePair) {
    addDetail("商品消耗", "甲");
    // addDetail writes past the rules, so the table can hold the pair twice; the delete has to
    // remove both copies.
    addDetail("商品消耗", "甲");
    addDetail("商品消耗", "乙");
    addDetail("营业成本", "运费");
    addDetail("应收账款", "客户甲");
    addVoucher("商品消耗", "商品消耗", "乙", 1, 0);
    addVoucher("存货", "存货", "甲", 1, 0);  // another account's 甲 does not block
    EXPECT_EQ(deleteDetailAccount(module(), "营业成本", "运费").message(), "软件内置项目，不能删除");
    EXPECT_EQ(deleteDetailAccount(module(), "应收账款", "客户甲").message(), kPartnerDetailRefusal);
    EXPECT_EQ(deleteDetailAccount(module(), "商品消耗", "乙").message(), "发现该科目已制作凭证，不能删除");
    ASSERT_TRUE(deleteDetailAccount(module(), "商品消耗", "甲").ok);
    std::vector<std::string> left;
    for (const auto& d : all<DetailAccount>()) left.push_back(d.firstLevel + "/" + d.name);
    EXPECT_EQ(left, (std::vector<std::string>{"商品消耗/乙", "营业成本/运费", "应收账款/客户甲"}));
}

TEST(FileNamePart, RefusesSeparatorsControlsAndDotNames) {
    // Only the exact names . and .. are refused for their dots, so three dots pass, and a trailing
    // space is accepted. The NUL is built with a count, since a literal would end before it, and
    // 0x7f counts as a control character.
    const struct {
        std::string name;
        bool ok;
    } cases[] = {{"现金", true}, {"a.b", true}, {"...", true}, {"现金 ", true}, {".", false}, {"..", false},
                 {"a\\b", false}, {"a/b", false}, {"a\nb", false}, {std::string(1, '\0'), false}, {"a\x7f", false}};
    for (const auto& c : cases) EXPECT_EQ(isValidFileNamePart(c.name), c.ok) << c.name;
}

}  // namespace
}  // namespace accountingtest
