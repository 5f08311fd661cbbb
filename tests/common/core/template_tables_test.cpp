/*
 * Checks the registry of template tables and files and the folder written from it. Definitions are
 * registered first, then writeTemplateFolder creates them under the given folder with one
 * password, and the tests open the results in a new session. The registry is shared by the whole
 * process, so each test clears it before and after use.
 */
#include <gtest/gtest.h>

#include "common/core/template_tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace {

TEST(TemplateTables, RegistryWritesEveryTableWithThePassword) {
    common::clearTemplatesForTests();
    const std::vector<rt::FieldDef> f = {{"标题", rt::FieldKind::Text, 40}, {"层次", rt::FieldKind::Int32}};
    EXPECT_TRUE(common::addTemplateTable({"spk\\flsz.edb", f, true}));
    // Paths match without regard to case. An equal definition is accepted but adds no entry.
    EXPECT_TRUE(common::addTemplateTable({"SPK\\FLSZ.EDB", f, true}));  // the same table named twice
    EXPECT_FALSE(common::addTemplateTable({"spk\\flsz.edb", {f[0]}, true}));  // two definitions clash
    EXPECT_TRUE(common::addTemplateTable({"hsk\\open.edb", f, false}));
    EXPECT_TRUE(common::addTemplateFile({"cspz.ini", "[配置]\r\n"}));
    // The two are flsz.edb and open.edb: the repeat and the clash add nothing, and the ini file is
    // not counted as a table.
    EXPECT_EQ(common::templateTables().size(), 2u);

    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(common::writeTemplateFolder(dir.str() + "/ys", "pw", &error)) << error;
    rt::TableSession s;
    // The flag true in the registration puts the table under the password, so an empty one must
    // fail; open.edb has false and opens without it.
    EXPECT_FALSE(s.open(dir.file("ys/spk/flsz.edb"), ""));
    ASSERT_TRUE(s.open(dir.file("ys/spk/flsz.edb"), "pw"));
    EXPECT_EQ(s.fieldCount(), 2);
    // Fields are numbered from 1.
    EXPECT_EQ(s.fieldName(1), "标题");
    EXPECT_EQ(s.fieldWidth(1), 40);
    EXPECT_EQ(s.recordCount(), 0);
    EXPECT_TRUE(s.open(dir.file("ys/hsk/open.edb"), ""));
    s.closeAll();
    EXPECT_EQ(rt::readAll(dir.file("ys/cspz.ini")).value_or(""), "[配置]\r\n");
    common::clearTemplatesForTests();
}

// A table registered with index files comes out with them: the marker files lie beside the table
// and a fresh open with them seeks by the indexed field.
TEST(TemplateTables, IndexFilesAreWrittenBesideTheTable) {
    common::clearTemplatesForTests();
    const std::vector<rt::FieldDef> f = {{"单位编号", rt::FieldKind::Text, 20}, {"单位名称", rt::FieldKind::Text, 40}};
    const std::vector<common::TemplateIndex> ix = {{"dwbh.enx", "单位编号"}, {"dwmc.enx", "单位名称"}};
    EXPECT_TRUE(common::addTemplateTable({"khk\\khsz.edb", f, true, ix}));
    EXPECT_TRUE(common::addTemplateTable({"khk\\khsz.edb", f, true, ix}));
    EXPECT_FALSE(common::addTemplateTable({"khk\\khsz.edb", f, true, {ix[0]}}));  // other indexes clash

    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(common::writeTemplateFolder(dir.str() + "/ys", "pw", &error)) << error;
    // The indexes were registered by bare names, yet must lie in the table's own folder.
    EXPECT_TRUE(rt::readAll(dir.file("ys/khk/dwbh.enx")).has_value());
    EXPECT_TRUE(rt::readAll(dir.file("ys/khk/dwmc.enx")).has_value());
    rt::TableSession s;
    const std::string table = dir.file("ys/khk/khsz.edb");
    ASSERT_TRUE(s.open(table, "pw", {dir.file("ys/khk/dwbh.enx"), dir.file("ys/khk/dwmc.enx")})) << s.lastError();
    // The record is appended with both index files open, so the seek by name below can find it.
    ASSERT_TRUE(s.append({rt::Value("800001"), rt::Value("甲")}));
    ASSERT_TRUE(s.setIndex("dwmc.enx"));
    EXPECT_TRUE(s.seek(rt::Value("甲")));
    // The seek has moved to the record found, so field 1 gives its 单位编号.
    EXPECT_EQ(s.read(1).text(), "800001");
    s.closeAll();
    common::clearTemplatesForTests();
}

}  // namespace
