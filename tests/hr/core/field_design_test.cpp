// The roster's field design: the stored lists, the checks before a save, the values a save would
// lose, and the rebuild that keeps every employee or changes nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/core/guarded_replace.h"
#include "common/core/table_store.h"
#include "hr_fixture.h"
#include "support/kill_trial.h"
#include "support/table_fixture.h"
#include "runtime/data/ini_file.h"
#include "support/temp_dir.h"

namespace hrtest {
namespace {

using hr::FieldDesign;

// Drives a change of the roster's field design from end to end: the design is read or altered,
// checked, weighed against the stored values it would drop, and then applied by a rebuild that
// swaps in a new table and writes the design settings. Most of the tests start from makeRoster,
// which leaves a password-protected roster on disk. They judge the result by reading the employees
// back or by comparing the raw bytes of the roster and the settings file with copies taken
// earlier. The table and the settings must change together or not at all, so failures are provoked
// before, during and after the swap.
class FieldDesignTest : public HrFixture {};

TEST_F(FieldDesignTest, DefaultDesignGivesThirtyFourFields) {
    // The fixture writes no design settings, so this read falls back to the built-in design.
    const FieldDesign d = hr::readFieldDesign();
    EXPECT_EQ(d.tableFields.size(), 25u);
    EXPECT_EQ(hr::tableFieldsText(d.tableFields), hr::kDefaultTableFields);
    const auto fields = hr::recordFields(d);
    ASSERT_EQ(fields.size(), 34u);
    EXPECT_EQ(fields.front().name, "档案编号");
    // Index 27 is the 28th field: two fixed fields come first, then the 25 designed ones, so 部门
    // moves whenever the table list grows or shrinks.
    EXPECT_EQ(fields[27].name, "部门");
    EXPECT_EQ(fields[27].kind, rt::FieldKind::Memo);
    EXPECT_EQ(fields.back().name, "应收款");
    EXPECT_EQ(fields.back().kind, rt::FieldKind::Double);
    EXPECT_EQ(hr::rosterTable().fields.size(), 34u);
}

// A roster that is there but cannot be read is no roster without values: it is named, and no loss
// is reckoned from it. A missing roster still loses nothing.
TEST_F(FieldDesignTest, ADamagedRosterIsNamedInsteadOfLosingNothing) {
    // Seeded with text so that the empty string expected below shows the call clears an old error,
    // not merely that it left the variable alone.
    std::string error = "x";
    EXPECT_TRUE(hr::lostFields(db, ctx.rosterPath(), kPassword, changedDesign(), &error).empty());
    EXPECT_EQ(error, "");
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "1"}, {"姓名", "张三"}, {"身高", "175"}}});
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // The session must let go of the roster before its file is damaged, and again at the end
        // of the pass, before `damaged` goes out of scope.
        db.closeAll();
        const testsupport::DamagedTableFile damaged(ctx.rosterPath(), damage, kPassword);
        // An empty list alone would read as "nothing is lost", so callers have to look at the
        // error as well before they trust it.
        EXPECT_TRUE(hr::lostFields(db, ctx.rosterPath(), kPassword, changedDesign(), &error).empty());
        EXPECT_EQ(error, common::damagedTableMessage(ctx.rosterPath()));
        db.closeAll();
    }
}

// A roster that cannot be read to its end is not carried over as the employees it gave: the save
// fails and the roster stays as it was, damaged or not, for whoever can mend it.
TEST_F(FieldDesignTest, ARosterThatCannotBeReadIsNotRebuiltWithoutItsEmployees) {
    std::vector<std::vector<std::pair<std::string, rt::Value>>> people;
    // 400 people with 200 bytes of résumé each put 80,000 bytes of that text alone into the
    // roster, so a read may give some employees before it meets the damage.
    for (int k = 1; k <= 400; ++k)
        people.push_back({{"档案编号", std::to_string(k)}, {"姓名", "员工" + std::to_string(k)}, {"个人简历", std::string(200, 'x')}});
    makeRoster(hr::defaultFieldDesign(), people);
    ASSERT_TRUE(hr::writeFieldDesign(hr::defaultFieldDesign()));
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        db.closeAll();
        const testsupport::DamagedTableFile damaged(ctx.rosterPath(), damage, kPassword);
        const common::RuleResult r = hr::rebuildRosterTable(db, ctx, changedDesign());
        EXPECT_FALSE(r.ok);
        db.closeAll();
        // Asked while `damaged` still lives and after the session is closed, so it compares the
        // damaged file itself with what the rebuild left.
        EXPECT_TRUE(damaged.untouched());
    }
    // Relies on each pass leaving the roster whole again; a damage that outlived its scope would
    // show here as missing employees.
    EXPECT_EQ(employees().size(), 400u);
}

TEST_F(FieldDesignTest, ChangedDesignSavesItsListAndRebuildsTheRoster) {
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "1"}, {"姓名", "张三"}, {"身高", "175"}, {"性别", "男"},
                                            {"部门", "门店\\东店"}, {"个人简历", "简历"}},
                                           {{"档案编号", "2"}, {"姓名", "李四"}, {"应收款", 12.5}}});
    const FieldDesign d = changedDesign();
    ASSERT_TRUE(hr::checkFieldDesign(d).ok);
    // Only 身高 holds values among what the design drops.
    EXPECT_EQ(hr::lostFields(db, ctx.rosterPath(), kPassword, d), (std::vector<std::string>{"身高"}));
    // The question only joins the names it is handed and does not look at the roster, which is why
    // 体重 can appear although no employee has a value there.
    EXPECT_EQ(hr::dataLossQuestion({"身高", "体重"}), "保存后以下栏目中的数据将丢失：身高、体重，确定吗？");

    const common::RuleResult r = hr::rebuildRosterTable(db, ctx, d);
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), "保存成功！");
    const std::string stored = rt::IniFile::read(hr::kDesignSettingsPath, "创建字段表", "表格字段");
    // 25 default fields less the three dropped plus 转正日期 gives 23.
    EXPECT_EQ(hr::parseTableFields(stored).size(), 23u);
    // rfind with position 0 tests for a prefix. Each field is stored as name!type!length and
    // fields are joined by &, with type 10 for text and 8 for a date.
    EXPECT_EQ(stored.rfind("在职职位!10!10&文化程度!10!10&所学专业!10!10&性别!10!6&出生年月!8!14&转正日期!8!18&职称!10!10", 0), 0u);
    EXPECT_EQ(rt::IniFile::read(hr::kDesignSettingsPath, "创建字段表", "条款字段"), "个人简历&家庭成员&奖惩记录&培训记录&离职记录");

    ASSERT_TRUE(db.open(ctx.rosterPath(), kPassword));
    // 34 default fields, less three, plus one date field and one clause, gives 33.
    ASSERT_EQ(db.fieldCount(), 33);
    // Positions count from 1 here. Two fixed fields precede the designed ones and 转正日期 is sixth in
    // the stored list, so it lands at 8; 部门 likewise moves from 28 to 26.
    EXPECT_EQ(db.fieldName(8), "转正日期");
    EXPECT_EQ(db.fieldKind(8), rt::FieldKind::DateTime);
    EXPECT_EQ(db.fieldName(26), "部门");
    EXPECT_EQ(db.fieldName(32), "离职记录");
    EXPECT_EQ(db.fieldName(33), "应收款");
    db.closeAll();
    const auto people = employees();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].text("性别"), "男");
    EXPECT_EQ(people[0].text("部门"), "门店\\东店");
    EXPECT_EQ(people[0].text("个人简历"), "简历");
    // Asking for a field the rebuilt table no longer has gives an empty value, not an error.
    EXPECT_TRUE(people[0].get("身高").isEmpty());
    EXPECT_DOUBLE_EQ(people[1].get("应收款").number(), 12.5);
}

TEST_F(FieldDesignTest, ChecksRefuseBadNamesBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(FieldDesign&)> change;
        const char* message;
    };
    // Each case makes one change to a valid design, so its message can come only from that change.
    // The QQ case adds both names itself, because names that differ only in case count as the same
    // field.
    const std::vector<Case> cases = {
        {"clause named like a fixed field", [](FieldDesign& d) { d.clauses.push_back("照片"); }, "栏目名称重复，请修改"},
        {"table field twice", [](FieldDesign& d) { d.tableFields.push_back({"性别", "10", "6"}); }, "栏目名称重复，请修改"},
        {"clause equal to a table field in other case",
         [](FieldDesign& d) {
             d.tableFields.push_back({"QQ", "10", "6"});
             d.clauses.push_back("qq");
         },
         "栏目名称重复，请修改"},
        {"empty name with a length", [](FieldDesign& d) { d.tableFields.push_back({"", "10", "6"}); }, "请填写栏目内容"},
        {"separator in a name", [](FieldDesign& d) { d.tableFields.push_back({"A&B", "10", "6"}); }, "名称含有非法字符"},
        {"equals sign in a clause", [](FieldDesign& d) { d.clauses.push_back("A=B"); }, "名称含有非法字符"},
        {"text length below 1", [](FieldDesign& d) { d.tableFields.push_back({"备注", "10", "0"}); }, "栏目长度至少为1，请修改"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh design for each case keeps one bad name from causing the refusal expected of the
        // next.
        FieldDesign d = hr::defaultFieldDesign();
        c.change(d);
        EXPECT_EQ(hr::checkFieldDesign(d).message(), c.message);
    }
    // A wholly empty grid row is no field at all.
    EXPECT_TRUE(hr::tableFieldsOfRows({{"", "文本型", ""}, {"工号", "文本型", "8"}}) ==
                (std::vector<hr::TableField>{{"工号", "10", "8"}}));
    // A control character would become part of the roster's field name.
    EXPECT_EQ(hr::checkClauseName(hr::defaultFieldDesign(), "籍\t贯", false).message(), "名称含有非法字符");
    FieldDesign tabbed = hr::defaultFieldDesign();
    tabbed.tableFields.back().name = "籍\t贯";
    EXPECT_EQ(hr::checkFieldDesign(tabbed).message(), "名称含有非法字符");
    // and the design keys refuse it on any write, nothing written.
    testsupport::TempDir dir;
    // The file does not exist yet, so its absence afterwards shows that the refusal came before
    // even an empty file was made.
    const std::string ini = dir.file("dycc.ini");
    EXPECT_FALSE(hr::writeFieldDesign(tabbed, ini));
    EXPECT_EQ(rt::IniFile::lastRefusal(), "填写有误：表格字段不能含制表符");
    EXPECT_FALSE(std::filesystem::exists(ini));
    // A length typed in full-width digits is kept as the number it reads as.
    EXPECT_TRUE(hr::tableFieldsOfRows({{"工号", "文本型", "２０"}}) == (std::vector<hr::TableField>{{"工号", "10", "20"}}));
    // A single clause name is held against the fixed fields too, not just against the other
    // clauses.
    EXPECT_EQ(hr::checkClauseName(hr::defaultFieldDesign(), "部门", false).message(), "栏目名称重复，请修改");
    EXPECT_EQ(hr::checkClauseName(hr::defaultFieldDesign(), "", true).message(), "请填写栏目修改内容");
}

TEST_F(FieldDesignTest, LostValuesAreNamedForNarrowedTextsAndKindChanges) {
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "1"}, {"籍贯", "黑龙江省"}, {"民族", "汉"}, {"婚况", "2024-03-01"},
                                            {"入本单位时间", rt::DateTime{2024, 3, 31}}}});
    // Each field changed below holds a value, so the four edits cover a cut text, a text that
    // still fits, a text turned into a date and a date turned into a text. Lengths count bytes,
    // two for each of these Chinese characters.
    FieldDesign d = hr::defaultFieldDesign();
    for (auto& f : d.tableFields) {
        if (f.name == "籍贯") f.length = "4";            // 黑龙江省 needs 8 bytes
        if (f.name == "民族") f.length = "2";            // 汉 still fits
        if (f.name == "婚况") f.type = "8";              // a date text survives as a date
        if (f.name == "入本单位时间") f = {"入本单位时间", "10", "6"};  // the date text needs 14 bytes
    }
    EXPECT_EQ(hr::lostFields(db, ctx.rosterPath(), kPassword, d), (std::vector<std::string>{"籍贯", "入本单位时间"}));
    // The rebuild goes ahead although values will be lost; naming the losses and asking about them
    // is a separate step that must come before it.
    ASSERT_TRUE(hr::rebuildRosterTable(db, ctx, d).ok);
    const auto people = employees();
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].text("籍贯"), "黑龙");  // cut at a character boundary
    EXPECT_EQ(people[0].text("民族"), "汉");
    EXPECT_EQ(people[0].get("婚况").date(), (rt::DateTime{2024, 3, 1}));
}

TEST_F(FieldDesignTest, FailedSwapLeavesRosterAndDesignAsTheyWere) {
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "1"}, {"姓名", "张三"}, {"身高", "175"}}});
    // bytesOf gives "<missing>" for an absent file, so the settings are written first; otherwise
    // the comparison below could match two absences.
    ASSERT_TRUE(hr::writeFieldDesign(hr::defaultFieldDesign()));
    const std::string table = bytesOf(rt::nativePath(ctx.rosterPath()));
    const std::string settings = bytesOf(rt::nativePath(hr::kDesignSettingsPath));
    // The last argument stands in for the copy that puts the new table in place. It returns false
    // without copying, so the rebuild has done its earlier work when it fails.
    const common::RuleResult r = hr::rebuildRosterTable(db, ctx, changedDesign(), hr::kRebuildWorkTable,
                                                        [](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(r.ok);
    // The general failure text comes last; more specific notices may stand before it.
    EXPECT_EQ(r.notices.back().text, "保存失败！");
    EXPECT_EQ(bytesOf(rt::nativePath(ctx.rosterPath())), table);
    EXPECT_EQ(bytesOf(rt::nativePath(hr::kDesignSettingsPath)), settings);
    EXPECT_EQ(employees().size(), 1u);
}

// Killed right after the new table is in place and before the design is written, the save left
// the two out of step; the next start, or the next save before it begins, puts both back.
TEST_F(FieldDesignTest, ASaveKilledBetweenTheTableAndTheDesignGoesBackWhole) {
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "1"}, {"姓名", "张三"}, {"身高", "175"}}});
    ASSERT_TRUE(hr::writeFieldDesign(hr::defaultFieldDesign()));
    const std::string table = bytesOf(rt::nativePath(ctx.rosterPath()));
    const std::string settings = bytesOf(rt::nativePath(hr::kDesignSettingsPath));
    // The order matters: the first pass ends with the original bytes back in place, which the
    // second needs as its start, while the second ends with a successful save that changes the
    // roster for good.
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "the next start" : "the next save");
        const int status = killtrial::runInChild(
            [&](const killtrial::Probe& probe) {
                // The child process opens a session of its own instead of using the fixture's.
                rt::TableSession s;
                // The real copy is made before the probe, so death at the first probe leaves the
                // new table in place with the rebuild not yet told that the copy worked.
                const hr::TableFileCopy copyThenDie = [&](const std::string& from, const std::string& to) {
                    const bool ok = rt::copyTableFiles(from, to);
                    probe();
                    return ok;
                };
                return hr::rebuildRosterTable(s, ctx, changedDesign(), hr::kRebuildWorkTable, copyThenDie).ok ? 0 : 2;
            },
            {.killAt = 1});
        ASSERT_TRUE(killtrial::killed(status));
        // Shows the kill fell between the two writes. Without a changed roster beside unchanged
        // settings, the checks below would pass with nothing to put back.
        ASSERT_NE(bytesOf(rt::nativePath(ctx.rosterPath())), table);
        ASSERT_EQ(bytesOf(rt::nativePath(hr::kDesignSettingsPath)), settings);
        if (atStart) {
            EXPECT_EQ(common::putBackUnfinishedJobs(),
                      std::vector<std::string>{"上次花名册栏目设计的保存没有完成，数据已还原为花名册栏目设计的保存之前的状态"});
            EXPECT_EQ(bytesOf(rt::nativePath(ctx.rosterPath())), table);
            EXPECT_EQ(bytesOf(rt::nativePath(hr::kDesignSettingsPath)), settings);
        } else {
            // The copies the next save keeps are of the table before the killed one.
            EXPECT_FALSE(hr::rebuildRosterTable(db, ctx, changedDesign(), hr::kRebuildWorkTable,
                                                [](const std::string&, const std::string&) { return false; })
                             .ok);
            EXPECT_EQ(bytesOf(rt::nativePath(ctx.rosterPath())), table);
            EXPECT_EQ(bytesOf(rt::nativePath(hr::kDesignSettingsPath)), settings);
            // With the leftovers of the killed save cleared away, an ordinary save must go through
            // and leave table and design agreeing on their fields.
            ASSERT_TRUE(hr::rebuildRosterTable(db, ctx, changedDesign()).ok);
            EXPECT_EQ(hr::readFieldDesign().tableFields.size(), changedDesign().tableFields.size());
            ASSERT_TRUE(db.open(ctx.rosterPath(), kPassword));
            EXPECT_EQ(db.fieldCount(), static_cast<int>(hr::recordFields(changedDesign()).size()));
            db.closeAll();
        }
        // Whichever way the data was put back, the unfinished job must be forgotten, or a later
        // start would undo good data.
        EXPECT_TRUE(common::putBackUnfinishedJobs().empty());
        ASSERT_EQ(employees().size(), 1u);
        EXPECT_EQ(employees()[0].text("姓名"), "张三");
    }
}

TEST_F(FieldDesignTest, RefusedTableCreationReportsTheTableErrorThenFailure) {
    makeRoster(hr::defaultFieldDesign(), {{{"档案编号", "1"}}});
    FieldDesign d = hr::defaultFieldDesign();
    d.tableFields.push_back({"__内部", "10", "6"});  // a name the table layer will not take
    const std::string table = bytesOf(rt::nativePath(ctx.rosterPath()));
    const common::RuleResult r = hr::rebuildRosterTable(db, ctx, d);
    ASSERT_FALSE(r.ok);
    // Two notices in a fixed order: the table layer's own error, which names the refused field,
    // then the general failure.
    ASSERT_EQ(r.notices.size(), 2u);
    EXPECT_NE(r.notices[0].text.find("__内部"), std::string::npos);
    EXPECT_EQ(r.notices[1].text, "保存失败！");
    EXPECT_EQ(bytesOf(rt::nativePath(ctx.rosterPath())), table);
    // No settings file existed before, so its absence shows that the design is not written when
    // the table cannot be created.
    EXPECT_FALSE(rt::exists(hr::kDesignSettingsPath));
}

TEST_F(FieldDesignTest, EmptyTableFieldListIsStoredAndReadBackEmpty) {
    FieldDesign d = hr::defaultFieldDesign();
    d.tableFields.clear();
    ASSERT_TRUE(hr::writeFieldDesign(d));
    // A stored empty list must stay distinct from settings that were never written, which read as
    // the default design.
    EXPECT_TRUE(hr::readFieldDesign().tableFields.empty());
    // 34 default fields less the 25 designed ones leaves 9, the fixed fields and the default
    // clauses.
    EXPECT_EQ(hr::recordFields(hr::readFieldDesign()).size(), 9u);
}

}  // namespace
}  // namespace hrtest
