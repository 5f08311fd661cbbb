// The card's 保存, 修改 and 删除 over the roster: the file number as the employee's identity, the
// values converted to their fields' kinds, and the record a card was read from as the one it works on.
#include <gtest/gtest.h>

#include "hr/core/employee_card.h"
#include "hr/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kPw = "pw";

// The order matters: values[0] is the number and values[1] the name, and tests below change them
// by index.
hr::CardEntry card(const std::string& number, const std::string& name) {
    hr::CardEntry e;
    e.values = {{"档案编号", number}, {"姓名", name}};
    return e;
}

// Works on an empty, password-locked roster with the default field design, in a temporary data
// folder. The store writes through db, while records() reads the table file back for the checks.
class EmployeeCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is set first, so that the folder and table made next land in the temporary
        // folder.
        rt::setDataRoot(dir.str());
        rt::createFolder(hr::kHrFolder);
        testsupport::makeLockedTable(db, roster, hr::recordFields(hr::defaultFieldDesign()), kPw);
    }
    void TearDown() override { rt::setDataRoot(""); }
    hr::EmployeeStore store() { return hr::EmployeeStore(db, roster, kPw); }
    std::vector<testsupport::FieldTexts> records() { return testsupport::tableRecords(rt::nativePath(roster), kPw); }

    testsupport::TempDir dir;
    rt::TableSession db;
    std::string roster = hr::rosterTable().programPath();
};

// The cases run in order on one roster: the second is refused because the first was stored.
// Numbers are compared without their outer spaces, so " 20001 " counts as taken and two spaces
// count as empty.
TEST_F(EmployeeCardTest, SaveRefusesAnEmptyOrTakenNumberAndAddsTheRest) {
    auto s = store();
    struct Case {
        const char* number;
        bool ok;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{{"20001", true, "保存完成！"}, {"20001", false, "编号重复，请修改"},
                                           {" 20001 ", false, "编号重复，请修改"}, {"", false, "档案编号不能空，请修改"},
                                           {"  ", false, "档案编号不能空，请修改"}, {"20002", true, "保存完成！"}}) {
        SCOPED_TRACE(c.number);
        const hr::CardWrite w = hr::saveEmployeeCard(s, card(c.number, "王芳"));
        EXPECT_EQ(w.result.ok, c.ok);
        EXPECT_EQ(w.result.message(), c.message);
        // One notice and no more, so the user is not told twice; its icon separates a refusal from
        // a success.
        ASSERT_EQ(w.result.notices.size(), 1u);
        EXPECT_EQ(w.result.notices[0].icon, c.ok ? common::NoticeIcon::None : common::NoticeIcon::Error);
    }
    const auto rows = records();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("档案编号"), "20001");
    EXPECT_EQ(rows[1].at("档案编号"), "20002");
}

TEST_F(EmployeeCardTest, ADateAClauseAnOptionAndTheDepartmentPathSurviveSaveAndModify) {
    auto s = store();
    hr::CardEntry e = card("20001", "王芳");
    e.values.push_back({"出生年月", "1990年5月6日"});
    e.values.push_back({"入本单位时间", "不是日期"});
    e.values.push_back({"个人简历", "2010 入职\r\n2015 店长"});
    e.values.push_back({"文化程度", "本科"});
    e.values.push_back({"部门", "东店"});   // the card shows the last title; the holder keeps the path
    // The roster has no such field. The value is passed over, and the rest of the card is still
    // saved.
    e.values.push_back({"没有的栏目", "x"});
    e.departmentPath = "门店\\东店";
    e.photoPath = "/photos/wf.jpg";
    const hr::CardWrite w = hr::saveEmployeeCard(s, e);
    ASSERT_TRUE(w.result.ok) << w.result.message();
    // Record numbers count from 1; 0 stands for a row that was not stored yet.
    EXPECT_EQ(w.employee.recordNumber, 1);
    auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("出生年月"), "1990年5月6日");
    EXPECT_EQ(rows[0].at("入本单位时间"), "") << "a text that is no date stays empty";
    EXPECT_EQ(rows[0].at("个人简历"), "2010 入职\r\n2015 店长");
    EXPECT_EQ(rows[0].at("文化程度"), "本科");
    EXPECT_EQ(rows[0].at("部门"), "门店\\东店");
    EXPECT_EQ(rows[0].at("照片"), "/photos/wf.jpg");

    // Changes the name alone and passes the whole card again, with its department path. Writing
    // the shown title 东店 instead would cut the employee off from 门店.
    e.values[1].text = "王芳芳";
    const hr::CardWrite m = hr::modifyEmployeeCard(s, 1, "20001", e);
    ASSERT_TRUE(m.result.ok);
    EXPECT_EQ(m.result.message(), "修改完成！");
    EXPECT_EQ(m.result.notices[0].icon, common::NoticeIcon::Information);
    rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("姓名"), "王芳芳");
    EXPECT_EQ(rows[0].at("部门"), "门店\\东店");
}

// A row is known by its record number and by the file number it was read with, and both must still
// agree. Record 1 holds 20001, so a row that claims 20002 there is stale and must not overwrite
// it.
TEST_F(EmployeeCardTest, ModifyWorksOnlyOnTheStoredRowAndKeepsNumbersUnique) {
    auto s = store();
    ASSERT_TRUE(hr::saveEmployeeCard(s, card("20001", "王芳")).result.ok);
    ASSERT_TRUE(hr::saveEmployeeCard(s, card("20002", "李强")).result.ok);
    struct Case {
        const char* name;
        int record;
        const char* rowNumber;
        const char* cardNumber;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {"a new row", 0, "", "20003", "尚未保存本条信息，请先保存"},
             {"a row whose record holds another number now", 1, "20002", "20002", "尚未保存本条信息，请先保存"},
             {"to another's number", 2, "20002", "20001", "编号重复，请修改"},
             {"to an empty number", 2, "20002", "", "档案编号不能空，请修改"},
             {"a renumbering", 2, "20002", "20009", "修改完成！"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hr::modifyEmployeeCard(s, c.record, c.rowNumber, card(c.cardNumber, "李强")).result.message(),
                  c.message);
    }
    const auto rows = records();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("档案编号"), "20001");
    EXPECT_EQ(rows[0].at("姓名"), "王芳");
    EXPECT_EQ(rows[1].at("档案编号"), "20009");
}

TEST_F(EmployeeCardTest, ATextWiderThanItsFieldIsRefusedByNameAndNothingIsWritten) {
    auto s = store();
    const std::string twentyOne = "2026031500000000001A" + std::string("A");
    ASSERT_TRUE(hr::saveEmployeeCard(s, card("20001", "王芳")).result.ok);
    struct Case {
        const char* label;
        std::string field, text, message;
    };
    // 15 characters make 30 bytes, the exact width of 姓名. The case below adds 8 more, which makes
    // 46; 销售部门经理 needs 12 bytes where 10 fit.
    const std::string name15 = "欧阳一二三四五六七八九十甲乙丙";
    for (const Case& c : std::vector<Case>{
             // Cut to 20 they would both be 2026031500000000001A, one number for two people.
             {"a file number of 21 characters", "档案编号", twentyOne, "档案编号最长20个字节（一个汉字占两个字节）"},
             {"a name of 23 characters", "姓名", name15 + "丁戊己庚辛壬癸子", "姓名最长30个字节（一个汉字占两个字节）"},
             {"a designed text field", "在职职位", "销售部门经理", "在职职位最长10个字节（一个汉字占两个字节）"},
         }) {
        SCOPED_TRACE(c.label);
        // Puts the wide text in the field under test and usable values in the others. 20002 is a
        // free number, so nothing but the width can refuse the card.
        hr::CardEntry entry = card(c.field == "档案编号" ? c.text : "20002", c.field == "姓名" ? c.text : "李强");
        if (c.field != "档案编号" && c.field != "姓名") entry.values.push_back({c.field, c.text});
        const hr::CardWrite saved = hr::saveEmployeeCard(s, entry);
        EXPECT_FALSE(saved.result.ok);
        EXPECT_EQ(saved.result.message(), c.message);
        ASSERT_EQ(saved.result.notices.size(), 1u);
        EXPECT_EQ(saved.result.notices[0].icon, common::NoticeIcon::Error);
        // The modify step below sets the number back to 20001, which would remove the very text
        // under test. The number is tried with modify after the loop.
        if (c.field == "档案编号") continue;
        hr::CardEntry changed = entry;
        // 20001 is the stored row's own number, so the card passes the identity and repeat checks
        // and fails on the width.
        changed.values[0].text = "20001";
        EXPECT_EQ(hr::modifyEmployeeCard(s, 1, "20001", changed).result.message(), c.message);
    }
    EXPECT_EQ(hr::modifyEmployeeCard(s, 1, "20001", card(twentyOne, "王芳")).result.message(),
              "档案编号最长20个字节（一个汉字占两个字节）");
    auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("档案编号"), "20001");
    EXPECT_EQ(rows[0].at("姓名"), "王芳");
    // The refused cards left no trace: still one employee, with the field 在职职位 empty.
    EXPECT_EQ(rows[0].at("在职职位"), "");
    // Exactly the width is no cut.
    ASSERT_TRUE(hr::saveEmployeeCard(s, card("2026031500000000001A", name15)).result.ok);
    rows = records();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("档案编号"), "2026031500000000001A");
    EXPECT_EQ(rows[1].at("姓名"), name15);
}

// With a number held twice, a delete by number alone could hit the wrong person, so the record
// number decides and the file number confirms it.
TEST_F(EmployeeCardTest, ADeleteRemovesOnlyTheRecordItsRowCameFromWhereANumberIsHeldTwice) {
    // Old data: two employees share 20001.
    ASSERT_TRUE(db.open(roster, kPw));
    for (const char* name : {"王芳", "李强", "赵敏"}) {
        // Written straight to the table, because saveEmployeeCard() would refuse the second 20001.
        // append() adds an empty record, and replace() then fills it.
        ASSERT_TRUE(db.append({}));
        ASSERT_TRUE(db.replace({{"档案编号", rt::Value(std::string(name) == "赵敏" ? "20003" : "20001")},
                                {"姓名", rt::Value(name)}}));
    }
    // Closes what the set-up opened, so the store does not depend on it.
    db.closeAll();
    auto s = store();
    EXPECT_TRUE(hr::deleteEmployeeCard(s, 0, "").ok) << "a row never stored has nothing to remove";
    EXPECT_FALSE(hr::deleteEmployeeCard(s, 1, "20003").ok) << "the record no longer holds the row's number";
    // Record 2 is 李强. 王芳 in record 1 has the same number and comes first, so a search by number
    // would have removed her instead.
    ASSERT_TRUE(hr::deleteEmployeeCard(s, 2, "20001").ok);
    const auto rows = records();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("姓名"), "王芳");
    EXPECT_EQ(rows[1].at("姓名"), "赵敏");
}

// The options are stored as one text, split at &. An empty value, a key that was not written and
// an empty field name all give an empty list, so a caller needs no separate case for them.
TEST_F(EmployeeCardTest, OptionValuesComeFromTheHrSettingsFile) {
    const std::string ini = std::string(hr::kHrFolder) + "\\" + hr::kHrSettingsFile;
    ASSERT_TRUE(rt::IniFile::write(ini, hr::kOptionSection, "文化程度", "本科&大专"));
    ASSERT_TRUE(rt::IniFile::write(ini, hr::kOptionSection, "户口所在地", ""));
    EXPECT_EQ(hr::fieldOptionValues(ini, "文化程度"), (std::vector<std::string>{"本科", "大专"}));
    EXPECT_TRUE(hr::fieldOptionValues(ini, "户口所在地").empty());
    EXPECT_TRUE(hr::fieldOptionValues(ini, "职称").empty());
    EXPECT_TRUE(hr::fieldOptionValues(ini, "").empty());
}

}  // namespace
