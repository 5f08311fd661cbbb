// The supplier list with its category trees and editor, the category editor and the
// other-receivable list, driven by their controls.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "../core/supplier_folder_fixture.h"
#include "partners/ui/other_receivable_window.h"
#include "partners/partners_windows.h"
#include "partners/ui/partners_module.h"
#include "partners/ui/supplier_category_window.h"
#include "partners/ui/supplier_window.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"

namespace partnerstest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class SupplierWindowsTest : public SupplierFolderFixture {
protected:
    void SetUp() override {
        SupplierFolderFixture::SetUp();
        // A, A\B, AB as a tree: A at the top with B below it, then AB at the top.
        for (const common::TreeRowRecord& r : {common::TreeRowRecord{"A", 0, 0, 1, 3, 1},
                                               common::TreeRowRecord{"B", 0, 0, 2, 2, 2},
                                               common::TreeRowRecord{"AB", 0, 0, 3, 0, 1}})
            append(categoryPath(), common::treeRowValues(r));
        addSupplier("900001", "甲", "", "A");
        addSupplier("900002", "乙", "", "A\\B");
        addSupplier("900003", "丙", "", "AB");
        addAccount("应付账款", "丙", 0, "假");
    }
    std::shared_ptr<partners::PartnersModule> borrowed() {
        return std::shared_ptr<partners::PartnersModule>(&module_, [](partners::PartnersModule*) {});
    }
    static QLineEdit* box(QWidget* w, const char* name) { return rt::find<QLineEdit>(w, name); }
};

TEST_F(SupplierWindowsTest, ACategoryClickListsItsOwnAndItsSubCategoriesSuppliersOnly) {
    partners::SupplierWindow w(borrowed());
    EXPECT_EQ(w.grid().rowCount(), 1);  // nothing listed before a category is picked
    ASSERT_EQ(w.categoryTree().itemCount(), 3);
    ASSERT_EQ(w.editorTree().itemCount(), 3);
    w.categoryTree().setCurrent(0);
    EXPECT_EQ(w.currentCategoryPath(), "A");
    ASSERT_EQ(w.grid().rowCount(), 3);
    EXPECT_EQ(w.grid().text(1, 1), "甲");
    EXPECT_EQ(w.grid().text(2, 1), "乙");
    EXPECT_EQ(w.grid().columnWidth(8), 0);  // 分类 is hidden
    w.categoryTree().setCurrent(2);
    ASSERT_EQ(w.grid().rowCount(), 2);
    EXPECT_EQ(w.grid().text(1, 1), "丙");
}

TEST_F(SupplierWindowsTest, NewProposesTheNextCodeAndSaveFilesTheSupplierUnderThePickedCategory) {
    partners::SupplierWindow w(borrowed());
    w.onToolbar(static_cast<int>(partners::SupplierButton::New));
    EXPECT_EQ(box(&w, "编号编辑框11")->text().toStdString(), "900005");
    EXPECT_TRUE(w.panel().isVisibleTo(&w));
    w.editorTree().setCurrent(1);
    box(&w, "名称编辑框11")->setText("丁");
    box(&w, "账款编辑框11")->setText("88");
    w.onEditorToolbar(static_cast<int>(partners::PartnerEditorButton::Save));
    const Rows suppliers = rows(supplierPath());
    ASSERT_EQ(suppliers.size(), 4u);
    EXPECT_EQ(suppliers[3][0], "900005");
    EXPECT_EQ(suppliers[3][8], "A\\B");
    EXPECT_EQ(rows(accountPath()).back(), (std::vector<std::string>{"", "", "应付账款", "丁", "88", "假"}));
    ASSERT_EQ(w.grid().rowCount(), 2);
    EXPECT_EQ(w.grid().text(1, 1), "丁");
    // The form is ready for the next one.
    EXPECT_EQ(box(&w, "编号编辑框11")->text().toStdString(), "900006");
    EXPECT_EQ(box(&w, "名称编辑框11")->text().toStdString(), "");
}

TEST_F(SupplierWindowsTest, DeleteAsksFirstAndThenRemovesTheRow) {
    partners::SupplierWindow w(borrowed());
    w.categoryTree().setCurrent(2);
    w.grid().setCursor(1, 0);
    EXPECT_EQ(box(&w, "名称编辑框11")->text().toStdString(), "丙");
    {
        rt::DialogScript script;
        script.answerMessage(rt::kCancel, "确定要删除该供应商吗？");
        w.onEditorToolbar(static_cast<int>(partners::PartnerEditorButton::Delete));
    }
    EXPECT_EQ(rows(supplierPath()).size(), 3u);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "确定要删除该供应商吗？");
        w.onEditorToolbar(static_cast<int>(partners::PartnerEditorButton::Delete));
    }
    EXPECT_EQ(rows(supplierPath()).size(), 2u);
    EXPECT_TRUE(rows(accountPath()).empty());
    EXPECT_EQ(w.grid().rowCount(), 1);
}

TEST_F(SupplierWindowsTest, TheCategoryEditorKeepsABranchInUseAndItsSaveReloadsTheSupplierTrees) {
    partners::SupplierWindow owner(borrowed());
    partners::SupplierCategoryWindow w(owner);
    ASSERT_EQ(w.tree().itemCount(), 3);
    EXPECT_EQ(w.selectedCategoryPath(), "A");
    w.tree().setCurrent(0);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "分类中有数据");
        w.remove();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"分类中有数据，请先删除型号数据"});
    }
    EXPECT_EQ(w.tree().itemCount(), 3);

    w.tree().setCurrent(2);
    w.addChild();
    ASSERT_EQ(w.tree().itemCount(), 4);
    {
        rt::DialogScript script;
        script.answerInput("AC", "被修改的名称是：新子项目");
        w.rename();
    }
    w.save();
    EXPECT_EQ(rows(categoryPath()).back(), (std::vector<std::string>{"AC", "0", "0", "0", "0", "2"}));
    EXPECT_EQ(owner.categoryTree().itemCount(), 4);
    EXPECT_EQ(owner.editorTree().title(3), "AC");
}

TEST_F(SupplierWindowsTest, AnEmployeePickedByNameEntersUnderItsFileNumber) {
    makeRoster({{"王五", "R003"}, {"李四", "R001"}});
    addOther("700001", "某单位", "0");
    addAccount("其他应收款", "某单位", 0, "真");
    partners::OtherReceivableWindow w(borrowed());
    ASSERT_EQ(w.grid().rowCount(), 2);
    EXPECT_EQ(w.grid().text(0, 1), "单位或个人名");
    ASSERT_EQ(w.rosterNames().size(), 2u);
    w.onToolbar(static_cast<int>(partners::OtherReceivableButton::New));
    EXPECT_EQ(box(&w, "编号编辑框11")->text().toStdString(), "700003");
    w.pickRosterName(0);
    EXPECT_EQ(box(&w, "名称编辑框11")->text().toStdString(), "李四");
    EXPECT_EQ(box(&w, "编号编辑框11")->text().toStdString(), "R001");
    w.onEditorToolbar(static_cast<int>(partners::PartnerEditorButton::Save));
    EXPECT_EQ(rows(otherPath()).back()[0], "R001");
    ASSERT_EQ(w.grid().rowCount(), 3);
    EXPECT_EQ(w.grid().text(2, 1), "李四");

    // 修改 tells the user it is done.
    w.grid().setCursor(1, 0);
    w.grid().setCursor(2, 0);
    EXPECT_EQ(box(&w, "名称编辑框11")->text().toStdString(), "李四");
    box(&w, "电话编辑框11")->setText("555");
    rt::DialogScript script;
    w.onEditorToolbar(static_cast<int>(partners::PartnerEditorButton::Modify));
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"完成！"});
    EXPECT_EQ(w.grid().text(2, 2), "555");
}

// Window types 2 and 3 open their lists as windows of their own, left running.
TEST_F(SupplierWindowsTest, TheEntryOpensTheSupplierAndOtherReceivableLists) {
    common::ModuleContext ctx;
    ctx.customerFolder = partners::kCustomerFolder;
    ctx.accountingFolder = accounting::kAccountingFolder;
    ctx.supplierFolder = partners::kSupplierFolder;
    for (const auto& [type, caption] : {std::pair{partners::PartnerWindow::Suppliers, "供应商设置"},
                                        std::pair{partners::PartnerWindow::OtherReceivables, "其他应收款设置"}}) {
        partners::openPartnersModule(ctx, type, {});
        QWidget* w = rt::findTopLevelByTitle(caption);
        ASSERT_NE(w, nullptr) << caption;
        w->close();
        rt::processPendingEvents();
        EXPECT_EQ(rt::findTopLevelByTitle(caption), nullptr) << caption;
    }
}

}  // namespace
}  // namespace partnerstest
