#pragma once
// A data root with the tables the bill header pickers read: customers, levels, the points rule,
// suppliers, staff and the commission tables, built from their definitions where the program
// has one. Rows are given as values in field order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace billstest {

class PartyTablesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        for (const char* f : {"khk", "gyk", "tck", "rsk", "xsk", "cgk", "lsk"}) rt::createFolder(f);
    }
    void TearDown() override {
        session_.closeAll();
        fx_.closeAll();
    }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields,
                   const std::vector<std::vector<rt::Value>>& rows = {}) {
        ASSERT_TRUE(fx_.createTable(path, fields)) << fx_.lastError();
        ASSERT_TRUE(fx_.open(path, ""));
        ASSERT_TRUE(fx_.setPassword(password_));
        for (const auto& r : rows) ASSERT_TRUE(fx_.append(r)) << fx_.lastError();
        fx_.close(path);
    }

    // A customer in field order: code, name, level, points, region, shortcut; the rest filled in.
    static std::vector<rt::Value> customer(const std::string& code, const std::string& name, const std::string& level,
                                           double points = 0, const std::string& region = "",
                                           const std::string& shortcut = "", const std::string& lastBill = "",
                                           double credit = 0) {
        return {rt::Value(code),   rt::Value(name),     rt::Value("联系人"), rt::Value(level),
                rt::Value(lastBill), rt::Value("卡1"),   rt::Value("地址"),   rt::Value(points),
                rt::Value(0.0),    rt::Value("电话"),   rt::Value(region),   rt::Value(credit),
                rt::Value("secret"), rt::Value(shortcut), rt::Value(0.0)};
    }
    static std::vector<rt::Value> level(const std::string& name, double discount, double addOnRatio,
                                        const std::string& points = "否") {
        return {rt::Value(name),  rt::Value("否"), rt::Value("可"),       rt::Value(discount),
                rt::Value("可"),  rt::Value(0.0),  rt::Value("可"),       rt::Value(addOnRatio),
                rt::Value(points), rt::Value(rt::DateTime{2026, 1, 1}), rt::Value(rt::DateTime{2026, 12, 31})};
    }
    void makeCustomers(const std::vector<std::vector<rt::Value>>& rows) {
        makeTable(partners::customerTable().programPath(), partners::customerTable().fields, rows);
    }
    void makeLevels(const std::vector<std::vector<rt::Value>>& rows) {
        makeTable(partners::customerLevelTable().programPath(), partners::customerLevelTable().fields, rows);
    }
    void makePointsRule(double sales, double earned, double paidMoney, double paidPoints) {
        makeTable(partners::pointsRuleTable().programPath(), partners::pointsRuleTable().fields,
                  {{rt::Value(sales), rt::Value(earned), rt::Value(paidMoney), rt::Value(paidPoints)}});
    }
    // Suppliers: code, name, shortcut, phone, last bill, credit (all texts).
    void makeSuppliers(const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::vector<rt::Value>> values;
        for (const auto& r : rows) {
            std::vector<rt::Value> v;
            for (const auto& t : r) v.emplace_back(t);
            values.push_back(v);
        }
        using K = rt::FieldKind;
        makeTable("gyk\\gysz.edb",
                  {{"单位编号", K::Text, 20}, {"单位名称", K::Text, 40}, {"快捷方式", K::Text, 20},
                   {"联系电话", K::Text, 30}, {"上次单据号", K::Text, 30}, {"挂账金额", K::Text, 20}},
                  values);
    }
    void makeNames(const std::string& path, const std::vector<std::string>& names) {
        std::vector<std::vector<rt::Value>> rows;
        for (const auto& n : names) rows.push_back({rt::Value(n)});
        makeTable(path, {{"姓名", rt::FieldKind::Text, 20}}, rows);
    }

    testsupport::TempDir dir_;
    rt::TableSession fx_, session_;
    std::string password_ = "pw";
};

}  // namespace billstest
