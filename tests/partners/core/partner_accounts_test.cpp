// Suppliers and other receivables with their detail accounts, the supplier categories and the
// roster the other-receivable window offers.

#include <gtest/gtest.h>

#include "common/core/template_tables.h"
#include "partners/core/partner_accounts.h"
#include "partners/core/partner_codes.h"
#include "partners/core/supplier_categories.h"
#include "supplier_folder_fixture.h"

namespace partnerstest {
namespace {

using partners::OtherReceivableForm;
using partners::SupplierForm;
using Rows = std::vector<std::vector<std::string>>;

// Forms built here fill only code, name and credit, so a test sets the other fields it needs by
// hand. The cases then compare whole rows of the supplier or receivable table with the detail
// account that goes with it.
class PartnerAccountsTest : public SupplierFolderFixture {
protected:
    SupplierForm supplierForm(const std::string& code, const std::string& name, const std::string& credit = "") {
        SupplierForm f;
        f.code = code;
        f.name = name;
        f.credit = credit;
        return f;
    }
    // Works the code out afresh from the supplier table on each call, so the answer moves as a
    // test adds or edits rows.
    std::string supplierCode() {
        return partners::nextSupplierCode(module(), supplierPath(), partners::kFirstSupplierCode);
    }
};

TEST_F(PartnerAccountsTest, SupplierCodesStartAt900001AndSkipATakenOne) {
    EXPECT_EQ(supplierCode(), "900001");
    // Four rows make the first candidate 900001 + 4 + 1 = 900006, so 900005 is passed over
    // although it is free.
    for (const char* code : {"900001", "900002", "900003", "900004"}) addSupplier(code, std::string("供") + code);
    EXPECT_EQ(supplierCode(), "900006");
    ASSERT_TRUE(fx_.open(supplierPath(), password_));
    // Recoding the fourth record keeps the count at 4. The first candidate is again 900006, which
    // is now taken, so the search steps on to 900007.
    ASSERT_TRUE(fx_.gotoRecord(4));
    ASSERT_TRUE(fx_.replace({{"单位编号", rt::Value("900006")}}));
    fx_.close(supplierPath());
    EXPECT_EQ(supplierCode(), "900007");
}

TEST_F(PartnerAccountsTest, AddedSupplierCarriesItsCategoryAndOpensItsPayableAccount) {
    SupplierForm f = supplierForm("900001", "华丰", "120.50");
    f.contact = "李四";
    f.address = "东街1号";
    const auto w = partners::addSupplier(module(), f, "A\\B");
    ASSERT_TRUE(w.result.ok) << w.result.message();
    // Columns 3 to 8 hold contact, phone, last bill, balance, address and category path. The
    // balance is kept as the text typed, 120.50, while the account's amount is a number and reads
    // back as 120.5.
    EXPECT_EQ(rows(supplierPath()), (Rows{{"900001", "华丰", "", "李四", "", "", "120.50", "东街1号", "A\\B"}}));
    EXPECT_EQ(rows(accountPath()), (Rows{{"", "", "应付账款", "华丰", "120.5", "假"}}));
    // Backups of both tables are left where a repair looks for them.
    EXPECT_TRUE(rt::exists("lsk\\bf1.edb"));
    EXPECT_TRUE(rt::exists("lsk\\bf2.edb"));
}

// A balance typed with an input method's full-width digits is stored as the number it reads as,
// so the list, its print and every reader of the table show -1.5.
TEST_F(PartnerAccountsTest, AFullWidthBalanceIsStoredAsThePlainNumber) {
    const auto w = partners::addSupplier(module(), supplierForm("900001", "华丰", "－１．５"), "");
    ASSERT_TRUE(w.result.ok) << w.result.message();
    EXPECT_EQ(rows(supplierPath())[0][6], "-1.5");
    EXPECT_EQ(rows(accountPath())[0][4], "-1.5");
    SupplierForm f = supplierForm("900001", "华丰", "２０");
    // The shown balance has to match the stored -1.5, otherwise the new figure would be refused as
    // typed over a balance that has moved.
    f.shownCredit = "-1.5";
    const auto m = partners::modifySupplier(module(), "900001", "华丰", f, "");
    ASSERT_TRUE(m.result.ok) << m.result.message();
    EXPECT_EQ(rows(supplierPath())[0][6], "20");
}

// Each form breaks one rule, against a table that already holds 900001 华丰. The code of 21 nines is
// one byte over the limit of 20.
TEST_F(PartnerAccountsTest, SupplierAddRefusalsWriteNothing) {
    addSupplier("900001", "华丰");
    const struct {
        SupplierForm form;
        std::string message;
    } cases[] = {
        {supplierForm("900002", ""), "*内容不能为空"},
        {supplierForm("900001", "新名"), "编号重复，请修改"},
        {supplierForm("900002", "华丰"), "名称重复，请修改"},
        {supplierForm("900002", "新名", "一百"), "挂账金额必须是数字"},
        {supplierForm(std::string(21, '9'), "新名"), "单位编号最长20个字节（一个汉字占两个字节）"},
        {supplierForm("900002", "新。名"), "填写有误：单位名称不能含“。”"},
    };
    for (const auto& c : cases) {
        const auto w = partners::addSupplier(module(), c.form, "");
        EXPECT_FALSE(w.result.ok);
        EXPECT_EQ(w.result.message(), c.message);
    }
    EXPECT_EQ(rows(supplierPath()).size(), 1u);
    // The setup row was added without an account, so an empty account table shows that no refused
    // add opened one.
    EXPECT_TRUE(rows(accountPath()).empty());
}

TEST_F(PartnerAccountsTest, SupplierModifyChecksOthersKeepsTheLastBillAndMovesTheAccount) {
    addSupplier("900001", "华丰", "10", "A", "CG2401t1");
    addSupplier("900002", "远大");
    addAccount("应付账款", "华丰", 10, "假");
    addAccount("应付账款", "远大", 0, "假");

    // The record itself is no duplicate of itself; another supplier's code or name is.
    EXPECT_EQ(partners::modifySupplier(module(), "900001", "华丰", supplierForm("900002", "华丰"), "A").result.message(),
              "编号重复，请修改");
    EXPECT_EQ(partners::modifySupplier(module(), "900001", "华丰", supplierForm("900001", "远大"), "A").result.message(),
              "名称重复，请修改");
    SupplierForm renamed = supplierForm("900001", "华丰新", "30");
    // The form says the panel showed 10, which is what is stored, so the typed 30 is accepted.
    renamed.shownCredit = "10";
    const auto w = partners::modifySupplier(module(), "900001", "华丰", renamed, "B");
    ASSERT_TRUE(w.result.ok) << w.result.message();
    // The form carries no last bill, yet CG2401t1 stays in the row. Name, balance and category are
    // replaced.
    EXPECT_EQ(rows(supplierPath())[0], (std::vector<std::string>{"900001", "华丰新", "", "", "", "CG2401t1", "30", "", "B"}));
    // The account is found by the old name, then takes the new name and the new opening amount of
    // 30.
    EXPECT_EQ(rows(accountPath())[0], (std::vector<std::string>{"", "", "应付账款", "华丰新", "30", "假"}));
}

// 华丰 owes 150 as stored, posted after the panel showed its balance. The box is written only when
// the user changed it, over the balance shown; the account's opening amount moves only with it.
TEST_F(PartnerAccountsTest, SupplierModifyWritesTheBalanceOnlyWhenTypedOverTheOneStored) {
    // Shown and typed are compared first: if they agree, the stored 150 stays even where the box
    // says 0. If they differ, shown must equal the stored balance as a number, so 150.00 matches
    // 150, while 0 does not and the change is refused.
    const struct {
        const char* what;
        std::string shown, typed;
        std::string credit, opening;  // stored afterwards; opening "" : refused
    } cases[] = {
        {"balance left as shown", "0", "0", "150", "10"},
        {"balance left empty as shown", "", "", "150", "10"},
        {"balance typed over the stored one", "150", "200", "200", "200"},
        {"balance typed over the same figure written otherwise", "150.00", "90", "90", "90"},
        {"balance typed over one that has moved", "0", "200", "150", ""},
    };
    // One supplier per case, each with its own account.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The opening amount of 10 differs from the balance of 150, so the test can tell an
        // account that was left alone from one that was written.
        addSupplier(std::to_string(900001 + i), "华丰" + std::to_string(i), "150", "A", "CG2401t1");
        addAccount("应付账款", "华丰" + std::to_string(i), 10, "假");
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string code = std::to_string(900001 + i), name = "华丰" + std::to_string(i);
        SupplierForm f = supplierForm(code, name, c.typed);
        // The phone number shows whether the rest of the form was saved: it is stored when the
        // balance is merely left alone, but not when the change is refused.
        f.phone = "5551234";
        f.shownCredit = c.shown;
        const auto w = partners::modifySupplier(module(), code, name, f, "A");
        const std::vector<std::string> stored = rows(supplierPath())[i];
        if (c.opening.empty()) {
            EXPECT_EQ(w.result.message(), "挂账金额已被其他单据改为150，请核对后再修改");
            // A refusal hands back the balance now stored, so the caller can learn the current
            // figure without reading the table again.
            EXPECT_EQ(w.storedCredit, std::optional<std::string>("150"));
            EXPECT_EQ(stored[4], "");
        } else {
            ASSERT_TRUE(w.result.ok) << w.result.message();
            EXPECT_EQ(w.record.credit, c.credit);
            EXPECT_EQ(stored[4], "5551234");
        }
        EXPECT_EQ(stored[5], "CG2401t1");
        EXPECT_EQ(stored[6], c.credit);
        // The opening amount stays at 10 both for a refusal and for a balance left as shown. It
        // follows the balance only when a new figure was accepted.
        EXPECT_EQ(rows(accountPath())[i][4], c.opening.empty() ? "10" : c.opening);
    }
}

TEST_F(PartnerAccountsTest, SupplierModifyWithoutAnAccountFailsAndLeavesBothTables) {
    addSupplier("900001", "华丰", "10");
    // The only account belongs to another name, so the rename has no account to move. The supplier
    // row must then keep its old name too, or the two tables would disagree.
    addAccount("应付账款", "别家", 0, "假");
    const Rows suppliers = rows(supplierPath()), accounts = rows(accountPath());
    const auto w = partners::modifySupplier(module(), "900001", "华丰", supplierForm("900001", "改名"), "");
    EXPECT_FALSE(w.result.ok);
    EXPECT_EQ(w.result.message(), "修改失败");
    EXPECT_EQ(rows(supplierPath()), suppliers);
    EXPECT_EQ(rows(accountPath()), accounts);
    // A code that is not in the supplier table ends in the same message as a missing account.
    EXPECT_EQ(partners::modifySupplier(module(), "900009", "无", supplierForm("900009", "无"), "").result.message(),
              "修改失败");
}

// Even 0.01 counts as a balance and blocks the deletion, while a stored 0 does not. Deleting 远大
// removes its account and leaves that of 华丰 in place.
TEST_F(PartnerAccountsTest, SupplierDeleteRefusesABalanceAndOtherwiseTakesTheAccountAlong) {
    addSupplier("900001", "华丰", "0.01");
    addSupplier("900002", "远大", "0");
    addAccount("应付账款", "华丰", 0.01, "假");
    addAccount("应付账款", "远大", 0, "假");
    EXPECT_EQ(partners::deleteSupplier(module(), "900001", "华丰").message(), "该供应商尚有余额，不能删除");
    ASSERT_TRUE(partners::deleteSupplier(module(), "900002", "远大").ok);
    EXPECT_EQ(rows(supplierPath()).size(), 1u);
    EXPECT_EQ(rows(accountPath()), (Rows{{"", "", "应付账款", "华丰", "0.01", "假"}}));
}

// A category holds its own path and the paths below it, never a sibling whose title begins alike.
TEST_F(PartnerAccountsTest, CategoryFilterAndRemovalTakeThePathAndWhatLiesUnderIt) {
    addSupplier("900001", "甲", "", "A");
    addSupplier("900002", "乙", "", "A\\B");
    addSupplier("900003", "丙", "", "AB");
    addSupplier("900004", "丁", "", "");
    // The matching suppliers are copied to the module's list work table, which is read back here.
    // Category A takes in A and A\B, but neither AB nor the supplier without a category.
    ASSERT_TRUE(partners::copySuppliersOfCategory(module(), "A"));
    Rows listed = rows(module().state.listWorkTablePath);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0][1], "甲");
    EXPECT_EQ(listed[1][1], "乙");

    // The first argument is the category and the second the path tested against it. A match needs
    // equality or a backslash right after the category, so A\B does not hold A\BC.
    EXPECT_TRUE(partners::categoryHolds("A", "A\\B\\C"));
    EXPECT_FALSE(partners::categoryHolds("A\\B", "A\\BC"));
    EXPECT_FALSE(partners::categoryHolds("AB", "A"));

    const auto refusal = partners::categoryRemovalCheck(module(), "A");
    EXPECT_FALSE(refusal.ok);
    EXPECT_EQ(refusal.message(), "分类中有数据，请先删除型号数据");
    // A\B is refused because of 乙 alone. C passes because no supplier lies in it or below it.
    EXPECT_FALSE(partners::categoryRemovalCheck(module(), "A\\B").ok);
    EXPECT_TRUE(partners::categoryRemovalCheck(module(), "C").ok);
}

TEST_F(PartnerAccountsTest, CategorySaveReplacesTheTreeAndRefusesAnEmptyTitle) {
    std::vector<common::TreeRowRecord> tree = {{"A", 0, 0, 1, 3, 1}, {"B", 0, 0, 2, 2, 2}, {"C", 0, 0, 3, 0, 1}};
    ASSERT_TRUE(partners::saveSupplierCategories(module(), tree).ok);
    EXPECT_EQ(rows(categoryPath()), (Rows{{"A", "0", "0", "1", "3", "1"}, {"B", "0", "0", "2", "2", "2"},
                                          {"C", "0", "0", "3", "0", "1"}}));
    // The blank title sits in the middle of the tree, and the three rows saved before must survive
    // the refusal.
    tree[1].title.clear();
    const auto refused = partners::saveSupplierCategories(module(), tree);
    EXPECT_EQ(refused.message(), "分类名称不能为空");
    EXPECT_EQ(rows(categoryPath()).size(), 3u);
    // An empty tree is a valid save, unlike an empty title, and clears the table.
    ASSERT_TRUE(partners::saveSupplierCategories(module(), {}).ok);
    EXPECT_TRUE(rows(categoryPath()).empty());
}

TEST_F(PartnerAccountsTest, OtherReceivablesCodeFrom700001AndOpenTheirAccountWithoutAnAmount) {
    // Five rows make the candidate 700001 + 5 + 1 = 700007, which is free.
    for (const char* code : {"700001", "700003", "700004", "700005", "700006"}) addOther(code, std::string("个") + code);
    EXPECT_EQ(partners::nextSupplierCode(module(), otherPath(), partners::kFirstOtherReceivableCode), "700007");

    OtherReceivableForm f;
    f.code = "700007";
    f.name = "张三";
    f.phone = "5551234";
    f.credit = "200";
    ASSERT_TRUE(partners::addOtherReceivable(module(), f).result.ok);
    EXPECT_EQ(rows(otherPath()).back(), (std::vector<std::string>{"700007", "张三", "5551234", "", "", "200"}));
    // The opening amount is left empty, which the number field reads back as 0, not the balance.
    EXPECT_EQ(rows(accountPath()), (Rows{{"", "", "其他应收款", "张三", "0", "真"}}));

    f.name = "张三丰";
    f.shownCredit = "200";
    // Shown 200 matches the stored balance, so 0 is accepted. The balance has to reach 0 here, or
    // the deletion below would be refused.
    f.credit = "0";
    const auto m = partners::modifyOtherReceivable(module(), "700007", "张三", f);
    ASSERT_TRUE(m.result.ok) << m.result.message();
    EXPECT_EQ(m.result.message(), "完成！");
    EXPECT_EQ(rows(accountPath()), (Rows{{"", "", "其他应收款", "张三丰", "0", "真"}}));
    // The deletion is given the new name, since the account was renamed along with the record.
    ASSERT_TRUE(partners::deleteOtherReceivable(module(), "700007", "张三丰").ok);
    EXPECT_TRUE(rows(accountPath()).empty());
}

TEST_F(PartnerAccountsTest, OtherReceivableDeleteRefusesABalance) {
    addOther("700001", "李四", "15");
    // The account's amount is 0 while the record's balance is 15, so the refusal comes from the
    // record and not from the account.
    addAccount("其他应收款", "李四", 0, "真");
    EXPECT_EQ(partners::deleteOtherReceivable(module(), "700001", "李四").message(), "该往来单位尚有余额，不能删除");
    EXPECT_EQ(rows(otherPath()).size(), 1u);
}

TEST_F(PartnerAccountsTest, RosterEntriesComeSortedByNameWithTheirFileNumbers) {
    EXPECT_TRUE(partners::rosterEntries(module()).empty());  // no roster yet
    // The names go in out of order, so the result shows both the sorting and that each file number
    // stays with its name.
    makeRoster({{"王五", "R003"}, {"李四", "R001"}});
    const auto entries = partners::rosterEntries(module());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "李四");
    EXPECT_EQ(entries[0].fileNumber, "R001");
    EXPECT_EQ(entries[1].fileNumber, "R003");
}

TEST(SupplierFolderTemplates, TheTemplateFolderGetsTheSupplierTablesAndTheReconciliationTables) {
    // The template list is shared between tests, so it is cleared before, to count only the tables
    // added here, and again afterwards, to leave nothing for other tests.
    common::clearTemplatesForTests();
    partners::addSupplierFolderTemplateTables();
    std::vector<std::string> paths;
    for (const auto& t : common::templateTables()) {
        paths.push_back(t.path);
        if (t.path == "gyk\\yssz.edb") {
            ASSERT_EQ(t.fields.size(), 6u);
            EXPECT_EQ(t.fields[2].name, "联系电话");
        }
    }
    // The comparison covers the order in which the tables were added as well as their paths.
    EXPECT_EQ(paths, (std::vector<std::string>{"gyk\\gysz.edb", "gyk\\gyfl.edb", "gyk\\yssz.edb", "dzk\\spdzd.edb",
                                               "dzk\\gjdzd.edb"}));
    common::clearTemplatesForTests();
}

// The whole text has to be a number, fractions and sign included. Surrounding spaces are ignored,
// but 8O ends in a letter and 1.2.3 has a second point, so both give no value.
TEST_F(PartnerAccountsTest, AmountsReadOnlyWholeNumbers) {
    EXPECT_EQ(partners::readAmount(" 80 "), 80);
    EXPECT_EQ(partners::readAmount("-1.5"), -1.5);
    for (const char* bad : {"", "abc", "1.2.3", "8O", "-", "."}) EXPECT_FALSE(partners::readAmount(bad)) << bad;
}

}  // namespace
}  // namespace partnerstest
