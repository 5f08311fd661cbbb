#include <gtest/gtest.h>

#include <random>

#include "app/core/first_run.h"
#include "first_run_fixture.h"
#include "app/core/main_context.h"
#include "app/core/operator_records.h"
#include "app/core/operator_rules.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "common/core/template_tables.h"
#include "common/core/tree_table.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "maintenance/maintenance.h"
#include "partners/partners.h"
#include "support/cheap_flushes.h"
#include "support/temp_dir.h"

namespace {

using FirstRunTest = apptest::FirstRunFixture;

TEST_F(FirstRunTest, BuildsTheDataFoldersAndTheAdministrator) {
    writeTemplates();
    ASSERT_TRUE(app::needsFirstRunSetup());
    std::string error;
    ASSERT_TRUE(app::firstRunSetup(ctx, &error)) << error;

    for (const char* f : {"lsk", "bfk", "lykt", "cgk", "spk", "xsk"}) EXPECT_TRUE(rt::isFolder(at(f))) << f;
    EXPECT_TRUE(rt::exists(at("xsk/sample.edb")));
    EXPECT_TRUE(rt::exists(at("cgk/sample.edb")));  // purchases start from the sales templates
    EXPECT_TRUE(rt::isFolder(at(".git")));
    EXPECT_FALSE(rt::exists(at(".git/HEAD")));      // dot folders are not copied into
    ASSERT_TRUE(rt::exists(at("lykt/lykt.edb")));
    EXPECT_EQ(rt::readAll(at("lykt/lykt.edb")).value_or("x"), "");
    EXPECT_FALSE(app::needsFirstRunSetup());

    rt::TableSession s;
    ASSERT_TRUE(s.open(at("lykt/ztfl.edb"), app::tablePassword(ctx))) << s.lastError();
    const auto rows = common::readTreeRows(s);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "管理员");
    EXPECT_EQ(rows[0].itemValue, 1);
    EXPECT_EQ(rows[0].flag, 3);
    EXPECT_EQ(rows[1].title, "营业员");
    EXPECT_EQ(rows[1].itemValue, 2);
    EXPECT_EQ(rows[1].level, 1);
    s.closeAll();

    // The operator table is protected, and holds yyy with a hash of the initial password.
    EXPECT_FALSE(s.open(at("lykt/pswd.edb"), ""));
    ASSERT_TRUE(s.open(at("lykt/pswd.edb"), app::tablePassword(ctx))) << s.lastError();
    ASSERT_EQ(s.recordCount(), 1);
    const auto record = app::listOperatorGroups({at("lykt/pswd.edb"), app::tablePassword(ctx)}, nullptr).at(0);
    EXPECT_EQ(record.group, "管理员");
    EXPECT_EQ(record.names, (std::vector<std::string>{"yyy"}));
    EXPECT_NE(s.read("密码").text(), "903");
    EXPECT_TRUE(app::checkOperatorPassword(record, 0, "903"));
    EXPECT_EQ(record.rightNames.size(), 45u);
    EXPECT_EQ(record.rightNames[0], "营业管理");
    EXPECT_EQ(record.rightFlags[1], "1");
    EXPECT_TRUE(app::hasRight(record.rightNames, app::rightFlagsOf(record.rightFlags), "级别设置"));
    s.closeAll();

    // With the marker deleted by hand, setup runs again and rewrites the operator tables whole.
    ASSERT_TRUE(rt::deleteFile(at("lykt/lykt.edb")));
    ASSERT_TRUE(app::firstRunSetup(ctx, &error)) << error;
    ASSERT_TRUE(s.open(at("lykt/pswd.edb"), app::tablePassword(ctx))) << s.lastError();
    EXPECT_EQ(s.recordCount(), 1);
    ASSERT_TRUE(s.open(at("lykt/ztfl.edb"), app::tablePassword(ctx)));
    EXPECT_EQ(s.recordCount(), 2);
    s.closeAll();
}

// The start begins the administrator's hash before the set-up runs; the set-up takes it only
// when it hashes the password the setting names by then, so the administrator always gets the
// installation's initial password.
TEST_F(FirstRunTest, TheAdministratorGetsTheInitialPasswordOfTheSetUpWhateverHashWasBegun) {
    writeTemplates();
    struct Case {
        bool begunAhead;
        const char* settingAtBegin;
        const char* settingAtSetUp;
    } cases[] = {{false, nullptr, "4711"}, {true, "4711", "4711"}, {true, "4711", "5822"}, {true, nullptr, "5822"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begunAhead ? "begun ahead with " : "not begun, ") +
                     (c.settingAtBegin ? c.settingAtBegin : "the default") + " then " + c.settingAtSetUp);
        testsupport::TempDir other;
        rt::setDataRoot(other.str());
        const auto setInitialPassword = [](const char* password) {
            if (password) ASSERT_TRUE(rt::IniFile::write(app::kSecuritySettingsFile, "管理员", "初始密码", password));
        };
        setInitialPassword(c.settingAtBegin);
        if (c.begunAhead) app::beginAdminPasswordHash();
        setInitialPassword(c.settingAtSetUp);
        ASSERT_EQ(app::initialAdminPassword(), c.settingAtSetUp);
        std::string error;
        ASSERT_TRUE(app::firstRunSetup(ctx, &error)) << error;
        const auto groups = app::listOperatorGroups({app::operatorTablePath(), app::tablePassword(ctx)}, nullptr);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_TRUE(app::checkOperatorPassword(groups[0], 0, c.settingAtSetUp));
        if (c.settingAtBegin && std::string(c.settingAtBegin) != c.settingAtSetUp)
            EXPECT_FALSE(app::checkOperatorPassword(groups[0], 0, c.settingAtBegin));
    }
    rt::setDataRoot(root.str());
}

// A set-up cut short after copying the templates must run again, though the goods table it copied
// is there; once its marker is written, the mark of a running set-up no longer counts.
TEST_F(FirstRunTest, ASetUpCutShortRunsAgain) {
    writeTemplates();
    std::string error;
    ASSERT_TRUE(app::firstRunSetup(ctx, &error)) << error;
    EXPECT_FALSE(rt::exists(app::setupRunningPath()));
    // The goods table, as the shop's templates bring it (this fixture's templates have none).
    ASSERT_TRUE(rt::writeAll(at("spk/spkc.edb"), ""));

    struct Case {
        bool running, finished, needsSetup;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        if (c.running) ASSERT_TRUE(rt::writeAll(app::setupRunningPath(), ""));
        else rt::deleteFile(app::setupRunningPath());
        if (c.finished) ASSERT_TRUE(rt::writeAll(app::setupMarkerPath(), ""));
        else rt::deleteFile(app::setupMarkerPath());
        EXPECT_EQ(app::needsFirstRunSetup(), c.needsSetup) << c.running << c.finished;
    }

    ASSERT_TRUE(rt::writeAll(app::setupRunningPath(), ""));
    ASSERT_TRUE(app::needsFirstRunSetup());
    ASSERT_TRUE(app::firstRunSetup(ctx, &error)) << error;
    EXPECT_FALSE(app::needsFirstRunSetup());
    EXPECT_FALSE(rt::exists(app::setupRunningPath()));
    rt::TableSession s;
    ASSERT_TRUE(s.open(at("lykt/pswd.edb"), app::tablePassword(ctx))) << s.lastError();
    EXPECT_EQ(s.recordCount(), 1);
    s.closeAll();
}

TEST_F(FirstRunTest, AnyDataFileStopsSetupAndTheSampleWindowGetsTheFolders) {
    for (const char* marker : {"lykt/lykt.edb", "spk/spkc.edb", "hsk/pz.edb"}) {
        testsupport::TempDir other;
        rt::setDataRoot(other.str());
        ASSERT_TRUE(rt::createFolder(other.file(marker).substr(0, other.file(marker).rfind('/'))));
        ASSERT_TRUE(rt::writeAll(other.file(marker), ""));
        EXPECT_FALSE(app::needsFirstRunSetup()) << marker;
    }
    rt::setDataRoot(root.str());

    writeTemplates();
    app::DemoDataRequest seen;
    int calls = 0, operatorsWhenSeeded = -1;
    app::setDemoDataLauncher([&](const app::DemoDataRequest& r) {
        seen = r;
        ++calls;
        // The seeding runs while the administrator's password is still being hashed: the
        // operator table, which waits for the hash, is not written yet.
        rt::TableSession operators;
        if (operators.open(app::operatorTablePath(), "")) operatorsWhenSeeded = operators.recordCount();
        return true;
    });
    std::string error;
    EXPECT_TRUE(app::firstRunSetup(ctx, &error)) << error;
    app::setDemoDataLauncher(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(operatorsWhenSeeded, 0);
    EXPECT_EQ(seen.tablePassword, app::tablePassword(ctx));
    EXPECT_EQ(seen.goodsFolder, root.str() + "\\spk");
    EXPECT_EQ(seen.editionCode, 4);
}

// A seeding that fails (its window has shown why) leaves the folder set up and the start going
// on, so a fault that repeats does not lock the program out at every start.
TEST_F(FirstRunTest, AFailedSeedingLeavesTheFolderSetUpWithAWarning) {
    writeTemplates();
    int calls = 0;
    app::setDemoDataLauncher([&](const app::DemoDataRequest&) {
        ++calls;
        return false;
    });
    std::string error, warning;
    EXPECT_TRUE(app::firstRunSetup(ctx, &error, &warning)) << error;
    EXPECT_EQ(warning, "无法生成演示数据");
    EXPECT_FALSE(app::needsFirstRunSetup());
    EXPECT_FALSE(rt::exists(app::setupRunningPath()));

    // Through the start-up rule as well, on a fresh folder: the start goes on.
    testsupport::TempDir other;
    rt::setDataRoot(other.str());
    EXPECT_TRUE(app::setUpDataRootIfNeeded(ctx, &error).ok) << error;
    EXPECT_FALSE(app::needsFirstRunSetup());
    EXPECT_EQ(calls, 2);
    app::setDemoDataLauncher(nullptr);
    rt::setDataRoot(root.str());
}

// The whole first run, the demonstration data included, reaches the disk through one flush of the
// file system. The flushes left are the mark of a running set-up (before anything is written),
// that one flush, the marker after it and the old tools' mark; the seeding adds none of its own.
// Once the set-up is done, a table commit flushes again.
TEST_F(FirstRunTest, TheFirstRunWithItsSampleDataFlushesTheDiskOnce) {
    common::clearTemplatesForTests();
    app::addEveryAreaTemplateTables();
    std::string error;
    ASSERT_TRUE(common::writeTemplateFolder(templates.str() + "/ys", app::tablePassword(ctx), &error)) << error;
    common::clearTemplatesForTests();
    std::mt19937 engine(20250615);
    apptest::seedDemoDataFrom(engine);
    const long before = cheapflush::flushCalls();
    EXPECT_TRUE(app::setUpDataRootIfNeeded(ctx, &error).ok) << error;
    const long flushes = cheapflush::flushCalls() - before;
    app::setDemoDataLauncher(nullptr);
    EXPECT_EQ(flushes, 4);

    // The sample customers are there, and the set-up's scope is over: a commit flushes again.
    rt::TableSession s;
    const std::string customers = partners::customerTable().pathIn(root.str() + "\\khk");
    ASSERT_TRUE(s.open(customers, app::tablePassword(ctx))) << s.lastError();
    EXPECT_GT(s.recordCount(), 0);
    const long beforeCommit = cheapflush::flushCalls();
    ASSERT_TRUE(s.first() && s.deleteCurrent()) << s.lastError();
    EXPECT_GT(cheapflush::flushCalls(), beforeCommit);
    s.closeAll();
}

// The tools that rebuild the data from the templates (the cleanup's template and blank
// databases) are handed the folder setup copies from, not one of their own.
TEST_F(FirstRunTest, ModulesAreHandedTheTemplateFolderOfSetup) {
    app::fillDataFolders(ctx);
    EXPECT_EQ(ctx.templateFolder, templates.str() + "/ys");
    EXPECT_EQ(ctx.templateFolder, app::templateFolder());
}

}  // namespace
