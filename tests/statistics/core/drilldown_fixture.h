/*
 * Builds small work tables with known contents and hands tests the session and paths to read them
 * back. A test lists Line or Goods values; writeLines and writeGoods remake the table, walk the
 * field list of its definition and append one value per field, so records follow the layout
 * whatever its order. Both close the table afterwards, and the statistics code then opens it
 * through the same session. actualCodes reads a result table back as a plain list. SetUp has to
 * run first, because it fills the paths.
 */
#pragma once
// Collected lines and a goods copy written straight into the statistics work tables, for the
// selections, listings and summaries that read them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/bills.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/table_database.h"
#include "statistics/statistics.h"
#include "support/data_root_test.h"

namespace drilltest {

inline constexpr const char* kPassword = "pw";

// One kept line as the collection leaves it in sjk.edb.
struct Line {
    // Quantities and texts after the size may be left out: {"A01", "A0112", "衬衫", "红", "M", 2, 30,
    // 10} gives quantity 2, amount 30, profit 10 and an empty party and category.
    Line(std::string code, std::string actual, std::string name, std::string colour, std::string size,
         double quantity = 0, double amount = 0, double profit = 0, std::string party = {}, std::string category = {})
        : code(std::move(code)), actual(std::move(actual)), name(std::move(name)), colour(std::move(colour)),
          size(std::move(size)), quantity(quantity), amount(amount), profit(profit), party(std::move(party)),
          category(std::move(category)) {}
    std::string code, actual, name, colour, size;
    double quantity = 0, amount = 0, profit = 0;
    // The unit and the number are no constructor arguments, so lines built by the constructor
    // share these two values.
    std::string party, category, unit = "件", number = "LS2601010001";
};

// One goods of the goods copy lskj.edb.
struct Goods {
    // Tests fill this by position, so the order of the members is part of every list passed to
    // writeGoods.
    std::string code, name, shortcut, flags, header, barcode;
};
// 扩展方式 items: item 4 "0" single code, "1" a code grid.
inline const char* kSingleCodeFlags = "0|1|1|0";
inline const char* kGridFlags = "1|1|1|1";

class DrilldownTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        paths = statistics::workPaths();
    }

    // A failed ASSERT leaves this helper alone, not its caller; the caller goes on to its own open
    // and asserts again there.
    void makeTable(const common::TableDef& def) { ASSERT_TRUE(statistics::makeWorkTable(session, def, kPassword)); }

    // Replaces the table with one of the kept-line layout holding the lines in order.
    void writeLines(const common::TableDef& def, const std::vector<Line>& lines) {
        makeTable(def);
        ASSERT_TRUE(session.open(def.programPath(), kPassword));
        for (const Line& l : lines) {
            std::vector<rt::Value> values;
            // Values are picked by field name in layout order, because append takes a bare list
            // without names.
            for (const rt::FieldDef& f : def.fields) values.push_back(valueOf(f.name, l));
            ASSERT_TRUE(session.append(values));
        }
        session.close(def.programPath());
    }
    void collect(const std::vector<Line>& lines) { writeLines(statistics::collectedLinesTable(), lines); }

    void writeGoods(const std::vector<Goods>& list) {
        makeTable(statistics::goodsCopyTable());
        const std::string path = statistics::goodsCopyTable().programPath();
        ASSERT_TRUE(session.open(path, kPassword));
        for (const Goods& g : list) {
            std::vector<rt::Value> values;
            for (const rt::FieldDef& f : statistics::goodsCopyTable().fields) {
                const std::string& n = f.name;
                // The last branch takes whatever field is not named above it, so a field added to
                // the goods layout would silently receive the barcode.
                values.push_back(rt::Value(n == goods::kGoodsCode       ? g.code
                                           : n == goods::kGoodsName     ? g.name
                                           : n == goods::kGoodsShortcut ? g.shortcut
                                           : n == goods::kGoodsFlags    ? g.flags
                                           : n == goods::kGoodsHeader   ? g.header
                                                                        : g.barcode));
            }
            ASSERT_TRUE(session.append(values));
        }
        session.close(path);
    }

    // 实际编号 of every record of a work table, in order.
    std::vector<std::string> actualCodes(const std::string& path) {
        std::vector<std::string> codes;
        EXPECT_TRUE(session.open(path, kPassword));
        // countWhere serves as a plain walk: the predicate collects the code and returns false,
        // and the count is ignored.
        session.countWhere([&](const rt::Row& r) {
            codes.push_back(r.text(bills::kKeptActualCode));
            return false;
        });
        session.close(path);
        return codes;
    }

    static rt::Value valueOf(const std::string& n, const Line& l) {
        using namespace bills;
        // Date and month are the same for all lines and agree with each other, January 2026 and
        // month 1.
        if (n == kKeptDate) return rt::Value(rt::DateTime{2026, 1, 1});
        if (n == kKeptMonth) return rt::Value(1);
        if (n == kKeptNumber) return rt::Value(l.number);
        if (n == kKeptParty) return rt::Value(l.party);
        if (n == kKeptGoodsCode) return rt::Value(l.code);
        if (n == kKeptActualCode) return rt::Value(l.actual);
        if (n == kKeptGoodsName) return rt::Value(l.name);
        if (n == kKeptColour) return rt::Value(l.colour);
        if (n == kKeptSize) return rt::Value(l.size);
        if (n == kKeptQuantity) return rt::Value(l.quantity);
        if (n == kKeptUnit) return rt::Value(l.unit);
        if (n == kKeptAmount) return rt::Value(l.amount);
        if (n == kKeptProfit) return rt::Value(l.profit);
        if (n == kKeptCategory) return rt::Value(l.category);
        // Fields without a branch above are stored as empty text, so a new numeric field needs its
        // own branch.
        return rt::Value(std::string());
    }

    rt::TableSession session;
    statistics::WorkPaths paths;
};

}  // namespace drilltest
