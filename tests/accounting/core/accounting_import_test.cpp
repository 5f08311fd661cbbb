/*
 * Runs the import of another unit's accounting settings against real files. SetUp lists three
 * units and fills hsk\2 with a chart and a statement file to import from, while the current unit
 * holds an account of its own. The tests then import in one of the modes and compare files byte
 * for byte or read the records back, which shows both what was replaced and what had to stay as it
 * was.
 */
#include <gtest/gtest.h>

#include "accounting/core/accounting_import.h"
#include "runtime/data/file_ops.h"
#include "setup_books_fixture.h"
#include "support/unread_table.h"

namespace accountingtest {
namespace {

class AccountingImportTest : public SetupBooksFixture {
protected:
    void SetUp() override {
        SetupBooksFixture::SetUp();
        const common::TableDef& units = accounting::unitListTable();
        makeTable(units.pathIn(accounting::kUnitListFolder), units.fields);
        for (const auto& [name, code] : {std::pair{"总店", "0"}, {"一分店", "1"}, {"二分店", "2"}})
            add(units.pathIn(accounting::kUnitListFolder),
                {{accounting::kUnitListName, name}, {accounting::kUnitListCode, code}});
        // A unit's code is also the name of its folder under hsk, so code 2 in the list leads to
        // this one.
        rt::createFolder(source());
        for (const common::TableDef* t : {&accounting::firstLevelAccountTable(), &accounting::detailAccountTable()})
            makeTable(t->pathIn(source()), t->fields);
        // The source account 分店现金 differs from the current unit's 现金 added below, so a copied
        // chart can be told from one left alone.
        add(accounting::firstLevelAccountTable().pathIn(source()), {{accounting::kFirstLevel, "分店现金"}});
        add(accounting::detailAccountTable().pathIn(source()), {{accounting::kFirstLevel, "分店现金"}});
        ASSERT_TRUE(rt::writeAll(source() + "\\bbbj.ini", "[资产表]\r\n"));
        addAccount("现金", "真");
    }
    std::string chartPath() { return unitFile(accounting::firstLevelAccountTable()); }
    std::string detailPath() { return unitFile(accounting::detailAccountTable()); }
    static std::string source() { return rt::dataRoot() + "\\hsk\\2"; }
};

TEST_F(AccountingImportTest, TheUnitListPairsNamesWithCodes) {
    const auto units = accounting::loadAccountingUnitList(module(), nullptr);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[2].name + units[2].code, "二分店2");
}

// A unit list that is there but cannot be read is a failure the window shows, with the file named.
TEST_F(AccountingImportTest, AnUnreadableUnitListIsAFailureNotAShopWithoutUnits) {
    rt::TableSession s;
    testsupport::expectUnreadTableReported(
        s, accounting::unitListTable().pathIn(module().ctx.acctUnitListFolder), module().password(),
        [&](std::string* e) { return !accounting::loadAccountingUnitList(module(), e).empty(); });
}

TEST_F(AccountingImportTest, ChartModeCopiesBothChartTablesOnly) {
    addColumn("管理费用", "工资");
    // The column table is held as raw bytes, since its record 工资 must outlast an import that
    // replaces the other two tables.
    const std::string columns = fileBytes(unitFile(accounting::columnAccountTable()));
    const auto r = accounting::importAccountingSettings(module(), accounting::kImportChart, true, "2");
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), "导入成功");
    EXPECT_EQ(records(chartPath()).at(0).at(accounting::kFirstLevel), "分店现金");
    EXPECT_EQ(records(detailPath()).size(), 1u);
    EXPECT_EQ(fileBytes(unitFile(accounting::columnAccountTable())), columns);
    EXPECT_FALSE(rt::exists(module().ctx.unitFile("bbbj.ini")));
}

TEST_F(AccountingImportTest, StatementModeCopiesOnlyTheTemplates) {
    const std::string chart = fileBytes(chartPath());
    ASSERT_TRUE(accounting::importAccountingSettings(module(), accounting::kImportStatements, true, "2").ok);
    EXPECT_EQ(fileBytes(module().ctx.unitFile("bbbj.ini")), "[资产表]\r\n");
    EXPECT_EQ(fileBytes(chartPath()), chart);
}

TEST_F(AccountingImportTest, RefusalsAndFailuresLeaveTheCurrentChart) {
    // With its detail table missing, unit 3 would leave half a chart behind if the import replaced
    // the first-level table before it looked for the second; the byte checks at the end would show
    // that.
    rt::createFolder(rt::dataRoot() + "\\hsk\\3");
    makeTable(accounting::firstLevelAccountTable().pathIn(rt::dataRoot() + "\\hsk\\3"),
              accounting::firstLevelAccountTable().fields);  // no detail table in unit 3
    const std::string chart = fileBytes(chartPath()), details = fileBytes(detailPath());
    // The code becomes a folder name, so .. and 2\..\.. would both lead from hsk to the data root,
    // and an empty code to hsk itself. The first case has a valid code and is refused for the
    // missing selection alone; 9 has no folder, and 3 is a mode with its own message.
    const struct {
        int mode;
        bool selected;
        const char *code, *message;
    } cases[] = {
        {accounting::kImportChart, false, "2", "请选择一个被导入单位"},
        {accounting::kImportChart, true, "..", "导入失败"},
        {accounting::kImportChart, true, "2\\..\\..", "导入失败"},
        {accounting::kImportChart, true, "", "导入失败"},
        {accounting::kImportChart, true, "3", "导入失败"},
        {accounting::kImportChart, true, "9", "导入失败"},
        {3, true, "2", "发生错误,导入失败"},
    };
    for (const auto& c : cases) {
        const auto r = accounting::importAccountingSettings(module(), c.mode, c.selected, c.code);
        EXPECT_FALSE(r.ok) << c.code;
        EXPECT_EQ(r.message(), c.message) << c.code;
    }
    EXPECT_EQ(fileBytes(chartPath()), chart);
    EXPECT_EQ(fileBytes(detailPath()), details);

    // The current unit is never its own source.
    module().ctx.acctFolder = source();
    // The code that imports well in the tests above now names the target folder itself.
    EXPECT_FALSE(accounting::importAccountingSettings(module(), accounting::kImportChart, true, "2").ok);
}

// Another unit's chart whose names were stored before the formulas' separators were refused
// comes over only as an added account would: such a name refuses the import, and nothing moves.
TEST_F(AccountingImportTest, AChartHoldingANameTheChartRefusesIsNotImported) {
    const std::string unit = rt::dataRoot() + "\\hsk\\4";
    rt::createFolder(unit);
    const common::TableDef* defs[] = {&accounting::firstLevelAccountTable(), &accounting::detailAccountTable()};
    const struct {
        const char *firstLevel, *detail, *message;
    } cases[] = {
        {"测，试", "", "填写有误：总账科目不能含“，”"},
        {"分店现金", "零。用", "填写有误：明细科目不能含“。”"},
    };
    const std::string chart = fileBytes(chartPath()), details = fileBytes(detailPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The tables are made anew for each case; an account 测，试 left from the first would bring
        // up the first message again and hide the second case's detail 零。用.
        for (const common::TableDef* t : defs) makeTable(t->pathIn(unit), t->fields);
        // Clearing the text check lets add() store names the definitions refuse; defineTable puts
        // the check back before the import runs.
        for (const common::TableDef* t : defs) rt::declareTextCheck(t->file, {});
        add(accounting::firstLevelAccountTable().pathIn(unit), {{accounting::kFirstLevel, c.firstLevel}});
        add(accounting::detailAccountTable().pathIn(unit),
            {{accounting::kFirstLevel, c.firstLevel}, {accounting::kDetail, c.detail}});
        for (const common::TableDef* t : defs) common::defineTable(*t);
        const auto r = accounting::importAccountingSettings(module(), accounting::kImportChart, true, "4");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message(), c.message);
        // In the second case the first-level table is fine and the detail name alone is refused,
        // yet neither file may change.
        EXPECT_EQ(fileBytes(chartPath()), chart);
        EXPECT_EQ(fileBytes(detailPath()), details);
    }
}

}  // namespace
}  // namespace accountingtest
