// The employee picks of the filters: the roster listed whole or by department, and a selection
// that takes each code once.
#include <gtest/gtest.h>

#include "common/core/table_store.h"
#include "payroll/core/employee_filter.h"
#include "staff_fixture.h"
#include "support/table_fixture.h"

namespace paytest {
namespace {

class EmployeePicks : public StaffFixture {
protected:
    rt::TableSession db;
};

TEST_F(EmployeePicks, EmployeesAreListedByWholeDepartmentPathsAndPickedOncePerCode) {
    using payroll::EmployeePick;
    auto names = [](const std::vector<EmployeePick>& picks) {
        std::vector<std::string> out;
        for (const auto& p : picks) out.push_back(p.name);
        return out;
    };
    EXPECT_EQ(names(payroll::listEmployees(db, rosterPath, kPassword)),
              (std::vector<std::string>{"甲", "乙", "丙", "丁", "戊"}));
    EXPECT_EQ(names(payroll::listEmployees(db, rosterPath, kPassword, "门店")),
              (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(names(payroll::listEmployees(db, rosterPath, kPassword, "门店\\东店")), (std::vector<std::string>{"乙"}));

    std::vector<EmployeePick> selection = {{"乙", "102"}};
    EXPECT_EQ(payroll::addToSelection(selection, {{"甲", "101"}, {"乙", "102"}, {"乙", "106"}}), 2);
    EXPECT_EQ(selection, (std::vector<EmployeePick>{{"乙", "102"}, {"甲", "101"}, {"乙", "106"}}));
}

// A roster that is there but cannot be read lists nobody and is named, whole or by department.
TEST_F(EmployeePicks, ADamagedRosterIsNamed) {
    for (const char* department : {"", "门店"})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(std::string(department) + " " + testsupport::tableDamageName(damage));
            db.closeAll();
            const testsupport::DamagedTableFile damaged(rosterPath, damage, kPassword);
            std::string error;
            EXPECT_TRUE(payroll::listEmployees(db, rosterPath, kPassword, department, &error).empty());
            EXPECT_EQ(error, common::damagedTableMessage(rosterPath));
            db.closeAll();
        }
}

}  // namespace
}  // namespace paytest
