// The reads other areas make of the HR roster tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/table_store.h"
#include "hr/hr.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

class RosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir.str());
        rt::createFolder(hr::kHrFolder);
        ASSERT_TRUE(db.createTable(roster, hr::rosterTable().fields));
        ASSERT_TRUE(db.open(roster, ""));
        ASSERT_TRUE(db.setPassword("pw"));
        for (const auto& [file, name] : {std::pair{"003", "王五"}, {"001", "张三"}, {"002", "李四"}})
            ASSERT_TRUE(db.append({rt::Value(file), rt::Value(name)}));
        db.closeAll();
    }
    void TearDown() override { rt::setDataRoot(""); }
    testsupport::TempDir dir;
    rt::TableSession db;
    std::string roster = hr::rosterTable().programPath();
};

TEST_F(RosterTest, NamesInTableOrderAndPeopleByName) {
    EXPECT_EQ(hr::staffNames(db, roster, "pw"), (std::vector<std::string>{"王五", "张三", "李四"}));
    const auto people = hr::rosterByName(db, roster, "pw", "lsk\\roster.edb");
    ASSERT_EQ(people.size(), 3u);
    // Sorted in the table collation (Chinese by pronunciation); each keeps their file number.
    const std::vector<std::pair<std::string, std::string>> expected = {{"李四", "002"}, {"王五", "003"}, {"张三", "001"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(people[i].name, expected[i].first);
        EXPECT_EQ(people[i].fileNumber, expected[i].second);
    }
    EXPECT_FALSE(db.isOpen(roster));
}

TEST_F(RosterTest, AMissingOrLockedTableGivesNoOne) {
    EXPECT_TRUE(hr::staffNames(db, hr::handlerTable().programPath(), "pw").empty());
    EXPECT_TRUE(hr::rosterByName(db, hr::handlerTable().programPath(), "pw", "lsk\\roster.edb").empty());
    EXPECT_TRUE(hr::staffNames(db, roster, "wrong").empty());
    EXPECT_TRUE(hr::rosterByName(db, roster, "wrong", "lsk\\roster.edb").empty());
}

// A roster that is there but cannot be read gives no one and is named; the sorted copy of an
// earlier read is not shown in its place.
TEST_F(RosterTest, ADamagedRosterIsNamedNotReadAsEmpty) {
    ASSERT_EQ(hr::rosterByName(db, roster, "pw", "lsk\\roster.edb").size(), 3u);
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        db.closeAll();
        const testsupport::DamagedTableFile damaged(roster, damage, "pw");
        std::string error;
        EXPECT_TRUE(hr::staffNames(db, roster, "pw", &error).empty());
        EXPECT_EQ(error, common::damagedTableMessage(roster));
        error.clear();
        EXPECT_TRUE(hr::rosterByName(db, roster, "pw", "lsk\\roster.edb", &error).empty());
        EXPECT_EQ(error, common::damagedTableMessage(roster));
        db.closeAll();
    }
}

// The roster list and the query's field lists of a roster that is there but cannot be opened or
// read are a failure with the file named, not a roster without staff or without fields. (A valid
// table of other fields is a roster of another design to them.)
TEST_F(RosterTest, TheRosterListOfADamagedRosterIsAFailureNotAnEmptyList) {
    hr::RosterRows whole = hr::loadRosterRows(db, roster, "pw");
    ASSERT_EQ(whole.rows.size(), 3u);
    EXPECT_EQ(whole.error, "");
    std::string error = "stale";
    EXPECT_FALSE(hr::queryFieldLists(db, roster, "pw", &error).textFields.empty());
    EXPECT_EQ(error, "");
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        if (damage == testsupport::TableDamage::OtherFields) continue;
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        db.closeAll();
        const testsupport::DamagedTableFile damaged(roster, damage, "pw");
        const hr::RosterRows read = hr::loadRosterRows(db, roster, "pw");
        EXPECT_TRUE(read.rows.empty());
        EXPECT_EQ(read.error, common::damagedTableMessage(roster));
        const hr::QueryFieldLists lists = hr::queryFieldLists(db, roster, "pw", &error);
        EXPECT_TRUE(lists.textFields.empty() && lists.dateFields.empty());
        EXPECT_EQ(error, common::damagedTableMessage(roster));
        db.closeAll();
    }
    EXPECT_EQ(hr::loadRosterRows(db, "rsk\\none.edb", "pw").error, "");
}

}  // namespace
