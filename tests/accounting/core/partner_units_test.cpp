/*
 * Checks the rules for saving, querying and deleting partner unit records by calling the
 * accounting functions on the fixture's module and reading the table back. A record is identified
 * by its partner account together with its unit name, and saving decides between appending,
 * overwriting and refusing on that pair. Each test starts from empty tables, and within a test the
 * order of saves matters, because lookups by name alone and queries with several matches give the
 * first record stored.
 */
#include <gtest/gtest.h>

#include "accounting/core/chart_store.h"
#include "accounting/core/partner_units.h"
#include "setup_books_fixture.h"

namespace accountingtest {
namespace {

using accounting::PartnerSaveKind;
using accounting::PartnerUnitFields;

class PartnerUnitTest : public SetupBooksFixture {
protected:
    // The values go in by position: 0 is the account, 2 the unit name and 4 the phone, which is
    // why a test can read the phone back as values[4]. The other entries are the same for every
    // unit, so two records differ only in what the caller passes.
    static PartnerUnitFields unit(const std::string& account, const std::string& name, const std::string& phone) {
        PartnerUnitFields f;
        f.values = {account, "001", name, "长街1号", phone, "王五", "", "", "", "", "", ""};
        return f;
    }
};

TEST_F(PartnerUnitTest, SavingTwiceAsksAndThenOverwritesTheRecord) {
    const PartnerUnitFields first = unit("应收账款", "甲公司", "111");
    auto check = accounting::checkPartnerUnitSave(module(), first);
    EXPECT_EQ(check.kind, PartnerSaveKind::Append);
    EXPECT_EQ(accounting::savePartnerUnitInfo(module(), first).message(), "保存完成");

    const PartnerUnitFields second = unit("应收账款", "甲公司", "222");
    check = accounting::checkPartnerUnitSave(module(), second);
    EXPECT_EQ(check.kind, PartnerSaveKind::Overwrite);  // the window asks "单位名称存在，要修改吗？"
    EXPECT_EQ(accounting::savePartnerUnitInfo(module(), second).message(), "修改完成");
    // The same unit under another partner account is another record.
    EXPECT_EQ(accounting::savePartnerUnitInfo(module(), unit("其他应收款", "甲公司", "333")).message(), "保存完成");

    // Three saves leave two rows: the second replaced the phone of the first in place, 111 to 222,
    // and the third was appended under 其他应收款.
    const auto rows = records(accounting::partnerUnitTable());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(accounting::kUnitPhone), "222");
    // Shown by name alone: the first record in table order.
    EXPECT_EQ(accounting::findPartnerUnitByName(module(), "甲公司")->values[4], "222");

    const struct {
        PartnerUnitFields info;
        const char* message;
    } refused[] = {{unit("", "甲公司", "1"), "请选择科目名称"}, {unit("应收账款", "", "1"), "请选择单位名称名称"}};
    // The check and the save must refuse the same input, since the save can be called without the
    // check. The row count after the loop shows that a refused save wrote nothing.
    for (const auto& c : refused) {
        EXPECT_EQ(accounting::checkPartnerUnitSave(module(), c.info).kind, PartnerSaveKind::Refused);
        EXPECT_EQ(accounting::savePartnerUnitInfo(module(), c.info).message(), c.message);
    }
    EXPECT_EQ(records(accounting::partnerUnitTable()).size(), 2u);
}

TEST_F(PartnerUnitTest, QueriesCompareOnlyTheElevenFieldsWithTheValuesGiven) {
    accounting::savePartnerUnitInfo(module(), unit("应收账款", "甲公司", "111"));
    accounting::savePartnerUnitInfo(module(), unit("应付账款", "乙公司", "111"));
    // Phone 111 fits both units, so one condition gives the first stored, 甲公司, and adding the name
    // 乙公司 narrows it, as both conditions must hold. An empty second field means a single
    // condition, but once it is named its value is required. Field names must match whole, so 联系
    // is refused, and so is 总账科目 although records hold it.
    const struct {
        const char *field1, *value1, *field2, *value2;
        const char* message;  // "" found
        const char* found;
    } cases[] = {
        {"单位电话", "111", "", "", "", "甲公司"},
        {"单位电话", "111", "单位名称", "乙公司", "", "乙公司"},
        {"单位电话", "999", "", "", "信息不存在", ""},
        {"总账科目", "应付账款", "", "", "请选择查询条件", ""},
        {"单位名称' OR '1'='1", "x", "", "", "请选择查询条件", ""},
        {"单位电话", "111", "联系", "王五", "请选择查询条件", ""},
        {"", "111", "", "", "请选择查询条件", ""},
        {"单位电话", "", "", "", "请填写查询内容", ""},
        {"单位电话", "111", "单位编码", "", "请填写第二个查询内容", ""},
    };
    for (const auto& c : cases) {
        const auto q = accounting::queryPartnerUnitInfo(module(), c.field1, c.value1, c.field2, c.value2);
        EXPECT_EQ(q.result.message(), c.message) << c.field1 << "/" << c.field2;
        EXPECT_EQ(q.found ? q.found->unitName() : std::string(), c.found) << c.field1 << "/" << c.field2;
    }
}

TEST_F(PartnerUnitTest, DeletesTakeTheUnitOrTheWholePartnerAccount) {
    addDetail("应收账款", "甲公司");
    addDetail("应收账款", "丙公司");
    addDetail("应付账款", "乙公司", "假");
    EXPECT_EQ(accounting::detailNamesOf(module(), "应收账款", nullptr), (std::vector<std::string>{"甲公司", "丙公司"}));
    for (const auto& u : {unit("应收账款", "甲公司", "1"), unit("应收账款", "丙公司", "2"), unit("应付账款", "乙公司", "3")})
        accounting::savePartnerUnitInfo(module(), u);

    // An empty unit name is refused; it does not stand for all units of the account. Removing
    // those takes removePartnerAccount.
    EXPECT_EQ(accounting::deletePartnerUnitInfo(module(), "应收账款", "").message(), "请选择单位名称名称");
    EXPECT_TRUE(accounting::deletePartnerUnitInfo(module(), "应收账款", "甲公司").ok);
    EXPECT_FALSE(accounting::findPartnerUnitByName(module(), "甲公司"));
    // 甲公司 is already gone, so this call has 丙公司 left to remove. The unit under 应付账款 must survive
    // it.
    EXPECT_TRUE(accounting::removePartnerAccount(module(), "应收账款").ok);
    const auto rows = records(accounting::partnerUnitTable());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(accounting::kUnitNameField), "乙公司");
    EXPECT_EQ(accounting::removePartnerAccountQuestion("应收账款"),
              "即将删除应收账款，如果已设置单位信息，也将全部删除，请慎重选择");
}

}  // namespace
}  // namespace accountingtest
