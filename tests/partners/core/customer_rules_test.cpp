/*
 * Tests adding, changing, deleting and finding customers, together with the 应收账款 detail account
 * that carries the customer's name and credit amount. A write first takes backup copies and then
 * changes both tables as one unit, so a failure at any step must leave both as they were. The
 * refusal and failure tests compare the raw files before and after to prove it.
 */
#include <gtest/gtest.h>

#include "partners/core/customer_rules.h"
#include "partners_fixture.h"

namespace partnerstest {
namespace {

using partners::CustomerForm;

// 零售 refuses credit, 批发 grants it, and 无权 leaves the permission empty, which the rules do not
// accept as a choice. The discounts differ, so a test can see which level a stored discount came
// from.
class CustomerRulesTest : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        addLevel("零售", "否", "0.9");
        addLevel("批发", "可", "0.8");
        addLevel("无权", "", "1");
        addRegion(10001, "华东");
    }
    // Credit is text, as typed, so malformed amounts can reach the rules. The form gets no
    // discount, because that comes from the level.
    CustomerForm form(const std::string& code, const std::string& name, const std::string& level,
                      const std::string& credit = "", const std::string& region = "") {
        CustomerForm f;
        f.code = code;
        f.name = name;
        f.level = level;
        f.credit = credit;
        f.region = region;
        return f;
    }
    // Comparing whole files also catches a write that was made and then reversed by hand, or a
    // changed field the record helpers would not show.
    std::string bytes(const std::string& path) { return testsupport::fileBytes(path); }
};

TEST_F(CustomerRulesTest, AddStoresTheLevelDiscountAndAppendsTheDetailAccount) {
    CustomerForm f = form("800001", "乙", "零售", "350.25");
    f.contact = "王五";
    f.shortcut = "y";
    const auto w = partners::addCustomer(module(), f);
    ASSERT_TRUE(w.result.ok) << w.result.message();
    // A successful add is silent, unlike a successful change, which answers with a notice.
    EXPECT_TRUE(w.result.notices.empty());
    const auto customers = records(customerPath());
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].at("单位编号"), "800001");
    EXPECT_EQ(customers[0].at("联系人"), "王五");
    EXPECT_EQ(customers[0].at("挂账金额"), "350.25");
    // 0.9 is the discount of 零售, looked up when the customer is saved.
    EXPECT_EQ(customers[0].at("折扣"), "0.9");
    EXPECT_EQ(customers[0].at("储值密码"), "");
    // The new account sits under 应收账款 with the customer's name as its detail, the credit 350.25 as
    // its amount and 真 as its direction.
    EXPECT_EQ(rows(accountPath()), (std::vector<std::vector<std::string>>{{"", "", "应收账款", "乙", "350.25", "真"}}));
    EXPECT_EQ(w.record.discount, 0.9);
}

TEST_F(CustomerRulesTest, AddRefusalsWriteNothing) {
    const std::string kCreditRefusal = "挂账金额须是金额：最多两位小数，不超过1000000000000元";
    addCustomer(customer("800001", "甲"));
    // Each form breaks one rule. An empty level, one without a permission and an unknown one all
    // give the same message. 批发 grants credit and therefore also needs a region. The 41 letters
    // are one byte over the name limit.
    const struct {
        CustomerForm form;
        std::string message;
    } cases[] = {
        {form("", "丙", "零售"), "客户编号名称不能为空"},
        {form("800002", "", "零售"), "客户编号名称不能为空"},
        {form("800002", "丙", ""), "可否挂账不能为空"},
        {form("800002", "丙", "无权"), "可否挂账不能为空"},
        {form("800002", "丙", "没有的级别"), "可否挂账不能为空"},
        {form("800002", "丙", "批发"), "请选择区域"},
        {form("800001", "丙", "零售"), "编号重复，请修改"},
        {form("800002", "甲", "零售"), "名称重复，请修改"},
        {form("800002", std::string(41, 'x'), "零售"), "单位名称最长40个字节（一个汉字占两个字节）"},
        {form("800002", "丙", "零售", std::string(30, '9')), kCreditRefusal},
        {form("800002", "丙", "零售", "1e30"), kCreditRefusal},
        {form("800002", "丙", "零售", "12.345"), kCreditRefusal},
        {form("800002", "丙", "零售", "十元"), kCreditRefusal},
        // The name is the customer's detail account, which the statement formulas split at these.
        {form("800002", "丙，丁", "零售"), "填写有误：单位名称不能含“，”"},
        {form("800002", "丙/丁", "零售"), "填写有误：单位名称不能含“/”"},
    };
    const std::string customersBefore = bytes(customerPath()), accountsBefore = bytes(accountPath());
    for (const auto& c : cases) {
        const auto w = partners::addCustomer(module(), c.form);
        EXPECT_FALSE(w.result.ok);
        EXPECT_EQ(w.result.message(), c.message);
    }
    EXPECT_EQ(records(customerPath()).size(), 1u);
    EXPECT_TRUE(rows(accountPath()).empty());
    EXPECT_EQ(bytes(customerPath()), customersBefore);
    EXPECT_EQ(bytes(accountPath()), accountsBefore);
    // With a region the credit level is accepted.
    EXPECT_TRUE(partners::addCustomer(module(), form("800002", "丙", "批发", "", "华东")).result.ok);
}

// The account write failing undoes the customer too: both tables stay as they were.
TEST_F(CustomerRulesTest, AFailedAccountWriteLeavesBothTablesAsTheyWere) {
    // The customer can be written but the account cannot, so the failure comes in the second half
    // of the pair.
    makeTable(accountPath(), {{"总账科目", rt::FieldKind::Text, 40}});  // too few fields for an account
    addCustomer(customer("800001", "甲"));
    const std::string customersBefore = bytes(customerPath()), accountsBefore = bytes(accountPath());
    const auto w = partners::addCustomer(module(), form("800003", "乙", "零售", "350.25"));
    EXPECT_FALSE(w.result.ok);
    EXPECT_EQ(w.result.message(), "添加失败");
    EXPECT_EQ(w.result.notices.front().icon, common::NoticeIcon::Error);
    EXPECT_EQ(records(customerPath()).size(), 1u);
    EXPECT_EQ(bytes(customerPath()), customersBefore);
    EXPECT_EQ(bytes(accountPath()), accountsBefore);
    // The copies taken before the write hold the tables as they were.
    EXPECT_EQ(rows(module().state.partnerBackupPath), rows(customerPath()));
}

TEST_F(CustomerRulesTest, ModifyWritesOnlyTheFormsFieldsAndMovesTheAccount) {
    // The fields set here are the ones the form does not carry: last bill, card, points, balance
    // and password. Rewriting the whole record from the form would wipe them.
    partners::CustomerRecord c = customer("800001", "甲", "零售", 100);
    c.lastBillNo = "LS0001";
    c.cardNumber = "K01";
    c.points = 45;
    c.cardBalance = 300;
    c.cardPassword = partners::hashCardPassword("1234");
    c.discount = 0.9;
    addCustomer(c);
    addAccount("应收账款", "甲", 100, "真");
    // A payable account with the same name belongs to a different ledger account, so the rename
    // must leave it alone.
    addAccount("应付账款", "甲", 5, "假");

    CustomerForm f = form("800001", "甲方", "批发", "120.5", "华东");
    f.phone = "555";
    // The listed code and name say which customer is meant; the form holds the new values. They
    // differ here because the name changes from 甲 to 甲方.
    const auto w = partners::modifyCustomer(module(), "800001", "甲", f);
    ASSERT_TRUE(w.result.ok) << w.result.message();
    EXPECT_EQ(w.result.message(), "成功！");
    EXPECT_EQ(w.result.notices.front().icon, common::NoticeIcon::Information);
    const auto stored = records(customerPath()).at(0);
    EXPECT_EQ(stored.at("单位名称"), "甲方");
    EXPECT_EQ(stored.at("级别"), "批发");
    // Changing the level from 零售 to 批发 replaces the stored 0.9 with the new level's 0.8.
    EXPECT_EQ(stored.at("折扣"), "0.8");
    EXPECT_EQ(stored.at("联系电话"), "555");
    EXPECT_EQ(stored.at("挂账金额"), "120.5");
    // What other windows keep is kept.
    EXPECT_EQ(stored.at("上次单据号"), "LS0001");
    EXPECT_EQ(stored.at("储值卡号"), "K01");
    EXPECT_EQ(stored.at("积分"), "45");
    EXPECT_EQ(stored.at("储值金额"), "300");
    EXPECT_TRUE(partners::verifyCardPassword(stored.at("储值密码"), "1234"));
    EXPECT_EQ(rows(accountPath()), (std::vector<std::vector<std::string>>{{"", "", "应收账款", "甲方", "120.5", "真"},
                                                                          {"", "", "应付账款", "甲", "5", "假"}}));
}

// The account rename failing undoes the customer's rewrite as well.
TEST_F(CustomerRulesTest, AFailedAccountRenameLeavesBothTablesAsTheyWere) {
    // The two columns are enough to hold the account 甲, but there is none for the amount or the
    // direction, so the account cannot be rewritten in full.
    makeTable(accountPath(), {{"总账科目", rt::FieldKind::Text, 40}, {"明细科目", rt::FieldKind::Text, 40}});
    append(accountPath(), {rt::Value("应收账款"), rt::Value("甲")});
    addCustomer(customer("800001", "甲", "零售", 10));
    const std::string customersBefore = bytes(customerPath()), accountsBefore = bytes(accountPath());
    const auto w = partners::modifyCustomer(module(), "800001", "甲", form("800001", "甲方", "零售", "10"));
    EXPECT_FALSE(w.result.ok);
    EXPECT_EQ(w.result.message(), "修改失败");
    EXPECT_EQ(w.result.notices.front().icon, common::NoticeIcon::Error);
    EXPECT_EQ(bytes(customerPath()), customersBefore);
    EXPECT_EQ(bytes(accountPath()), accountsBefore);
}

// Without the copies taken first nothing is written.
TEST_F(CustomerRulesTest, AFailedBackupStopsEveryWrite) {
    addCustomer(customer("800001", "甲", "零售"));
    ASSERT_TRUE(rt::deleteFolderTree("lsk"));
    // A plain file now bears the folder's name, so no backup copy can be created under it.
    ASSERT_TRUE(rt::writeAll("lsk", "not a folder"));
    const std::string before = bytes(customerPath());
    // Adding and deleting report 备份失败, while a change reports 数据备份失败.
    EXPECT_EQ(partners::addCustomer(module(), form("800003", "乙", "零售")).result.message(), "备份失败");
    EXPECT_EQ(partners::modifyCustomer(module(), "800001", "甲", form("800001", "甲方", "零售")).result.message(),
              "数据备份失败");
    EXPECT_EQ(partners::deleteCustomer(module(), "800001", "甲").message(), "备份失败");
    EXPECT_EQ(bytes(customerPath()), before);
}

TEST_F(CustomerRulesTest, ModifyRefusals) {
    addCustomer(customer("800001", "甲", "零售"));
    addCustomer(customer("800003", "乙", "零售"));
    // listedCode is the customer being changed, form.code the code wanted for it. 800009 matches
    // no record, while 800003 and 乙 are already taken by another customer.
    const struct {
        std::string listedCode;
        CustomerForm form;
        std::string message;
    } cases[] = {
        {"800001", form("800001", "甲", ""), "请填写客户级别"},
        {"800009", form("800009", "甲", "零售"), "编号不存在，请修改"},
        {"800001", form("800003", "甲", "零售"), "编号重复，请修改"},
        {"800001", form("800001", "乙", "零售"), "名称重复，请修改"},
        {"800001", form("800001", "甲", "零售", "1e30"), "挂账金额须是金额：最多两位小数，不超过1000000000000元"},
    };
    const std::string before = bytes(customerPath());
    for (const auto& c : cases) {
        const auto w = partners::modifyCustomer(module(), c.listedCode, "", c.form);
        EXPECT_FALSE(w.result.ok);
        EXPECT_EQ(w.result.message(), c.message);
    }
    EXPECT_EQ(bytes(customerPath()), before);
    // The customer's own code and name are no duplicates of itself.
    EXPECT_TRUE(partners::modifyCustomer(module(), "800001", "甲", form("800001", "甲", "零售")).result.ok);
}

// Both kinds of balance block a deletion: 800003 owes 12.5 on credit, and 800004 has 50 left on
// its card. Only 800001, with nothing on either side, may go.
TEST_F(CustomerRulesTest, DeleteRefusesABalanceAndTakesOnlyTheReceivableAccount) {
    addCustomer(customer("800001", "甲", "零售", 0));
    partners::CustomerRecord owing = customer("800003", "乙", "零售", 12.5);
    addCustomer(owing);
    partners::CustomerRecord card = customer("800004", "丙", "零售");
    card.cardBalance = 50;
    addCustomer(card);
    addAccount("应收账款", "甲", 0, "真");
    addAccount("应付账款", "甲", 0, "假");
    for (const auto& [code, name] : {std::pair{"800003", "乙"}, std::pair{"800004", "丙"}}) {
        const auto r = partners::deleteCustomer(module(), code, name);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message(), "该客户尚有余额，不能删除");
    }
    ASSERT_TRUE(partners::deleteCustomer(module(), "800001", "甲").ok);
    std::vector<std::string> codes;
    for (const auto& r : records(customerPath())) codes.push_back(r.at("单位编号"));
    EXPECT_EQ(codes, (std::vector<std::string>{"800003", "800004"}));
    // The receivable account of 甲 goes with the customer, but the payable one of the same name
    // stays.
    EXPECT_EQ(rows(accountPath()), (std::vector<std::vector<std::string>>{{"", "", "应付账款", "甲", "0", "假"}}));
}

TEST_F(CustomerRulesTest, FindCustomerPrefersTheListedNameAmongSharedCodes) {
    addCustomer(customer("800001", "甲"));
    addCustomer(customer("800001", "乙"));
    // The code alone would find 甲, the first record. The name picks 乙 among those sharing it; a
    // name that none of them has, such as 丁, falls back to the first. An unknown code gives no
    // value.
    EXPECT_EQ(partners::findCustomer(module(), "800001", "乙")->name, "乙");
    EXPECT_EQ(partners::findCustomer(module(), "800001", "丁")->name, "甲");
    EXPECT_FALSE(partners::findCustomer(module(), "800002").has_value());
    EXPECT_EQ(partners::levelNames(module()), (std::vector<std::string>{"零售", "批发", "无权"}));
    EXPECT_EQ(partners::regionNames(module()), std::vector<std::string>{"华东"});
}

}  // namespace
}  // namespace partnerstest
