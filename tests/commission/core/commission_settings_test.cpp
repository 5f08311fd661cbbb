// The scheme choice, the commission persons and the business add-on settings.
#include <gtest/gtest.h>

#include "commission_fixture.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "support/table_fixture.h"

namespace commissiontest {
namespace {

using commission::SchemeWindow;

// The stored value is checked against four functions at once, because the ratio window, the
// statistics window, the add-on item and the radio must agree on what a value means.
TEST(SchemeChoice, EachStoredValueOpensItsWindowAndBothOfferTheChooser) {
    struct Case {
        const char* value;
        SchemeWindow ratios, statistics;
        bool addOns;
        int radio;
    };
    // "3" closes both windows and the add-on statistics too. An empty or unknown value also closes
    // both windows and selects the same radio, 2, but leaves the add-on statistics open, so it is
    // not simply treated as "3".
    for (const Case& c : {Case{"1", SchemeWindow::SalesTotal, SchemeWindow::SalesTotal, true, 0},
                          Case{"2", SchemeWindow::GoodsRegion, SchemeWindow::GoodsRegion, true, 1},
                          Case{"3", SchemeWindow::Closed, SchemeWindow::Closed, false, 2},
                          Case{"4", SchemeWindow::Choose, SchemeWindow::Choose, true, 3},
                          Case{"", SchemeWindow::Closed, SchemeWindow::Closed, true, 2},
                          Case{"7", SchemeWindow::Closed, SchemeWindow::Closed, true, 2}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(commission::ratioWindowFor({c.value}), c.ratios);
        EXPECT_EQ(commission::commissionStatisticsFor({c.value}), c.statistics);
        EXPECT_EQ(commission::addOnStatisticsOpen({c.value}), c.addOns);
        // The radio is an index from zero, so the stored "1" is radio 0 and "4" is radio 3.
        EXPECT_EQ(commission::schemeRadioFor(c.value), c.radio);
    }
    // The radios store "1" to "4" from top to bottom, whatever their captions say.
    std::vector<std::string> stored;
    for (const auto& r : commission::kSchemeRadios) stored.push_back(r.value);
    EXPECT_EQ(stored, (std::vector<std::string>{"1", "2", "3", "4"}));
    // Index 2 is the third radio, the one that stores "3". The captions are C strings, so they are
    // compared by content and not by pointer.
    EXPECT_STREQ(commission::kSchemeRadios[2].caption, "4、关闭系统提成");
    // The ratio item reads a missing key as by goods and region.
    EXPECT_EQ(commission::ratioWindowFor({commission::kRatioItemDefaultScheme}), SchemeWindow::GoodsRegion);
}

class CommissionPersons : public CommissionFixture {};

TEST_F(CommissionPersons, ThePersonListFallsBackToTheRosterReadFromItsTable) {
    // The roster is filled in this order, and the fallback list must come back in the same order.
    roster({"张三", "李四", "王五"});
    make(commission::commissionPersonTable());
    // The persons table exists but is empty, and that is what brings in the roster.
    EXPECT_EQ(commission::loadCommissionPersons(session, "rsk", kPassword),
              (std::vector<std::string>{"张三", "李四", "王五"}));
    const commission::CommissionPersonRecord li{"李四", commission::kSalesTotalStandard};
    // 赵六 is not in the roster and is accepted all the same: saving does not check the names
    // against it.
    const common::RuleResult saved = commission::saveCommissionPersons(session, "rsk", kPassword, {li, {"赵六", ""}});
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.message(), "保存成功！");
    // One saved person is enough to end the fallback, so 张三 and 王五 are gone from the list.
    EXPECT_EQ(commission::loadCommissionPersons(session, "rsk", kPassword), (std::vector<std::string>{"李四", "赵六"}));
    // This read gives whole records, so it also shows that the second field of 李四 was kept.
    EXPECT_EQ(commission::commissionPersons(session, "rsk", kPassword).front(), li);
    // Saving no person brings the whole roster back.
    ASSERT_TRUE(commission::saveCommissionPersons(session, "rsk", kPassword, {}).ok);
    // The three are the roster names. 赵六 was in the persons table alone and is gone with the empty
    // save.
    EXPECT_EQ(commission::loadCommissionPersons(session, "rsk", kPassword).size(), 3u);
}

// The statistics and the add-on links find a person by name and the bills keep it: an empty or
// repeated name, or one holding a bill's separator, is refused and the stored persons stay as they
// were.
TEST_F(CommissionPersons, AnEmptyRepeatedOrSplittingNameIsRefusedAndNothingWritten) {
    roster({"张三", "李四"});
    make(commission::commissionPersonTable());
    // One stored person serves as the mark: if a refused save wrote or cleared anything, the list
    // read back below would differ from 张三 alone.
    ASSERT_TRUE(commission::saveCommissionPersons(session, "rsk", kPassword, {{"张三", ""}}).ok);
    // A repeated name is refused even when the second field differs, and a name of one blank
    // counts as empty. In three of the lists the first person is acceptable, so the whole list has
    // to be checked before the first row is written.
    for (const auto& [persons, message] :
         std::vector<std::pair<std::vector<commission::CommissionPersonRecord>, std::string>>{
             {{{"张三", ""}, {"张三", commission::kSalesTotalStandard}}, "填写有误：姓名“张三”重复"},
             {{{"李四", ""}, {" ", ""}}, "填写有误：姓名不能为空"},
             // The bills keep a person's name between "$" and "￥"; one holding either would
             // split the lines it is written into.
             {{{"李四", ""}, {"张$三", ""}}, "填写有误：姓名不能含“$”"},
             {{{"张三￥", ""}}, "填写有误：姓名不能含“￥”"}}) {
        const common::RuleResult refused = commission::saveCommissionPersons(session, "rsk", kPassword, persons);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message(), message);
        // An emptied table would show here as well, since the fallback would then give both roster
        // names.
        EXPECT_EQ(commission::loadCommissionPersons(session, "rsk", kPassword), std::vector<std::string>{"张三"});
    }
}

// A persons, roster, level or customer table that is there but cannot be read gives no names and
// is named; a damaged persons table does not fall back to the whole roster.
TEST_F(CommissionPersons, EveryNameListNamesADamagedTable) {
    roster({"张三"});
    make(commission::commissionPersonTable());
    // Each list holds exactly one name while its tables are intact. The roster has one too, so a
    // wrong fallback from a damaged persons table would show as 1 instead of 0.
    add(commission::commissionPersonTable(), std::vector<commission::CommissionPersonRecord>{{"李四", ""}});
    addOnCustomers({"甲店"});
    const std::string levels = partners::customerLevelTable().programPath(),
                      customers = partners::customerTable().programPath();
    using Read = std::function<std::size_t(std::string*)>;
    // Pairs the file to be damaged with a read that depends on it; the read returns the number of
    // names and takes the place for the error text.
    struct Case {
        std::string file;
        Read read;
    };
    // The persons table comes twice, once read as records and once as names with the roster
    // fallback. The add-on candidates come twice as well, because they need both the level table
    // and the customer table and must name whichever is damaged.
    const Case cases[] = {
        {commission::commissionPersonTable().programPath(),
         [&](std::string* e) { return commission::commissionPersons(session, "rsk", kPassword, e).size(); }},
        {commission::commissionPersonTable().programPath(),
         [&](std::string* e) { return commission::loadCommissionPersons(session, "rsk", kPassword, e).size(); }},
        {hr::rosterTable().programPath(),
         [&](std::string* e) { return commission::rosterNames(session, "rsk", kPassword, e).size(); }},
        {levels, [&](std::string* e) { return commission::addOnCandidates(session, levels, customers, kPassword, e).size(); }},
        {customers,
         [&](std::string* e) { return commission::addOnCandidates(session, levels, customers, kPassword, e).size(); }},
    };
    for (const Case& c : cases) {
        // Starts with a text, so that the check below proves a good read clears the error and does
        // not merely leave it alone.
        std::string error = "x";
        // The first two cases use the same file, so this count also shows that the damage of the
        // case before has been undone.
        EXPECT_EQ(c.read(&error), 1u) << c.file;
        EXPECT_EQ(error, "");
        // No kind of damage is skipped here: a table with other fields also counts as unreadable
        // for these lists.
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(c.file + " " + testsupport::tableDamageName(damage));
            session.closeAll();
            // Lives for one round of the loop, so each kind of damage starts from the intact file.
            const testsupport::DamagedTableFile damaged(c.file, damage, kPassword);
            EXPECT_EQ(c.read(&error), 0u);
            EXPECT_EQ(error, common::damagedTableMessage(c.file));
            // Closes the file before damaged goes out of scope, so that the session holds nothing
            // of the damaged table when the next read expects the intact one.
            session.closeAll();
        }
    }
}

TEST_F(CommissionPersons, AFailedSaveSaysSoAndLeavesTheTableAsItWas) {
    // The table has just its first field, so the save below passes the name rules and fails when
    // it writes.
    makeNarrow(commission::commissionPersonTable(), {rt::Value("老王")});
    const auto before = records(commission::commissionPersonTable());
    const common::RuleResult saved = commission::saveCommissionPersons(session, "rsk", kPassword, {{"李四", ""}});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message(), "保存失败！");
    // Compares whole records read from the file, so 老王 must still be there and 李四 must not.
    EXPECT_EQ(records(commission::commissionPersonTable()), before);
}

TEST(PersonAddition, ANameMustBeChosenAndAnExistingOneIsOnlySelected) {
    const std::vector<std::string> names = {"张三", "李四"};
    // No choice at all is an error with a message, unlike a name that is already listed, which is
    // pointed to by its index.
    const auto none = commission::addPerson(names, std::nullopt);
    EXPECT_FALSE(none.result.ok);
    EXPECT_EQ(none.result.message(), "请从花名册中选择人名。");
    // The index counts from zero, so 李四 in second place gives 1 and the window can select that
    // row.
    EXPECT_EQ(commission::addPerson(names, "李四").existing, 1);
    const auto fresh = commission::addPerson(names, "王五");
    EXPECT_TRUE(fresh.result.ok);
    EXPECT_FALSE(fresh.existing);
    // Names are compared exactly.
    EXPECT_FALSE(commission::addPerson(names, "李四 ").existing);
}

class AddOnSettings : public CommissionFixture {};

TEST_F(AddOnSettings, RowsAreSavedAsTheyStandAndReadBackByPosition) {
    make(commission::addOnRatioTable());
    const std::string path = commission::addOnRatioTable().programPath();
    // The four starting rows of the ratio grid, saved from the fixed row on.
    const commission::TextRows rows = {{"固定比例", "", "", "", ""}, {"分段比例1", "", "", "", ""}};
    const common::RuleResult saved = commission::saveTableRows(session, path, kPassword, rows);
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.message(), "保存成功！");
    // Rows come back in the saved order, empty cells included.
    EXPECT_EQ(commission::loadTableRows(session, path, kPassword), rows);
    const auto stored = records(commission::addOnRatioTable());
    ASSERT_EQ(stored.size(), 2u);
    // An empty ratio is stored as an empty text and not turned into 0.
    EXPECT_EQ(stored[1].at("比例"), "");
    // Short rows are filled with empty texts, long ones cut to the fields.
    ASSERT_TRUE(commission::saveTableRows(session, path, kPassword, {{"固定比例", "", "", "0.8", "0.03", "x"}, {"分段比例1", "100"}}).ok);
    // The sixth text "x" is dropped, and the row of two texts gains three empty ones. The result
    // is two rows and not four, so a save replaces the earlier rows instead of adding to them.
    EXPECT_EQ(commission::loadTableRows(session, path, kPassword),
              (commission::TextRows{{"固定比例", "", "", "0.8", "0.03"}, {"分段比例1", "100", "", "", ""}}));
    // A table that does not exist reads as no rows.
    EXPECT_TRUE(commission::loadTableRows(session, "tck\\none.edb", kPassword).empty());
}

TEST_F(AddOnSettings, AFailedSaveSaysSoAndLeavesTheTableAsItWas) {
    // A link table whose last field takes dates only: the second row's share mode cannot be written.
    const std::string path = commission::addOnLinkTable().programPath();
    // A copy of the definition's fields, so that changing the last one does not touch the
    // definition itself.
    auto fields = commission::addOnLinkTable().fields;
    fields.back().kind = rt::FieldKind::DateTime;
    testsupport::makeLockedTable(session, path, fields, kPassword);
    ASSERT_TRUE(session.open(path, kPassword));
    // The record kept beforehand has a real date in the last field, so it fits the changed table.
    ASSERT_TRUE(session.append({rt::Value("甲店"), rt::Value("张三"), rt::Value("2026-05-01")}));
    session.close(path);
    const auto before = records(commission::addOnLinkTable());
    // The first row has an empty last text and the second has 固定比例, which is no date. The failure
    // therefore comes partway through the rows, and the save has to bring back what was there
    // before.
    const common::RuleResult saved =
        commission::saveTableRows(session, path, kPassword, {{"乙店", "李四", ""}, {"丙店", "李四", "固定比例"}});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message(), "保存失败！");
    // Neither an emptied table nor a stray 乙店 row passes this check.
    EXPECT_EQ(records(commission::addOnLinkTable()), before);
}

TEST_F(AddOnSettings, TheImportOffersTheCustomersOfTheLevelsThatAllowAddOnsGroupedByLevel) {
    make(partners::customerLevelTable());
    make(partners::customerTable());
    // Sets the name and the add-on mark alone; the other fields of the level keep their defaults.
    auto level = [](const char* name, const char* addOn) {
        partners::CustomerLevelRecord l;
        l.name = name;
        l.addOn = addOn;
        return l;
    };
    auto customer = [](const char* name, const char* lvl) {
        partners::CustomerRecord c;
        c.name = name;
        c.level = lvl;
        return c;
    };
    // The mark must be exactly 可. 铜卡 has a trailing blank after it and so allows no add-ons, which
    // leaves out 戊.
    add(partners::customerLevelTable(), std::vector{level("金卡", "可"), level("普通", "否"), level("银卡", "可"), level("铜卡", "可 ")});
    add(partners::customerTable(), std::vector{customer("甲", "银卡"), customer("乙", "金卡"), customer("丙", "普通"),
                                               customer("丁", "银卡"), customer("戊", "铜卡"), customer("己", "金卡")});
    // Levels come in the order of the level table, and customers within a level in the order of
    // the customer table. 金卡 gives 乙 and 己, then 银卡 gives 甲 and 丁, although 甲 is the first
    // customer stored.
    EXPECT_EQ(commission::addOnCandidates(session, partners::customerLevelTable().programPath(),
                                          partners::customerTable().programPath(), kPassword),
              (std::vector<std::string>{"乙", "己", "甲", "丁"}));
}

TEST(AddOnGrids, LabelsEditableCellsAndTheBatchAdd) {
    EXPECT_EQ(commission::tierRowLabel(5), "分段比例2");
    struct Case {
        int row, col;
        bool editable;
    };
    // Column 0 holds the labels and is closed in both rows tried. Row 2 opens columns 3 and 4,
    // while row 3 opens 1 and 2 but not 3, which matches the stored rows: a fixed row has no
    // bounds, and a tier row leaves the fourth text empty.
    for (const Case& c : {Case{2, 0, false}, Case{2, 1, false}, Case{2, 2, false}, Case{2, 3, true}, Case{2, 4, true},
                          Case{3, 0, false}, Case{3, 1, true}, Case{3, 2, true}, Case{3, 3, false}, Case{5, 4, true},
                          Case{1, 4, false}}) {
        EXPECT_EQ(commission::ratioCellEditable(c.row, c.col), c.editable) << c.row << "," << c.col;
    }
    // 甲 is offered twice and added once, 乙 is already listed and dropped, and the rest keep the
    // order in which they were offered.
    EXPECT_EQ(commission::namesToAdd({"甲", "乙", "甲", "丙"}, {"乙"}), (std::vector<std::string>{"甲", "丙"}));
}

// The ratios and bounds typed with full-width digits are stored as the numbers they read as; the
// cells that are no number (the row labels) stay as they are.
TEST(AddOnGrids, RatiosAreStoredAsThePlainNumbersTheyReadAs) {
    const commission::TextRows typed = {{"固定比例", " 标签 ", "", "０．７", "０．０４"},
                                        {"分段比例1", "１００", "２００", "", "０．０５"}};
    // The conversion is meant for rows that have passed this check, so a refusal ends the test
    // here.
    ASSERT_FALSE(commission::addOnRatioRefusal(typed));
    // "０．７" becomes "0.7" and "１００" becomes "100". Empty cells stay empty instead of becoming 0,
    // and the text 标签 keeps its blanks.
    EXPECT_EQ(commission::addOnRatiosAsStored(typed),
              (commission::TextRows{{"固定比例", " 标签 ", "", "0.7", "0.04"}, {"分段比例1", "100", "200", "", "0.05"}}));
}

}  // namespace
}  // namespace commissiontest
