// The roster query into its work table, and the department path match the payroll shares.

#include <gtest/gtest.h>

#include "hr_fixture.h"
#include "runtime/data/ini_file.h"

namespace hrtest {
namespace {

// Runs roster queries against three employees chosen to sit on the edges of the rules. A query
// copies its matches into a separate work table, and `found` reads that table back as names, so
// the tests see what was stored and not just the reported outcome. Refused queries must not create
// the work table at all. The department rule is also tested by itself, on bare paths.
class RosterQueryTest : public HrFixture {
protected:
    void SetUp() override {
        HrFixture::SetUp();
        // 甲 joined at 9:00 on the last day of the range used below, 丙 on its first day and 乙 one
        // day after it. 门店仓库 begins with the same characters as 门店 but is a different department.
        makeRoster(hr::defaultFieldDesign(),
                   {{{"档案编号", "1"}, {"姓名", "甲"}, {"性别", "女"}, {"入本单位时间", rt::DateTime{2024, 3, 31, 9}},
                     {"部门", "门店"}},
                    {{"档案编号", "2"}, {"姓名", "乙"}, {"性别", "男"}, {"入本单位时间", rt::DateTime{2024, 4, 1}},
                     {"部门", "门店\\东店"}},
                    {{"档案编号", "3"}, {"姓名", "丙"}, {"性别", "女"}, {"入本单位时间", rt::DateTime{2024, 3, 1}},
                     {"部门", "门店仓库"}}});
    }
    std::vector<std::string> found(const hr::RosterQuery& q, std::string* message = nullptr) {
        const hr::QueryOutcome out = hr::queryRoster(db, ctx.rosterPath(), kPassword, hr::kQueryWorkTable, q);
        if (message) *message = out.result.message();
        // A marker instead of an empty list, so that a refusal cannot pass for a query that ran
        // and matched nobody.
        if (!out.result.ok) return {"<refused>"};
        std::vector<std::string> names;
        for (const auto& e : hr::EmployeeStore(db, hr::kQueryWorkTable, kPassword).list()) names.push_back(e.text("姓名"));
        // The reported count must agree with the rows really in the work table.
        EXPECT_EQ(out.count, static_cast<int>(names.size()));
        return names;
    }
};

TEST_F(RosterQueryTest, TextDateAndDepartmentQueries) {
    // No kind is set, so this also shows that a new query is a text query by default.
    hr::RosterQuery text;
    text.field = "性别";
    text.value = "女";
    EXPECT_EQ(found(text), (std::vector<std::string>{"甲", "丙"}));

    hr::RosterQuery date;
    date.kind = hr::RosterQuery::Kind::Date;
    date.field = "入本单位时间";
    date.from = {2024, 3, 1};
    date.to = {2024, 3, 31};
    // Both ends are included, and the end covers its whole day: 9:00 on 31 March still falls
    // within a range that ends on 31 March.
    EXPECT_EQ(found(date), (std::vector<std::string>{"甲", "丙"}));
    date.from = {2024, 4, 2};
    EXPECT_TRUE(found(date).empty());  // a start after the end finds nobody

    hr::RosterQuery dept;
    dept.kind = hr::RosterQuery::Kind::Department;
    dept.departmentChosen = true;
    dept.departmentPath = "门店";
    EXPECT_EQ(found(dept), (std::vector<std::string>{"甲", "乙"}));  // not 门店仓库
}

TEST_F(RosterQueryTest, RefusalsWriteNothing) {
    struct Case {
        const char* what;
        hr::RosterQuery query;
        const char* message;
    };
    hr::RosterQuery noValue;
    noValue.field = "性别";
    hr::RosterQuery missingField;
    missingField.field = "血型";
    missingField.value = "A";
    hr::RosterQuery dateAsText;
    dateAsText.field = "入本单位时间";
    dateAsText.value = "x";
    // A field of the wrong kind and no field at all are told apart: this one asks for another
    // condition, while `noDateField` is told that nothing was filled in.
    hr::RosterQuery textAsDate;
    textAsDate.kind = hr::RosterQuery::Kind::Date;
    textAsDate.field = "性别";
    hr::RosterQuery noDateField;
    noDateField.kind = hr::RosterQuery::Kind::Date;
    hr::RosterQuery noDept;
    noDept.kind = hr::RosterQuery::Kind::Department;
    const std::vector<Case> cases = {
        {"empty value", noValue, "没有填写查询内容"},
        {"field the roster lacks", missingField, "请选择查询条件"},
        {"date field in the text query", dateAsText, "请选择查询条件"},
        {"text field in the date query", textAsDate, "请选择查询条件"},
        {"no date field", noDateField, "没有填写查询内容"},
        {"no department", noDept, "没有选择任何部门"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        EXPECT_EQ(found(c.query, &message), (std::vector<std::string>{"<refused>"}));
        EXPECT_EQ(message, c.message);
        // Neither the fixture nor an earlier case creates the work table, so this check stays
        // meaningful through the whole loop.
        EXPECT_FALSE(rt::exists(hr::kQueryWorkTable));
    }
}

TEST_F(RosterQueryTest, FieldListsAndOptions) {
    const hr::QueryFieldLists lists = hr::queryFieldLists(db, ctx.rosterPath(), kPassword, nullptr);
    // The 25 designed fields less 3 dates leave 22. With the 3 dates, 27 of the 34 roster fields
    // are offered; the other 7, among them the memo 部门 and the number 应收款, are in neither list.
    EXPECT_EQ(lists.textFields.size(), 24u);  // 档案编号, 姓名 and the 22 designed texts
    EXPECT_EQ(lists.dateFields, (std::vector<std::string>{"出生年月", "入本单位时间", "参加工作时间"}));
    ASSERT_TRUE(rt::IniFile::write(ctx.settingsPath(), "人事可选", "文化程度", "本科&大专"));
    EXPECT_EQ(hr::fieldOptions(ctx.settingsPath(), "文化程度"), (std::vector<std::string>{"本科", "大专"}));
    // A field without a stored key has no options, which is not an error.
    EXPECT_TRUE(hr::fieldOptions(ctx.settingsPath(), "性别").empty());
}

// The first path matches itself and whatever lies below it, so a backslash must follow the shared
// part: 门店\东店 matches 门店, while 门店仓库 does not. The rule runs one way only, and an empty choice
// matches nobody instead of everybody.
TEST(DepartmentMatch, ByPathComponent) {
    EXPECT_TRUE(hr::departmentMatches("门店", "门店"));
    EXPECT_TRUE(hr::departmentMatches("门店", "门店\\东店"));
    EXPECT_FALSE(hr::departmentMatches("门店", "门店仓库"));
    EXPECT_FALSE(hr::departmentMatches("门店\\东店", "门店"));
    EXPECT_FALSE(hr::departmentMatches("", "门店"));
}

}  // namespace
}  // namespace hrtest
