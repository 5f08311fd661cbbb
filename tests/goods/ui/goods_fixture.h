#pragma once
// A data root with the goods folder's tables, built from the goods table definitions.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "goods/ui/goods_module.h"
#include "goods/core/tables.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace goodstest {

using Fields = std::map<std::string, std::string>;

class GoodsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string goodsFolder() const;
    std::string goodsPath() const { return goodsFolder() + "\\spkc.edb"; }
    std::string warehousePath() const { return goodsFolder() + "\\cksz.edb"; }

    // Tables are written through the fixture's own session, before or after the module opens.
    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields);
    // The goods table with pairs for the given further warehouse codes.
    void makeGoodsTable(const std::vector<std::string>& furtherCodes);
    void addWarehouse(double code, const std::string& name, const std::string& keeper = "");
    void addCategory(const std::string& title, int level, int code);
    void addGoods(const Fields& values);
    void addCommission(const std::string& code, const std::string& ratio);
    void addSalesRegions(int n);

    void openModule();

    std::vector<std::string> fieldNames(const std::string& path);
    // Every record of a table as field → text.
    std::vector<Fields> records(const std::string& path);
    std::vector<double> warehouseCodes();

    testsupport::TempDir dir_;
    rt::TableSession fx_;
    std::string password_ = "tablepw";
};

}  // namespace goodstest
