// The parameter categories over real tables: the tree rows the window edits and the model names
// filed under them by path, with the widths of the names' table enforced before any write.

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "common/core/table_def.h"
#include "goods/core/param_category_rules.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace cataloguetest {
namespace {

// Model categories A (x, y) and AB (z); names under A/x, A/y and AB/z.
class ParamCategoryRulesTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        addWarehouse(401, "总仓");
        for (auto [title, level] : std::vector<std::pair<const char*, int>>{{"A", 1}, {"x", 2}, {"y", 2}, {"AB", 1}, {"z", 2}})
            addModelCategory(title, level);
        addModelName("A/x", "红");
        addModelName("A/y", "S");
        addModelName("AB/z", "蓝");
        openModule();
        tree_.rows = common::readTreeRows(*selectModelCategories());
    }
    rt::TableSession* selectModelCategories() {
        module_.session.select(module_.state.modelCategoryTablePath);
        return &module_.session;
    }
    std::vector<std::string> storedNames() {
        std::vector<std::string> out;
        for (const auto& r : records(modelNamePath())) out.push_back(r.at("一") + ":" + r.at("二"));
        return out;
    }
    const std::string& names() const { return module_.state.modelNameTablePath; }

    goods::ParamCategoryTree tree_;
};

TEST_F(ParamCategoryRulesTest, TreeRowsKeepPreOrderAndPaths) {
    EXPECT_EQ(tree_.slashPath(2), "A/y");
    EXPECT_EQ(tree_.addChild(3), 5);     // after z: the last child of AB
    EXPECT_EQ(tree_.addSibling(1), 3);   // after y: the last child of A
    EXPECT_EQ(tree_.addSibling(-1), 7);  // a new top-level item at the end
    std::vector<std::string> shown;
    for (const auto& r : tree_.rows) shown.push_back(r.title + std::to_string(r.level));
    EXPECT_EQ(shown, (std::vector<std::string>{"A1", "x2", "y2", "新项目2", "AB1", "z2", "新子项目2", "新项目1"}));
    EXPECT_EQ(tree_.slashPath(6), "AB/新子项目");
    EXPECT_EQ(tree_.nameCheck(0, "N").message(), "请选择最小分类");
    EXPECT_EQ(tree_.nameCheck(7, "N").message(), "请添加或选择二级分类才能操作");
    EXPECT_EQ(tree_.nameCheck(6, "").message(), "请填写型号名称");
    EXPECT_TRUE(tree_.nameCheck(6, "N").ok);
}

TEST_F(ParamCategoryRulesTest, RenameMovesNamesAndDeleteKeepsCategoriesThatHoldNames) {
    ASSERT_TRUE(tree_.rename(module_.session, names(), 0, "B").ok);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"B/x:红", "B/y:S", "AB/z:蓝"}));
    const common::RuleResult kept = tree_.remove(module_.session, names(), 0);
    EXPECT_EQ(kept.message(), "分类中有数据，请先删除型号数据");
    EXPECT_EQ(tree_.rows.size(), 5u);
    ASSERT_TRUE(goods::deleteModelName(module_.session, names(), "AB/z", "蓝").ok);
    ASSERT_TRUE(tree_.remove(module_.session, names(), 3).ok);
    EXPECT_EQ(tree_.rows.size(), 3u);
}

// A model path is stored in a field of 80 bytes and a name in one of 40: one byte over is refused
// with nothing written, exactly the width is stored and found again by its path.
TEST_F(ParamCategoryRulesTest, NamesAndPathsWiderThanTheirFieldsAreRefused) {
    const std::string before = bytes(modelNamePath());
    const std::string name40 = "型号" + std::string(36, 'n');
    ASSERT_EQ(rt::gbkLength(name40), goods::modelNameWidth());
    const std::string path80 = "A/" + std::string(78, 'p');
    ASSERT_EQ(rt::gbkLength(path80), goods::modelPathWidth());

    EXPECT_EQ(goods::addModelName(module_.session, names(), {"A/x", name40 + "n"}).message(),
              common::tooWideMessage("型号名称", goods::modelNameWidth()));
    EXPECT_EQ(goods::addModelName(module_.session, names(), {path80 + "p", "红"}).message(),
              common::tooWideMessage("型号分类路径", goods::modelPathWidth()));
    EXPECT_FALSE(goods::renameModelName(module_.session, names(), "A/x", "红", name40 + "n").ok);
    EXPECT_EQ(bytes(modelNamePath()), before);

    ASSERT_TRUE(goods::addModelName(module_.session, names(), {path80, name40}).ok);
    EXPECT_EQ(goods::modelNamesOf(module_.session, names(), path80, false), std::vector<std::string>{name40});
}

// Renaming a category lengthens the path of every category below it: the deepest decides.
TEST_F(ParamCategoryRulesTest, ARenameThatMakesAPathBelowTooWideChangesNothing) {
    EXPECT_EQ(tree_.rename(module_.session, names(), 0, "A/B").message(), "分类名称不能含有“/”");
    EXPECT_EQ(tree_.rename(module_.session, names(), 0, std::string(41, 't')).message(),
              common::tooWideMessage("分类名称", common::kTreeTitleWidth));
    // Below x: a 40-byte level and then one that brings the deepest path to the field's width.
    const int middle = tree_.addChild(1);
    ASSERT_TRUE(tree_.rename(module_.session, names(), middle, std::string(40, 'd')).ok);
    const int deepest = tree_.addChild(middle);
    EXPECT_EQ(tree_.rename(module_.session, names(), deepest, std::string(36, 'e')).message(),
              common::tooWideMessage("型号分类路径", goods::modelPathWidth()));
    ASSERT_TRUE(tree_.rename(module_.session, names(), deepest, std::string(35, 'e')).ok);
    ASSERT_EQ(static_cast<int>(tree_.slashPath(deepest).size()), goods::modelPathWidth());

    const std::string before = bytes(modelNamePath());
    const common::RuleResult r = tree_.rename(module_.session, names(), 0, "AA");
    EXPECT_EQ(r.message(), common::tooWideMessage("型号分类路径", goods::modelPathWidth()));
    EXPECT_EQ(tree_.rows[0].title, "A");
    EXPECT_EQ(bytes(modelNamePath()), before);  // 红 stays under A/x
    EXPECT_EQ(storedNames()[0], "A/x:红");
}

TEST_F(ParamCategoryRulesTest, SaveWritesTheRowsWithPositionFlagsAndTheTreeFile) {
    tree_.addChild(3);
    ASSERT_TRUE(tree_.save(module_.session, module_.state.modelCategoryTablePath, "spk\\ysfl.dat").ok);
    std::vector<std::string> saved;
    for (const auto& r : records(modelCategoryPath()))
        saved.push_back(r.at(common::kTreeTitle) + r.at(common::kTreeLevel) + "/" + r.at(common::kTreeFlag));
    EXPECT_EQ(saved, (std::vector<std::string>{"A1/3", "x2/2", "y2/2", "AB1/2", "z2/2", "新子项目2/0"}));
    const auto file = rt::readAll("spk\\ysfl.dat");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(common::TreeContentFile::decode(*file).size(), 6u);
}

}  // namespace
}  // namespace cataloguetest
