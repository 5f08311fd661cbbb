/*
 * Checks which table templates the partners code registers and how an entry into one of its
 * windows fills the module state. The template case works on a registry shared with other code, so
 * it clears it before registering and again at the end. The module cases take their module and
 * settings file from the fixture.
 */
#include <gtest/gtest.h>

#include "common/core/template_tables.h"
#include "runtime/data/ini_file.h"
#include "partners_fixture.h"

namespace partnerstest {
namespace {

TEST(PartnersTables, TheCustomerTemplateCarriesItsThreeIndexes) {
    common::clearTemplatesForTests();
    partners::addTemplateTables();
    std::vector<std::string> paths;
    const common::TemplateTable* customers = nullptr;
    for (const auto& t : common::templateTables()) {
        paths.push_back(t.path);
        if (t.path == "khk\\khsz.edb") customers = &t;
    }
    // The whole list is compared, so an extra template or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(paths, (std::vector<std::string>{"khk\\khsz.edb", "khk\\khjb.edb", "khk\\fqsz.edb", "khk\\jfsz.edb"}));
    // The pointer stays null when the loop meets no customer path, and the checks below
    // dereference it.
    ASSERT_NE(customers, nullptr);
    ASSERT_EQ(customers->indexes.size(), 3u);
    EXPECT_EQ(customers->indexes[0].file, "dwbh.enx");
    EXPECT_EQ(customers->indexes[0].field, "单位编号");
    EXPECT_EQ(customers->indexes[1].file, "dwmc.enx");
    EXPECT_EQ(customers->indexes[2].field, "所属区域");
    EXPECT_EQ(customers->fields.size(), 15u);
    common::clearTemplatesForTests();
}

class PartnersModuleTest : public PartnersFixture {};

TEST_F(PartnersModuleTest, EntryCopiesTheContextAndOnlyTheCustomerWindowSetsSubRights) {
    common::ModuleContext ctx;
    ctx.customerFolder = "khk";
    ctx.goodsFolder = "spk";
    ctx.accountingFolder = "hsk";
    ctx.operatorName = "甲";
    ctx.unitName = "店";
    partners::PartnersModule m;
    // The year picks the document file inside the goods folder: 2010 gives spk\bjajspltt.edb, and
    // the second entry with 2009 gives spk\bjjispltt.edb.
    partners::preparePartnersModule(m, ctx, partners::PartnerWindow::Customers, {true, false, true}, 2010);
    EXPECT_EQ(m.state.partnersYearDocPath, "spk\\bjajspltt.edb");
    EXPECT_EQ(m.state.partnersOperatorName, "甲");
    EXPECT_EQ(m.state.partnersSupplierFolder, "gyk");
    EXPECT_TRUE(m.state.partnersSubRights.points);
    EXPECT_TRUE(m.state.partnersSubRights.levels);
    // A supplier entry passes all rights as false, yet the rights set by the customer entry must
    // survive it, while the year path is replaced.
    partners::preparePartnersModule(m, ctx, partners::PartnerWindow::Suppliers, {false, false, false}, 2009);
    EXPECT_EQ(m.state.partnersYearDocPath, "spk\\bjjispltt.edb");
    EXPECT_TRUE(m.state.partnersSubRights.points);
    EXPECT_TRUE(m.state.partnersSubRights.levels);
}

TEST_F(PartnersModuleTest, AutomaticCodesDefaultToOnAndTheSwitchIsStored) {
    EXPECT_TRUE(partners::automaticPartnerCodes(module().state));
    ASSERT_TRUE(partners::setAutomaticPartnerCodes(module().state, false));
    EXPECT_FALSE(partners::automaticPartnerCodes(module().state));
    // Reads the settings file directly, so the stored text 否 is checked and not just the getter.
    EXPECT_EQ(rt::IniFile::read(module().state.programSettingsPath, "客户编号设置", "是否自动"), "否");
}

}  // namespace
}  // namespace partnerstest
