// Voucher lines removed from a store by period, by account (whole vouchers) or all, inside the
// caller's batch.

#include "accounting/core/voucher_cleanup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounting/core/tables.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "support/data_root_test.h"
#include "support/query_plans.h"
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
    // "年/月/号" of every line left, in table order.
    std::vector<std::string> left(const std::string& path = store()) {
        std::vector<std::string> out;
        for (const auto& row : testsupport::tableRecords(path, kPw))
            out.push_back(row.at(kYear) + "/" + row.at(kMonth) + "/" + row.at(kVoucherNumber));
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
    EXPECT_EQ(left(), (std::vector<std::string>{"2025/5/2", "2025/5/3"}));

    which.firstLevel = "应付账款";
    which.detail = "乙";
    ASSERT_TRUE(remove(which).ok);
    EXPECT_EQ(left(), std::vector<std::string>{"2025/5/2"});
}

// By account, the store's lines go in one statement, which SQLite plans through the store's keys:
// the account's lines by (年, 总账科目) and (年, 核算科目, 明细科目), each year the store holds, and the
// lines of their vouchers by (年, 月, 号). Before it, one question of the key gives those years. The
// store keeps ten years before 2025 of other accounts, so that each key narrows it to a few lines
// (SQLite reads a store of a few lines whole).
TEST_F(VoucherCleanupTest, ByAccountIsOneStatementThroughTheStoresKeys) {
    {
        ASSERT_TRUE(session.open(store(), kPw));
        rt::TableBatch batch = session.batch();
        const char* const others[] = {"银行存款", "现金", "应收账款", "主营业务收入", "管理费用", "其他应收款"};
        for (int year = 2015; year < 2025; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int n = 1; n <= 3; ++n) {
                    VoucherLine l = lineOf(month, 1, n, others[(month + n) % 6], others[(month + n) % 6]);
                    l.year = year;
                    ASSERT_TRUE(session.append(common::RecordCodec<VoucherLine>::values(l)));
                }
        ASSERT_TRUE(batch.commit());
        session.closeAll();
    }
    VoucherLineCleanup which;
    which.kind = VoucherLineCleanup::Kind::ByAccount;
    which.firstLevel = "应付账款";
    which.detail = "甲";
    const auto plans = testsupport::queryPlansOf([&] { ASSERT_TRUE(remove(which).ok); }, store());
    ASSERT_EQ(plans.size(), 2u) << testsupport::shownPlans(plans);
    EXPECT_TRUE(testsupport::everyPlanSearches({plans[1]}, "key_0_1", "f1=? AND f2=?")) << testsupport::shownPlans(plans);
    EXPECT_TRUE(testsupport::everyPlanSearches({plans[1]}, "key_0_7_1", "f1=? AND f8=?"));
    EXPECT_TRUE(testsupport::everyPlanSearches({plans[1]}, "key_0_8_9", "f1=? AND f9=? AND f10=?"))
        << testsupport::shownPlans(plans);
    std::vector<std::string> left2025 = left();
    std::erase_if(left2025, [](const std::string& l) { return l.rfind("2025/", 0) != 0; });
    EXPECT_EQ(left2025, (std::vector<std::string>{"2025/5/1", "2025/5/1", "2025/5/3", "2025/6/1"}));
    EXPECT_EQ(left().size(), 4u + 10 * 12 * 3);
}

// A store that keeps 号 as a number with a fraction, as another program may have made it: by
// account it still loses the whole vouchers, found by the numbers as they read.
TEST_F(VoucherCleanupTest, ByAccountOnAStoreOfOtherKindsTakesTheSameVouchers) {
    std::vector<rt::FieldDef> fields = voucherLineTable().fields;
    for (rt::FieldDef& f : fields)
        if (f.name == kVoucherNumber) f.kind = rt::FieldKind::Double;
    const std::string odd = std::string(kAccountingFolder) + "\\odd.edb";
    testsupport::makeLockedTable(session, odd, fields, kPw);
    ASSERT_TRUE(session.open(odd, kPw));
    for (const auto& l : {lineOf(5, 1, 1, "银行存款", "银行存款"), lineOf(5, 1, 1, "", "现金"),
                          lineOf(5, 2, 2, "应付账款", "应付账款", "甲"), lineOf(6, 1, 1, "现金", "现金")})
        ASSERT_TRUE(session.append(common::RecordCodec<VoucherLine>::values(l)));
    VoucherLineCleanup which;
    which.kind = VoucherLineCleanup::Kind::ByAccount;
    which.firstLevel = "现金";
    rt::TableBatch batch = session.batch();
    ASSERT_TRUE(removeVoucherLines(batch, session, which).ok) << session.lastError();
    ASSERT_TRUE(batch.commit());
    session.closeAll();
    EXPECT_EQ(left(odd), std::vector<std::string>{"2025/5/2"});
}

TEST_F(VoucherCleanupTest, ByPeriodTakesTheLinesOfTheDaysAndAllEmptiesTheStore) {
    VoucherLineCleanup which;
    which.kind = VoucherLineCleanup::Kind::ByPeriod;
    which.from = {2025, 5, 2, 0, 0, 0};
    which.to = {2025, 6, 1, 0, 0, 0};
    ASSERT_TRUE(remove(which).ok);
    EXPECT_EQ(left(), (std::vector<std::string>{"2025/5/1", "2025/5/1"}));
    which.kind = VoucherLineCleanup::Kind::All;
    ASSERT_TRUE(remove(which).ok);
    EXPECT_TRUE(left().empty());
}

// A store of four years, changed by each writer that removes lines: each takes exactly the lines
// that a test of every line would take, and every statement it runs on the store searches one of
// the store's keys instead of reading the store through.
TEST_F(VoucherCleanupTest, EveryRemovalTakesWhatATestOfEachLineTakesAndReadsNoWholeStore) {
    for (int year = 2023; year <= 2026; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int n = 1; n <= 3; ++n) {
                VoucherLine l = lineOf(month, n * 9, n, n == 2 ? "现金" : "银行存款", n == 3 ? "现金" : "银行存款");
                l.year = year;
                l.sourceTag = n == 1 ? "门店" : "";
                l.systemMade = n == 1 || month % 2 == 0;
                if (n == 3 && month % 3 == 0) l.detail = "甲";
                ASSERT_TRUE(appendVoucherLine(session, store(), kPw, l));
            }
    // A month with more vouchers of 现金 than are removed one by one.
    for (int n = 10; n <= 20; ++n) {
        VoucherLine l = lineOf(7, 5, n, "现金", "现金");
        l.year = 2030;
        ASSERT_TRUE(appendVoucherLine(session, store(), kPw, l));
    }
    // A line of a day no calendar has, which no period takes.
    VoucherLine impossible = lineOf(2, 30, 7, "现金", "现金", "甲");
    impossible.year = 2024;
    ASSERT_TRUE(appendVoucherLine(session, store(), kPw, impossible));
    session.closeAll();
    const auto validDay = [](const rt::Row& r) {
        return rt::isValidDate(r.integer(kYear), r.integer(kMonth), r.integer(kDay));
    };
    const auto dayOf = [](const rt::Row& row) {
        return row.integer(kYear) * 10000 + row.integer(kMonth) * 100 + row.integer(kDay);
    };
    const auto period = [](rt::DateTime from, rt::DateTime to) {
        VoucherLineCleanup which;
        which.kind = VoucherLineCleanup::Kind::ByPeriod;
        which.from = from;
        which.to = to;
        return which;
    };
    struct Case {
        const char* name;
        std::function<bool()> change;
        std::function<bool(const rt::Row&)> goes;
    };
    const std::vector<Case> cases = {
        {"a period over two years", [&] { return remove(period({2024, 3, 10, 0, 0, 0}, {2025, 2, 9, 0, 0, 0})).ok; },
         [&](const rt::Row& r) { return dayOf(r) >= 20240310 && dayOf(r) <= 20250209; }},
        {"a period in one month", [&] { return remove(period({2025, 5, 2, 0, 0, 0}, {2025, 5, 20, 0, 0, 0})).ok; },
         [&](const rt::Row& r) { return dayOf(r) >= 20250502 && dayOf(r) <= 20250520; }},
        {"a period that ends before it begins",
         [&] { return remove(period({2025, 5, 2, 0, 0, 0}, {2025, 4, 20, 0, 0, 0})).ok; },
         [](const rt::Row&) { return false; }},
        {"a day", [&] { return remove(period({2025, 5, 18, 0, 0, 0}, {2025, 5, 18, 0, 0, 0})).ok; },
         [&](const rt::Row& r) { return dayOf(r) == 20250518; }},
        {"a period around a day no calendar has",
         [&] { return remove(period({2024, 2, 1, 0, 0, 0}, {2024, 3, 1, 0, 0, 0})).ok; },
         [&](const rt::Row& r) { return dayOf(r) >= 20240201 && dayOf(r) <= 20240301 && validDay(r); }},
        {"an account's detail's vouchers",
         [&] {
             VoucherLineCleanup which;
             which.kind = VoucherLineCleanup::Kind::ByAccount;
             which.firstLevel = "现金";
             which.detail = "甲";
             return remove(which).ok;
         },
         [](const rt::Row& r) {
             return (r.integer(kVoucherNumber) == 3 && r.integer(kMonth) % 3 == 0) || r.integer(kVoucherNumber) == 7;
         }},
        {"a period of centuries",
         [&] { return remove(period({2026, 11, 1, 0, 0, 0}, {2300, 12, 31, 0, 0, 0})).ok; },
         [&](const rt::Row& r) { return dayOf(r) >= 20261101 && validDay(r); }},
        {"an account's vouchers",
         [&] {
             VoucherLineCleanup which;
             which.kind = VoucherLineCleanup::Kind::ByAccount;
             which.firstLevel = "现金";
             return remove(which).ok;
         },
         // Numbers 2 and 3 hold a 现金 line in every month, 10 to 20 in 2030; number 1 only in 2025's May
         // and June.
         [](const rt::Row& r) {
             return r.integer(kVoucherNumber) >= 2 ||
                    (r.integer(kYear) == 2025 && (r.integer(kMonth) == 5 || r.integer(kMonth) == 6));
         }},
        {"a salary voucher",
         [&] {
             const bool ok = removeSourceVoucher(session, store(), kPw, 2025, 6, "门店");
             session.closeAll();
             return ok;
         },
         [](const rt::Row& r) {
             return r.integer(kYear) == 2025 && r.integer(kMonth) == 6 && r.text(kSourceTag) == "门店" &&
                    r.logical(kSystemMade);
         }},
    };
    const std::string reference = std::string(kAccountingFolder) + "\\before.edb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rt::copyTableFiles(store(), reference));
        ASSERT_TRUE(session.open(reference, kPw));
        ASSERT_GE(session.deleteWhere(c.goes), 0);
        ASSERT_TRUE(session.pack());
        session.closeAll();
        const std::vector<std::string> expected = left(reference);
        const auto plans = testsupport::queryPlansOf([&] { ASSERT_TRUE(c.change()); }, store());
        EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_")) << testsupport::shownPlans(plans);
        EXPECT_EQ(left(), expected);
    }
}

}  // namespace
}  // namespace accounting
