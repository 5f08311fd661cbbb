// The partner names the statistics query windows offer.

#include <gtest/gtest.h>

#include "query_tables.h"
#include "statistics/core/partner_names.h"
#include "support/data_root_test.h"

namespace {

class PartnerNames : public testsupport::DataRootTest {};

TEST_F(PartnerNames, InTableOrderWithRepeatsKeptOrDropped) {
    rt::TableSession s;
    statstest::makePartnerTable(s, partners::customerTable(), "khk", {"乙", "甲", "乙", "丙", "甲 "}, "pw");
    const std::string path = partners::customerTable().pathIn("khk");
    EXPECT_EQ(statistics::partnerNames(s, path, "pw", statistics::NameRepeats::Keep),
              (std::vector<std::string>{"乙", "甲", "乙", "丙", "甲 "}));
    EXPECT_EQ(statistics::partnerNames(s, path, "pw", statistics::NameRepeats::Drop),
              (std::vector<std::string>{"乙", "甲", "丙", "甲 "}));
    EXPECT_TRUE(statistics::partnerNames(s, "gyk\\missing.edb", "pw", statistics::NameRepeats::Drop).empty());
}

}  // namespace
