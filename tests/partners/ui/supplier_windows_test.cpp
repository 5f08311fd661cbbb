// The supplier list with its category trees and editor, the category editor and the
// other-receivable list, driven by their controls.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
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
#include "partners/core/partner_movement.h"
#include "support/ui_drive.h"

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

    // A purchase on credit posted from another window: the partner rule a posting calls, in a
    // session and transaction of its own, while the list's panel stays open.
    void postOnCredit(const std::string& path, const std::string& code, double amount) {
        rt::TableSession other;
        ASSERT_TRUE(other.open(path, password_));
        rt::TableTransaction tx = other.transaction({path});
        partners::PartnerMovement move;
        move.code = code;
        move.moves = partners::kMovesCredit;
        move.change = [amount](partners::PartnerBalances b) {
            b.credit += amount;
            return b;
        };
        ASSERT_TRUE(partners::applyPartnerMovement(tx, other, path, password_, move).ok);
        ASSERT_TRUE(tx.commit());
    }
    // Types over a box's text as the user does.
    static void retype(QWidget* w, const char* name, const char* text) {
        QLineEdit* b = box(w, name);
        b->selectAll();
        drive::type(b, text);
    }
    // An editor toolbar button, clicked where the user clicks it.
    static void clickEditorButton(QWidget* w, const std::string& caption) {
        auto* bar = rt::find<rt::ToolBar>(w, "供应工具条1");
        for (int i = 0; i < bar->itemCount(); ++i)
            if (bar->caption(i) == caption) {
                drive::click(bar->widgetForAction(bar->actionAt(i)));
                return;
            }
        ADD_FAILURE() << "no " << caption << " on the editor toolbar";
    }
    // The editor toolbar's 修改; the texts it showed.
    static std::vector<std::string> clickModify(QWidget* w) {
        rt::DialogScript script;
        clickEditorButton(w, "修改");
        return script.shownTexts();
    }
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
    // A fresh form holds nothing unsaved, a typed one does until it is saved (the lock asks).
    EXPECT_FALSE(w.holdsUnsavedInput());
    w.editorTree().setCurrent(1);
    box(&w, "名称编辑框11")->setText("丁");
    box(&w, "账款编辑框11")->setText("88");
    EXPECT_TRUE(w.holdsUnsavedInput());
    w.onEditorToolbar(static_cast<int>(partners::PartnerEditorButton::Save));
    EXPECT_FALSE(w.holdsUnsavedInput());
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

// The panel shows 丙 owing nothing while a purchase of 150 on credit is posted elsewhere: a
// phone number typed and 修改 keep the 150, and the payable account's opening amount stays what
// it was (the purchase is in the vouchers). A balance typed over a figure that has moved since is
// refused, and the panel shows the stored one; typed again over it, it is written.
TEST_F(SupplierWindowsTest, ASupplierModifyKeepsTheBalancePostedWhileItsPanelWasOpen) {
    partners::SupplierWindow w(borrowed());
    w.categoryTree().setCurrent(2);
    w.grid().setCursor(1, 0);
    ASSERT_EQ(box(&w, "名称编辑框11")->text().toStdString(), "丙");
    EXPECT_EQ(box(&w, "账款编辑框11")->text().toStdString(), "");
    postOnCredit(supplierPath(), "900003", 150);
    ASSERT_EQ(rows(supplierPath())[2][6], "150");

    EXPECT_FALSE(w.holdsUnsavedInput());
    retype(&w, "电话编辑框11", "5551234");
    EXPECT_TRUE(w.holdsUnsavedInput());
    EXPECT_EQ(clickModify(&w), std::vector<std::string>{});
    EXPECT_FALSE(w.holdsUnsavedInput());
    EXPECT_EQ(rows(supplierPath())[2], (std::vector<std::string>{"900003", "丙", "", "", "5551234", "", "150", "", "AB"}));
    EXPECT_EQ(rows(accountPath()), (Rows{{"", "", "应付账款", "丙", "0", "假"}}));
    EXPECT_EQ(box(&w, "账款编辑框11")->text().toStdString(), "150");
    EXPECT_EQ(w.grid().text(1, 6), "150");

    postOnCredit(supplierPath(), "900003", 50);
    retype(&w, "账款编辑框11", "180");
    EXPECT_EQ(clickModify(&w), std::vector<std::string>{"挂账金额已被其他单据改为200，请核对后再修改"});
    EXPECT_EQ(rows(supplierPath())[2][6], "200");
    EXPECT_EQ(rows(accountPath()), (Rows{{"", "", "应付账款", "丙", "0", "假"}}));
    EXPECT_EQ(box(&w, "账款编辑框11")->text().toStdString(), "200");

    retype(&w, "账款编辑框11", "180");
    EXPECT_EQ(clickModify(&w), std::vector<std::string>{});
    EXPECT_EQ(rows(supplierPath())[2][6], "180");
    EXPECT_EQ(rows(accountPath()), (Rows{{"", "", "应付账款", "丙", "180", "假"}}));
}

// The 个人 list runs the same save: a loan of 150 booked while its panel is open survives a 修改.
TEST_F(SupplierWindowsTest, AnOtherReceivableModifyKeepsTheBalancePostedWhileItsPanelWasOpen) {
    addOther("700001", "李四", "0");
    addAccount("其他应收款", "李四", 0, "真");
    partners::OtherReceivableWindow w(borrowed());
    w.grid().setCursor(1, 0);
    ASSERT_EQ(box(&w, "名称编辑框11")->text().toStdString(), "李四");
    EXPECT_EQ(box(&w, "账款编辑框11")->text().toStdString(), "0");
    postOnCredit(otherPath(), "700001", 150);

    EXPECT_FALSE(w.holdsUnsavedInput());
    retype(&w, "电话编辑框11", "555");
    EXPECT_TRUE(w.holdsUnsavedInput());
    EXPECT_EQ(clickModify(&w), std::vector<std::string>{"完成！"});
    EXPECT_FALSE(w.holdsUnsavedInput());
    EXPECT_EQ(rows(otherPath()), (Rows{{"700001", "李四", "555", "", "", "150"}}));
    EXPECT_EQ(rows(accountPath()).back(), (std::vector<std::string>{"", "", "其他应收款", "李四", "0", "真"}));
    EXPECT_EQ(box(&w, "账款编辑框11")->text().toStdString(), "150");
}

// Closing either list over a typed, unsaved editor asks: 否 keeps the window with what was typed,
// 是 lets it close; a list with nothing typed, or saved, closes without a question.
TEST_F(SupplierWindowsTest, ClosingOverATypedEditorAsksFirst) {
    addOther("700001", "李四", "0");
    addAccount("其他应收款", "李四", 0, "真");
    struct Case {
        const char* name;
        bool typed, saved;
        int answer;  // 0: no question
        bool closes;
    } cases[] = {
        {"typed, 否", true, false, rt::kNo, false},
        {"typed, 是", true, false, rt::kYes, true},
        {"typed and saved", true, true, 0, true},
        {"nothing typed", false, false, 0, true},
    };
    auto run = [&](QWidget& w, const char* caption, rt::Grid& grid, auto&& showFirst) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(caption) + ": " + c.name);
            showFirst();
            w.show();
            ASSERT_GE(grid.rowCount(), 2);
            if (c.typed) retype(&w, "电话编辑框11", "5551234");
            if (c.saved) clickModify(&w);
            rt::DialogScript script;
            if (c.answer) script.answerMessage(c.answer, std::string("以下窗口中有尚未保存的内容：\n") + caption + "\n关闭后");
            const bool closed = w.close();
            EXPECT_EQ(script.shown().size(), c.answer ? 1u : 0u);
            EXPECT_EQ(closed, c.closes);
            if (!closed) EXPECT_EQ(box(&w, "电话编辑框11")->text().toStdString(), "5551234");
        }
    };
    partners::SupplierWindow suppliers(borrowed());
    run(suppliers, "供应商设置", suppliers.grid(), [&] {
        suppliers.categoryTree().setCurrent(2);
        suppliers.grid().setCursor(1, 0);
    });
    partners::OtherReceivableWindow others(borrowed());
    run(others, "其他应收款设置", others.grid(), [&] {
        others.grid().setCursor(0, 0);
        others.grid().setCursor(1, 0);
    });
}

// 上一条 and 下一条 over a typed, unsaved editor ask first: 否 keeps the row and what was typed, 是
// loads the next row with nothing written; an untouched editor, or a step at the end of the list,
// goes without a question.
TEST_F(SupplierWindowsTest, SteppingOverATypedEditorAsksFirst) {
    addOther("700001", "李四", "0");
    addOther("700002", "王五", "0");
    addAccount("应付账款", "甲", 0, "假");
    addAccount("其他应收款", "李四", 0, "真");
    auto run = [&](QWidget& w, const char* caption, const char* step, rt::Grid& grid, const std::string& path,
                   const std::string& first, const std::string& second) {
        SCOPED_TRACE(caption);
        w.show();
        ASSERT_GE(grid.rowCount(), 3);
        const auto before = rows(path);
        const auto stepWith = [&](int answer, const char* button) {
            rt::DialogScript script;
            if (answer)
                script.answerMessage(answer, std::string("以下窗口中有尚未保存的内容：\n") + caption + "\n" + step + "后");
            clickEditorButton(&w, button);
            return script.shown().size();
        };
        const auto name = [&] { return box(&w, "名称编辑框11")->text().toStdString(); };
        EXPECT_EQ(stepWith(0, "下一条"), 0u);  // nothing typed
        EXPECT_EQ(grid.cursorRow(), 2);
        EXPECT_EQ(name(), second);
        retype(&w, "电话编辑框11", "5551234");
        EXPECT_EQ(stepWith(0, "下一条"), 0u);  // the last row: nothing to step to
        EXPECT_EQ(stepWith(rt::kNo, "上一条"), 1u);
        EXPECT_EQ(grid.cursorRow(), 2);
        EXPECT_EQ(name(), second);
        EXPECT_EQ(box(&w, "电话编辑框11")->text().toStdString(), "5551234");
        EXPECT_EQ(stepWith(rt::kYes, "上一条"), 1u);
        EXPECT_EQ(grid.cursorRow(), 1);
        EXPECT_EQ(name(), first);
        EXPECT_FALSE(dynamic_cast<common::UnsavedInput&>(w).holdsUnsavedInput());
        EXPECT_EQ(rows(path), before);
        retype(&w, "电话编辑框11", "555");
        clickModify(&w);
        EXPECT_NE(rows(path), before);
        EXPECT_EQ(stepWith(0, "下一条"), 0u);  // saved by 修改
        EXPECT_EQ(name(), second);
    };
    partners::SupplierWindow suppliers(borrowed());
    suppliers.categoryTree().setCurrent(0);
    suppliers.grid().setCursor(1, 0);
    run(suppliers, "供应商设置", "打开其他供应商", suppliers.grid(), supplierPath(), "甲", "乙");
    partners::OtherReceivableWindow others(borrowed());
    others.grid().setCursor(1, 0);
    run(others, "其他应收款设置", "打开其他单位或个人", others.grid(), otherPath(), "李四", "王五");
}

// A click on another row of the list, a key that moves its cursor, and 新建, over a typed,
// unsaved editor ask first: 否 keeps the row and what was typed, 是 goes on with nothing written.
// A click on the row the editor shows keeps what was typed without a question, and an untouched
// editor is replaced without one.
TEST_F(SupplierWindowsTest, ChoosingAnotherRowOrNewOverATypedEditorAsksFirst) {
    addOther("700001", "李四", "0");
    addOther("700002", "王五", "0");
    addAccount("其他应收款", "李四", 0, "真");
    struct Subject {
        const char* caption;
        const char* toolbar;
        std::function<std::unique_ptr<rt::Window>()> open;
        std::string path, first, second;
    };
    const Subject subjects[] = {
        {"供应商设置", "供应工具条",
         [this] {
             auto w = std::make_unique<partners::SupplierWindow>(borrowed());
             w->categoryTree().setCurrent(0);
             return std::unique_ptr<rt::Window>(std::move(w));
         },
         supplierPath(), "甲", "乙"},
        {"其他应收款设置", "应收工具条", [this] { return std::make_unique<partners::OtherReceivableWindow>(borrowed()); },
         otherPath(), "李四", "王五"},
    };
    const auto clickRow = [](rt::Grid& g, int row, Qt::MouseButton button = Qt::LeftButton) {
        drive::click(g.viewport(), button, {}, g.visualRect(g.gridModel().index(row, 1)).center());
    };
    struct Act {
        const char* name;
        const char* step;  // the question's step in the supplier list, then in the other one
        const char* otherStep;
        std::function<void(rt::Window&, rt::Grid&, const char* toolbar)> act;
        bool moves;  // to row 2 on 是; otherwise a fresh form on row 1
    };
    const Act acts[] = {
        {"a click on another row", "打开其他供应商", "打开其他单位或个人",
         [&](rt::Window&, rt::Grid& g, const char*) { clickRow(g, 2); }, true},
        {"a right click on another row", "打开其他供应商", "打开其他单位或个人",
         [&](rt::Window&, rt::Grid& g, const char*) { clickRow(g, 2, Qt::RightButton); }, true},
        {"a middle click on another row", "打开其他供应商", "打开其他单位或个人",
         [&](rt::Window&, rt::Grid& g, const char*) { clickRow(g, 2, Qt::MiddleButton); }, true},
        {"a key down on the list", "打开其他供应商", "打开其他单位或个人",
         [](rt::Window&, rt::Grid& g, const char*) { drive::key(&g, Qt::Key_Down); }, true},
        {"新建", "新建供应商", "新建单位或个人",
         [](rt::Window& w, rt::Grid&, const char* toolbar) {
             auto* bar = rt::find<rt::ToolBar>(&w, toolbar);
             ASSERT_NE(bar, nullptr);
             for (int i = 0; i < bar->itemCount(); ++i)
                 if (bar->caption(i) == "新建") drive::click(bar->widgetForAction(bar->actionAt(i)));
         },
         false},
    };
    for (const Subject& s : subjects)
        for (const Act& a : acts)
            for (const int answer : {rt::kNo, rt::kYes}) {
                SCOPED_TRACE(std::string(s.caption) + ", " + a.name + (answer == rt::kYes ? ", 是" : ", 否"));
                const auto before = rows(s.path);
                std::unique_ptr<rt::Window> w = s.open();
                w->show();
                ASSERT_TRUE(drive::waitForExposed(w.get()));
                auto& grid = *rt::find<rt::Grid>(w.get(), s.caption == std::string("供应商设置") ? "供应高级表" : "应收高级表");
                ASSERT_GE(grid.rowCount(), 3);
                grid.setCursor(1, 0);
                const auto name = [&] { return box(w.get(), "名称编辑框11")->text().toStdString(); };
                const auto phone = [&] { return box(w.get(), "电话编辑框11")->text().toStdString(); };
                ASSERT_EQ(name(), s.first);
                retype(w.get(), "电话编辑框11", "5551234");
                {
                    rt::DialogScript script;  // the row the editor shows: no question, the typing stays
                    clickRow(grid, 1);
                    EXPECT_EQ(script.shown().size(), 0u);
                    EXPECT_EQ(phone(), "5551234");
                }
                const char* step = s.caption == std::string("供应商设置") ? a.step : a.otherStep;
                rt::DialogScript script;
                script.answerMessage(answer, std::string("以下窗口中有尚未保存的内容：\n") + s.caption + "\n" + step + "后");
                a.act(*w, grid, s.toolbar);
                EXPECT_EQ(script.shown().size(), 1u);
                auto& input = dynamic_cast<common::UnsavedInput&>(*w);
                if (answer == rt::kNo) {
                    EXPECT_EQ(grid.cursorRow(), 1);
                    EXPECT_EQ(name(), s.first);
                    EXPECT_EQ(phone(), "5551234");
                    EXPECT_TRUE(input.holdsUnsavedInput());
                } else {
                    EXPECT_EQ(grid.cursorRow(), a.moves ? 2 : 1);
                    EXPECT_EQ(name(), a.moves ? s.second : "");
                    EXPECT_FALSE(input.holdsUnsavedInput());
                    rt::DialogScript untouched;  // nothing typed since: no question
                    clickRow(grid, a.moves ? 1 : 2);
                    EXPECT_EQ(untouched.shown().size(), 0u);
                    EXPECT_EQ(name(), a.moves ? s.first : s.second);
                }
                EXPECT_EQ(rows(s.path), before);
                common::UnsavedInputLetGo letGo;
                w->close();
            }
}

// The name box getting the focus while the code box is empty starts a new form. Over a form typed
// into, a focus is no request to drop it: with automatic codes off a name typed, left and come
// back to stays as typed, with no question. An untouched empty form still gets its new form and,
// with automatic codes on, the proposed code.
TEST_F(SupplierWindowsTest, FocusingTheNameBoxKeepsATypedFormAndStartsAnUntouchedOne) {
    addOther("700001", "李四", "0");
    struct Subject {
        const char* caption;
        std::function<std::unique_ptr<rt::Window>()> open;
        const char* proposed;
    };
    const Subject subjects[] = {
        {"供应商设置", [this] { return std::make_unique<partners::SupplierWindow>(borrowed()); }, "900005"},
        {"其他应收款设置", [this] { return std::make_unique<partners::OtherReceivableWindow>(borrowed()); },
         "700003"},
    };
    for (const Subject& s : subjects)
        for (const bool automatic : {false, true}) {
            SCOPED_TRACE(std::string(s.caption) + (automatic ? ", automatic codes" : ", codes typed"));
            ASSERT_TRUE(partners::setAutomaticPartnerCodes(module_.state, automatic));
            std::unique_ptr<rt::Window> w = s.open();
            w->show();
            ASSERT_TRUE(drive::waitForActive(w.get()));
            QLineEdit* code = box(w.get(), "编号编辑框11");
            QLineEdit* name = box(w.get(), "名称编辑框11");
            QLineEdit* phone = box(w.get(), "电话编辑框11");
            phone->setFocus();
            rt::DialogScript script;
            name->setFocus();  // untouched and no code: a new form
            EXPECT_EQ(code->text().toStdString(), automatic ? s.proposed : "");
            EXPECT_TRUE(name->hasFocus());
            code->clear();
            drive::typeWithInputMethod(name, "很长很长的供应商名称有限公司");
            drive::type(phone, "5551234");
            phone->setFocus();
            name->setFocus();
            EXPECT_EQ(script.shown().size(), 0u);
            EXPECT_EQ(code->text().toStdString(), "");
            EXPECT_EQ(name->text().toStdString(), "很长很长的供应商名称有限公司");
            EXPECT_EQ(phone->text().toStdString(), "5551234");
            EXPECT_TRUE(dynamic_cast<common::UnsavedInput&>(*w).holdsUnsavedInput());
            common::UnsavedInputLetGo letGo;
            w->close();
        }
}

// A click on another category, and a query hit, reload the list under a typed, unsaved editor:
// they ask first. 否 keeps the list, its row, the tree's category and what was typed; 是 lists the
// category or the hit with nothing written, and the next row chosen does not ask again.
TEST_F(SupplierWindowsTest, ReloadingTheListOverATypedEditorAsksFirst) {
    addOther("700001", "李四", "0");
    addOther("700002", "王五", "0");
    partners::SupplierRecord hit;
    hit.code = "900009";
    hit.name = "查到的供应商";
    hit.shortcut = "zz";
    hit.category = "X";
    append(supplierPath(), common::RecordCodec<partners::SupplierRecord>::values(hit));
    partners::OtherReceivableRecord otherHit;
    otherHit.code = "700009";
    otherHit.name = "查到的个人";
    otherHit.shortcut = "zz";
    append(otherPath(), common::RecordCodec<partners::OtherReceivableRecord>::values(otherHit));

    const auto search = [](rt::Window& w, const char* boxName) {
        QLineEdit* b = box(&w, boxName);
        drive::type(b, "zz");
        drive::key(b, Qt::Key_Return);
    };
    struct Road {
        const char* name;
        bool suppliers;
        const char* step;
        std::function<void(rt::Window&)> act;
        std::string listedOnYes;
    };
    const Road roads[] = {
        {"a category click", true, "打开其他分类",
         [](rt::Window& w) {
             auto& tree = static_cast<partners::SupplierWindow&>(w).categoryTree();
             drive::click(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.treeItem(2)).center());
         },
         "丙"},
        {"a supplier query hit", true, "打开其他供应商",
         [&](rt::Window& w) {
             static_cast<partners::SupplierWindow&>(w).onToolbar(static_cast<int>(partners::SupplierButton::Query));
             search(w, "供应查询编辑框");
         },
         "查到的供应商"},
        {"an other-receivable query hit", false, "打开其他单位或个人",
         [&](rt::Window& w) {
             auto* bar = rt::find<rt::ToolBar>(&w, "应收工具条");
             for (int i = 0; i < bar->itemCount(); ++i)
                 if (bar->caption(i) == "查询") drive::click(bar->widgetForAction(bar->actionAt(i)));
             search(w, "应收查询编辑框");
         },
         "查到的个人"},
    };
    for (const Road& r : roads)
        for (const int answer : {rt::kNo, rt::kYes}) {
            SCOPED_TRACE(std::string(r.name) + (answer == rt::kYes ? ", 是" : ", 否"));
            const std::string path = r.suppliers ? supplierPath() : otherPath();
            const char* caption = r.suppliers ? "供应商设置" : "其他应收款设置";
            const auto before = rows(path);
            std::unique_ptr<rt::Window> w;
            if (r.suppliers) {
                auto s = std::make_unique<partners::SupplierWindow>(borrowed());
                s->categoryTree().setCurrent(0);
                w = std::move(s);
            } else {
                w = std::make_unique<partners::OtherReceivableWindow>(borrowed());
            }
            w->show();
            ASSERT_TRUE(drive::waitForActive(w.get()));
            auto& grid = *rt::find<rt::Grid>(w.get(), r.suppliers ? "供应高级表" : "应收高级表");
            ASSERT_GE(grid.rowCount(), 3);
            grid.setCursor(1, 0);
            const std::string first = grid.text(1, 1), second = grid.text(2, 1);
            const int listed = grid.rowCount();
            retype(w.get(), "电话编辑框11", "5551234");
            const auto name = [&] { return box(w.get(), "名称编辑框11")->text().toStdString(); };
            const auto phone = [&] { return box(w.get(), "电话编辑框11")->text().toStdString(); };
            rt::DialogScript script;
            script.answerMessage(answer, std::string("以下窗口中有尚未保存的内容：\n") + caption + "\n" + r.step + "后");
            r.act(*w);
            QCoreApplication::processEvents();  // what the window put off until the click was done
            EXPECT_EQ(script.shown().size(), 1u);
            auto& input = dynamic_cast<common::UnsavedInput&>(*w);
            if (answer == rt::kNo) {
                EXPECT_EQ(grid.rowCount(), listed);
                EXPECT_EQ(grid.text(1, 1), first);
                EXPECT_EQ(grid.cursorRow(), 1);
                EXPECT_EQ(name(), first);
                EXPECT_EQ(phone(), "5551234");
                EXPECT_TRUE(input.holdsUnsavedInput());
                if (r.suppliers) {
                    auto& s = static_cast<partners::SupplierWindow&>(*w);
                    EXPECT_EQ(s.categoryTree().current(), 0);
                    EXPECT_TRUE(s.categoryTree().treeItem(0)->isSelected());
                    EXPECT_FALSE(s.categoryTree().treeItem(2)->isSelected());
                    EXPECT_EQ(s.currentCategoryPath(), "A");
                }
            } else {
                EXPECT_EQ(grid.rowCount(), 2);
                EXPECT_EQ(grid.text(1, 1), r.listedOnYes);
                EXPECT_FALSE(input.holdsUnsavedInput());
            }
            EXPECT_EQ(rows(path), before);
            common::UnsavedInputLetGo letGo;
            w->close();
        }
}

}  // namespace
}  // namespace partnerstest
