#pragma once
// The payroll fixture with a small roster and its department tree: 甲, 乙 and 丙 of 门店 (乙 in the
// department 东店 below it), 丁 of 门店二部, a department whose title merely starts like 门店, and 戊
// of 总部.

#include "common/core/tree_rows.h"
#include "common/core/tree_table.h"
#include "hr/hr.h"
#include "payroll_fixture.h"

namespace paytest {

class StaffFixture : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        // Trees are loaded through a scratch file of the goods folder.
        ASSERT_TRUE(rt::createFolder(at("spk")));
        hr::HrContext h;
        h.hrDataFolder = ctx.hrFolder;
        rosterPath = h.rosterPath();
        departmentsPath = h.departmentsPath();
        rt::TableSession s;
        testsupport::makeLockedTable(s, rosterPath,
                                     {{hr::kEmployeeFileNumber, rt::FieldKind::Text, 20},
                                      {hr::kStaffName, rt::FieldKind::Text, 30},
                                      {hr::kDepartment, rt::FieldKind::Text, 40}},
                                     kPassword);
        testsupport::makeLockedTable(s, departmentsPath, common::treeRowFields(), kPassword);
        ASSERT_TRUE(s.open(rosterPath, kPassword));
        for (const auto& [code, name, dept] : staff)
            ASSERT_TRUE(s.append({rt::Value(code), rt::Value(name), rt::Value(dept)})) << s.lastError();
        ASSERT_TRUE(s.open(departmentsPath, kPassword));
        for (const auto& [title, level] : {std::pair{"门店", 1}, {"东店", 2}, {"门店二部", 1}, {"总部", 1}})
            ASSERT_TRUE(s.append(common::treeRowValues({title, 0, 0, 0, 0, level})));
        s.closeAll();
    }

    struct Staff {
        const char *code, *name, *department;
    };
    std::vector<Staff> staff = {{"101", "甲", "门店"},
                                {"102", "乙", "门店\\东店"},
                                {"103", "丙", "门店"},
                                {"104", "丁", "门店二部"},
                                {"105", "戊", "总部"}};
    std::string rosterPath, departmentsPath;
};

}  // namespace paytest
