#pragma once
// An empty data root and a template folder of its own, for the first-run setup tests.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "app/core/first_run.h"
#include "app/core/main_context.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "common/core/template_tables.h"
#include "maintenance/maintenance.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace apptest {

// The first run seeds its sample data from `engine`, in the folders the set-up names; `eachStep`
// runs at each step of the seeding. Until setDemoDataLauncher(nullptr), `engine` must stay alive.
inline void seedDemoDataFrom(std::mt19937& engine, std::function<void()> eachStep = {}) {
    app::setDemoDataLauncher([&engine, eachStep](const app::DemoDataRequest& r) {
        maintenance::DemoDataPlaces places = maintenance::demoDataPlacesUnder(rt::dataRoot());
        places.supplierFolder = r.supplierFolder;
        places.booksFolder = r.booksFolder;
        places.customerFolder = r.customerFolder;
        places.goodsFolder = r.goodsFolder;
        maintenance::DemoDataRun run;
        run.random = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
        if (eachStep) run.progress = [eachStep](int, int) { eachStep(); };
        rt::TableSession session;
        const common::RuleResult seeded = maintenance::generateDemoData(session, places, r.tablePassword, run);
        EXPECT_TRUE(seeded.ok || eachStep) << seeded.message();
        return seeded.ok;
    });
}

class FirstRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(root.str());
        app::prepareTablePasswordSource(ctx);
        app::fillDataFolders(ctx);
        app::setTemplateFolder(templates.str() + "/ys");
    }
    void TearDown() override {
        app::setTemplateFolder("");
        rt::setDataRoot("");
    }
    // The template folder as the build writes it, plus a sample sales table and salary file.
    void writeTemplates() {
        common::clearTemplatesForTests();
        app::addTemplateTables();
        common::addTemplateTable({"xsk\\sample.edb", {{"名称", rt::FieldKind::Text, 10}}, true});
        common::addTemplateFile({".git\\HEAD", "x"});
        std::string error;
        ASSERT_TRUE(common::writeTemplateFolder(templates.str() + "/ys", app::tablePassword(ctx), &error)) << error;
        common::clearTemplatesForTests();
    }
    std::string at(const std::string& relative) const { return root.str() + "/" + relative; }
    // First-run setup from the template folder of every area, as the build writes it: the data
    // folder a whole shop works in.
    void setUpEveryArea() {
        common::clearTemplatesForTests();
        app::addEveryAreaTemplateTables();
        std::string error;
        ASSERT_TRUE(common::writeTemplateFolder(templates.str() + "/ys", app::tablePassword(ctx), &error)) << error;
        common::clearTemplatesForTests();
        ASSERT_TRUE(app::firstRunSetup(ctx, &error)) << error;
    }

    testsupport::TempDir root, templates;
    app::MainContext ctx;
};

}  // namespace apptest
