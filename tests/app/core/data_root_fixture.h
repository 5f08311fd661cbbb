#pragma once
// A data root after first-run setup: the operator tables hold the administrator group 管理员 with
// the user yyy, and the group tree holds 管理员 and 营业员.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/core/first_run.h"
#include "app/core/main_context.h"
#include "app/core/operator_records.h"
#include "app/core/operator_rules.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "common/core/table_store.h"
#include "common/core/template_tables.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "first_run_fixture.h"
#include "support/temp_dir.h"

namespace apptest {

class DataRoot : public FirstRunFixture {
protected:
    void SetUp() override {
        FirstRunFixture::SetUp();
        common::clearTemplatesForTests();
        app::addTemplateTables();
        std::string error;
        ASSERT_TRUE(common::writeTemplateFolder(templates.str() + "/ys", app::tablePassword(ctx), &error)) << error;
        common::clearTemplatesForTests();
        ASSERT_TRUE(app::firstRunSetup(ctx, &error)) << error;
    }

    std::string tablePassword() const { return app::tablePassword(ctx); }
    app::OperatorTables tables() const { return {app::operatorTablePath(), tablePassword()}; }

    // Every record of the operator table, in table order.
    std::vector<app::OperatorGroupRecord> operatorRecords() const { return app::listOperatorGroups(tables(), nullptr); }

    // Adds or replaces a group record with the given operators (plain passwords, stored hashed)
    // and granted rights.
    void putGroup(const std::string& group, const std::vector<std::pair<std::string, std::string>>& operators,
                  const std::vector<std::string>& granted) {
        app::OperatorGroupRecord rec;
        rec.group = group;
        for (const auto& [name, pw] : operators) {
            rec.names.push_back(name);
            rec.passwordHashes.push_back(app::hashOperatorPassword(pw));
        }
        const auto list = app::buildRightsList(app::rightsCatalogue(app::kFullCatalogueCode), false);
        rec.rightNames = list.names;
        rec.rightFlags = list.flags;
        for (std::size_t i = 0; i < rec.rightNames.size(); ++i)
            for (const auto& g : granted)
                if (rec.rightNames[i] == g) rec.rightFlags[i] = "1";
        rt::TableSession s;
        common::TableStore<app::OperatorGroupRecord> store(s, app::operatorTablePath(), tablePassword());
        ASSERT_GE(store.removeWhere([&](const rt::Row& r) { return r.text(app::kOpGroup) == group; }), 0);
        ASSERT_TRUE(store.append(rec));
    }

};

}  // namespace apptest
