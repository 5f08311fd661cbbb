// A child process opens the goods module over a small shop and adds a warehouse (403) or deletes
// one (402), and is killed with SIGKILL at a seeded random point: right after one of the job's
// file copies or after a random delay that may fall anywhere in its work. The program's start-up
// steps then run as they do when the folder opens next, then the goods module's opening (which
// copies the goods table to its backup), and after each the warehouse list and the goods table
// are wholly as before the job or wholly as after it, readable, with every goods and its figures,
// no mark of a job begun and nothing else a killed job leaves. Adding or deleting again then
// works. Batch 0 first kills one run right after each of its copies in turn.
//
// The trials of each job are split into batches, each a test of its own, so that each stays
// short on a small, busy machine. Set SHOPDESK_CRASH_SEED to repeat a failed batch: its first
// seed is printed with the failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/core/guarded_replace.h"
#include "common/core/table_store.h"
#include "goods/core/goods_table.h"
#include "goods/core/warehouse_rules.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/cheap_flushes.h"
#include "support/crash_checks.h"
#include "support/kill_batch.h"
#include "support/kill_trial.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Three batches of 50 random kills each (killtrial::Batch) make 150 kills of each job.
constexpr int kBatches = 3;
constexpr const char* kPassword = "pw";

enum class Job { Add, Delete };

// What a reader of the shop sees: the warehouses and the goods table, field names and records.
struct Shop {
    std::vector<std::string> warehouses;
    std::vector<std::string> fields;
    std::vector<testsupport::FieldTexts> goods;
    bool operator==(const Shop&) const = default;
};

std::string goodsPath() { return goods::goodsTable().pathIn(goods::kGoodsFolder); }
std::string warehousePath() { return goods::warehouseTable().pathIn(goods::kGoodsFolder); }
std::string openingCopyPath() { return std::string(goods::kGoodsFolder) + "\\spkcbak.edb"; }

// The shop under the data root as it stands.
Shop readShop() {
    Shop shop;
    for (const auto& w : testsupport::tableRecords(warehousePath(), kPassword))
        shop.warehouses.push_back(w.at(goods::kWarehouseCode) + " " + w.at(goods::kWarehouseName));
    shop.fields = testsupport::tableFieldNames(goodsPath(), kPassword);
    shop.goods = testsupport::tableRecords(goodsPath(), kPassword);
    return shop;
}

bool openModule(goods::GoodsModule& module) {
    return goods::prepareGoodsModule(module, goods::kGoodsFolder, kPassword, "颜色", "尺码");
}

// 401, 402 and, for the delete, 403, each goods with its stock in 401 and 403 and, for the add,
// 402; the delete takes away 402, whose pair is blank in each goods' shape.
void makeShop(const std::string& root, Job job) {
    rt::setDataRoot(root);
    rt::TableSession s;
    for (const char* f : {goods::kGoodsFolder, "lsk", "tck", "khk"}) ASSERT_TRUE(rt::createFolder(f));
    const std::vector<std::string> codes = job == Job::Add ? std::vector<std::string>{"402"}
                                                           : std::vector<std::string>{"402", "403"};
    std::vector<rt::FieldDef> fields = goods::goodsTable().fields;
    for (const auto& c : codes) {
        fields.push_back({goods::stockQuantityField(c), rt::FieldKind::Memo, 0});
        fields.push_back({goods::stockAmountField(c), rt::FieldKind::Memo, 0});
    }
    testsupport::makeLockedTable(s, goodsPath(), fields, kPassword);
    for (const common::TableDef* t : {&goods::warehouseTable(), &goods::categoryTable(), &goods::publicParamTable(),
                                      &goods::modelCategoryTable(), &goods::modelNameTable()})
        testsupport::makeLockedTable(s, t->pathIn(goods::kGoodsFolder), t->fields, kPassword);
    for (const common::TableDef* t : {&goods::commissionTable(), &goods::salesRegionTable()})
        testsupport::makeLockedTable(s, t->programPath(), t->fields, kPassword);

    goods::WarehouseStore warehouses(s, warehousePath(), kPassword);
    std::vector<goods::WarehouseRecord> list{{401, "总库", "张三"}, {402, "二号库", ""}};
    if (job == Job::Delete) list.push_back({403, "三号库", "李四"});
    ASSERT_TRUE(warehouses.replaceAll(list)) << warehouses.lastError();

    // Two colours by three sizes, with the totals row and column; one goods without parameters.
    const struct {
        const char *code, *name, *flags, *quantity, *amount;
    } items[] = {
        {"1101", "帆布包", "2|1|0|0|0|0|0|0", "1!2!3!6&4!5!6!15&5!7!9!21", "10!20!30!60&40!50!60!150&50!70!90!210"},
        {"1102", "衬衫", "2|1|0|0|0|0|0|0", "0!1!0!1&2!0!0!2&2!1!0!3", "0!8!0!8&16!0!0!16&16!8!0!24"},
        {"1103", "长裤", "2|1|0|0|0|0|0|0", "3!3!3!9&1!1!1!3&4!4!4!12", "9!9!9!27&3!3!3!9&12!12!12!36"},
        {"1201", "袜子", "0|0|0|0|0|0|0|0", "40", "120"},
    };
    ASSERT_TRUE(s.open(goodsPath(), kPassword));
    for (const auto& g : items) {
        std::vector<std::pair<std::string, rt::Value>> v{
            {goods::kGoodsCode, rt::Value(g.code)},         {goods::kGoodsName, rt::Value(g.name)},
            {goods::kGoodsFlags, rt::Value(g.flags)},       {goods::kGoodsTotalQuantity, rt::Value(g.quantity)},
            {goods::kGoodsTotalAmount, rt::Value(g.amount)}, {"K401数量", rt::Value(g.quantity)},
            {"K401金额", rt::Value(g.amount)}};
        if (job == Job::Add) {
            v.push_back({"K402数量", rt::Value(g.quantity)});
            v.push_back({"K402金额", rt::Value(g.amount)});
        } else {
            v.push_back({"K402数量", rt::Value(goods::blankMatrixCopy(g.quantity))});
            v.push_back({"K402金额", rt::Value(goods::blankMatrixCopy(g.amount))});
            v.push_back({"K403数量", rt::Value(g.quantity)});
            v.push_back({"K403金额", rt::Value(g.amount)});
        }
        ASSERT_TRUE(s.appendBlank());
        ASSERT_TRUE(s.replace(v)) << s.lastError();
    }
    s.closeAll();
    rt::setDataRoot("");
}

// The job on the shop, over the module opened as the warehouse window opens it: 0 when it succeeded.
int runJob(goods::GoodsModule& module, Job job) {
    const common::RuleResult r =
        job == Job::Add ? goods::addWarehouse(module, "403", "三号库", "") : goods::deleteWarehouse(module, 2);
    return r.ok ? 0 : 2;
}

class WarehouseCrash : public ::testing::TestWithParam<std::tuple<Job, int>> {
protected:
    // Batch 0 runs with real flushes, the later ones without (cheapflush).
    cheapflush::SkippedFlushes flushes{std::get<1>(GetParam()) > 0};
    void SetUp() override {
        job = std::get<0>(GetParam());
        templ = dir.path() / "template";
        makeShop(templ.string(), job);
    }
    void TearDown() override { rt::setDataRoot(""); }

    std::string freshRoot(int run) {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return root.string();
    }

    // The child opens the module as the warehouse window does, then runs the job with each file
    // it copies a probe; the timed kills count from the opening's end.
    struct ChildJob {
        killtrial::Setup setup;
        killtrial::Job job;
    };
    ChildJob jobAt(const std::string& root) const {
        auto module = std::make_shared<goods::GoodsModule>();
        const Job kind = job;
        return {[module, root] {
                    rt::setDataRoot(root);
                    if (!openModule(*module)) _exit(3);
                },
                [module, kind](const killtrial::Probe& probe) {
                    rt::FileCopyProgress copies([&](const std::string&) { probe(); });
                    const int status = runJob(*module, kind);
                    module->session.closeAll();
                    return status;
                }};
    }
    int runIn(const std::string& root, killtrial::KillPoint point) const {
        const ChildJob c = jobAt(root);
        return killtrial::runInChild(c.job, point, c.setup);
    }

    // After the kill: the start-up steps, then the module's opening, each leaving the shop wholly
    // before or wholly after; then the job or its reverse runs. Counts the outcome.
    void checkAfterKill(const std::string& root) {
        const std::vector<std::string> notices = crashcheck::startUp(root);
        const std::string caption = job == Job::Add ? "添加仓库" : "删除仓库";
        for (const std::string& n : notices) EXPECT_EQ(n, common::putBackNotice(caption));
        putBack += static_cast<int>(notices.size());
        const Shop started = readShop();
        EXPECT_TRUE(started == before || started == after) << "the shop is half old, half new after the start";
        EXPECT_EQ(started.goods.size(), before.goods.size()) << "goods lost";
        EXPECT_EQ(crashcheck::leftovers(root), std::vector<std::string>{});
        // The module opened as the warehouse window opens it, and then used for the retry.
        goods::GoodsModule module;
        EXPECT_TRUE(openModule(module));
        EXPECT_EQ(readShop(), started) << "the goods module's opening changed the shop";
        // The opening's copy of the goods table holds it whole.
        EXPECT_EQ(testsupport::tableRecords(openingCopyPath(), kPassword), started.goods);
        if (::testing::Test::HasFailure()) return;

        if (started == before) {
            ++asBefore;
            // The same job again, from where the kill left it.
            EXPECT_EQ(runJob(module, job), 0) << "the job failed when tried again";
            module.session.closeAll();
            EXPECT_EQ(readShop(), after);
        } else {
            ++asAfter;
            // Done: the warehouses can be changed again, the reverse way.
            const common::RuleResult r = job == Job::Add ? goods::deleteWarehouse(module, 3)
                                                         : goods::addWarehouse(module, "402", "二号库", "");
            EXPECT_TRUE(r.ok) << r.message();
            module.session.closeAll();
            const Shop again = readShop();
            EXPECT_EQ(again.warehouses.size(), after.warehouses.size() + (job == Job::Add ? -1 : 1));
            EXPECT_EQ(again.goods.size(), before.goods.size());
        }
        EXPECT_EQ(crashcheck::leftovers(root), std::vector<std::string>{});
        rt::setDataRoot("");
    }

    Job job = Job::Add;
    testsupport::TempDir dir;
    fs::path templ;
    Shop before, after;
    int asBefore = 0, asAfter = 0, putBack = 0;
};

TEST_P(WarehouseCrash, AKilledWarehouseChangeLeavesTheShopWhollyAsBeforeOrWhollyAsAfter) {
    rt::setDataRoot(templ.string());
    before = readShop();
    rt::setDataRoot("");
    ASSERT_EQ(before.goods.size(), 4u);

    // One undisturbed run gives the shop after the job and how many copies it makes, one more in a
    // child how long it takes, so the timed kills spread over the whole of it.
    const std::string first = freshRoot(0);
    int probes = 0;
    {
        const ChildJob c = jobAt(first);
        c.setup();
        ASSERT_EQ(c.job([&] { ++probes; }), 0);
    }
    EXPECT_TRUE(crashcheck::startUp(first).empty());
    after = readShop();
    rt::setDataRoot("");
    ASSERT_NE(after, before);
    ASSERT_EQ(after.goods.size(), before.goods.size());
    ASSERT_EQ(after.warehouses.size(), before.warehouses.size() + (job == Job::Add ? 1 : -1));
    const ChildJob timed = jobAt(freshRoot(0));
    const long jobUs = killtrial::undisturbedMicroseconds(timed.job, timed.setup);
    ASSERT_GT(jobUs, 0);

    killtrial::Batch b;
    b.batch = std::get<1>(GetParam());
    b.probes = probes;
    b.jobUs = jobUs;
    b.firstSeed = (job == Job::Add ? 20261219u : 20261220u) + static_cast<unsigned>(b.batch * b.maxRuns);
    const killtrial::BatchTally t = killtrial::runBatch(
        b, [&](int run) { return freshRoot(run); }, [&](const std::string& root, killtrial::KillPoint point) { return runIn(root, point); },
        [&](const std::string& root) { checkAfterKill(root); });
    std::cout << "[          ] " << (job == Job::Add ? "add" : "delete") << " batch " << b.batch << " (the job "
              << jobUs / 1000 << " ms, " << probes << " copies): " << t.runs << " runs, " << t.killed << " killed ("
              << t.afterEachProbe << " right after each copy), " << putBack << " put back at start-up; " << asBefore
              << " as before, " << asAfter << " as after, 0 mixed\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, WarehouseCrash,
                         ::testing::Combine(::testing::Values(Job::Add, Job::Delete), ::testing::Range(0, kBatches)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Job::Add ? "add" : "delete") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
