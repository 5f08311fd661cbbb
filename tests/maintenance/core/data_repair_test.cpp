/*
 * Runs the data repair on a customer table, a warehouse table and a goods table whose stock
 * figures and flags are partly wrong. Each test adds goods through addGoods, calls run and
 * compares the repaired fields, the error lines and the log file. Both tables have to be copied
 * before the first repair, so the tests also check that a failed copy or a table that does not
 * open leaves an error and no false report of clean data.
 */
#include "maintenance/core/data_repair.h"

#include <gtest/gtest.h>

#include "goods/goods.h"
#include "partners/partners.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"

namespace maintenance {
namespace {

constexpr const char* kRepairPw = "pw";

// A data root with the customer table, two warehouses and a goods table with both pairs.
class DataRepairTables : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        for (const char* f : {"spk", "khk", "lsk"}) ASSERT_TRUE(rt::createFolder(f));
        testsupport::makeLockedTable(session, partners::customerTable().programPath(), partners::customerTable().fields, kRepairPw);
        partners::CustomerRecord customer;
        customer.code = "1";
        customer.name = "甲";
        customer.region = "东区";
        ASSERT_TRUE(common::TableStore<partners::CustomerRecord>(session, partners::customerTable().programPath(), kRepairPw)
                        .append(customer));
        testsupport::makeLockedTable(session, goods::warehouseTable().programPath(), goods::warehouseTable().fields, kRepairPw);
        ASSERT_TRUE(common::TableStore<goods::WarehouseRecord>(session, goods::warehouseTable().programPath(), kRepairPw)
                        .appendAll({{401, "一库", ""}, {402, "二库", ""}}));
        // The list is a copy, so the added fields do not change the shared table definition. Only
        // the pair for warehouse 402 is added, because the definition already has the one for 401.
        auto fields = goods::goodsTable().fields;
        fields.push_back({goods::stockQuantityField("402"), rt::FieldKind::Memo, 0});
        fields.push_back({goods::stockAmountField("402"), rt::FieldKind::Memo, 0});
        testsupport::makeLockedTable(session, goodsPath(), fields, kRepairPw);
    }
    static std::string goodsPath() { return goods::goodsTable().programPath(); }
    // Stock texts have rows separated by & and figures separated by !. In a row the last figure is
    // the sum of those before it, and the last row is the sum of the rows above. Texts left out
    // stay empty.
    void addGoods(const std::string& code, const std::string& flags, const std::string& header,
                  const std::string& k401 = "", const std::string& k402 = "") {
        ASSERT_TRUE(session.open(goodsPath(), kRepairPw));
        ASSERT_TRUE(session.appendBlank());
        ASSERT_TRUE(session.replace({{goods::kGoodsCode, rt::Value(code)},
                                     {goods::kGoodsName, rt::Value("品" + code)},
                                     {goods::kGoodsFlags, rt::Value(flags)},
                                     {goods::kGoodsHeader, rt::Value(header)},
                                     {"K401数量", rt::Value(k401)},
                                     {"K402数量", rt::Value(k402)}}))
            << session.lastError();
        session.close(goodsPath());
    }
    // The steps are recorded only if the caller passes a list; without one the progress calls do
    // nothing.
    RepairOutcome run(std::vector<std::pair<int, int>>* steps = nullptr) {
        return runDataRepair(session, repairPlacesUnder(""), kRepairPw, [steps](int done, int total) {
            if (steps) steps->emplace_back(done, total);
        });
    }
    std::vector<testsupport::FieldTexts> goodsRows() { return testsupport::tableRecords(goodsPath(), kRepairPw); }
    rt::TableSession session;
};

TEST_F(DataRepairTables, RepairsEveryGoodsAfterCopyingBothTablesAndLogsTheErrors) {
    addGoods("A1", "0|1|1|0|9|0", "");
    addGoods("B2", "2|0|0|0|0|0|0|0", "红!蓝&S!M!L", "1!2!3!9&4!5!6!0&5!7!9!21", "0!1!0!1&2!0!0!2&2!1!0!3");
    const std::string goodsBefore = testsupport::fileBytes(goodsPath());
    std::vector<std::pair<int, int>> steps;
    const RepairOutcome out = run(&steps);
    ASSERT_TRUE(out.result.ok) << out.result.message();
    // Progress counts goods, so two records give 1 of 2 and 2 of 2.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    // A1's three bad flag items; B2's first warehouse and its quantity total, whose figures change.
    ASSERT_EQ(out.errorLines.size(), 5u);
    EXPECT_EQ(out.errorLines[0], "扩展方式错误    商品编号：A1    商品名称：品A1    修复结果：成功");
    EXPECT_EQ(out.errorLines[3], "K401数量错误    商品编号：B2    商品名称：品B2    修复结果：成功");
    EXPECT_EQ(out.errorLines[4], "合计数量错误    商品编号：B2    商品名称：品B2    修复结果：成功");
    const auto rows = goodsRows();
    // A1 had six items. The second, third and fifth are set to 0, which gives the three flag
    // errors, and two more are added to make eight.
    EXPECT_EQ(rows[0].at(goods::kGoodsFlags), "0|0|0|0|0|0|0|0");
    // In the first row 1+2+3 is 6, not 9, and in the second 4+5+6 is 15, not 0. The last row was
    // right already: 6+15 is 21. Two wrong rows still give one error line for the warehouse.
    EXPECT_EQ(rows[1].at("K401数量"), "1!2!3!6&4!5!6!15&5!7!9!21");
    // The total adds the warehouses figure by figure. K402 has 1, 2 and 3 at the row ends, so 6+1,
    // 15+2 and 21+3 give 7, 17 and 24. K402 itself was right and has no error line.
    EXPECT_EQ(rows[1].at(goods::kGoodsTotalQuantity), "1!3!3!7&6!5!6!17&7!8!9!24");

    // The copies hold the tables as they were before the run.
    EXPECT_EQ(testsupport::fileBytes(std::string(kRepairBackupFolder) + "\\spk\\spkc.edb"), goodsBefore);
    EXPECT_TRUE(rt::exists(std::string(kRepairBackupFolder) + "\\khk\\khsz.edb"));
    for (const char* enx : {"khk\\dwbh.enx", "khk\\qy.enx", "khk\\dwmc.enx"}) EXPECT_TRUE(rt::exists(enx)) << enx;

    const std::string log = testsupport::fileBytes(kRepairLogFile);
    // Position 0 means the log begins with a line break, which sets each run's block apart.
    EXPECT_EQ(log.rfind("\r\n", 0), 0u);
    EXPECT_NE(log.find(out.boxText), std::string::npos);
    EXPECT_EQ(out.boxText.rfind("\r\n扩展方式错误", 0), 0u);

    // A second run finds nothing: "没有错误", and the log stays as it was.
    const RepairOutcome clean = run();
    EXPECT_TRUE(clean.result.ok);
    EXPECT_EQ(clean.boxText, kNoRepairErrors);
    // A run without errors adds nothing to an existing log; only when there is none does it create
    // an empty file.
    EXPECT_EQ(testsupport::fileBytes(kRepairLogFile), log);
}

TEST_F(DataRepairTables, CleanRunCreatesAnEmptyLog) {
    addGoods("A1", "0|0|0|0|0|0|0|0", "");
    const RepairOutcome out = run();
    EXPECT_EQ(out.boxText, kNoRepairErrors);
    EXPECT_EQ(testsupport::fileBytes(kRepairLogFile), "");
}

TEST_F(DataRepairTables, FailedCopyRepairsNothing) {
    // The flag text 9 is wrong on purpose: a repair that went ahead without its copy would change
    // it.
    addGoods("A1", "9", "");
    ASSERT_TRUE(rt::writeAll("zdbf", "a file where the backup folder should go"));
    const std::string before = testsupport::fileBytes(goodsPath());
    const RepairOutcome out = run();
    EXPECT_FALSE(out.result.ok);
    EXPECT_EQ(out.result.message(), kBackupFailed);
    EXPECT_EQ(goodsRows()[0].at(goods::kGoodsFlags), "9");
    EXPECT_FALSE(rt::exists(kRepairLogFile));
    EXPECT_EQ(testsupport::fileBytes(goodsPath()), before);
}

TEST_F(DataRepairTables, TableThatDoesNotOpenShowsTheTableError) {
    addGoods("A1", "9", "");
    // Makes the goods table again under another password, so the repair finds the file but cannot
    // open it with its own.
    testsupport::makeLockedTable(session, goodsPath(), goods::goodsTable().fields, "other");
    const RepairOutcome out = run();
    EXPECT_FALSE(out.result.ok);
    EXPECT_FALSE(out.result.message().empty());
    EXPECT_NE(out.result.message(), kNoRepairErrors);
    EXPECT_EQ(out.result.notices[0].icon, common::NoticeIcon::Error);
    // The box must not say that there are no errors when the table was never examined.
    EXPECT_NE(out.boxText, kNoRepairErrors);

    ASSERT_TRUE(rt::deleteFile(goodsPath()));
    const RepairOutcome missing = run();
    EXPECT_FALSE(missing.result.ok);
    // A missing table is reported as such and not as a failed backup, which would point the user
    // to the wrong cause.
    EXPECT_NE(missing.result.message(), kBackupFailed);
    EXPECT_FALSE(missing.result.message().empty());
}

}  // namespace
}  // namespace maintenance
