/*
 * Sets up folders, a statistics context and a table session, so that a test can write kept bill
 * lines and run a collection over them. addLines stores the lines in a year's table, request turns
 * a group, its ticks and a period into a collection request, and collected reads the work file
 * back for comparison. All of them share one session and one password. Lines must be added before
 * the collection runs, and the collection must run before collected is called.
 */
#pragma once
// A data root with kept bill lines of one or two years in the sales and purchase folders, made
// from the bill area's definition and locked with one password, and the statistics context over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/bills.h"
#include "common/core/year_letters.h"
#include "runtime/data/table_database.h"
#include "statistics/statistics.h"
#include "support/data_root_test.h"

namespace stattest {

inline constexpr const char* kPassword = "pw";

// One kept line: date, 月 (the type number), bill number, partner, goods, quantity, amount, profit.
struct Line {
    rt::DateTime date;
    // Returns in the tests may pass another number, such as 3; plain lines leave it at 1.
    int month = 1;
    std::string number, partner, code, actualCode, name, colour, size;
    double quantity = 0, amount = 0, profit = 0;
    std::string unit = "件", category = "服装";
};

// Fills the fields a test seldom cares about: the actual code repeats the code, and the name is
// built from it, so A01 becomes 商品A01. Colour and size stay empty.
inline Line line(rt::DateTime date, const std::string& number, const std::string& code, double quantity,
                 double amount, double profit = 0, int month = 1) {
    Line l;
    l.date = date;
    l.month = month;
    l.number = number;
    l.partner = "客户甲";
    l.code = code;
    l.actualCode = code;
    l.name = "商品" + code;
    l.quantity = quantity;
    l.amount = amount;
    l.profit = profit;
    return l;
}

class StatisticsFixture : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        module.goodsFolder = "spk";
        module.salesDocFolder = "xsk";
        module.purchaseDocFolder = "cgk";
        module.customerFolder = "khk";
        module.supplierFolder = "gyk";
        module.financeDocFolder = "cwk";
        module.userDataFolder = "lykt";
        // The context is made from the module, so the folders have to be set before this call.
        ctx = statistics::statisticsContext(module);
        ctx.dbPassword = kPassword;
    }
    // Appends lines to the year's kept line table of a documents folder, making it when missing.
    void addLines(const std::string& docFolder, int year, const std::vector<Line>& lines) {
        // The caller's year picks the table, not the dates of the lines. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        const std::string letters = common::yearToLetters(year);
        ASSERT_TRUE(rt::createFolder(docFolder));
        ASSERT_TRUE(bills::ensureKeptBillTables(session, docFolder, letters, kPassword)) << session.lastError();
        const std::string path = bills::keptLinePath(docFolder, letters);
        ASSERT_TRUE(session.open(path, kPassword)) << session.lastError();
        for (const Line& l : lines) {
            ASSERT_TRUE(session.appendBlank());
            ASSERT_TRUE(session.replace({{bills::kKeptDate, l.date},
                                         {bills::kKeptMonth, l.month},
                                         {bills::kKeptNumber, l.number},
                                         {bills::kKeptParty, l.partner},
                                         {bills::kKeptGoodsCode, l.code},
                                         {bills::kKeptActualCode, l.actualCode},
                                         {bills::kKeptGoodsName, l.name},
                                         {bills::kKeptColour, l.colour},
                                         {bills::kKeptSize, l.size},
                                         {bills::kKeptQuantity, l.quantity},
                                         {bills::kKeptUnit, l.unit},
                                         {bills::kKeptAmount, l.amount},
                                         {bills::kKeptProfit, l.profit},
                                         {bills::kKeptCategory, l.category}}))
                << session.lastError();
        }
        session.close(path);
    }
    statistics::CollectionRequest request(statistics::StatisticsGroup group, std::vector<bool> ticked,
                                          rt::DateTime start, rt::DateTime end) {
        // Has to come first: the document folder and source types read from ctx below depend on
        // the group.
        statistics::prepareGoodsStatistics(ctx, group);
        statistics::CollectionRequest r;
        r.docFolder = ctx.docFolder;
        r.sources = ctx.sourceTypes;
        // Flags follow the order of the group's sources; the tests pass three for sales and two
        // for purchases.
        r.ticked = std::move(ticked);
        r.start = start;
        r.end = end;
        r.password = kPassword;
        return r;
    }
public:
    // The collected lines as (bill number, quantity, amount, profit), in table order.
    struct Collected {
        std::string number;
        double quantity, amount, profit;
        // Compares the doubles exactly, so expected values should be ones that add up without
        // rounding.
        bool operator==(const Collected&) const = default;
    };

protected:
    std::vector<Collected> collected() {
        std::vector<Collected> out;
        const std::string path = statistics::workPaths().collected;
        EXPECT_TRUE(session.open(path, kPassword)) << session.lastError();
        // Used as a walk over the rows: the callback copies each row and returns false, so nothing
        // is counted and the result is dropped.
        session.countWhere([&](const rt::Row& row) {
            out.push_back({row.text(bills::kKeptNumber), row.number(bills::kKeptQuantity),
                           row.number(bills::kKeptAmount), row.number(bills::kKeptProfit)});
            return false;
        });
        session.close(path);
        return out;
    }

    common::ModuleContext module;
    statistics::StatisticsContext ctx;
    rt::TableSession session;
};

}  // namespace stattest
