#pragma once
// A data root with the commission folder, the HR folder and the customer folder, and their
// tables made from their definitions and locked with one password.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/commission.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"

namespace commissiontest {

inline constexpr const char* kPassword = "pw";

class CommissionFixture : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        for (const char* folder : {"tck", "rsk", "khk", "spk", "lsk"}) ASSERT_TRUE(rt::createFolder(folder));
        ctx.goodsFolder = "spk";
        ctx.customerFolder = "khk";
        ctx.commissionFolder = "tck";
        ctx.hrFolder = "rsk";
    }
    void make(const common::TableDef& def) { testsupport::makeLockedTable(session, def.programPath(), def.fields, kPassword); }
    // A table at the definition's place with fewer fields than it needs, holding one record: every
    // full-width append to it fails, so a save that writes it must leave that record.
    void makeNarrow(const common::TableDef& def, const std::vector<rt::Value>& record) {
        std::vector<rt::FieldDef> fields(def.fields.begin(), def.fields.begin() + 1);
        testsupport::makeLockedTable(session, def.programPath(), fields, kPassword);
        ASSERT_TRUE(session.open(def.programPath(), kPassword));
        ASSERT_TRUE(session.append(record));
        session.close(def.programPath());
    }
    template <class Record>
    void add(const common::TableDef& def, const std::vector<Record>& rows) {
        ASSERT_TRUE(common::TableStore<Record>(session, def.programPath(), kPassword).appendAll(rows)) << session.lastError();
    }
    void roster(const std::vector<std::string>& names) {
        make(hr::rosterTable());
        ASSERT_TRUE(session.open(hr::rosterTable().programPath(), kPassword));
        for (const auto& n : names) ASSERT_TRUE(session.append({rt::Value(""), rt::Value(n)}));
        session.close(hr::rosterTable().programPath());
    }
    // The level and customer tables: one level 金卡 that allows add-ons, and the customers of it.
    void addOnCustomers(const std::vector<std::string>& names) {
        make(partners::customerLevelTable());
        make(partners::customerTable());
        partners::CustomerLevelRecord gold;
        gold.name = "金卡";
        gold.addOn = "可";
        add(partners::customerLevelTable(), std::vector{gold});
        std::vector<partners::CustomerRecord> customers(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            customers[i].name = names[i];
            customers[i].level = gold.name;
        }
        add(partners::customerTable(), customers);
    }
    std::vector<testsupport::FieldTexts> records(const common::TableDef& def) {
        return testsupport::tableRecords(def.programPath(), kPassword);
    }

    common::ModuleContext ctx;
    rt::TableSession session;
};

}  // namespace commissiontest
