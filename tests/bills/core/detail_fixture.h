#pragma once
// A data root with the goods table (its first warehouse's pair K401), the goods commission table
// and a held-bill table, as the goods detail window finds them. Header only, so the rule tests
// and the window tests share it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bills/core/detail/detail_goods.h"
#include "bills/core/tables.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"

namespace detailtest {

using Fields = std::map<std::string, std::string>;

// Flag texts: item 1 kind, 2 amount per cell, 3 price per cell, 4 item number per cell,
// 6 several units, 7 discontinued, 8 kit.
inline constexpr const char* kPlainFlags = "0|0|0|0|0|0|0|0";
inline constexpr const char* kMatrixFlags = "1|1|1|1|0|0|0|0";
inline constexpr const char* kDiscontinuedFlags = "0|0|0|0|0|0|1|0";
inline constexpr const char* kKitFlags = "0|0|0|0|0|0|0|1";

class DetailFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        for (const char* f : {goods::kGoodsFolder, "lsk", "tck", "xsk"}) rt::createFolder(f);
        makeTable(goodsPath(), goods::goodsTable().fields);
        makeTable(commissionPath(), goods::commissionTable().fields);
        makeTable(heldPath(), bills::heldBillTable().fields);
    }
    void TearDown() override {
        session_.closeAll();
        fx_.closeAll();
    }

    std::string goodsPath() const { return goods::goodsTable().pathIn(rt::dataRoot() + "\\" + goods::kGoodsFolder); }
    std::string commissionPath() const { return goods::commissionTable().programPath(); }
    std::string heldPath() const { return bills::heldBillTable().programPath(); }
    std::string workPath() const { return bills::kDetailWorkTablePath; }
    bills::DetailTables tables(const std::string& warehouse = "401") const {
        return {goodsPath(), password_, warehouse};
    }

    void makeTable(const std::string& path, const std::vector<rt::FieldDef>& fields) {
        ASSERT_TRUE(fx_.createTable(path, fields)) << fx_.lastError();
        ASSERT_TRUE(fx_.open(path, ""));
        ASSERT_TRUE(fx_.setPassword(password_));
        fx_.close(path);
    }
    void addRecord(const std::string& path, const Fields& values) {
        ASSERT_TRUE(fx_.open(path, password_));
        ASSERT_TRUE(fx_.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        for (const auto& [k, x] : values) v.emplace_back(k, rt::Value(x));
        ASSERT_TRUE(fx_.replace(v)) << fx_.lastError();
        fx_.close(path);
    }
    void addGoods(const Fields& values) { addRecord(goodsPath(), values); }
    // A plain goods with one unit, its stock and price.
    void addPlain(const std::string& code, const std::string& name, const std::string& category = "鞋",
                  const std::string& flags = kPlainFlags) {
        using namespace goods;
        addGoods({{kGoodsCode, code},
                  {kGoodsName, name},
                  {kGoodsCategory, category},
                  {kGoodsFlags, flags},
                  {kGoodsUnits, "双"},
                  {kGoodsPrice, "20"},
                  {kGoodsBarcode, "69" + code},
                  {kGoodsShortcut, "X" + code},
                  {kGoodsTotalQuantity, "3"},
                  {kGoodsTotalAmount, "10"},
                  {stockQuantityField("401"), "3"},
                  {stockAmountField("401"), "10"}});
    }
    // A goods kept by two colours and two sizes: per-cell amounts, prices and item numbers. Every
    // matrix keeps its row totals and a total row, as the goods editor writes them.
    void addMatrix(const std::string& code, const std::string& name, const std::string& category = "鞋") {
        using namespace goods;
        addGoods({{kGoodsCode, code},
                  {kGoodsName, name},
                  {kGoodsCategory, category},
                  {kGoodsFlags, kMatrixFlags},
                  {kGoodsUnits, "件"},
                  {kGoodsHeader, "红!蓝&S!M"},
                  {kGoodsContent, "S!M! &S!M! & "},
                  {kGoodsPrice, "11!12!0&21!22!0&0!0!0"},
                  {kGoodsBarcode, "A1!A2! &B1!B2! & ! ! "},
                  {kGoodsTotalQuantity, "1!2!3&3!0!3&4!2!6"},
                  {kGoodsTotalAmount, "5!6!11&10!0!10&15!6!21"},
                  {stockQuantityField("401"), "1!2!3&3!0!3&4!2!6"},
                  {stockAmountField("401"), "5!6!11&10!0!10&15!6!21"},
                  {kGoodsPicture, "p11!p12! &p21!p22! & ! ! "}});
    }
    void addCommission(const std::string& code, const std::string& ratio, const std::string& mode) {
        addRecord(commissionPath(),
                  {{goods::kGoodsCode, code}, {goods::kGoodsRatio, ratio}, {goods::kCommissionMode, mode}});
    }

    std::vector<Fields> records(const std::string& path) {
        rt::TableSession s;
        std::vector<Fields> out;
        if (!s.open(path, password_)) return out;
        for (bool more = s.first(); more && !s.isPastEnd(); more = s.next()) {
            Fields f;
            for (int i = 1; i <= s.fieldCount(); ++i) f[s.fieldName(i)] = s.read(i).text();
            out.push_back(f);
        }
        return out;
    }

    std::vector<std::string> codesOf(const std::vector<bills::DetailGoods>& list) {
        std::vector<std::string> codes;
        for (const auto& g : list) codes.push_back(g.code);
        return codes;
    }

    testsupport::TempDir dir_;
    rt::TableSession fx_;       // writes the fixtures
    rt::TableSession session_;  // the one the rules are handed
    const std::string password_ = "pw";
};

}  // namespace detailtest
