/*
 * Builds the locked tables a goods and region case needs and reads them back for its checks. SetUp
 * fills the context, derives the work table paths from it and makes the tables; the add helpers
 * then open a table, append and close it again through the inherited session. The reading helpers
 * go by path and password instead of through that session.
 */
#pragma once
// The goods' commission records of tck\tcb.edb, the sales regions of khk\fqsz.edb and the goods
// categories of spk\spxl.edb, for the goods × region editor's rules and window.

#include <string>
#include <vector>

#include "commission/core/goods_region_rules.h"
#include "commission_fixture.h"
#include "common/core/tree_table.h"
#include "goods/goods.h"

namespace commissiontest {

struct CommissionGoods {
    // Goods are given as a braced list in this order, and trailing members left out keep their
    // defaults, so a list ending at the ratio has mode 假.
    std::string category, code, flags = "0|0|0|0|0|0|0|0", header, content, ratio, mode = "假";
};

class GoodsRegionFixture : public CommissionFixture {
protected:
    void SetUp() override {
        CommissionFixture::SetUp();
        context.commGoodsFolder = "spk";
        context.commCustomerFolder = "khk";
        context.commDataFolder = "tck";
        context.commDbPassword = kPassword;
        context.commCategoryTablePath = goods::categoryTable().pathIn("spk");
        // Derived from the context, so the folders and the password have to be set first.
        tables = commission::goodsRegionTablesOf(context);
        make(goods::commissionTable());
        make(goods::salesRegionTable());
        make(goods::categoryTable());
    }
    void TearDown() override {
        session.closeAll();
        CommissionFixture::TearDown();
    }

    void addRegions(const std::vector<std::string>& names) {
        ASSERT_TRUE(session.open(goods::salesRegionTable().programPath(), kPassword));
        // Codes restart at 10001 in each call: two names get 10001 and 10002, and a second call
        // would use the same codes again.
        double code = 10001;
        for (const std::string& n : names) ASSERT_TRUE(session.append({rt::Value(code++), rt::Value(n)}));
        session.close(goods::salesRegionTable().programPath());
    }
    void addCategory(const std::string& title, int level) {
        const std::string path = goods::categoryTable().programPath();
        ASSERT_TRUE(session.open(path, kPassword));
        // The blank record comes first because replace then fills in only the title and level by
        // name.
        ASSERT_TRUE(session.appendBlank());
        ASSERT_TRUE(session.replace({{common::kTreeTitle, rt::Value(title)}, {common::kTreeLevel, rt::Value(level)}}));
        session.close(path);
    }
    void addGoods(const CommissionGoods& g) {
        const std::string path = goods::commissionTable().programPath();
        ASSERT_TRUE(session.open(path, kPassword));
        // The values are positional and follow the field order of the commission table; the name
        // is made from the code, so A1 is called 品A1.
        ASSERT_TRUE(session.append({rt::Value(g.category), rt::Value(g.code), rt::Value("品" + g.code), rt::Value(g.flags),
                                    rt::Value(g.header), rt::Value(g.content), rt::Value(g.ratio), rt::Value(g.mode)}));
        session.close(path);
    }
    // tcb.edb rebuilt with the ratio list as a text of `width` bytes, as an older template folder
    // may give it, holding the same goods.
    void narrowRatioField(int width, const std::vector<CommissionGoods>& goods) {
        session.closeAll();
        // A copy, so the shared table definition keeps its own ratio field for other cases.
        std::vector<rt::FieldDef> fields = goods::commissionTable().fields;
        for (rt::FieldDef& f : fields)
            if (f.name == goods::kGoodsRatio) f = {f.name, rt::FieldKind::Text, width};
        testsupport::makeLockedTable(session, goods::commissionTable().programPath(), fields, kPassword);
        for (const CommissionGoods& g : goods) addGoods(g);
    }

    std::vector<std::string> column(const std::string& path, const std::string& field) {
        std::vector<std::string> out;
        for (const auto& r : testsupport::tableRecords(path, kPassword)) out.push_back(r.at(field));
        return out;
    }
    std::vector<std::string> codes(const std::string& path) { return column(path, goods::kGoodsCode); }
    std::vector<std::string> ratios(const std::string& path) { return column(path, goods::kGoodsRatio); }
    std::string tcb() const { return goods::commissionTable().programPath(); }

    commission::CommissionContext context;
    commission::GoodsRegionTables tables;
};

}  // namespace commissiontest
