/*
 * Checks how a bill gets its number: a type code, the date in six digits, a lower-case "t" and a
 * running sequence. The next sequence is one above the highest of the day over the held and the
 * kept tables given, and a table that cannot be read yields no answer instead of a low number. The
 * table tests also hold these reads to the key indexes. The last tests take a number through its
 * two decisions, first when the bill is held and then at checkout, with in-memory sources in place
 * of tables.
 */
#include "bills/core/entry/bill_numbering.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bills/core/tables.h"
#include "partners/partners.h"
#include "support/raw_table_file.h"
#include "party_tables_fixture.h"
#include "runtime/data/file_ops.h"
#include "support/query_plans.h"

namespace {

using bills::billNumberSequence;
using bills::nextSequenceAfter;

// The case of the letter matters: in "XT260315t4" the capital T belongs to the type code and is
// passed over. A number without a small "t" has no sequence, while a "t" with no digits after it
// has sequence 0.
TEST(BillNumberSequence, ReadsTheItemAfterTheLowerCaseT) {
    struct Case {
        const char* number;
        std::optional<long long> expected;
    } cases[] = {
        {"PF260315t12", 12},  {"XT260315t4", 4}, {"CT260315t7", 7}, {"RT260101t1", 1},
        {"CG0007", std::nullopt}, {"XT260315", std::nullopt}, {"LS260315t", 0}, {"LS260315tx", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(billNumberSequence(c.number), c.expected) << c.number;
}

// Numbers without a sequence are skipped, so hand-made numbers alone leave the next one at 1. The
// type code plays no part: PF at 3 and LS at 9 give 10 for either. The composed number takes the
// last two digits of the year.
TEST(BillNumberSequence, NextIsOneAboveTheHighestWhateverTheType) {
    EXPECT_EQ(nextSequenceAfter({"PF260315t3", "LS260315t9"}), 10);
    EXPECT_EQ(nextSequenceAfter({"CG0007"}), 1);
    EXPECT_EQ(nextSequenceAfter({}), 1);
    EXPECT_EQ(bills::composeBillNumber("PF", "2026", "03", "15", 12), "PF260315t12");
}

// Makes small held and kept tables and asks for the next sequence on a fixed day, with the session
// and password of the base fixture.
class BillSequenceTablesTest : public billstest::PartyTablesFixture {
protected:
    // The two columns made here are enough for the numbering reads. Making a path a second time
    // replaces its earlier rows, which the tests of one day's bills rely on.
    void makeBills(const std::string& path, const std::vector<std::pair<rt::DateTime, std::string>>& bills) {
        std::vector<std::vector<rt::Value>> rows;
        for (const auto& [d, n] : bills) rows.push_back({rt::Value(d), rt::Value(n)});
        makeTable(path, {{"日期", rt::FieldKind::DateTime, 0}, {"单据号", rt::FieldKind::Text, 30}}, rows);
    }
    // A failed read becomes "<error>", so it cannot pass for a sequence.
    std::string next(const std::vector<std::string>& paths) {
        return bills::nextBillSequence(session_, paths, password_, day_).value_or("<error>");
    }
    rt::DateTime day_{2026, 3, 15};
    // The kept file's name starts with its year in letters, a digit each: 2026 is b, j, b, f.
    const std::string held_ = "xsk\\lszdt.edb", kept_ = "xsk\\bjbfspltt.edb";
};

// The day is matched whatever the time: the bill of 9:30 counts along with the one at midnight,
// and 9 is the highest, so 10 follows. The 20 of the day before is left out.
TEST_F(BillSequenceTablesTest, CountsOnlyTheBillsOfTheDay) {
    makeBills(kept_, {{{2026, 3, 15, 9, 30}, "PF260315t3"}, {{2026, 3, 15}, "LS260315t9"}, {{2026, 3, 14}, "PF260314t20"}});
    makeBills(held_, {});
    EXPECT_EQ(next({held_, kept_}), "10");

    // Bills on both neighbouring days test the two ends of the date range; neither may count.
    makeBills(kept_, {{{2026, 3, 14}, "PF260314t5"}, {{2026, 3, 16}, "PF260316t6"}});
    EXPECT_EQ(next({held_, kept_}), "1");
}

TEST_F(BillSequenceTablesTest, HeldAndKeptBillsShareOneSequence) {
    // A held bill's number is taken: the next bill of the day goes past it even though no kept
    // bill has it yet, and past a kept bill even though no held bill has it.
    makeBills(held_, {{day_, "LS260315t3"}});
    EXPECT_EQ(next({held_, kept_}), "4");  // this year's kept table does not exist yet
    // A missing table answers that the number is free, which is a different answer from the empty
    // one of a failed read.
    EXPECT_EQ(bills::billNumberTaken(session_, {kept_}, password_, "LS260315t3"), false);
    EXPECT_FALSE(rt::exists(kept_));  // nor does a read make it
    makeBills(kept_, {{day_, "PF260315t7"}});
    EXPECT_EQ(next({held_, kept_}), "8");
    EXPECT_EQ(bills::billNumberTaken(session_, {held_, kept_}, password_, "PF260315t7"), true);
    EXPECT_EQ(bills::billNumberTaken(session_, {held_, kept_}, password_, "PF260315t8"), false);
}

// The numbering reads of a day and of one number search the tables' number keys, in the held
// bills and in a year's kept bills alike, whatever the size of the year: a walk of every kept
// bill would cost each new bill more as the year fills.
TEST_F(BillSequenceTablesTest, ReadsSearchTheNumberKeys) {
    const std::string held = bills::heldBillTable().programPath();
    const std::string kept = bills::keptHeaderPath(bills::kSalesDocFolder, "bjbf");
    // Fills a table of the real definition with dates and numbers; the other fields stay empty
    // values.
    const auto fill = [&](const std::string& path, const common::TableDef& def, int bills) {
        std::vector<std::vector<rt::Value>> rows;
        for (int i = 0; i < bills; ++i) {
            // Days stop at 28, so the date is valid in whichever month it falls.
            const rt::DateTime d{2026, 1 + i % 12, 1 + i % 28};
            std::vector<rt::Value> v(def.fields.size());
            for (size_t f = 0; f < def.fields.size(); ++f) {
                // Fields are matched by name, so the same filling serves both definitions,
                // wherever their date and number stand.
                if (def.fields[f].name == bills::kKeptDate) v[f] = rt::Value(d);
                else if (def.fields[f].name == bills::kKeptNumber)
                    v[f] = rt::Value("PF" + std::to_string(i) + "t" + std::to_string(i % 50 + 1));
            }
            rows.push_back(v);
        }
        makeTable(path, def.fields, rows);
    };
    // Two sizes are tried because a query plan may change with the number of rows.
    for (const int bills : {40, 400}) {
        fill(held, bills::heldBillTable(), bills);
        fill(kept, bills::keptHeaderTable(), bills);
        for (const auto& table : {std::pair{held, &bills::heldBillTable()}, {kept, &bills::keptHeaderTable()}}) {
            const std::string& path = table.first;
            // Plans name the raw columns by position from 1, so a field's name is turned into f1,
            // f2 and so on.
            const auto column = [&](const char* name) {
                const auto& fields = table.second->fields;
                for (size_t f = 0; f < fields.size(); ++f)
                    if (fields[f].name == name) return "f" + std::to_string(f + 1);
                return std::string();
            };
            const std::string date = column(bills::kKeptDate), number = column(bills::kKeptNumber);
            // The read runs inside the recorder, which collects its plans. A failed ASSERT leaves
            // just this lambda, and the test goes on to the plan check.
            const auto dayPlans = testsupport::queryPlansOf(
                [&] { ASSERT_TRUE(bills::nextBillSequence(session_, {path}, password_, day_)); }, path);
            // The day is a range on the date, so the key must be entered by a lower bound on it.
            EXPECT_TRUE(testsupport::everyPlanSearches(dayPlans, "key_", date + ">?"))
                << path << " " << bills << "\n" << testsupport::shownPlans(dayPlans);
            // PF1t2 is the number of the second row filled, i = 1, so the answer must be that it
            // is taken; the search is by equality on the number.
            const auto numberPlans = testsupport::queryPlansOf(
                [&] { EXPECT_EQ(bills::billNumberTaken(session_, {path}, password_, "PF1t2"), true); }, path);
            EXPECT_TRUE(testsupport::everyPlanSearches(numberPlans, "key_", number + "=?"))
                << path << " " << bills << "\n" << testsupport::shownPlans(numberPlans);
        }
    }
}

// The kept bill headers and the card documents are both kept in "<year letters>spltt.edb" files:
// each file gets the keys of its own table, whichever area declared its keys first.
TEST_F(BillSequenceTablesTest, KeptHeadersAndCardDocumentsShareTheirFilesEndingsKeys) {
    // Both areas declare their keys before either file is made, so each file is created with the
    // keys of both known for its ending.
    partners::cardDocumentFields();
    bills::keptHeaderTable();
    rt::createFolder("spk");
    const std::string kept = bills::keptHeaderPath("xsk", "bjbf"), cards = "spk\\bjbfspltt.edb";
    rt::TableSession s;
    ASSERT_TRUE(s.createTable(kept, bills::keptHeaderTable().fields));
    ASSERT_TRUE(s.createTable(cards, partners::cardDocumentFields()));
    // 日期 and 单据号 of the headers (f1, f3); 日期 and 单据编号 of the documents (f1, f3).
    for (const std::string& path : {kept, cards}) {
        // The index names carry field positions from 0: key_0_2 is date and number, key_2 the
        // number alone. Keys of the other table would show up as further names here.
        std::vector<std::string> made = testsupport::rawTableIndexes(rt::nativePath(path));
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, (std::vector<std::string>{"key_0_2", "key_2"})) << path;
    }
    // Asked by file name without a folder, the declarations give the keys of both tables; the
    // choice is made when a file is created.
    const auto keys = rt::declaredKeyIndexes("bjbfspltt.edb");
    for (const std::vector<std::string>& key : std::vector<std::vector<std::string>>{
             {bills::kKeptNumber}, {bills::kKeptDate, bills::kKeptNumber}, {partners::kCardDocNumber},
             {partners::kCardDocDate, partners::kCardDocNumber}})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key.back();
}

TEST_F(BillSequenceTablesTest, UnreadableTableMakesNoNumber) {
    makeBills(held_, {{day_, "LS260315t3"}});
    EXPECT_FALSE(bills::nextBillSequence(session_, {held_}, "wrong", day_));
    // An optional holding false would itself test as true, so this passes only when there is no
    // answer, not when the number is reported free.
    EXPECT_FALSE(bills::billNumberTaken(session_, {held_}, "wrong", "LS260315t3"));
}

}  // namespace

namespace {

using bills::HeldNumberAction;

// Number sources that record whether a new number was asked for.
struct Numbers {
    std::vector<std::string> taken;
    std::vector<std::string> kept;
    int made = 0;
    bills::NumberSource source() {
        return [this]() -> std::optional<std::string> { return "LS260315t" + std::to_string(4 + made++); };
    }
    bills::NumberTest takenTest() {
        return [this](const std::string& n) -> std::optional<bool> {
            return std::find(taken.begin(), taken.end(), n) != taken.end();
        };
    }
    bills::NumberTest keptTest() {
        return [this](const std::string& n) -> std::optional<bool> {
            return std::find(kept.begin(), kept.end(), n) != kept.end();
        };
    }
};

// With automatic numbering the typed text has no say: an edited number is put back. With hand
// numbering the type code is added where it is missing, so "0007" and "CG0007" are the same
// number, and a blank gets a new number or keeps the held one. A changed number that is already
// taken is refused, not replaced.
TEST(PlanHeldBillNumber, FollowsNumberingModeAndRefusesTakenNumbers) {
    struct Case {
        const char* name;
        bool autoNumber;
        const char *held, *typed;
        std::vector<std::string> taken;
        HeldNumberAction action;
        const char* number;
    } cases[] = {
        {"auto new", true, "", "", {}, HeldNumberAction::Append, "LS260315t4"},
        {"auto unchanged", true, "LS260315t3", "LS260315t3", {}, HeldNumberAction::Keep, "LS260315t3"},
        {"auto edited", true, "LS260315t3", "LS9", {}, HeldNumberAction::Restore, "LS260315t3"},
        {"hand empty", false, "", "", {}, HeldNumberAction::Append, "LS260315t4"},
        {"hand code added", false, "", "0007", {}, HeldNumberAction::Append, "CG0007"},
        {"hand code kept", false, "", "CG0007", {}, HeldNumberAction::Append, "CG0007"},
        {"hand duplicate", false, "", "0007", {"CG0007"}, HeldNumberAction::Refuse, "CG0007"},
        {"hand rename", false, "CG0007", "0009", {}, HeldNumberAction::Renumber, "CG0009"},
        {"hand rename with code", false, "CG0007", "CG0009", {}, HeldNumberAction::Renumber, "CG0009"},
        {"hand rename taken", false, "CG0007", "0009", {"CG0009"}, HeldNumberAction::Refuse, "CG0009"},
        {"hand same bill", false, "CG0007", "0007", {}, HeldNumberAction::Keep, "CG0007"},
        {"hand emptied", false, "CG0007", "", {}, HeldNumberAction::Keep, "CG0007"},
    };
    for (const auto& c : cases) {
        Numbers n;
        n.taken = c.taken;
        const auto plan = bills::planHeldBillNumber(c.autoNumber, c.held, c.typed, "CG", n.source(), n.takenTest());
        EXPECT_EQ(plan.action, c.action) << c.name;
        EXPECT_EQ(plan.number, c.number) << c.name;
    }
}

// At checkout the kept bills and the held bills are asked separately, since a clash has a
// different outcome by numbering mode. The steps share one counter, so their order fixes the
// numbers expected.
TEST(CheckoutBillNumber, KeepsTheHeldNumberAndRefusesCollisions) {
    Numbers n;
    // Automatic numbering keeps the held number unless a kept bill already has it.
    EXPECT_EQ(bills::checkoutBillNumber(true, "LS260315t3", "LS260315t3", n.source(), n.keptTest(), n.takenTest()),
              "LS260315t3");
    // Keeping the held number must not use up a new one.
    EXPECT_EQ(n.made, 0);
    n.kept = {"LS260315t3"};
    // A kept bill has the held number, so the bill moves on to a new one without asking the user;
    // the typed "x" is ignored.
    EXPECT_EQ(bills::checkoutBillNumber(true, "LS260315t3", "x", n.source(), n.keptTest(), n.takenTest()),
              "LS260315t4");
    // Hand numbering: a typed number another bill has is refused.
    n.kept = {"CG0007"};
    EXPECT_FALSE(bills::checkoutBillNumber(false, "CG0008", "CG0007", n.source(), n.keptTest(), n.takenTest()));
    n.kept.clear();
    n.taken = {"CG0007"};
    EXPECT_FALSE(bills::checkoutBillNumber(false, "CG0008", "CG0007", n.source(), n.keptTest(), n.takenTest()));
    // CG0007 is still listed as taken, but by this very bill, so it is not a collision.
    EXPECT_EQ(bills::checkoutBillNumber(false, "CG0007", "CG0007", n.source(), n.keptTest(), n.takenTest()), "CG0007");
    // With neither a held nor a typed number, even hand numbering makes one. It is the second made
    // here, hence 5.
    EXPECT_EQ(bills::checkoutBillNumber(false, "", "", n.source(), n.keptTest(), n.takenTest()), "LS260315t5");
}

}  // namespace
