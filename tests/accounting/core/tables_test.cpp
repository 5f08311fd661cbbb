// The accounting tables as the other modules read them: field positions that writers rely on,
// the template folder, and the one way lines are appended to the voucher store.

#include <gtest/gtest.h>

#include "accounting/core/tables.h"
#include "accounting_fixture.h"
#include "accounting/core/sample_books.h"
#include "common/core/data_folders.h"
#include "common/core/template_tables.h"
#include "runtime/data/text_helpers.h"

namespace accountingtest {
namespace {

using namespace accounting;

// Checks the accounting tables as data: where fields stand, which templates are registered, and
// what a voucher line looks like once it is stored and read back. The template tests fill a list
// that outlives a single test, so they clear it before adding to it and again afterwards. One of
// them writes the templates to disk, copies them into an empty data root and builds the chart of
// accounts there. The store tests append with appendVoucherLine and read back through the fixture.
TEST(AccountingTables, PositionalFieldsOthersWriteByNumber) {
    const auto& voucher = voucherLineTable().fields;
    ASSERT_EQ(voucher.size(), 25u);
    // Positions count from 0. A field inserted ahead of one of these would shift it, and code that
    // writes by number would then fill the wrong field.
    EXPECT_EQ(voucher[5].name, "颜色");
    EXPECT_EQ(voucher[8].name, "核算科目");
    EXPECT_EQ(voucher[20].name, "余额");
    EXPECT_EQ(voucher[23].name, "工资结构");
    EXPECT_EQ(voucher[24].kind, rt::FieldKind::Logical);
    const auto& bb = accountBalanceTable().fields;
    ASSERT_EQ(bb.size(), 8u);
    EXPECT_EQ(bb[6].name, "方向");
    EXPECT_EQ(bb[7].name, "日");
    const auto& mxbb = detailBalanceTable().fields;
    ASSERT_EQ(mxbb.size(), 9u);
    EXPECT_EQ(mxbb[3].name, "明细科目");
    EXPECT_EQ(mxbb[8].name, "日");
    EXPECT_EQ(detailAccountTable().fields.size(), 6u);
    EXPECT_EQ(columnAccountTable().fields.size(), 5u);
    EXPECT_EQ(partnerUnitTable().fields.size(), 12u);
    const auto ledger = multiColumnLedgerFields({"栏一", "", "栏二"});
    // Ten fixed fields come first and the empty name adds none: 10 + 2 = 12, with 栏一 at index 10.
    ASSERT_EQ(ledger.size(), 12u);
    EXPECT_EQ(ledger[10].name, "栏一");
    EXPECT_EQ(ledger[11].kind, rt::FieldKind::Double);
}

TEST(AccountingTables, TemplatesHoldTheUnitTablesAndThePresets) {
    common::clearTemplatesForTests();
    addTemplateTables();
    std::vector<std::string> paths;
    for (const auto& t : common::templateTables()) paths.push_back(t.path);
    for (const char* p : {"hsk\\zzkm.edb", "hsk\\slkm.edb", "hsk\\dlkm.edb", "hsk\\dwxx.edb", "hsk\\pz.edb",
                          "hsk\\bb.edb", "hsk\\mxbb.edb", "hsk\\fpfa.edb"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), p), paths.end()) << p;
    ASSERT_EQ(common::templateFiles().size(), 1u);
    EXPECT_EQ(common::templateFiles()[0].path, "cspz.ini");
    common::clearTemplatesForTests();
}

TEST(AccountingTables, AFreshDataFolderGetsThePresetsAndItsChartFromThem) {
    testsupport::TempDir root, templates;
    rt::setDataRoot(root.str());
    common::clearTemplatesForTests();
    addTemplateTables();
    std::string error;
    ASSERT_TRUE(common::writeTemplateFolder(templates.str() + "/ys", kPassword, &error)) << error;
    // The registrations are dropped before the copy, so the steps below work from the files on
    // disk and not from the list.
    common::clearTemplatesForTests();
    ASSERT_TRUE(common::copyDirectory(templates.str() + "/ys", root.str()));
    ASSERT_TRUE(rt::exists(presetFilePath()));
    ASSERT_TRUE(accounting::initChartOfAccounts(kPassword));
    rt::TableSession s;
    common::TableStore<FirstLevelAccount> accounts(s, firstLevelAccountTable().programPath(), kPassword);
    const auto all = accounts.list();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[0].name, "现金");
    EXPECT_EQ(all[6].name, "管理费用");
    // The direction is held as the text 真 or 假; this row and the next one in the chart show one of
    // each.
    EXPECT_EQ(all[6].direction, "真");
    EXPECT_EQ(all[7].name, "应付账款");
    EXPECT_EQ(all[7].direction, "假");
    common::TableStore<DetailAccount> details(s, detailAccountTable().programPath(), kPassword);
    EXPECT_EQ(details.list().size(), 6u);
}

class VoucherStoreTest : public AccountingFixture {};

TEST_F(VoucherStoreTest, AppendWritesEveryFieldAndReportsAFailure) {
    VoucherLine line;
    line.year = 2025;
    line.month = 8;
    line.columnKind = "假";
    line.summary = kOpeningSummary;
    line.firstLevel = line.posted = "现金";
    line.debit = 800;
    line.credit = 350;
    line.direction = "真";
    // 450 is 800 - 350, set here by the caller, and the store has to give the same number back.
    line.balance = 450;
    line.sourceTag = "管理人员";
    line.systemMade = true;
    rt::TableSession s;
    ASSERT_TRUE(appendVoucherLine(s, ctx_.voucherStorePath, kPassword, line));
    // The append leaves the store closed, so the call with a wrong password below has to open it
    // again.
    EXPECT_FALSE(s.isOpen(ctx_.voucherStorePath));
    const auto lines = all<VoucherLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].summary, "\\并入手工帐数据");
    EXPECT_EQ(lines[0].balance, 450);
    EXPECT_EQ(lines[0].sourceTag, "管理人员");
    EXPECT_TRUE(lines[0].systemMade);

    std::string error;
    EXPECT_FALSE(appendVoucherLine(s, ctx_.voucherStorePath, "wrong", line, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(all<VoucherLine>().size(), 1u);
}

TEST_F(VoucherStoreTest, AFinanceDocumentsWholeTextComesBackFromTheStoreAlsoFromAnOlderOne) {
    // A financial document's text: some 300 GBK bytes, five times the old 60-byte note field.
    std::string text;
    // Ten characters of two GBK bytes each, 15 times, make 300. gbkLength counts those; size()
    // would give 450, as UTF-8 takes three bytes for each of these characters.
    for (int i = 0; i < 15; ++i) text += "收到客户甲公司货款，";
    ASSERT_GT(rt::gbkLength(text), 250);
    VoucherLine line;
    line.year = 2025;
    line.month = 8;
    line.firstLevel = line.posted = "现金";
    line.reconcileNote = text;

    rt::TableSession s;
    ASSERT_TRUE(appendVoucherLine(s, ctx_.voucherStorePath, kPassword, line));
    ASSERT_EQ(all<VoucherLine>().size(), 1u);
    EXPECT_EQ(all<VoucherLine>()[0].reconcileNote, text);

    // A store made by an older version, whose note is a 60-byte text field, keeps its lines and
    // takes the whole text from the next line on.
    std::vector<rt::FieldDef> old = voucherLineTable().fields;
    for (auto& f : old)
        if (f.name == kReconcileNote) f = {kReconcileNote, rt::FieldKind::Text, 60};
    // This replaces the store, and the line appended above goes with it, so the two lines counted
    // later are the earlier one and the new one.
    makeTable(ctx_.voucherStorePath, old);
    VoucherLine earlier = line;
    earlier.reconcileNote = "旧的对账摘要";
    add(earlier);
    ASSERT_TRUE(appendVoucherLine(s, ctx_.voucherStorePath, kPassword, line));
    const auto lines = all<VoucherLine>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].reconcileNote, "旧的对账摘要");
    EXPECT_EQ(lines[1].reconcileNote, text);
    // The store is opened again to look at the field itself: the append has turned the 60-byte
    // text field into a Memo, not just stored a longer line.
    ASSERT_TRUE(s.open(ctx_.voucherStorePath, kPassword));
    EXPECT_EQ(s.fieldKind(kReconcileNote), rt::FieldKind::Memo);
    s.close(ctx_.voucherStorePath);
}

}  // namespace
}  // namespace accountingtest
