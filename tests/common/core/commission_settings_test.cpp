// The commission scheme reader and the per-region ratio lists of the goods commission records.
#include <gtest/gtest.h>

#include "common/core/commission_scheme.h"
#include "common/core/region_ratio_list.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace {

using common::RegionRatioList;
using Items = std::vector<std::string>;

// The stored value is a position from "1" to "4": "1" turns on tiers, "2" region ratios, "3"
// closes the scheme and "4" combines tiers with region ratios. An empty value or one past the last
// position, such as "5", turns on none of them.
TEST(CommissionScheme, EachValueMeansWhatTheRadioAtItsPositionSays) {
    struct Case {
        const char* value;
        bool tiers, regions, closed;
    };
    for (const Case& c : {Case{"1", true, false, false}, Case{"2", false, true, false}, Case{"3", false, false, true},
                          Case{"4", true, true, false}, Case{"", false, false, false}, Case{"5", false, false, false}}) {
        SCOPED_TRACE(c.value);
        const common::CommissionScheme s{c.value};
        EXPECT_EQ(s.usesTiers(), c.tiers);
        EXPECT_EQ(s.usesRegionRatios(), c.regions);
        EXPECT_EQ(s.closed(), c.closed);
    }
}

TEST(CommissionScheme, AMissingFileGivesTheCallersDefaultAndAWriteReadsBack) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    ASSERT_TRUE(rt::createFolder("tck"));
    EXPECT_EQ(common::readCommissionScheme("tck").value, "");
    // The default is only handed back, not stored, which the check for the absent file confirms.
    EXPECT_EQ(common::readCommissionScheme("tck", "2").value, "2");
    EXPECT_FALSE(rt::exists(common::commissionSchemePath("tck")));
    ASSERT_TRUE(common::writeCommissionScheme("tck", "4"));
    // Once a value is stored, it wins over the default passed in.
    EXPECT_EQ(common::readCommissionScheme("tck", "2").value, "4");
    // The data root outlives this test, so it is taken off the temporary folder here.
    rt::setDataRoot("");
}

TEST(RegionRatioList, APlainListWithAnEmptyLastRegionEndsInASpacedSlashAndReadsBack) {
    struct Case {
        Items items;
        const char* stored;
    };
    // Items are joined by a bare slash, but an empty last item is joined by " / ": "0.03", "",
    // "0.04", "" gives "0.03//0.04 / ". The blank after the slash holds the place of the last
    // region.
    for (const Case& c : {Case{{"0.03", "", "0.04", ""}, "0.03//0.04 / "}, Case{{"0.05", "0.06", ""}, "0.05/0.06 / "},
                          Case{{"0.05", "0.06", "0.07"}, "0.05/0.06/0.07"}, Case{{"", "", ""}, "/ / "},
                          Case{{"0.01"}, "0.01"}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(RegionRatioList(c.items).writePlain(), c.stored);
        const RegionRatioList back = RegionRatioList::read(c.stored);
        ASSERT_EQ(back.size(), static_cast<int>(c.items.size()));
        // Regions count from 1. Comparing numbers instead of texts keeps blanks around a slash
        // from mattering.
        for (int k = 1; k <= back.size(); ++k)
            EXPECT_DOUBLE_EQ(common::ratioValue(*back.plainRatio(k, back.size())),
                             common::ratioValue(c.items[static_cast<size_t>(k - 1)]));
    }
    const RegionRatioList four = RegionRatioList::read("0.03//0.04 / ");
    EXPECT_EQ(*four.plainRatio(1, 4), "0.03");
    EXPECT_EQ(*four.plainRatio(2, 4), "");
    EXPECT_EQ(*four.plainRatio(4, 4), "");
    EXPECT_DOUBLE_EQ(common::ratioValue(*four.plainRatio(4, 4)), 0);
}

TEST(RegionRatioList, APlainListOfAnotherLengthGivesNoRatioWhileAPerParameterListIsUsedItemByItem) {
    const RegionRatioList three = RegionRatioList::read("0.01/0.02/0.03");
    // The second argument is the number of regions expected. Three items against four regions give
    // nothing even for k = 1, so no region can pick up another's ratio.
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(three.plainRatio(k, 4)) << k;
    EXPECT_FALSE(three.plainRatio(0, 3));
    EXPECT_FALSE(three.plainRatio(4, 3));

    // A slash parts the parameters, "&" the groups within one and "!" the cells within a group.
    // Item 1 is "0.02!0.03&0.04!0.05", so group 2, cell 1 is "0.04".
    const RegionRatioList cells = RegionRatioList::read("0.02!0.03&0.04!0.05/0.06!0.07");
    ASSERT_TRUE(cells.parameterItem(2));
    EXPECT_EQ(*cells.parameterItem(2), "0.06!0.07");
    EXPECT_FALSE(cells.parameterItem(3));
    EXPECT_EQ(common::parameterCellRatio(*cells.parameterItem(1), 2, 1), "0.04");
    // Group 3 does not exist and cells count from 1, so both lookups give an empty text.
    EXPECT_EQ(common::parameterCellRatio(*cells.parameterItem(1), 3, 1), "");
    EXPECT_EQ(common::parameterCellRatio(*cells.parameterItem(1), 1, 0), "");
    EXPECT_EQ(RegionRatioList(cells.items()).writePerParameter(), "0.02!0.03&0.04!0.05/0.06!0.07");
    // An empty last item gets no blanks here, unlike in writePlain().
    EXPECT_EQ(RegionRatioList({"0.01!0.02", ""}).writePerParameter(), "0.01!0.02/");
}

TEST(RegionRatioList, NewGoodsAndRegionChangesKeepOneItemPerRegion) {
    EXPECT_EQ(RegionRatioList::emptyText(0), " ");
    EXPECT_EQ(RegionRatioList::emptyText(1), " ");
    // Four empty regions need three slashes and a closing blank, and must read back as four items.
    EXPECT_EQ(RegionRatioList::emptyText(4), "/// ");
    EXPECT_EQ(RegionRatioList::read(RegionRatioList::emptyText(4)).size(), 4);

    EXPECT_EQ(RegionRatioList::withNewRegion("0.03/0.04"), "0.03/0.04/ ");
    EXPECT_EQ(RegionRatioList::read(RegionRatioList::withNewRegion("0.03/0.04 / ")).size(), 4);
    EXPECT_EQ(RegionRatioList::withoutRegion("0.03/0.04/0.05", 2), "0.03/0.05");
    // The empty third region survives the removal of the first, again held by a blank after the
    // slash.
    EXPECT_EQ(RegionRatioList::withoutRegion("0.03/0.04/", 1), "0.04/ ");
    // A position past the end leaves the text unchanged.
    EXPECT_EQ(RegionRatioList::withoutRegion("0.03/0.04", 3), "0.03/0.04");
}

}  // namespace
