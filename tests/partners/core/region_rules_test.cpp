// Sales regions: the proposed code, the checks of an add and a rename, and the commission lists
// and customers kept in step in the same write.

#include <gtest/gtest.h>

#include "goods/goods.h"
#include "partners/core/customer_query.h"
#include "partners/core/customer_rules.h"
#include "partners/core/region_rules.h"
#include "partners_fixture.h"
#include "runtime/data/file_ops.h"
#include "support/unread_table.h"

namespace partnerstest {
namespace {

// Reads the region and commission tables straight from their files, so the cases check what was
// written and not what the rules report.
class RegionRulesTest : public PartnersFixture {
protected:
    std::string commissionPath() const { return goods::commissionTable().programPath(); }
    // Appends the record without going through the goods rules, which lets a case plant any ratio
    // text, an empty one included.
    void addRatioList(const std::string& code, const std::string& ratios) {
        goods::CommissionRecord r;
        r.code = code;
        r.ratio = ratios;
        append(commissionPath(), common::RecordCodec<goods::CommissionRecord>::values(r));
    }
    // Gives one ratio text per commission record, in table order, so a case can compare all lists
    // at once.
    std::vector<std::string> ratioLists() {
        std::vector<std::string> out;
        for (const auto& r : records(commissionPath())) out.push_back(r.at(goods::kGoodsRatio));
        return out;
    }
    std::vector<std::string> regionCodes() {
        std::vector<std::string> out;
        for (const auto& r : rows(regionPath())) out.push_back(r.at(0));
        return out;
    }
    std::string proposal() { return partners::nextFreeRegionCode(module()).code; }
    std::string bytes(const std::string& path) { return testsupport::fileBytes(path); }
};

TEST_F(RegionRulesTest, ProposesTheFirstGapAboveTheLowestCodeOrTheNextAfterTheHighest) {
    struct Case {
        std::vector<double> codes;
        std::string expected;
    };
    // With 10001, 10002 and 10004 in use the first gap is 10003. With 10002 and 10003 the free
    // 10001 lies below the lowest code and is passed over, so 10004 follows. An empty table starts
    // at 10001.
    for (const Case& c : std::vector<Case>{{{}, "10001"},
                                           {{10001, 10002, 10003}, "10004"},
                                           {{10001, 10002, 10004}, "10003"},
                                           {{10002, 10003}, "10004"}}) {
        // The region table is made anew for each case. Otherwise 10003 from the second case would
        // still be in use in the third, which expects it to be free.
        makeTable(partners::salesRegionTable());
        for (double code : c.codes) addRegion(code, "区" + std::to_string(static_cast<int>(code)));
        EXPECT_EQ(proposal(), c.expected) << c.expected;
    }
}

// Thousands of codes between 10001 and 19999 are free here, but a gap is not looked for once 19999
// is taken: the proposal is an empty code with a message.
TEST_F(RegionRulesTest, TheRangeIsFullOnceTheHighestCodeIsInUseAndSaveRefusesTheEmptiedCode) {
    addRegion(10001, "华东");
    addRegion(19999, "边远");
    const auto full = partners::nextFreeRegionCode(module());
    EXPECT_EQ(full.code, "");
    EXPECT_EQ(full.result.message(), "编号已满，请另外分类");

    const std::string before = bytes(regionPath());
    // Passes on the empty code just as the proposal gave it. The add must refuse it as missing and
    // leave the region file unchanged byte for byte.
    const auto r = partners::addSalesRegion(module(), full.code, "华南");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), partners::kRegionCodeMissing);
    EXPECT_TRUE(bytes(regionPath()) == before);
}

TEST_F(RegionRulesTest, AddAppendsTheRegionAndAnEmptyRatioDeleteTakesTheRegionsRatioOut) {
    addRatioList("A1", "0.05/0.1");
    addRatioList("A2", "");
    addRegion(10001, "华东");
    addRegion(10002, "华北");
    ASSERT_TRUE(partners::addSalesRegion(module(), "10003", "华南").ok);
    EXPECT_EQ(regionCodes(), (std::vector<std::string>{"10001", "10002", "10003"}));
    EXPECT_EQ(rows(regionPath()).back().at(1), "华南");
    // Each add appends a slash and a blank item to every list: "0.05/0.1" becomes "0.05/0.1/ " and
    // the empty list becomes "/ ".
    EXPECT_EQ(ratioLists(), (std::vector<std::string>{"0.05/0.1/ ", "/ "}));

    // The number is the region's place in the list, counted from 1, and decides which ratio item
    // goes. Taking out the first turns "0.05/0.1/ " into "0.1/ " and "/ " into " ".
    ASSERT_TRUE(partners::deleteSalesRegion(module(), 1, "10001").ok);
    EXPECT_EQ(regionCodes(), (std::vector<std::string>{"10002", "10003"}));
    EXPECT_EQ(ratioLists(), (std::vector<std::string>{"0.1/ ", " "}));
    // Codes below the lowest one are not given out again.
    EXPECT_EQ(proposal(), "10004");
}

TEST_F(RegionRulesTest, AddRefusesEmptyNamesAndTakenCodesOrNamesWithNothingWritten) {
    addRegion(10001, "华东");
    addRatioList("A1", "0.05");
    struct Case {
        std::string code, name, message;
    };
    // A code of blanks counts as missing, while text, a fraction and 20000, one above the highest
    // code, count as out of range. The code 10002 is free, so the cases using it fail on the name
    // alone.
    for (const Case& c : std::vector<Case>{{"10002", "", "内容不能为空"},
                                           {"10001", "华北", "编号重复，请修改"},
                                           {"10002", "华东", "名称重复，请修改"},
                                           {"  ", "华北", partners::kRegionCodeMissing},
                                           {"*", "华北", partners::kRegionCodeOutOfRange},
                                           {"20000", "华北", partners::kRegionCodeOutOfRange},
                                           {"10002.5", "华北", partners::kRegionCodeOutOfRange}}) {
        const auto r = partners::addSalesRegion(module(), c.code, c.name);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message(), c.message) << c.code << c.name;
    }
    // After all seven refusals neither table has changed. A ratio list grown without its region
    // would shift the items against the regions.
    EXPECT_EQ(regionCodes(), std::vector<std::string>{"10001"});
    EXPECT_EQ(ratioLists(), std::vector<std::string>{"0.05"});
    // Names compare exactly: a trailing space makes another name.
    EXPECT_TRUE(partners::addSalesRegion(module(), "10002", "华东 ").ok);
}

// A region or level table that cannot be read offers no names as a failure, never as a shop
// without regions, and an add or rename checked against it writes nothing.
TEST_F(RegionRulesTest, AnUnreadableRegionOrLevelTableIsAFailureNotAShopWithoutThem) {
    addRegion(10001, "华东");
    addLevel("金卡", "0", "0.9");
    partners::PartnersModule& m = module();
    // The lambda returns true only when all three readers gave entries, and hands the error of the
    // last one to the helper. It also has to work when there is no error, so the write checks
    // depend on the error text.
    testsupport::expectUnreadTableReported(m.session, regionPath(), password_, [&](std::string* error) {
        std::string namesError, valuesError;
        const bool names = !partners::regionNames(m, &namesError).empty();
        const bool values = !partners::classValues(m, partners::CustomerClass::Region, &valuesError).empty();
        // The three ways of reading the regions must report the same text, so that no window shows
        // a failure another one hides.
        EXPECT_EQ(namesError, valuesError);
        const bool regions = !partners::salesRegions(m, error).empty();
        EXPECT_EQ(namesError, *error);
        if (!error->empty()) {
            const std::string before = bytes(regionPath());
            // Add and modify need the existing regions for their duplicate checks. When those
            // cannot be read they return the read error itself, and the file keeps its bytes.
            EXPECT_EQ(partners::addSalesRegion(m, "10002", "华北").message(), *error);
            EXPECT_EQ(partners::modifySalesRegion(m, "10001", "10001", "华北").message(), *error);
            EXPECT_EQ(bytes(regionPath()), before);
        }
        return names && values && regions;
    });
    testsupport::expectUnreadTableReported(m.session, levelPath(), password_, [&](std::string* error) {
        return !partners::levelNames(m, error).empty();
    });
}

// An add or a delete changes the regions and the ratio lists together, so a failure in the
// commission table must leave the region table as it was.
TEST_F(RegionRulesTest, AFailedRatioRewriteLeavesTheRegionsAsTheyWere) {
    makeTable(commissionPath(), {{"商品编号", rt::FieldKind::Text, 20}});  // no ratio field to rewrite
    append(commissionPath(), {rt::Value("A1")});
    addRegion(10001, "华东");
    const std::string before = bytes(regionPath());
    const auto r = partners::addSalesRegion(module(), "10002", "华北");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), "添加失败");
    EXPECT_EQ(r.notices.front().icon, common::NoticeIcon::Error);
    EXPECT_TRUE(bytes(regionPath()) == before);
    // The delete fails on the same missing field, and the region it was to remove is still there.
    EXPECT_FALSE(partners::deleteSalesRegion(module(), 1, "10001").ok);
    EXPECT_EQ(regionCodes(), std::vector<std::string>{"10001"});
}

// The arguments of the modify are the present code, the new code and the new name. The present
// code finds the region and leaves it out of the duplicate checks.
TEST_F(RegionRulesTest, ModifyChecksOtherRegionsAndCarriesARenameIntoTheCustomers) {
    addRegion(10001, "华东");
    addRegion(10002, "华北");
    partners::CustomerRecord a = customer("800001", "甲"), b = customer("800003", "乙");
    a.region = "华东";
    b.region = "华北";
    addCustomer(a);
    addCustomer(b);

    // 10002 belongs to the other region, and so does the name 华北 on the next line. Each call
    // breaks a single rule, so each message can be told apart.
    EXPECT_EQ(partners::modifySalesRegion(module(), "10001", "10002", "东部").message(), "编号重复，请修改");
    EXPECT_EQ(partners::modifySalesRegion(module(), "10001", "10001", "华北").message(), "名称重复，请修改");
    EXPECT_EQ(partners::modifySalesRegion(module(), "10001", "", "东部").message(), partners::kRegionCodeMissing);
    // No region has the code 10009, so there is nothing to change and the modify fails.
    EXPECT_EQ(partners::modifySalesRegion(module(), "10009", "10009", "东部").message(), "修改失败");
    // None of the four refused calls may have reached the customers.
    EXPECT_EQ(records(customerPath()).at(0).at(partners::kCustomerRegion), "华东");

    // The region itself may keep its own code and name.
    const auto same = partners::modifySalesRegion(module(), "10001", "10001", "华东");
    EXPECT_TRUE(same.ok);
    EXPECT_EQ(same.message(), "完成！");
    const auto renamed = partners::modifySalesRegion(module(), "10001", "10005", "东部");
    ASSERT_TRUE(renamed.ok) << renamed.message();
    // The region is changed in its own row. It stays first, which matters because ratio items are
    // matched to regions by position.
    EXPECT_EQ(rows(regionPath()).at(0), (std::vector<std::string>{"10005", "东部"}));
    const auto customers = records(customerPath());
    // Customers hold the region's name and not its code, so a rename has to be written to them
    // too. Only the customer in 华东 changes, and the one in 华北 keeps its region.
    EXPECT_EQ(customers.at(0).at(partners::kCustomerRegion), "东部");
    EXPECT_EQ(customers.at(1).at(partners::kCustomerRegion), "华北");
}

TEST(RatioLists, AddAndRemoveKeepTheTrailingEmptyItem) {
    struct Case {
        std::string list;
        int position;
        std::string removed;
    };
    // Positions count from 1. Position 3 of "0.05/0.1/ " is the blank item, which goes together
    // with the slash before it. Position 2 of "0.05" is past the end, and the list comes back
    // unchanged.
    for (const Case& c : std::vector<Case>{{"0.05/0.1/ ", 1, "0.1/ "},
                                           {"0.05/0.1/ ", 3, "0.05/0.1"},
                                           {"0.05/0.1", 2, "0.05"},
                                           {"0.05", 2, "0.05"}})
        EXPECT_EQ(partners::ratioListWithoutRegion(c.list, c.position), c.removed) << c.list << c.position;
    EXPECT_EQ(partners::ratioListWithNewRegion("0.05/0.1"), "0.05/0.1/ ");
    // A single blank is one item without a ratio, so the new region makes it two: " / ".
    EXPECT_EQ(partners::ratioListWithNewRegion(" "), " / ");
}

}  // namespace
}  // namespace partnerstest
