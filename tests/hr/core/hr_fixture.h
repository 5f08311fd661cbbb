#pragma once
// A small HR folder: the roster in a given design with a few employees, for the core and window
// tests of the roster.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hr/hr.h"
#include "runtime/data/file_ops.h"
#include "support/data_root_test.h"

namespace hrtest {

inline constexpr const char* kPassword = "pw";

// The default design less 岗位, 身高 and 体重, plus 转正日期 after 出生年月 and the clause 离职记录.
inline hr::FieldDesign changedDesign() {
    hr::FieldDesign d = hr::defaultFieldDesign();
    std::vector<hr::TableField> fields;
    for (const auto& f : d.tableFields) {
        if (f.name == "岗位" || f.name == "身高" || f.name == "体重") continue;
        fields.push_back(f);
        if (f.name == "出生年月") fields.push_back({"转正日期", hr::kDateTypeCode, "18"});
    }
    d.tableFields = fields;
    d.clauses.push_back("离职记录");
    return d;
}

class HrFixture : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        ASSERT_TRUE(rt::createFolder(hr::kHrFolder));
        ctx.hrDataFolder = hr::kHrFolder;
        ctx.hrDbPassword = kPassword;
        ctx.hrUnitName = "东风商店";
        ctx.designSettingsPath = hr::kDesignSettingsPath;
    }
    // Creates hmc.edb in the design with the employees (field name, value) given.
    void makeRoster(const hr::FieldDesign& design,
                    const std::vector<std::vector<std::pair<std::string, rt::Value>>>& employees) {
        ASSERT_TRUE(db.createTable(ctx.rosterPath(), hr::recordFields(design)));
        ASSERT_TRUE(db.open(ctx.rosterPath(), ""));
        ASSERT_TRUE(db.setPassword(kPassword));
        db.closeAll();
        hr::EmployeeStore store(db, ctx.rosterPath(), kPassword);
        for (const auto& values : employees) {
            hr::Employee e;
            e.values = values;
            ASSERT_TRUE(store.append(e)) << store.lastError();
        }
    }
    std::vector<hr::Employee> employees() {
        hr::EmployeeStore store(db, ctx.rosterPath(), kPassword);
        return store.list();
    }
    std::string bytesOf(const std::string& path) { return rt::readAll(path).value_or("<missing>"); }

    hr::HrContext ctx;
    rt::TableSession db;
};

}  // namespace hrtest
