#include <gtest/gtest.h>

#include "app/core/first_run_fixture.h"
#include "app/ui/first_run.h"
#include "app/ui/launchers.h"
#include "app/ui/module_wiring.h"
#include "app/core/main_context.h"
#include "app/core/operator_records.h"
#include "app/core/operator_rules.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "common/core/template_tables.h"
#include "common/core/tree_table.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/dialogs.h"
#include "support/temp_dir.h"

namespace {

using FirstRunTest = apptest::FirstRunFixture;

TEST_F(FirstRunTest, MissingTemplatesAreReportedAndLeaveNoMarker) {
    rt::DialogScript script;
    std::string error;
    EXPECT_FALSE(app::runFirstRunSetupIfNeeded(ctx, &error));
    EXPECT_NE(error.find("模板"), std::string::npos);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text.rfind("初始化数据失败：", 0), 0u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_FALSE(rt::exists(at("lykt/lykt.edb")));
    EXPECT_TRUE(app::needsFirstRunSetup());  // the next start tries again

    // With the templates in place the next attempt succeeds and writes the first-run mark.
    writeTemplates();
    EXPECT_TRUE(app::runFirstRunSetupIfNeeded(ctx, &error)) << error;
    EXPECT_TRUE(rt::exists(at("bl.ini")));
    EXPECT_TRUE(rt::exists(at("lykt/lykt.edb")));
}

}  // namespace

namespace {

// A setup that fails after the templates were copied must not leave the goods
// table behind: it alone would make the next start skip setup for good.
TEST_F(FirstRunTest, AFailureAfterTheCopyLetsTheNextStartTryAgain) {
    common::clearTemplatesForTests();
    app::addTemplateTables();
    common::addTemplateTable({goods::goodsTable().programPath(), goods::goodsTable().fields, true});
    std::string error;
    ASSERT_TRUE(common::writeTemplateFolder(templates.str() + "/ys", app::tablePassword(ctx), &error)) << error;
    common::clearTemplatesForTests();

    // A folder where the settings file should go makes the late settings write fail.
    ASSERT_TRUE(rt::createFolder(at("lykt/lykt.ini")));
    rt::DialogScript script;
    EXPECT_FALSE(app::runFirstRunSetupIfNeeded(ctx, &error));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_FALSE(rt::exists(at("spk/spkc.edb")));
    EXPECT_TRUE(app::needsFirstRunSetup());

    ASSERT_TRUE(rt::deleteFolderTree(at("lykt/lykt.ini")));
    EXPECT_TRUE(app::runFirstRunSetupIfNeeded(ctx, &error)) << error;
    EXPECT_TRUE(rt::exists(at("spk/spkc.edb")));
    EXPECT_FALSE(app::needsFirstRunSetup());
}

}  // namespace

namespace {

// The program's setup ends with the demonstration data over the tables the templates brought; a
// step of it that fails fails the setup, so that the next start runs it again.
TEST_F(FirstRunTest, SetupEndsWithTheDemonstrationDataAndAFailedStepOnlyShowsItsError) {
    common::clearTemplatesForTests();
    app::addEveryAreaTemplateTables();
    std::string error;
    ASSERT_TRUE(common::writeTemplateFolder(templates.str() + "/ys", app::tablePassword(ctx), &error)) << error;
    common::clearTemplatesForTests();
    app::connectModules();
    {
        rt::DialogScript script;
        EXPECT_TRUE(app::runFirstRunSetupIfNeeded(ctx, &error)) << error;
        EXPECT_TRUE(script.shown().empty());
        rt::TableSession s;
        ASSERT_TRUE(s.open(at("gyk/gysz.edb"), app::tablePassword(ctx)));
        EXPECT_EQ(s.recordCount(), 2000);
        ASSERT_TRUE(s.open(at("rsk/hmc.edb"), app::tablePassword(ctx)));
        EXPECT_EQ(s.recordCount(), 450);
        s.closeAll();
        EXPECT_FALSE(app::needsFirstRunSetup());
    }

    // Templates without the department tree: the first step cannot open its table. The window
    // shows that error, and the setup completes all the same, so the program starts.
    testsupport::TempDir other;
    rt::setDataRoot(other.str());
    ASSERT_TRUE(rt::deleteFile(templates.str() + "/ys/rsk/rsbm.edb"));
    {
        rt::DialogScript script;
        EXPECT_TRUE(app::runFirstRunSetupIfNeeded(ctx, &error)) << error;
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find("rsbm"), std::string::npos) << script.shown()[0].text;
        EXPECT_FALSE(app::needsFirstRunSetup());
    }
    app::setDemoDataLauncher(nullptr);
}

}  // namespace
