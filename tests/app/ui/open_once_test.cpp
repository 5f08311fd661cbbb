// The module windows that edit shared records open once: choosing 往来管理 › 供应 or 凭证制作 again
// while it is open brings the open window to the front, so no second copy can write what it
// loaded over what the first one saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "../core/data_root_fixture.h"
#include "accounting/accounting.h"
#include "app/ui/launchers.h"
#include "app/ui/module_dispatch.h"
#include "app/ui/module_wiring.h"
#include "common/core/table_store.h"
#include "common/core/tree_table.h"
#include "partners/partners.h"
#include "runtime/data/date_time.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/window.h"
#include "support/ui_test.h"

namespace {

constexpr const char* kSupplierCaption = "供应商设置";
constexpr const char* kVoucherCaption = "立店软件电子凭证";

class OpenOnceTest : public apptest::DataRoot {
protected:
    void SetUp() override {
        // The data folder of a whole shop, so the windows open on their real tables, with no
        // demonstration data (start-up wiring from an earlier test would add it) beside the
        // records here.
        apptest::FirstRunFixture::SetUp();
        app::setDemoDataLauncher({});
        setUpEveryArea();
        if (HasFatalFailure()) return;
        app::restoreModuleLaunchers();
        app::connectModules();
        ctx.operatorName = "yyy";
        ctx.rightNames = {"供应商管理"};
        ctx.rightFlags = {true};
        addSupplier();
        addManualVoucher();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::restoreModuleLaunchers();
        apptest::DataRoot::TearDown();
    }

    // 甲, filed under the category A, with the payable account a supplier needs to be modified.
    void addSupplier() {
        rt::TableSession s;
        ASSERT_TRUE(s.open(partners::supplierCategoryTable().pathIn(ctx.supplierFolder), tablePassword()));
        ASSERT_TRUE(s.append(common::treeRowValues({"A", 0, 0, 1, 3, 1})));
        s.closeAll();
        partners::SupplierRecord supplier;
        supplier.code = "900001";
        supplier.name = "甲";
        supplier.phone = "111";
        supplier.category = "A";
        common::TableStore<partners::SupplierRecord> suppliers(s, supplierPath(), tablePassword());
        ASSERT_TRUE(suppliers.append(supplier)) << suppliers.lastError();
        accounting::DetailAccount account;
        account.firstLevel = "应付账款";
        account.name = "甲";
        account.direction = accounting::kCreditSide;
        common::TableStore<accounting::DetailAccount> accounts(
            s, accounting::detailAccountTable().pathIn(ctx.accountingFolder), tablePassword());
        ASSERT_TRUE(accounts.append(account)) << accounts.lastError();
    }
    // Voucher 1 of this month, typed by hand: 现金 10 on the debit side, 银行存款 10 on the credit.
    void addManualVoucher() {
        const rt::DateTime today = rt::today();
        rt::TableSession s;
        for (const auto& [lineNo, account, debit, credit] :
             {std::tuple{1, "现金", 10.0, 0.0}, std::tuple{2, "银行存款", 0.0, 10.0}}) {
            accounting::VoucherLine l;
            l.year = today.year;
            l.month = today.month;
            l.day = 1;
            l.number = 1;
            l.lineNo = lineNo;
            l.columnKind = "假";
            l.summary = "备用金";
            l.firstLevel = l.posted = account;
            l.debit = debit;
            l.credit = credit;
            l.direction = debit > 0 ? accounting::kDebitSide : accounting::kCreditSide;
            l.maker = "yyy";
            std::string error;
            ASSERT_TRUE(accounting::appendVoucherLine(s, voucherStorePath(), tablePassword(), l, &error)) << error;
        }
    }
    std::string supplierPath() const { return partners::supplierTable().pathIn(ctx.supplierFolder); }
    std::string voucherStorePath() const { return accounting::voucherLineTable().pathIn(ctx.accountingFolder); }
    std::vector<partners::SupplierRecord> storedSuppliers() {
        rt::TableSession s;
        return common::TableStore<partners::SupplierRecord>(s, supplierPath(), tablePassword()).list();
    }
    std::vector<accounting::VoucherLine> storedVoucherLines() {
        rt::TableSession s;
        return common::TableStore<accounting::VoucherLine>(s, voucherStorePath(), tablePassword()).list();
    }

    // 往来管理 › 供应 as the main window's tile runs it; the supplier window in front afterwards.
    QWidget* chooseSuppliers() {
        app::DispatchTarget t{ctx, nullptr, {}, {}};
        app::openModuleItem(t, app::kPartnersModule, 3);
        return frontWindow(kSupplierCaption);
    }
    // 财务管理 › 凭证 › 凭证制作; the voucher window in front afterwards.
    QWidget* chooseVoucherMaking() {
        app::runMenuEntry(ctx, nullptr, "财务凭证", 1);
        return frontWindow(kVoucherCaption);
    }
    // The active window once it is the one with the caption; nullptr when it does not become so.
    static QWidget* frontWindow(const char* caption) {
        const auto inFront = [&] {
            QWidget* w = QApplication::activeWindow();
            return w && w->windowTitle() == QString::fromUtf8(caption);
        };
        if (!QTest::qWaitFor(inFront)) {
            ADD_FAILURE() << caption << " is not in front";
            return nullptr;
        }
        return QApplication::activeWindow();
    }
    static int openCount(const char* caption) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->windowTitle() == QString::fromUtf8(caption);
        return n;
    }

    static void retype(QWidget* w, const char* box, const char* text) {
        auto* b = rt::find<QLineEdit>(w, box);
        ASSERT_NE(b, nullptr) << box;
        b->setText(QString::fromUtf8(text));
    }
    // Shows 甲 in the supplier window's panel: its category clicked, then its row.
    static void showSupplier(QWidget* w) {
        rt::find<rt::Tree>(w, "供应分类框")->setCurrent(0);
        auto* grid = rt::find<rt::Grid>(w, "供应高级表");
        ASSERT_EQ(grid->rowCount(), 2);
        grid->setCursor(1, 0);
        ASSERT_EQ(rt::find<QLineEdit>(w, "名称编辑框11")->text().toStdString(), "甲");
    }
    // The button of a toolbar with that caption, clicked; the messages it showed.
    static std::vector<std::string> clickTool(QWidget* w, const char* bar, const char* caption) {
        auto* tools = rt::find<rt::ToolBar>(w, bar);
        for (int i = 0; tools && i < tools->itemCount(); ++i)
            if (tools->caption(i) == caption) {
                rt::DialogScript script;
                EXPECT_TRUE(tools->click(i)) << caption;
                return script.shownTexts();
            }
        ADD_FAILURE() << "no " << caption << " on " << bar;
        return {};
    }
    // The voucher grid's column of a voucher line field: column c holds the store's field c + 1.
    static int voucherColumn(const char* field) {
        const auto& fields = accounting::voucherLineTable().fields;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == field) return static_cast<int>(i);
        ADD_FAILURE() << "no field " << field;
        return 0;
    }
};

// The supplier window chosen twice, with the voucher window chosen in between: each second
// choice brings the first window back to the front and opens no other. The phone changed and
// modified in the first window survives the shortcut changed and modified where the second
// choice led.
TEST_F(OpenOnceTest, ASecondSupplierWindowIsTheFirstBroughtToTheFront) {
    QPointer<QWidget> first = chooseSuppliers();
    ASSERT_TRUE(first);
    ASSERT_TRUE(chooseVoucherMaking());
    QPointer<QWidget> second = chooseSuppliers();
    EXPECT_EQ(second.data(), first.data());
    EXPECT_EQ(openCount(kSupplierCaption), 1);
    ASSERT_TRUE(second);

    showSupplier(first);
    showSupplier(second);
    retype(first, "电话编辑框11", "222");
    EXPECT_EQ(clickTool(first, "供应工具条1", "修改"), std::vector<std::string>{});
    retype(second, "快捷编辑框11", "JIA");
    EXPECT_EQ(clickTool(second, "供应工具条1", "修改"), std::vector<std::string>{});
    const auto stored = storedSuppliers();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].phone, "222") << "the second 修改 wrote its stale phone back";
    EXPECT_EQ(stored[0].shortcut, "JIA");

    // Closed, it opens anew on the next choice.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    QWidget* again = chooseSuppliers();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(openCount(kSupplierCaption), 1);
}

// 凭证制作 chosen twice on a voucher of 10 / 10: the amounts made 20 / 20 and modified in the
// first window stay when the 摘要 is changed and modified where the second choice led.
TEST_F(OpenOnceTest, ASecondVoucherWindowIsTheFirstBroughtToTheFront) {
    QPointer<QWidget> first = chooseVoucherMaking();
    ASSERT_TRUE(first);
    ASSERT_TRUE(chooseSuppliers());
    QPointer<QWidget> second = chooseVoucherMaking();
    EXPECT_EQ(second.data(), first.data());
    EXPECT_EQ(openCount(kVoucherCaption), 1);
    ASSERT_TRUE(second);

    const int debit = voucherColumn(accounting::kDebit), credit = voucherColumn(accounting::kCredit);
    auto* grid = rt::find<rt::Grid>(first, "凭证表");
    ASSERT_EQ(grid->text(2, debit), "10");
    grid->setText(2, debit, "20");
    grid->setText(3, credit, "20");
    EXPECT_EQ(clickTool(first, "工具条2", "修改"), std::vector<std::string>{"保存成功"});
    auto* shown = rt::find<rt::Grid>(second, "凭证表");
    shown->setText(2, voucherColumn("摘要"), "差旅备用金");
    EXPECT_EQ(clickTool(second, "工具条2", "修改"), std::vector<std::string>{"保存成功"});

    const auto lines = storedVoucherLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].summary, "差旅备用金");
    EXPECT_EQ(lines[0].debit + lines[1].debit, 20) << "the second 修改 wrote the voucher back as it loaded it";
    EXPECT_EQ(lines[0].credit + lines[1].credit, 20);
}

}  // namespace
