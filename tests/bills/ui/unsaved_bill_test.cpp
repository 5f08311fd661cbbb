// A held purchase bill reopened and changed in the window, as an operator changes it: its
// supplier taken again with 单位按钮 (F2). The change lives in the window until the bill is held
// again; closing the window or showing another bill over it asks first.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/tables.h"
#include "bills/ui/entry/bill_window.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace billstest {
namespace {

class UnsavedBill : public BillsFixture {
protected:
    void SetUp() override {
        BillsFixture::SetUp();
        makeTable(partners::supplierTable());
        addSupplier("S001", "乙工厂");
        addSupplier("S002", "丙工厂");
        bills::HeldBillRecord held;
        held.number = "CG260315t1";
        held.header = "0$乙工厂$S001$主仓库$$张三$$1$401$2026年3月15日$$ ";
        bills::BillLine line(bills::kBillLineColumnCount);
        line[bills::kColGoodsName] = "水杯";
        line[bills::kColQuantity] = "2";
        line[bills::kColAmount] = "20";
        held.content = bills::linesToRowText({line});
        addHeldBill("cgk", held);
        bills::HeldBillRecord other = held;
        other.number = "CG260315t2";
        other.header = "0$丙工厂$S002$主仓库$$张三$$1$401$2026年3月15日$$ ";
        addHeldBill("cgk", other);
        fillModule(bills::BillGroup::Purchases);
        window_ = std::make_unique<bills::BillWindow>(module_);
        reopen("CG260315t1");
    }
    void TearDown() override {
        window_.reset();
        BillsFixture::TearDown();
    }
    void addSupplier(const std::string& code, const std::string& name) {
        partners::SupplierRecord s;
        s.code = code;
        s.name = name;
        append(partners::supplierTable().programPath(), common::RecordCodec<partners::SupplierRecord>::values(s));
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }
    rt::ListBox& list(const char* name) { return *rt::find<rt::ListBox>(window_.get(), name); }
    // The held bill picked from the history list, as a click on it loads it.
    void reopen(const std::string& number) {
        auto* history = rt::find<rt::CheckedListBox>(window_.get(), "历史单据组合框");
        int item = -1;
        for (int i = 0; i < history->count() && item < 0; ++i)
            if (history->itemText(i) == number) item = i;
        if (item < 0) item = history->add(number);
        window_->onHeldResultPick(item);
    }
    // F2, then the supplier picked in the list it opens.
    void takeSupplier(const std::string& name) {
        rt::find<QPushButton>(window_.get(), "单位按钮")->click();
        rt::ListBox& parties = list("单位列表框");
        for (int i = 0; i < parties.count(); ++i)
            if (parties.itemText(i) == name) parties.setCurrent(i);
        window_->onPartyListPick();
    }
    std::string party() { return grid("基本表").text(1, 1); }
    // CG260315t1 as it is held, whatever the case before left in the window.
    void startFromTheHeldBill() {
        const common::UnsavedInputLetGo letGo;
        reopen("CG260315t1");
    }

    std::unique_ptr<bills::BillWindow> window_;
};

TEST_F(UnsavedBill, AReopenedBillHoldsNothingUnsavedUntilItsSupplierChanges) {
    EXPECT_EQ(party(), "乙工厂");
    EXPECT_EQ(grid("物流高级表").rowCount(), 2);
    EXPECT_FALSE(window_->holdsUnsavedInput());
    takeSupplier("丙工厂");
    EXPECT_EQ(party(), "丙工厂");
    EXPECT_EQ(grid("查询表").text(0, 1), "S002");
    EXPECT_TRUE(window_->holdsUnsavedInput());
    // Held again, the change is saved.
    {
        rt::DialogScript script;
        window_->onBillToolbar(bills::BillWindow::kModify);
    }
    EXPECT_FALSE(window_->holdsUnsavedInput());
}

// The changed supplier, the window closed: 否 keeps the window with the change, 是 lets it close.
// A bill whose change was held again closes without a question; so does one the lock or the exit
// has already asked about.
TEST_F(UnsavedBill, ClosingOverAChangedSupplierAsksFirst) {
    struct Case {
        const char* name;
        bool held, letGo;
        int answer;  // 0: no question
        bool closes;
    } cases[] = {
        {"changed, 否", false, false, rt::kNo, false},
        {"changed, 是", false, false, rt::kYes, true},
        {"changed and held again", true, false, 0, true},
        {"changed, let go at the lock", false, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startFromTheHeldBill();
        ASSERT_EQ(party(), "乙工厂");
        takeSupplier("丙工厂");
        if (c.held) {
            rt::DialogScript holding;
            window_->onBillToolbar(bills::BillWindow::kModify);
        }
        rt::DialogScript script;
        if (c.answer) script.answerMessage(c.answer, "以下窗口中有尚未保存的内容：\n商品采购单\n关闭后");
        bool closed = false;
        if (c.letGo) {
            const common::UnsavedInputLetGo letGo;
            closed = window_->close();
        } else {
            closed = window_->close();
        }
        EXPECT_EQ(script.shown().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(closed, c.closes);
        if (!closed) EXPECT_EQ(party(), "丙工厂");
        // Back to the bill as it is held, for the next case.
        if (c.held) {
            rt::DialogScript holding;
            takeSupplier("乙工厂");
            window_->onBillToolbar(bills::BillWindow::kModify);
        }
    }
}

// Showing another bill over the changed supplier asks too: 否 keeps the bill and its change, 是
// shows the other one.
TEST_F(UnsavedBill, ShowingAnotherBillOverAChangedSupplierAsksFirst) {
    struct Road {
        const char* name;
        std::function<void()> take;
        std::function<void()> taken;
    } roads[] = {
        {"a held bill from the history list", [this] { reopen("CG260315t2"); },
         [this] { EXPECT_EQ(rt::find<QLineEdit>(window_.get(), "正在编辑单据框")->text().toStdString(), "CG260315t2"); }},
        {"a document type",
         [this] {
             list("单据类型框").setCurrent(0);
             window_->onBillTypePick();
         },
         [this] { EXPECT_EQ(grid("物流高级表").rowCount(), 1); }},
    };
    for (const auto& road : roads) {
        for (const int answer : {rt::kNo, rt::kYes}) {
            SCOPED_TRACE(std::string(road.name) + (answer == rt::kYes ? " 是" : " 否"));
            startFromTheHeldBill();
            takeSupplier("丙工厂");
            {
                rt::DialogScript script;
                script.answerMessage(answer, "打开其他单据后，未保存的内容会丢失。是否打开其他单据？");
                road.take();
                EXPECT_EQ(script.shown().size(), 1u);
            }
            if (answer == rt::kYes) {
                road.taken();
                EXPECT_FALSE(window_->holdsUnsavedInput());
                continue;
            }
            EXPECT_EQ(rt::find<QLineEdit>(window_.get(), "正在编辑单据框")->text().toStdString(), "CG260315t1");
            EXPECT_EQ(party(), "丙工厂");
            EXPECT_EQ(grid("物流高级表").rowCount(), 2);
            EXPECT_EQ(grid("基本表").text(0, 1), "商品采购");
        }
    }
}

}  // namespace
}  // namespace billstest
