// The next voucher number of a month, the one routine every voucher writer asks.

#include <gtest/gtest.h>

#include <string>

#include "accounting/accounting.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace {

class VoucherNumber : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir.str());
        rt::createFolder("hsk");
        ASSERT_TRUE(db.createTable(store, accounting::voucherLineTable().fields));
        ASSERT_TRUE(db.open(store, ""));
        ASSERT_TRUE(db.setPassword("pw"));
        db.closeAll();
    }
    void add(int year, int month, int number) {
        accounting::VoucherLine l;
        l.year = year;
        l.month = month;
        l.number = number;
        ASSERT_TRUE(accounting::appendVoucherLine(db, store, "pw", l));
    }
    std::optional<int> next(int year, int month) { return accounting::nextVoucherNumber(db, store, "pw", year, month); }
    testsupport::TempDir dir;
    rt::TableSession db;
    std::string store = "hsk\\pz.edb";
};

TEST_F(VoucherNumber, IsOneAboveTheLargestOfTheYearAndMonth) {
    EXPECT_EQ(next(2026, 3), 1);
    add(2026, 3, 17);
    add(2026, 3, 4);
    add(2025, 3, 40);  // another year's March
    add(2026, 4, 30);
    add(2026, 3, 0);   // the opening amounts
    EXPECT_EQ(next(2026, 3), 18);
    EXPECT_EQ(next(2026, 4), 31);
    EXPECT_EQ(next(2025, 3), 41);
    EXPECT_EQ(next(2026, 5), 1);
    db.closeAll();
    EXPECT_EQ(accounting::nextVoucherNumber(db, store, "wrong", 2026, 3), std::nullopt);
    EXPECT_EQ(accounting::nextVoucherNumber(db, "hsk\\missing.edb", "pw", 2026, 3), std::nullopt);
}

// The index follows every write: deleted lines no longer count, new ones count at once, also
// for a second session and inside a transaction that has not committed yet.
TEST_F(VoucherNumber, FollowsDeletesAppendsAndTheRunningTransaction) {
    add(2026, 3, 5);
    add(2026, 3, 9);
    EXPECT_EQ(next(2026, 3), 10);
    ASSERT_TRUE(db.open(store, "pw"));
    EXPECT_EQ(db.deleteWhere([](const rt::Row& r) { return r.integer(accounting::kVoucherNumber) == 9; }), 1);
    EXPECT_EQ(next(2026, 3), 6);

    rt::TableSession other;
    EXPECT_EQ(accounting::nextVoucherNumber(other, store, "pw", 2026, 3), 6);
    add(2026, 3, 12);
    EXPECT_EQ(accounting::nextVoucherNumber(other, store, "pw", 2026, 3), 13);
    other.closeAll();

    {
        rt::TableTransaction tx = db.transaction({store}, "pw");
        ASSERT_TRUE(tx.active());
        add(2026, 3, 20);
        EXPECT_EQ(next(2026, 3), 21);
        tx.rollback();
    }
    EXPECT_EQ(next(2026, 3), 13);
    ASSERT_TRUE(db.open(store, "pw"));
    ASSERT_TRUE(db.pack());
    EXPECT_EQ(next(2026, 3), 13);
}

}  // namespace
