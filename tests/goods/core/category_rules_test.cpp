// The category editor's rules over real tables: what a save writes, what a failed save leaves, and
// the titles that are refused because their field could not hold them.

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "common/core/table_def.h"
#include "common/core/tree_table.h"
#include "goods/core/category_editor_rules.h"
#include "goods/core/goods_navigator_rules.h"
#include "runtime/data/text_helpers.h"

namespace cataloguetest {
namespace {

// A (code 1) with child B, and the sibling AB; goods under A, A\B, AB and A\B\C.
class CategoryRulesTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        addWarehouse(401, "总仓");
        addCategory("A", 1, 1);
        addCategory("B", 2, 1);
        addCategory("AB", 1, 2);
        const char* goods[][2] = {{"1001", "A"}, {"1002", "A\\B"}, {"1003", "AB"}, {"1004", "A\\B\\C"}};
        for (const auto& g : goods) addGoods({{goods::kGoodsCode, g[0]}, {goods::kGoodsCategory, g[1]}});
        openModule();
        ASSERT_TRUE(model_.load(module_.session, categoryPath(), goodsPath()));
    }
    common::RuleResult save() {
        return model_.save(module_.session, module_.state.categoryTablePath, module_.state.goodsTablePath,
                           goodsFolder() + "\\spkcqk.edb");
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& r : records(categoryPath())) out.push_back(r.at(common::kTreeTitle));
        return out;
    }

    goods::CategoryEditorModel model_;
};

// Two tables change in a save: the tree is rewritten and goods are moved and deleted. When the
// last of those writes fails, neither table keeps any of it.
TEST_F(CategoryRulesTest, ASaveWhoseLastWriteFailsLeavesBothTablesAsTheyWere) {
    ASSERT_TRUE(model_.renameCategory(2, "X").ok);  // AB -> X moves 1003
    ASSERT_TRUE(model_.deleteDeletesGoods(0));
    ASSERT_TRUE(model_.deleteCategory(0));  // A goes with 1001, 1002 and 1004
    // Another session removes the last goods behind the editor's back: the delete of record 4,
    // the save's last step, finds no record.
    ASSERT_TRUE(fx_.open(goodsPath(), password_));
    ASSERT_TRUE(fx_.gotoRecord(4) && fx_.deleteCurrent() && fx_.pack());
    fx_.close(goodsPath());
    const std::string categoriesBefore = bytes(categoryPath()), goodsBefore = bytes(goodsPath());

    const common::RuleResult r = save();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), "保存失败");
    EXPECT_EQ(bytes(categoryPath()), categoriesBefore);
    EXPECT_EQ(bytes(goodsPath()), goodsBefore);
    EXPECT_TRUE(model_.changed);  // the edits are still there to retry or drop
}

// A goods added by another session before the editor's goods shifts no record number, but one
// removed in front of them does: the save must not move or delete whatever now sits there.
TEST_F(CategoryRulesTest, ASaveStopsWhenARecordNoLongerHoldsItsGoods) {
    ASSERT_TRUE(model_.renameCategory(2, "X").ok);  // 1003 (record 3) moves to X
    ASSERT_TRUE(fx_.open(goodsPath(), password_));
    ASSERT_TRUE(fx_.gotoRecord(1) && fx_.deleteCurrent() && fx_.pack());  // 1004 is record 3 now
    fx_.close(goodsPath());
    const std::string categoriesBefore = bytes(categoryPath()), goodsBefore = bytes(goodsPath());
    EXPECT_EQ(save().message(), "保存失败");
    EXPECT_EQ(bytes(categoryPath()), categoriesBefore);
    EXPECT_EQ(bytes(goodsPath()), goodsBefore);
}

TEST_F(CategoryRulesTest, ASaveWritesTreeAndGoodsTogether) {
    ASSERT_TRUE(model_.renameCategory(2, "X").ok);
    ASSERT_TRUE(model_.deleteCategory(1));  // B: its goods go up to A
    ASSERT_TRUE(save().ok);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "X"}));
    std::vector<std::string> categories;
    for (const auto& g : records(goodsPath())) categories.push_back(g.at(goods::kGoodsCategory));
    EXPECT_EQ(categories, (std::vector<std::string>{"A", "A", "X", "A"}));
    EXPECT_FALSE(model_.changed);
}

// A title is refused one byte over the title field and stored whole at its width; the goods that
// follow it into the new category are found there again after a reload.
TEST_F(CategoryRulesTest, TitleWidthIsCountedInGbkBytes) {
    const std::string exact = std::string("衬衫") + std::string(36, 'x');  // 4 + 36 = 40 bytes
    const std::string over = exact + "y";
    ASSERT_EQ(rt::gbkLength(exact), common::kTreeTitleWidth);
    const std::string expected = common::tooWideMessage("分类名称", common::kTreeTitleWidth);

    const std::string categoriesBefore = bytes(categoryPath()), goodsBefore = bytes(goodsPath());
    // Beside AB, under AB, and AB renamed.
    for (int kind : {0, 1, 2}) {
        const common::RuleResult r = kind == 2   ? model_.renameCategory(2, over)
                                     : kind == 1 ? model_.addCategory(2, goods::kUnderSelected, over)
                                                 : model_.addCategory(2, goods::kBesideSelected, over);
        EXPECT_FALSE(r.ok) << kind;
        EXPECT_EQ(r.message(), expected) << kind;
        EXPECT_EQ(model_.nodes.size(), 3u);
        EXPECT_EQ(model_.nodes[2].title, "AB");
        EXPECT_FALSE(model_.changed);
    }
    EXPECT_EQ(bytes(categoryPath()), categoriesBefore);
    EXPECT_EQ(bytes(goodsPath()), goodsBefore);

    int added = -1;
    ASSERT_TRUE(model_.addCategory(2, goods::kUnderSelected, exact, &added).ok);  // first child of AB takes 1003
    ASSERT_TRUE(save().ok);
    goods::CategoryEditorModel reloaded;
    ASSERT_TRUE(reloaded.load(module_.session, categoryPath(), goodsPath()));
    ASSERT_EQ(reloaded.nodes.size(), 4u);
    EXPECT_EQ(reloaded.nodes[3].title, exact);
    EXPECT_EQ(reloaded.goodsCount("AB\\" + exact), 1);
    EXPECT_EQ(goods::categoryCodeOfPath(reloaded.nodes, "AB\\" + exact), "1");
}

}  // namespace
}  // namespace cataloguetest

namespace cataloguetest {
namespace {

// The category tree is shown through a GBK tree file: a title GBK cannot hold would come back
// as "衬？衫" in every tree and in the goods made in it. It is refused as it is typed, naming the
// character, and nothing is written; a title GBK holds is stored and its tree file holds it.
TEST_F(CategoryRulesTest, ATitleGbkCannotHoldIsRefusedAsItIsTyped) {
    const std::string categoriesBefore = bytes(categoryPath());
    for (int kind : {0, 1, 2}) {
        const common::RuleResult r = kind == 2   ? model_.renameCategory(2, "衬😀衫")
                                     : kind == 1 ? model_.addCategory(2, goods::kUnderSelected, "衬😀衫")
                                                 : model_.addCategory(2, goods::kBesideSelected, "衬😀衫");
        EXPECT_FALSE(r.ok) << kind;
        EXPECT_EQ(r.message(), "填写有误：分类名称不能含“😀”") << kind;
        EXPECT_EQ(model_.nodes[2].title, "AB");
        EXPECT_FALSE(model_.changed);
    }
    EXPECT_EQ(model_.addCategory(2, goods::kBesideSelected, "衬\t衫").message(), "填写有误：分类名称不能含制表符");
    EXPECT_EQ(bytes(categoryPath()), categoriesBefore);

    ASSERT_TRUE(model_.renameCategory(2, "衬衫").ok);
    ASSERT_TRUE(save().ok);
    const auto entries = common::TreeContentFile::decode(bytes(common::treeScratchFilePath()));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].title, "衬衫");
}

}  // namespace
}  // namespace cataloguetest
