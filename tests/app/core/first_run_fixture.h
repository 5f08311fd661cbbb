#pragma once
// An empty data root and a template folder of its own, for the first-run setup tests.

#include <gtest/gtest.h>

#include <string>

#include "app/core/first_run.h"
#include "app/core/main_context.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "common/core/template_tables.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace apptest {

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
