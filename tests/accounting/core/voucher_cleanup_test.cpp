// Voucher lines removed from a store by period, by account (whole vouchers) or all, inside the
// caller's batch.

#include "accounting/core/voucher_cleanup.h"

#include <gtest/gtest.h>

#include "accounting/core/tables.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"

namespace accounting {
namespace {

constexpr const char* kPw = "pw";

VoucherLine lineOf(int month, int day, int number, const std::string& firstLevel, const std::string& posted,
                   const std::string& detail = "") {
    VoucherLine l;
    l.year = 2025;
    l.month = month;
    l.day = day;
    l.number = number;
    l.firstLevel = firstLevel;
    l.posted = posted;
    l.detail = detail;
    return l;
}

class VoucherCleanupTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        ASSERT_TRUE(rt::createFolder(kAccountingFolder));
        testsupport::makeLockedTable(session, store(), voucherLineTable().fields, kPw);
        // Voucher 5/1 has a continuation line whose 总账科目 is empty and whose 核算科目 is 现金.
        for (const auto& l : {lineOf(5, 1, 1, "银行存款", "银行存款"), lineOf(5, 1, 1, "", "现金"),
                              lineOf(5, 2, 2, "应付账款", "应付账款", "甲"), lineOf(5, 3, 3, "应付账款", "应付账款", "乙"),
                              lineOf(6, 1, 1, "现金", "现金")})
            ASSERT_TRUE(appendVoucherLine(session, store(), kPw, l));
        session.closeAll();
    }
    static std::string store() { return voucherLineTable().pathIn(kAccountingFolder); }
    common::RuleResult remove(const VoucherLineCleanup& which, bool commit = true) {
        EXPECT_TRUE(session.open(store(), kPw));
        rt::TableBatch batch = session.batch();
        common::RuleResult r = removeVoucherLines(batch, session, which);
        if (commit) EXPECT_TRUE(batch.commit());
        else batch.rollback();
        session.closeAll();
        return r;
    }
    // "月/号" of every line left, in table order.
    std::vector<std::string> left() {
        std::vector<std::string> out;
        for (const auto& row : testsupport::tableRecords(store(), kPw))
            out.push_back(row.at(kMonth) + "/" + row.at(kVoucherNumber));
        return out;
    }
    rt::TableSession session;
};

TEST_F(VoucherCleanupTest, ByAccountTakesWholeVouchersFoundByEitherAccountFieldAndTheDetail) {
    VoucherLineCleanup which;
    which.kind = VoucherLineCleanup::Kind::ByAccount;
    which.firstLevel = "现金";
    ASSERT_TRUE(remove(which, false).ok);
    EXPECT_EQ(left().size(), 5u);  // the batch was rolled back
    ASSERT_TRUE(remove(which).ok);
    EXPECT_EQ(left(), (std::vector<std::string>{"5/2", "5/3"}));

    which.firstLevel = "应付账款";
    which.detail = "乙";
    ASSERT_TRUE(remove(which).ok);
    EXPECT_EQ(left(), std::vector<std::string>{"5/2"});
}

TEST_F(VoucherCleanupTest, ByPeriodTakesTheLinesOfTheDaysAndAllEmptiesTheStore) {
    VoucherLineCleanup which;
    which.kind = VoucherLineCleanup::Kind::ByPeriod;
    which.from = {2025, 5, 2, 0, 0, 0};
    which.to = {2025, 6, 1, 0, 0, 0};
    ASSERT_TRUE(remove(which).ok);
    EXPECT_EQ(left(), (std::vector<std::string>{"5/1", "5/1"}));
    which.kind = VoucherLineCleanup::Kind::All;
    ASSERT_TRUE(remove(which).ok);
    EXPECT_TRUE(left().empty());
}

}  // namespace
}  // namespace accounting
