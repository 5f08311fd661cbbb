// The partner names the statistics query windows offer.

#include <gtest/gtest.h>

#include "query_tables.h"
#include "statistics/core/partner_names.h"
#include "support/data_root_test.h"
#include "support/unread_table.h"

namespace {

class PartnerNames : public testsupport::DataRootTest {};

TEST_F(PartnerNames, InTableOrderWithRepeatsKeptOrDropped) {
    rt::TableSession s;
    statstest::makePartnerTable(s, partners::customerTable(), "khk", {"乙", "甲", "乙", "丙", "甲 "}, "pw");
    const std::string path = partners::customerTable().pathIn("khk");
    EXPECT_EQ(statistics::partnerNames(s, path, "pw", statistics::NameRepeats::Keep, nullptr),
              (std::vector<std::string>{"乙", "甲", "乙", "丙", "甲 "}));
    EXPECT_EQ(statistics::partnerNames(s, path, "pw", statistics::NameRepeats::Drop, nullptr),
              (std::vector<std::string>{"乙", "甲", "丙", "甲 "}));
    EXPECT_TRUE(statistics::partnerNames(s, "gyk\\missing.edb", "pw", statistics::NameRepeats::Drop, nullptr).empty());
}

// A partner table that is there but cannot be read gives no names and says so, with the file
// named; a missing one gives none and says nothing.
TEST_F(PartnerNames, AnUnreadableTableIsAFailureNotATableWithoutPartners) {
    rt::TableSession s;
    statstest::makePartnerTable(s, partners::customerTable(), "khk", {"乙", "甲"}, "pw");
    const std::string path = partners::customerTable().pathIn("khk");
    std::string error = "stale";
    EXPECT_TRUE(statistics::partnerNames(s, "gyk\\missing.edb", "pw", statistics::NameRepeats::Keep, &error).empty());
    EXPECT_EQ(error, "");
    testsupport::expectUnreadTableReported(s, path, "pw", [&](std::string* e) {
        return !statistics::partnerNames(s, path, "pw", statistics::NameRepeats::Keep, e).empty();
    });
}

}  // namespace
