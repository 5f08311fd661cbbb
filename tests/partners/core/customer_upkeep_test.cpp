// The customer table's upkeep for data maintenance: the three indexes made afresh, and the table
// emptied with them.

#include "partners/core/customer_upkeep.h"

#include <gtest/gtest.h>

#include "common/core/table_store.h"
#include "partners/core/tables.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"

namespace partners {
namespace {

constexpr const char* kPw = "pw";

// Starts from a password-protected customer table with two records and no index files. The session
// is closed after the setup, so the functions under test have to open the table themselves.
class CustomerUpkeep : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        ASSERT_TRUE(rt::createFolder(kCustomerFolder));
        testsupport::makeLockedTable(session, path(), customerTable().fields, kPw);
        // The record added first has code "1" and the other "2", and their names and regions
        // differ too, so a found code tells which record an index led to.
        CustomerRecord second, first;
        second.code = "1";
        second.name = "乙";
        second.region = "西区";
        first.code = "2";
        first.name = "甲";
        first.region = "东区";
        ASSERT_TRUE(common::TableStore<CustomerRecord>(session, path(), kPw).appendAll({second, first}));
        session.closeAll();
    }
    static std::string path() { return customerTable().programPath(); }
    // The 单位编号 of the record the index finds by the key, "" when it finds none.
    std::string codeFoundBy(const char* index, const std::string& key) {
        EXPECT_TRUE(session.open(path(), kPw, customerIndexPaths(kCustomerFolder))) << session.lastError();
        EXPECT_TRUE(session.setIndex(index)) << index;
        const std::string code = session.seek(rt::Value(key)) ? session.read(kCustomerCode).text() : std::string();
        session.closeAll();
        return code;
    }
    rt::TableSession session;
};

TEST_F(CustomerUpkeep, TheThreeIndexesAreMadeAndOrderTheCustomers) {
    const auto result = rebuildCustomerIndexes(session, kCustomerFolder, kPw);
    ASSERT_TRUE(result.ok) << result.message();
    for (const char* enx : {kCustomerCodeIndex, kCustomerNameIndex, kCustomerRegionIndex})
        EXPECT_TRUE(rt::exists(std::string(kCustomerFolder) + "\\" + enx)) << enx;
    // Each index is asked for its own kind of key: code, name, region. The name 丙 is not in the
    // table, so that seek must find nothing instead of stopping at a neighbour.
    EXPECT_EQ(codeFoundBy(kCustomerCodeIndex, "2"), "2");
    EXPECT_EQ(codeFoundBy(kCustomerNameIndex, "乙"), "1");
    EXPECT_EQ(codeFoundBy(kCustomerRegionIndex, "东区"), "2");
    EXPECT_EQ(codeFoundBy(kCustomerNameIndex, "丙"), "");

    // A wrong password must come back as a refusal with a reason, not as an empty success.
    const auto refused = rebuildCustomerIndexes(session, kCustomerFolder, "other");
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.message().empty());
}

TEST_F(CustomerUpkeep, EmptyingRemovesEveryCustomerAndAMissingTableIsNothingToEmpty) {
    // The indexes are built first so that the table is emptied with them in place.
    ASSERT_TRUE(rebuildCustomerIndexes(session, kCustomerFolder, kPw).ok);
    const auto refused = emptyCustomerTable(session, kCustomerFolder, "other");
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.message().empty());  // the table layer's error
    // The refused call must not have removed anything: both records are still there.
    EXPECT_EQ(testsupport::tableRecords(path(), kPw).size(), 2u);
    EXPECT_TRUE(emptyCustomerTable(session, kCustomerFolder, kPw).ok);
    EXPECT_TRUE(testsupport::tableRecords(path(), kPw).empty());
    // No customer table exists in this folder, which counts as success because there is nothing
    // left to remove.
    EXPECT_TRUE(emptyCustomerTable(session, "elsewhere", kPw).ok);
}

}  // namespace
}  // namespace partners
