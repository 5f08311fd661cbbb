// Preparing the sample books of a first run: dates moved to this year, the chart filled from
// the presets.

#include <gtest/gtest.h>

#include "accounting/accounting.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/data_root_test.h"
#include "support/temp_dir.h"

namespace {

class SampleBooksTest : public testsupport::DataRootTest {};

TEST_F(SampleBooksTest, RedateAndChartOfAccountsFillTheSampleTables) {
    // With the clock fixed at 10 May 2024, the dates expected below are constants.
    rt::setClockForTests([] { return rt::DateTime{2024, 5, 10, 9, 0, 0}; });
    rt::TableSession s;
    ASSERT_TRUE(rt::createFolder(at("hsk")));
    const std::vector<rt::FieldDef> dated = {{"年", rt::FieldKind::Int32}, {"月", rt::FieldKind::Int32},
                                             {"日", rt::FieldKind::Int32}};
    ASSERT_TRUE(s.createTable(at("hsk/pz.edb"), dated));
    ASSERT_TRUE(s.createTable(at("hsk/bb.edb"), {dated[0], dated[1]}));  // no 日 field
    for (const char* t : {"hsk/pz.edb", "hsk/bb.edb"}) {
        ASSERT_TRUE(s.open(at(t), ""));
        // Two values go into the three-field table as well, so 日 has no value until the redating
        // sets it to 10.
        ASSERT_TRUE(s.append({rt::Value(2008), rt::Value(8)}));
        ASSERT_TRUE(s.append({rt::Value(2008), rt::Value(9)}));
        s.closeAll();
    }
    put("gzk/管理人员2008年8月");
    EXPECT_TRUE(accounting::redateSampleData(""));
    ASSERT_TRUE(s.open(at("hsk/pz.edb"), ""));
    // Both rows must match: the months 8 and 9 both become May 2024, so the distance between the
    // old dates is not kept.
    EXPECT_EQ(s.countWhere([](const rt::Row& r) {
        return r.get("年").integer() == 2024 && r.get("月").integer() == 5 && r.get("日").integer() == 10;
    }), 2);
    ASSERT_TRUE(s.open(at("hsk/bb.edb"), ""));
    // A table without 日 is moved to December of the year before, here 2023/12, and not to the
    // current month.
    EXPECT_EQ(s.countWhere([](const rt::Row& r) { return r.get("年").integer() == 2023 && r.get("月").integer() == 12; }), 2);
    s.closeAll();
    // The period is part of the file name, so the file is renamed and the old name must be gone.
    EXPECT_TRUE(rt::exists(at("gzk/管理人员2024年5月")));
    EXPECT_FALSE(rt::exists(at("gzk/管理人员2008年8月")));

    const std::vector<rt::FieldDef> three = {{"总账科目", rt::FieldKind::Text, 20}, {"方向", rt::FieldKind::Text, 4},
                                             {"快捷方式", rt::FieldKind::Text, 10}};
    std::vector<rt::FieldDef> six;
    // The extra fields a, b and e stand between and around the ones to be filled. Reading a as
    // empty later shows that the preset's items were not simply written from the first field on.
    for (const char* n : {"a", "b", "总账科目", "明细科目", "e", "方向"}) six.push_back({n, rt::FieldKind::Text, 20});
    ASSERT_TRUE(s.createTable(at("hsk/zzkm.edb"), three));
    ASSERT_TRUE(s.createTable(at("hsk/slkm.edb"), six));
    // Entries are separated by slashes and their items by commas. 坏 has a single item, so two of
    // the three entries become accounts.
    ASSERT_TRUE(rt::IniFile::write(at("cspz.ini"), "配置", "一级", "现金,借,xj/银行存款,借,yhck/坏"));
    ASSERT_TRUE(rt::IniFile::write(at("cspz.ini"), "配置", "明细", "银行存款,工行,借"));
    // The counts are checked in both runs because a second filling that only appended would leave
    // four accounts and two details.
    for (int run = 0; run < 2; ++run) {  // a second run gives the same tables
        EXPECT_TRUE(accounting::initChartOfAccounts(""));
        ASSERT_TRUE(s.open(at("hsk/zzkm.edb"), ""));
        EXPECT_EQ(s.recordCount(), 2);  // the entry with fewer than three items is skipped
        // Read right after opening, this is the first record, 现金, so the presets' order is kept
        // too.
        EXPECT_EQ(s.read("快捷方式").text(), "xj");
        ASSERT_TRUE(s.open(at("hsk/slkm.edb"), ""));
        ASSERT_EQ(s.recordCount(), 1);
        EXPECT_EQ(s.read("明细科目").text(), "工行");
        EXPECT_EQ(s.read("方向").text(), "借");
        EXPECT_EQ(s.read("a").text(), "");
        s.closeAll();
    }
}

}  // namespace
