// A child process posts three bills and is killed with SIGKILL at a seeded random point: at one
// of the posting's steps or after a random delay that may fall into a step or the commit.
// After every kill each bill is posted wholly or not at all, and in order.
//
// The runs are split into batches, each a test of its own, so that each stays short on a small,
// busy machine; the first batch flushes to disk as the program does for users, the later ones
// skip the flushes (cheapflush). Set SHOPDESK_CRASH_SEED to repeat a failed run: its seed is
// printed with the failure.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bills/core/posting/post_bill.h"
#include "bills/core/posting_fixture.h"
#include "runtime/data/table_database.h"
#include "runtime/data/text_helpers.h"
#include "support/cheap_flushes.h"
#include "support/kill_trial.h"
#include "support/test_seed.h"

namespace {

using namespace bills::posting;
using postingtest::kPassword;

constexpr int kBills = 3;
// Four batches of 50 runs make 200.
constexpr int kBatches = 4;
constexpr int kRunsPerBatch = 50;
constexpr int kPointsPerBill = 7;

std::string number(int i) { return "LS260310t" + std::to_string(i); }

// Bill i sells one G1 at a cost of 10 to K001, on account. Bill 2 settles an order executed
// before deposits were booked: 2 of it was paid as a deposit that is not in the books, so the
// posting books it first, in the same transaction, and takes it off again.
constexpr int kDepositBill = 2;
PostingBill saleBill(int i) {
    PostingBill b = postingtest::bill(kRetail, {postingtest::plainLine("G1", "1", "10", "12")});
    b.number = b.heldNumber = number(i);
    b.subtotal = "12";
    b.stockCost = "10";
    b.amounts = {.due = 1200, .credit = 1200};
    if (i == kDepositBill) b.amounts = {.due = 1200, .credit = 1000, .deposit = 200};
    return b;
}

void buildTemplate() {
    postingtest::PostingTables t;
    t.build();
    t.addPlainGoods("G1", "100", "1000");
    t.addCustomer("K001", "甲商行");
    for (int i = 1; i <= kBills; ++i) t.addHeld(bills::kSalesDocFolder, number(i));
}

// The child's work: opens the data (the setup, before the timed kill's clock runs), then posts
// the bills in order, each step of a posting a probe; the job's code is 0 when all were posted.
struct ChildWork {
    killtrial::Setup setup;
    killtrial::Job job;
};
ChildWork postingAt(const std::string& root) {
    auto session = std::make_shared<std::optional<rt::TableSession>>();
    return {[root, session] {
                rt::setDataRoot(root);
                session->emplace();
            },
            [session](const killtrial::Probe& probe) {
                const PostingProbe step = [&](PostingPoint) { probe(); };
                for (int i = 1; i <= kBills; ++i) {
                    if (!postBill(**session, postingtest::places(bills::kSalesDocFolder), saleBill(i), step).result.ok)
                        return 2;
                    (*session)->closeAll();
                }
                return 0;
            }};
}

// Runs the child's work in a child killed at the point; the child's wait status.
int postInChild(const std::string& root, killtrial::KillPoint point) {
    const ChildWork w = postingAt(root);
    return killtrial::runInChild(w.job, point, w.setup);
}

// Checks that the first K bills are posted wholly and the others not at all; returns K.
int checkAllOrNothing(const std::string& root) {
    rt::setDataRoot(root);
    postingtest::PostingTables t;
    rt::TableSession r;
    std::vector<std::string> kept;
    const std::string header = bills::keptHeaderPath(bills::kSalesDocFolder, "bjbf");
    if (rt::exists(header)) {
        EXPECT_TRUE(r.open(header, kPassword)) << r.lastError();
        for (bool ok = r.first(); ok; ok = r.next()) kept.push_back(r.read(bills::kKeptNumber).text());
        r.closeAll();
    }
    const int k = static_cast<int>(kept.size());
    EXPECT_LE(k, kBills);
    for (int i = 0; i < k; ++i) EXPECT_EQ(kept[i], number(i + 1));

    auto count = [&](const std::string& path) {
        if (!rt::exists(path)) return 0;
        EXPECT_TRUE(r.open(path, kPassword)) << path << ": " << r.lastError();
        const int n = r.recordCount();
        r.closeAll();
        return n;
    };
    EXPECT_EQ(count(bills::keptLinePath(bills::kSalesDocFolder, "bjbf")), k);
    // One row a bill, and the deposit row of the deposit the posting books for the cashiers.
    const bool depositPosted = k >= kDepositBill;
    EXPECT_EQ(count(common::moneyInReconcileTable().programPath()), k + (depositPosted ? 1 : 0));
    // 应收账款, 营业收入 and two cost lines; the deposit bill's line off 其他应付款 and the two of
    // the deposit booked first.
    EXPECT_EQ(count(accounting::voucherLineTable().programPath()), 4 * k + (depositPosted ? 3 : 0));
    EXPECT_EQ(t.field(t.goodsPath(), goods::kGoodsCode, "G1", "K401数量"), std::to_string(100 - k));
    EXPECT_EQ(t.field(t.goodsPath(), goods::kGoodsCode, "G1", goods::kGoodsTotalAmount), std::to_string(1000 - 10 * k));
    const std::string customers = partners::customerTable().programPath();
    EXPECT_EQ(rt::textToNumber(t.field(customers, partners::kCustomerCode, "K001", partners::kCustomerCredit)),
              12.0 * k - (depositPosted ? 2 : 0));
    EXPECT_EQ(t.field(customers, partners::kCustomerCode, "K001", partners::kCustomerLastBill), k ? number(k) : "");
    std::vector<std::string> held;
    EXPECT_TRUE(r.open(bills::heldBillTable().programPath(), kPassword));
    for (bool ok = r.first(); ok; ok = r.next()) held.push_back(r.read(bills::kHeldNumber).text());
    r.closeAll();
    std::vector<std::string> stillHeld;
    for (int i = k + 1; i <= kBills; ++i) stillHeld.push_back(number(i));
    EXPECT_EQ(held, stillHeld);
    return k;
}

class PostingCrash : public ::testing::TestWithParam<int> {
protected:
    // Batch 0 runs with real flushes, the later ones without (cheapflush).
    cheapflush::SkippedFlushes flushes{GetParam() > 0};
};

TEST_P(PostingCrash, AKilledPostingLeavesEveryBillPostedWhollyOrNotAtAll) {
    testsupport::TempDir dir;
    const std::string templ = dir.file("template");
    std::filesystem::create_directories(templ);
    rt::setDataRoot(templ);
    buildTemplate();
    ASSERT_FALSE(::testing::Test::HasFailure());

    auto freshRoot = [&](int run) {
        const std::string root = dir.file("run" + std::to_string(run));
        std::filesystem::remove_all(root);
        std::filesystem::copy(templ, root, std::filesystem::copy_options::recursive);
        return root;
    };

    // One undisturbed run posts all three and tells how long a child takes, so the timed kills
    // spread over the whole of it.
    const std::string first = freshRoot(0);
    const auto t0 = std::chrono::steady_clock::now();
    const int status = postInChild(first, {});
    const long childUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_EQ(checkAllOrNothing(first), kBills);

    const int batch = GetParam();
    const unsigned base = testsupport::testSeed(20261215u, "SHOPDESK_CRASH_SEED");
    std::vector<int> posted(kBills + 1, 0);
    const killtrial::TrialServer server(postInChild);
    for (int run = batch * kRunsPerBatch + 1; run <= (batch + 1) * kRunsPerBatch; ++run) {
        const unsigned seed = base + static_cast<unsigned>(run);
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const std::string root = freshRoot(run);
        // Half the runs stop at a step's end, half after a delay anywhere in the child's work.
        killtrial::KillPoint point;
        if (rng() % 2 == 0)
            point.killAt = 1 + static_cast<int>(rng() % (kBills * kPointsPerBill));
        else
            point.delayUs = static_cast<long>(rng() % static_cast<unsigned long>(childUs + 1));
        server(root, point);
        // Opening the folder again removes what a kill early in a commit left, and only that.
        rt::removeOrphanSuperJournals(root);
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            EXPECT_EQ(e.path().filename().string().find("-mj"), std::string::npos) << e.path();
        const int k = checkAllOrNothing(root);
        if (::testing::Test::HasFailure()) return;
        ++posted[k];
        std::filesystem::remove_all(root);
    }
    std::cout << "[          ] batch " << batch << ": child " << childUs << " us; bills posted when killed:";
    for (int k = 0; k <= kBills; ++k) std::cout << " " << k << "×" << posted[k];
    std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, PostingCrash, ::testing::Range(0, kBatches),
                         [](const auto& info) { return "posting" + std::to_string(info.param); });

}  // namespace
