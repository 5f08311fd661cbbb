// The checkout window over a bill window: the opening split, typed amounts, the change in any
// currency, and settling through the posting slot.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <functional>

#include "accounting/accounting.h"
#include "bills/bills_windows.h"
#include "checkout/checkout_windows.h"
#include "common/ui/unsaved_input.h"
#include "checkout/ui/checkout_window.h"
#include "common/core/ini_keys.h"
#include "common/core/reconciliation.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "common/core/year_letters.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/window.h"
#include "support/bill_shop_tables.h"
#include "support/retail_bill.h"
#include "support/temp_dir.h"
#include "support/ui_drive.h"
#include "checkout_slots.h"

namespace {

// What the posting slot was handed, and whether it reports success.
struct PostingRecorder {
    // Counts refused postings too, so a failed attempt followed by a good one leaves 2.
    int calls = 0;
    bool succeed = true;
    // A copy taken at the moment of posting, in fen: 100 yuan reads as 10000. It stays readable
    // after the checkout and the bill window are gone.
    bills::CheckoutAmounts last;
    common::Fen deposit = 0;  // the deposit of the bill handed over
};

class CheckoutWindowTest : public ::testing::Test {
protected:
    // The slots are filled with the real checkout functions first, and then posting and bill
    // printing are replaced by recorders. In the other order fillCheckoutSlots would put the real
    // printBill back over the recorder.
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        ASSERT_TRUE(testsupport::makeBillShop(fx_));
        checkouttest::fillCheckoutSlots();
        bills::billModuleSlots().postBill = [this](bills::BillWindow& w) {
            bills::BillModule& m = bills::billModuleOf(w);
            ++posting_.calls;
            posting_.last = m.document.checkout;
            posting_.deposit = m.document.deposit;
            // The outcome travels through the module's state, not a return value: 1 lets the
            // checkout close, 0 keeps it open for another try.
            m.state.billOperationOk = posting_.succeed ? 1 : 0;
        };
        bills::billModuleSlots().printBill = [this](bills::BillWindow& w) {
            ++printed_;
            printedNote_ = bills::billModuleOf(w).document.checkout.reconcileNote;
        };
    }
    void TearDown() override {
        // The recorders capture the fixture's this pointer, so they must leave the global slots
        // before the fixture is destroyed.
        bills::resetBillModuleSlots();
        rt::setDataRoot("");
    }

    // The tests write their settings before they open a window, so the checkout finds them when it
    // is built. An ASSERT failing here ends this helper, not the calling test.
    void setShopSetting(const std::string& key, const std::string& value) {
        ASSERT_TRUE(common::writeIniKey(rt::dataRoot() + "\\lykt.ini", "", "金额控制", key, value));
    }

    // Runs body on a fresh bill window of the group whose bill is of `type` and amounts to
    // `amount` (freight and deposit as given), with the checkout open over it.
    void withCheckout(bills::BillGroup group, int type, const std::string& amount,
                      const std::function<void(bills::BillWindow&, QWidget&)>& body,
                      const std::function<void(bills::BillWindow&)>& prepare = {}) {
        // Indexed by the group's numeric value, so the order must follow the enum; the empty first
        // entry fills index 0, and a group numbered above 3 would read past the end.
        static const char* const kTypes[] = {"", "1/2/3/4", "5/6/7", "8/9/10/11/12"};
        bool ran = false;
        const int hook = rt::onModalShown("BillWindow", [&](QWidget* w) {
            bills::BillWindow* bill = bills::asBillWindow(w);
            ASSERT_NE(bill, nullptr);
            // The type is set in the state without going through the type list. It has to be in
            // place before openCheckout, as do the amount and whatever prepare enters, because the
            // checkout splits the bill as it finds it on opening.
            bills::billModuleOf(*bill).state.currentBillType = type;
            rt::find<rt::Grid>(w, "窗底表")->setText(0, 3, amount);
            // Runs after the amount is entered and can therefore replace it; the walk-in posting
            // test clears the footer here and builds the total from a real line.
            if (prepare) prepare(*bill);
            bills::billModuleSlots().openCheckout(*bill);
            // openCheckout returns while the checkout is still open, so the window is looked up by
            // its title and driven from here.
            QWidget* checkout = rt::findTopLevelByTitle("结账");
            ASSERT_NE(checkout, nullptr);
            // Focus moves the entry box, and only an active window gets focus events.
            checkout->activateWindow();
            EXPECT_TRUE(drive::waitForActive(checkout));
            body(*bill, *checkout);
            ran = true;
            // Looked up afresh because body may have settled or closed the checkout, and after a
            // flush of deferred deletes the earlier pointer would dangle.
            if (QWidget* left = rt::findTopLevelByTitle("结账")) left->close();
            // A closed checkout is deleted through a deferred event. Handling it now keeps the old
            // window from being found by title when the next case opens its own.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w->close();
        });
        common::ModuleContext ctx = testsupport::billShopContext();
        bills::openBillModule(ctx, group, false, kTypes[static_cast<int>(group)]);
        rt::removeModalHook(hook);
        EXPECT_TRUE(ran);
    }

    // A customer who may buy on credit up to 1000, with 200 on account after bill XS0001.
    static void customerOnCredit(bills::BillWindow& bill) {
        // With these cells filled the credit field is unlocked and takes the whole amount on
        // opening: a sale of 100 starts with credit 100 and cash 0, and the note adds 200 and 100
        // to 300.
        QWidget& b = bills::billWindowWidget(bill);
        auto* panel = rt::find<rt::Grid>(&b, "查询表");
        panel->setText(2, 7, "可");
        panel->setText(2, 9, "1000");
        panel->setText(1, 7, "200");
        // This number appears in the note as the previous bill; without a customer the note leaves
        // that place blank and shows 0 for both balances.
        rt::find<QLabel>(&b, "上次单据框")->setText("XS0001");
        rt::find<QLabel>(&b, "已挂金额标签")->setText("200");
    }
    // Runs body on a fresh bill window of the group, shown and active, with no checkout open.
    void withBill(bills::BillGroup group, const std::function<void(bills::BillWindow&, QWidget&)>& body) {
        static const char* const kTypes[] = {"", "1/2/3/4", "5/6/7", "8/9/10/11/12"};
        bool ran = false;
        const int hook = rt::onModalShown("BillWindow", [&](QWidget* w) {
            bills::BillWindow* bill = bills::asBillWindow(w);
            ASSERT_NE(bill, nullptr);
            // Key presses such as F7 are sent to the bill window itself here, so it is made active
            // before body runs.
            w->activateWindow();
            EXPECT_TRUE(drive::waitForActive(w));
            body(*bill, *w);
            ran = true;
            while (QWidget* left = rt::findTopLevelByTitle("结账")) left->close();
            // Deletes the checkouts just closed while the bill they belong to still exists.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The bill entered goes with the window: let go, as after the exit's question.
            const common::UnsavedInputLetGo letGo;
            w->close();
        });
        bills::openBillModule(testsupport::billShopContext(), group, false, kTypes[static_cast<int>(group)]);
        rt::removeModalHook(hook);
        EXPECT_TRUE(ran);
    }
    // One line of goods G1 as the goods detail leaves it, `quantity` at `price`, and the bill's
    // total with it.
    static void addLineOfG1(bills::BillWindow& bill, int quantity = 1, int price = 120) {
        QWidget& b = bills::billWindowWidget(bill);
        auto* lines = rt::find<rt::Grid>(&b, "物流高级表");
        // The line is built from c_str pointers, so the strings need names that live until the
        // call has finished; temporaries would leave the pointers dangling.
        const std::string q = std::to_string(quantity), p = std::to_string(price);
        const std::string amount = std::to_string(quantity * price);
        lines->setRowTexts(lines->appendRow(), testsupport::retailBillLineCells(
                                                   {"G1", "商品G1", q.c_str(), p.c_str(), amount.c_str(), "60"}));
        auto* footer = rt::find<rt::Grid>(&b, "窗底表");
        // The new amount is added to what the footer already shows, not summed from the lines.
        // With 120 there, 3 pieces at 120 give 12000 + 3 * 120 * 100 = 48000 fen. An empty footer
        // counts as nothing, and an amount entered by hand beforehand stays in the total.
        footer->setText(0, 3, common::fenText(common::toFen(rt::textToNumber(footer->text(0, 3))) + quantity * price * 100));
    }
    // The checkout windows shown.
    static std::vector<QWidget*> checkouts() {
        std::vector<QWidget*> out;
        // A closed window remains a top-level widget until its deferred delete runs, hence the
        // check for visibility. All matches are collected, so a second checkout over the same bill
        // would be noticed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "结账") out.push_back(w);
        return out;
    }
    static std::string text(QWidget& w, const char* name) { return rt::textOf(rt::find<QWidget>(&w, name)); }
    static QLineEdit* box(QWidget& w, const char* name) { return rt::find<QLineEdit>(&w, name); }
    // Types into the entry box over a payment field as a cashier would: focus the field, type.
    static void typeInto(QWidget& w, const char* field, const char* amount) {
        // Focusing the field lays the entry box over it, and the keys then go to that box. With
        // the old text selected the first key replaces it, and the split is worked out again after
        // each key: typing 80 passes through 8.
        box(w, field)->setFocus();
        QLineEdit* entry = box(w, "填数框");
        entry->selectAll();
        drive::type(entry, QString::fromUtf8(amount));
    }
    static void tender(QWidget& w, const char* amount) {
        QLineEdit* t = box(w, "收现框");
        t->selectAll();
        drive::type(t, QString::fromUtf8(amount));
    }
    // Enter in the tender box settles the bill just as the button does, provided the cash tendered
    // is enough.
    static void enterInTender(QWidget& w) { drive::key(box(w, "收现框"), Qt::Key_Return); }

    // Declared before fx_ and so destroyed after it: the session is gone before the folder its
    // tables lie in.
    testsupport::TempDir dir_;
    rt::TableSession fx_;
    PostingRecorder posting_;
    int printed_ = 0;
    std::string printedNote_;
};

TEST_F(CheckoutWindowTest, WalkInRetailSaleSplitsChangesAndSettles) {
    // Caps what may be written off as a gift. Of the 50 left open by typing 50 as cash, the gift
    // takes 10 and the other 40 return to cash, making 90.
    setShopSetting("抹尾限额", "10");
    withCheckout(bills::BillGroup::Sales, 1, "100", [&](bills::BillWindow& bill, QWidget& w) {
        QWidget& billWidget = bills::billWindowWidget(bill);
        auto* toolbar = rt::find<QWidget>(&billWidget, "单据工具条");
        EXPECT_FALSE(toolbar->isEnabled());
        // A sale without a customer has no points, card or credit to draw on, so these fields
        // stand at 0 and refuse typing, while the gift stays open.
        for (const char* locked : {"结账积分金额", "结账储卡金额", "结账挂账金额"}) {
            EXPECT_EQ(text(w, locked), "0") << locked;
            EXPECT_TRUE(box(w, locked)->isReadOnly()) << locked;
        }
        EXPECT_FALSE(box(w, "结账赠送金额")->isReadOnly());
        EXPECT_EQ(text(w, "实际金额"), "100");
        EXPECT_EQ(text(w, "结账现收金额"), "100");
        EXPECT_EQ(text(w, "应收标签"), "应收金额");

        typeInto(w, "结账现收金额", "50");
        EXPECT_EQ(text(w, "结账赠送金额"), "10");
        EXPECT_EQ(text(w, "结账现收金额"), "90");
        // This label repeats the cash part and has to follow when the split corrects the typed
        // amount.
        EXPECT_EQ(text(w, "实际金额1"), "90");

        drive::key(box(w, "填数框"), Qt::Key_Return);  // back to the cash tendered
        tender(w, "100");
        // The change is reckoned from the corrected cash, 100 - 90 = 10, not from the 50 that was
        // typed.
        EXPECT_EQ(text(w, "找零框"), "10");
        EXPECT_EQ(text(w, "实收框"), "100");
        drive::click(rt::find<QPushButton>(&w, "结帐按钮"), Qt::LeftButton);
        ASSERT_EQ(posting_.calls, 1);
        EXPECT_EQ(posting_.last.receivable, 10000);
        EXPECT_EQ(posting_.last.cash, 9000);
        // Cash and gift together make up the receivable, 9000 + 1000 = 10000 fen, which leaves
        // nothing for the three other parts.
        EXPECT_EQ(posting_.last.gift, 1000);
        EXPECT_EQ(posting_.last.credit + posting_.last.card + posting_.last.points, 0);
        EXPECT_FALSE(w.isVisible());
        // Settling hides the window at once, but it is destroyed here. From this point w refers to
        // a deleted widget; the toolbar belongs to the bill window and is still valid.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(rt::findTopLevelByTitle("结账"), nullptr);
        EXPECT_TRUE(toolbar->isEnabled());
    });
}

TEST_F(CheckoutWindowTest, ClosingTheBillWithTheCheckoutStillOpenClosesBoth) {
    bool ran = false;
    // Drives the window with a hook of its own because withCheckout closes the checkout before the
    // bill, and here the bill has to go first.
    const int hook = rt::onModalShown("BillWindow", [&](QWidget* w) {
        bills::BillWindow* bill = bills::asBillWindow(w);
        ASSERT_NE(bill, nullptr);
        rt::find<rt::Grid>(w, "窗底表")->setText(0, 3, "100");
        bills::billModuleSlots().openCheckout(*bill);
        ASSERT_NE(rt::findTopLevelByTitle("结账"), nullptr);
        ran = true;
        w->close();   // the checkout stays open over it
    });
    bills::openBillModule(testsupport::billShopContext(), bills::BillGroup::Sales, false, "1/2/3/4");
    rt::removeModalHook(hook);
    EXPECT_TRUE(ran);
    // The leftover checkout is looked for after the deferred deletes have run; before that a
    // window already closed could still be found.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rt::findTopLevelByTitle("结账"), nullptr);
    EXPECT_EQ(posting_.calls, 0);
}

TEST_F(CheckoutWindowTest, PointsPayOnlyWithinTheLevelsPointsPeriod) {
    // A customer with points worth 30 whose level allows points in March 2026.
    auto customer = [](const std::string& billDate) {
        // The date is captured by value: the returned function is called after the parameter it
        // came from has gone.
        return [billDate](bills::BillWindow& bill) {
            QWidget& w = bills::billWindowWidget(bill);
            rt::find<rt::Grid>(&w, "基本表")->setText(0, 5, billDate);
            rt::Grid* panel = rt::find<rt::Grid>(&w, "查询表");
            // Points worth 30, the permission mark and the first and last day of the period. The
            // bill's date is compared with that period when the checkout opens.
            panel->setText(1, 9, "30");
            panel->setText(0, 11, "可");
            panel->setText(1, 11, "2026-03-01");
            panel->setText(2, 11, "2026-03-31");
        };
    };
    const struct {
        const char* date;
        bool open;
    } cases[] = {{"2026-03-31", true}, {"2026-04-01", false}, {"2026-02-28", false}, {"", false}};
    // The last day still counts, while the day after it, a day before the start and an empty date
    // all close the points. When open they pay 30 of the 100 and cash takes 70; when closed cash
    // takes the whole 100.
    for (const auto& c : cases) {
        withCheckout(
            bills::BillGroup::Sales, 1, "100",
            [&](bills::BillWindow&, QWidget& w) {
                EXPECT_EQ(text(w, "结账积分金额"), c.open ? "30" : "0") << c.date;
                EXPECT_EQ(box(w, "结账积分金额")->isReadOnly(), !c.open) << c.date;
                EXPECT_EQ(text(w, "结账现收金额"), c.open ? "70" : "100") << c.date;
            },
            customer(c.date));
    }
}

TEST_F(CheckoutWindowTest, DepositIsCountedOnceAndAFailedPostingKeepsTheWindow) {
    withCheckout(
        bills::BillGroup::Sales, 2, "100",
        [&](bills::BillWindow&, QWidget& w) {
            // The amount due is what the deposit leaves, 100 - 30 = 70, and cash opens with it.
            // The total still shows 100, and the posting later gets that full 100 as its
            // receivable.
            EXPECT_EQ(text(w, "结账应收金额"), "70");
            EXPECT_EQ(text(w, "结账定金金额"), "30");
            EXPECT_EQ(text(w, "结账现收金额"), "70");
            EXPECT_EQ(text(w, "实际金额"), "100");

            drive::click(rt::find<QPushButton>(&w, "按钮4"), Qt::LeftButton);
            // Printed twice to show that the note is built anew each time; if it were appended to
            // the one before, the text kept from the second print would be longer.
            drive::click(rt::find<QPushButton>(&w, "按钮4"), Qt::LeftButton);
            EXPECT_EQ(printed_, 2);
            EXPECT_EQ(printedNote_, "\r\n上次单据号：，上次应收账：0元，应收账累计：0元，\r\n");
            EXPECT_EQ(posting_.calls, 0);

            // A refused posting must lose nothing: the window stays with the same split, and the
            // second click settles from it without any retyping.
            posting_.succeed = false;
            drive::click(rt::find<QPushButton>(&w, "结帐按钮"), Qt::LeftButton);
            EXPECT_EQ(posting_.calls, 1);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(text(w, "结账现收金额"), "70");
            EXPECT_EQ(text(w, "结账定金金额"), "30");

            posting_.succeed = true;
            drive::click(rt::find<QPushButton>(&w, "结帐按钮"), Qt::LeftButton);
            EXPECT_EQ(posting_.calls, 2);
            // The receivable handed over includes the deposit: 7000 of cash and 3000 already
            // received make 10000. Handing over 7000 here would take the deposit off twice.
            EXPECT_EQ(posting_.last.receivable, 10000);
            EXPECT_EQ(posting_.last.cash, 7000);
            EXPECT_FALSE(w.isVisible());
        },
        [](bills::BillWindow& bill) {
            rt::find<QLineEdit>(&bills::billWindowWidget(bill), "定金金额框")->setText("30");
        });
}

// Cash typed over what is due after the deposit would have to come out of the deposit, money the
// order already received: it is refused with a message and the fields are back where the typing
// began.
TEST_F(CheckoutWindowTest, CashOverWhatIsDueAfterTheDepositIsRefused) {
    withCheckout(
        bills::BillGroup::Sales, 2, "100",
        [&](bills::BillWindow&, QWidget& w) {
            {
                // The script must exist before the typing, because the message comes up in the
                // middle of it: 8 is within the 70 due and is accepted, 80 is not.
                rt::DialogScript script;
                typeInto(w, "结账现收金额", "80");
                EXPECT_EQ(script.shownTexts(),
                          std::vector<std::string>{"定金已收，不能冲减：输入金额超过定金以外的应付金额"});
            }
            // The "8" before the refused key had moved the rest into the gift; that is undone too.
            EXPECT_EQ(text(w, "结账定金金额"), "30");
            EXPECT_EQ(text(w, "结账现收金额"), "70");
            EXPECT_EQ(text(w, "结账赠送金额"), "0");
            // The entry box lies over the cash field and has to go back with it, or it would show
            // an amount that the split does not hold.
            EXPECT_EQ(text(w, "填数框"), "70");
            // The window stays usable after a refusal: the exact amount is accepted key by key,
            // and the posting gets 3000 of deposit and 7000 of cash.
            typeInto(w, "结账现收金额", "70");
            drive::click(rt::find<QPushButton>(&w, "结帐按钮"), Qt::LeftButton);
            ASSERT_EQ(posting_.calls, 1);
            EXPECT_EQ(posting_.last.deposit, 3000);
            EXPECT_EQ(posting_.last.cash, 7000);
        },
        [](bills::BillWindow& bill) {
            rt::find<QLineEdit>(&bills::billWindowWidget(bill), "定金金额框")->setText("30");
        });
}

// The refused key leaves every field of the split as it stood before the typing began, on the
// sales and the purchase side, however many keys had been taken before it.
TEST_F(CheckoutWindowTest, ARefusedAmountLeavesTheSplitAsItWasBeforeTheTyping) {
    struct Case {
        bills::BillGroup group;
        int type;
        const char* amount;
        const char* field;
        const char* typed;
        std::vector<std::string> opening;  // 积分, 储卡, 挂账, 赠送, 定金, 现收
    };
    // 客户订货 of 75 with 30 received, its card paying the 45 due; 采购订货 of 50 with 30 paid.
    const Case cases[] = {
        {bills::BillGroup::Sales, 2, "75", "结账现收金额", "75", {"0", "45", "0", "0", "30", "0"}},
        {bills::BillGroup::Sales, 2, "75", "结账储卡金额", "450", {"0", "45", "0", "0", "30", "0"}},
        {bills::BillGroup::Purchases, 5, "50", "结账现收金额", "35", {"", "", "0", "0", "30", "20"}},
        {bills::BillGroup::Purchases, 5, "50", "结账挂账金额", "125", {"", "", "0", "0", "30", "20"}},
    };
    // The order has to match that of the opening values in each case, since the two lists are
    // compared position by position.
    const char* const fields[] = {"结账积分金额", "结账储卡金额", "结账挂账金额", "结账赠送金额", "结账定金金额",
                                  "结账现收金额"};
    // The typed texts have accepted beginnings of different lengths. Against 45 due, 7 passes and
    // 75 is refused, while 4 and 45 pass and 450 is refused; against 20 due, 3 passes before 35,
    // and 1 and 12 pass before 125.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed + " on " + c.amount);
        withCheckout(
            c.group, c.type, c.amount,
            [&](bills::BillWindow&, QWidget& w) {
                std::vector<std::string> shown;
                for (const char* f : fields) shown.push_back(text(w, f));
                // Checked before any typing, so that the later comparison is made against the
                // split the case describes. On the purchase side points and card are empty, not 0.
                ASSERT_EQ(shown, c.opening);
                {
                    rt::DialogScript script;
                    script.answerMessage(rt::kOk, checkout::kDepositKeptMessage);
                    typeInto(w, c.field, c.typed);
                    // A field that had taken no keys at all would also look unchanged; the
                    // consumed answer proves that the refusal really came up.
                    EXPECT_EQ(script.pending(), 0) << "nothing was refused";
                }
                shown.clear();
                for (const char* f : fields) shown.push_back(text(w, f));
                EXPECT_EQ(shown, c.opening);
                EXPECT_EQ(text(w, "填数框"), text(w, c.field));
                EXPECT_EQ(text(w, "实际金额1"), text(w, "结账现收金额"));
            },
            [](bills::BillWindow& bill) {
                QWidget& b = bills::billWindowWidget(bill);
                rt::find<QLineEdit>(&b, "定金金额框")->setText("30");
                // More than the 45 due on the sale, so the card covers all of it and cash opens at
                // 0. The purchase cases get the same cell, but their card field stays empty.
                rt::find<rt::Grid>(&b, "查询表")->setText(1, 1, "100");  // the card's balance
            });
    }
}

// A bill has one checkout. F7 while it is open (the bill window in front, as after a click on its
// caption) brings that checkout to the front instead of opening a second one over the same bill,
// and the bill keeps its number.
TEST_F(CheckoutWindowTest, F7WithTheCheckoutOpenBringsItToTheFront) {
    withBill(bills::BillGroup::Sales, [&](bills::BillWindow& bill, QWidget& w) {
        addLineOfG1(bill);
        drive::key(&w, Qt::Key_F7);
        ASSERT_EQ(checkouts().size(), 1u);
        // Goes null if the checkout is deleted, so replacing the window would make the comparison
        // below fail instead of reading a dead pointer.
        QPointer<QWidget> first = checkouts().front();
        EXPECT_TRUE(drive::waitForActive(first));
        // Read after the first F7, when the bill must have its number; the later presses may not
        // give it another.
        const std::string number = rt::find<rt::Grid>(&w, "基本表")->text(0, 3);
        ASSERT_FALSE(number.empty());
        // The first round presses the key and the second picks the menu entry, since both roads
        // must lead to the same window. Comparing the whole list checks at once that there is one
        // checkout and that it is the first one.
        for (int press = 0; press < 2; ++press) {
            w.activateWindow();
            ASSERT_TRUE(drive::waitForActive(&w));
            if (press == 0) drive::key(&w, Qt::Key_F7);
            else emit rt::find<rt::PopupMenu>(&w, "主要操作")->chosenItem(0);  // 结账
            ASSERT_EQ(checkouts(), std::vector<QWidget*>{first.data()}) << press;
            EXPECT_TRUE(drive::waitForActive(first)) << press;
            EXPECT_EQ(rt::find<rt::Grid>(&w, "基本表")->text(0, 3), number) << press;
        }
        drive::click(rt::find<QPushButton>(first.data(), "结帐按钮"), Qt::LeftButton);
        // A single posting after three requests for the checkout shows that no second window was
        // left to settle the same bill.
        EXPECT_EQ(posting_.calls, 1);
    });
}

// The whole road of an order's deposit, typed and clicked as the operator does: typed into the
// footer, written with the executed order, shown again when the order is picked, and taken off
// what is still due when it is settled.
TEST_F(CheckoutWindowTest, AnOrdersTypedDepositIsRecordedShownAgainAndTakenOffAtSettlement) {
    // The order's date below is that of the fixed clock, so the result does not depend on the day
    // the test is run.
    rt::setClockForTests([] { return rt::DateTime{2026, 5, 10, 9, 0, 0}; });
    // Sized to the full column count first, because the columns are then filled by index.
    bills::BillLine line(bills::kBillLineColumnCount);
    line[bills::kColGoodsName] = "帆布包";
    line[bills::kColColour] = "本色";
    line[bills::kColSize] = "均码";
    line[bills::kColMatrixRow] = line[bills::kColMatrixCol] = line[bills::kColConversion] = "1";
    // The figures must agree with one another: 2 pieces at 50 give the amount of 100 that the
    // checkout later shows as the total.
    line[bills::kColQuantity] = line[bills::kColBaseQuantity] = "2";
    line[bills::kColUnitPrice] = "50";
    line[bills::kColAmount] = "100";
    bills::HeldBillRecord order;
    order.date = {2026, 5, 10};
    order.number = "XD260510t1";
    order.header = "2$默认$$主仓库$$张三$$1$401$2026年5月10日$$ ";
    order.content = bills::linesToRowText({line});
    order.party = "默认";
    order.expiry = {2026, 5, 20};
    common::TableStore<bills::HeldBillRecord> held(fx_, bills::heldBillTable().programPath(), "");
    ASSERT_TRUE(held.append(order));
    ASSERT_TRUE(testsupport::makeDepositBooks(fx_));
    // Closes the fixture's tables so that the bill window can open them and read the order just
    // written.
    fx_.closeAll();

    bool ran = false;
    const int hook = rt::onModalShown("BillWindow", [&](QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(drive::waitForActive(w));
        auto* toolbar = rt::find<rt::ToolBar>(w, "单据工具条");
        rt::Grid* footer = rt::find<rt::Grid>(w, "窗底表");
        // The buttons are pressed by position, and their captions change with the state of the
        // bill; checking the caption first makes sure the right action is clicked.
        ASSERT_EQ(toolbar->caption(0), "执行订货");
        drive::typeIntoCell(footer, 1, 1, "30");
        // The deposit is kept in two places, the footer cell and this box. Typing into the cell
        // has to reach the box, from which the checkout takes it.
        EXPECT_EQ(box(*w, "定金金额框")->text(), "30");
        {
            rt::DialogScript script;
            toolbar->click(0);
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"处理成功"});
        }
        // A separate session reads what the window has written to the tables, independently of
        // what the window shows. It is closed again before the window goes on working.
        rt::TableSession look;
        common::TableStore<common::ReconciliationRecord> rows(look, common::moneyInReconcileTable().programPath(), "");
        const auto deposits = rows.list();
        ASSERT_EQ(deposits.size(), 1u);
        EXPECT_EQ(deposits[0].docNo, "XD260510t1");
        // The tables hold yuan, so the deposit reads 30 here, while the posting recorder further
        // down gets the same money as 3000 fen.
        EXPECT_EQ(deposits[0].cash, 30);
        common::TableStore<bills::HeldBillRecord> stored(look, bills::heldBillTable().programPath(), "");
        EXPECT_EQ(stored.list().at(0).deposit, 30);
        // The money is in the books from the day it changed hands.
        EXPECT_EQ(testsupport::bookedLines(look), (std::vector<testsupport::BookedLine>{
                                                      {"现金", "", 30, 0}, {"其他应付款", "定金", 0, 30}}));
        look.closeAll();

        rt::Grid* inPeriod = rt::find<rt::Grid>(w, "期内表格");
        // Two rows are the heading and the one order, which is therefore row 1.
        ASSERT_EQ(inPeriod->rowCount(), 2);
        EXPECT_EQ(inPeriod->text(1, 4), "30");
        rt::find<rt::TabControl>(w, "综合选择夹")->setCurrentPage(3);
        inPeriod->setCursor(1, 1);
        // The cell's rectangle is in the grid's coordinates but the mouse event goes to its
        // viewport, so the point is converted; unconverted, the click could land on another cell.
        drive::doubleClick(inPeriod->viewport(), Qt::LeftButton, {},
                           inPeriod->viewport()->mapFrom(inPeriod, inPeriod->cellRect(1, 1).center()));
        // The footer and the box are filled from the stored order this time, not from the typing,
        // which shows that the deposit survived the round trip.
        EXPECT_EQ(footer->text(1, 1), "30");
        EXPECT_EQ(box(*w, "定金金额框")->text(), "30");
        ASSERT_EQ(toolbar->caption(1), "结账");

        toolbar->click(1);
        QWidget* checkout = rt::findTopLevelByTitle("结账");
        ASSERT_NE(checkout, nullptr);
        checkout->activateWindow();
        EXPECT_TRUE(drive::waitForActive(checkout));
        // 100 in total less the 30 received leaves 70 due, and cash opens with exactly that.
        EXPECT_EQ(text(*checkout, "实际金额"), "100");
        EXPECT_EQ(text(*checkout, "结账定金金额"), "30");
        EXPECT_EQ(text(*checkout, "结账应收金额"), "70");
        EXPECT_EQ(text(*checkout, "结账现收金额"), "70");
        drive::click(rt::find<QPushButton>(checkout, "结帐按钮"), Qt::LeftButton);
        ASSERT_EQ(posting_.calls, 1);
        // The deposit is handed over twice, in the bill itself and in the checkout amounts, and
        // the two must agree.
        EXPECT_EQ(posting_.deposit, 3000);
        EXPECT_EQ(posting_.last.receivable, 10000);
        EXPECT_EQ(posting_.last.cash, 7000);
        EXPECT_EQ(posting_.last.deposit, 3000);
        // Set after the checks, so an ASSERT failing earlier in the hook leaves it false and the
        // test fails at the end as well.
        ran = true;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w->close();
    });
    bills::openBillModule(testsupport::billShopContext(), bills::BillGroup::Sales, false, "1/2/3/4");
    rt::removeModalHook(hook);
    // The clock is shared by the whole test program; left fixed, it would give later tests the
    // wrong day.
    rt::setClockForTests(nullptr);
    EXPECT_TRUE(ran);
}

TEST_F(CheckoutWindowTest, PartsThatDoNotAddUpOrAShortTenderPostNothing) {
    withCheckout(bills::BillGroup::Sales, 1, "123456.78", [&](bills::BillWindow&, QWidget& w) {
        // A long amount with odd fen shows whether the text, the sum and the posting keep each
        // digit: it must arrive as 12345678 fen.
        EXPECT_EQ(text(w, "结账现收金额"), "123456.78");
        {
            // A split changed behind the entry box no longer adds up.
            box(w, "结账现收金额")->setText("100");
            // Setting the text from code does not rebalance the other parts, so 100 stands against
            // a receivable of 123456.78. Settling must add the parts up again instead of relying
            // on the fields.
            rt::DialogScript script;
            script.answerMessage(rt::kOk, "付款合计与应收金额不符");
            drive::click(rt::find<QPushButton>(&w, "结帐按钮"), Qt::LeftButton);
            EXPECT_EQ(posting_.calls, 0);
            EXPECT_TRUE(w.isVisible());
        }
        // Puts the split right again, so that the next refusals can come from the tender alone.
        box(w, "结账现收金额")->setText("123456.78");
        {
            auto* currency = rt::find<rt::ComboBox>(&w, "货币单位组合框");
            EXPECT_EQ(currency->current(), 0);
            tender(w, "100");
            rt::DialogScript script;
            // The reference currency: a short tender shows no change and warns on Enter.
            script.answerMessage(rt::kOk, "支付量不够，尚差123356.78元");
            // A short tender leaves the change empty instead of showing a negative amount. The
            // message names what is missing, 123456.78 - 100 = 123356.78.
            EXPECT_EQ(text(w, "找零框"), "");
            enterInTender(w);
            EXPECT_EQ(posting_.calls, 0);
        }
        tender(w, "123456.78");
        // An exact tender shows 0, which differs from the empty box of a short one, and Enter then
        // posts.
        EXPECT_EQ(text(w, "找零框"), "0");
        enterInTender(w);
        ASSERT_EQ(posting_.calls, 1);
        EXPECT_EQ(posting_.last.receivable, 12345678);
        EXPECT_EQ(posting_.last.cash, 12345678);
    });
}

TEST_F(CheckoutWindowTest, ChangeInASecondCurrency) {
    setShopSetting("货币名称", "元|美元");
    // Names and rates are matched by position: the second currency is worth 6.8 of the first, so
    // the bill of 68 comes to 10 of it. A tender of 9 is 1 short, and 10 is exact.
    setShopSetting("货币比例", "1|6.8");
    withCheckout(bills::BillGroup::Sales, 1, "68", [&](bills::BillWindow&, QWidget& w) {
        auto* currency = rt::find<rt::ComboBox>(&w, "货币单位组合框");
        ASSERT_EQ(currency->items(), (std::vector<std::string>{"元", "美元"}));
        EXPECT_EQ(text(w, "标签3"), "元");
        currency->setCurrent(1);
        tender(w, "9");
        {
            rt::DialogScript script;
            script.answerMessage(rt::kOk, "支付量不够，尚差1美元");
            // Emitting chosen stands for the operator's pick from the list, and it is this signal
            // that brings up the warning. An empty script afterwards proves that it came.
            emit currency->chosen(1);
            EXPECT_EQ(script.pending(), 0);
        }
        tender(w, "10");
        emit currency->chosen(1);
        EXPECT_EQ(text(w, "找零框"), "0");
    });
}

TEST_F(CheckoutWindowTest, EntryBoxWalksTheFieldsAndTheMessageFollowsTheCredit) {
    withCheckout(
        bills::BillGroup::Sales, 1, "100",
        [&](bills::BillWindow&, QWidget& w) {
            EXPECT_FALSE(box(w, "结账挂账金额")->isReadOnly());
            EXPECT_EQ(text(w, "结账挂账金额"), "100");
            EXPECT_EQ(text(w, "结账现收金额"), "0");
            typeInto(w, "结账现收金额", "40");
            // Cash of 40 is taken out of the credit, which drops from 100 to 60, so the parts
            // still add up.
            EXPECT_EQ(text(w, "结账挂账金额"), "60");
            QLineEdit* entry = box(w, "填数框");
            // Up moves the entry box from cash to the gift and then to the credit, without
            // stopping at the deposit. The box takes the geometry of the field it covers, so
            // comparing geometries tells which field is being edited.
            drive::key(entry, Qt::Key_Up);
            EXPECT_EQ(entry->geometry(), box(w, "结账赠送金额")->geometry());
            drive::key(entry, Qt::Key_Up);
            EXPECT_EQ(entry->geometry(), box(w, "结账挂账金额")->geometry());
            EXPECT_EQ(entry->text(), "60");
            // Enter leaves the entry box for the cash tendered; Right goes back to the gift.
            drive::key(entry, Qt::Key_Return);
            EXPECT_TRUE(box(w, "收现框")->hasFocus());
            EXPECT_FALSE(entry->isVisible());
            drive::key(box(w, "收现框"), Qt::Key_Right);
            EXPECT_TRUE(entry->isVisible());
            EXPECT_EQ(entry->geometry(), box(w, "结账赠送金额")->geometry());
            // Settling at once, by Enter on the button: the note shows the balance with the new credit.
            rt::find<QPushButton>(&w, "结帐按钮")->setFocus();
            drive::key(rt::find<QPushButton>(&w, "结帐按钮"), Qt::Key_Return);
            ASSERT_EQ(posting_.calls, 1);
            EXPECT_EQ(posting_.last.credit, 6000);
            // The balance in the note is the 200 on account plus the 60 left on credit, not the
            // 100 the window opened with.
            EXPECT_EQ(posting_.last.reconcileNote, "\r\n上次单据号：XS0001，上次应收账：200元，应收账累计：260元，\r\n");
        },
        customerOnCredit);
}

// The note follows the amount as it is typed: the entry box takes the focus before the first key,
// so a note rebuilt on focus changes alone would name the balance of the amount before.
TEST_F(CheckoutWindowTest, TheNoteFollowsEachChangeOfTheCredit) {
    withCheckout(
        bills::BillGroup::Sales, 1, "100",
        [&](bills::BillWindow&, QWidget& w) {
            // Reads the box anew at each call, so each check sees the text as it stands at that
            // moment.
            const auto note = [&] { return text(w, "正式提示信息框"); };
            EXPECT_EQ(note(), "\r\n上次单据号：XS0001，上次应收账：200元，应收账累计：300元，\r\n");
            typeInto(w, "结账挂账金额", "60");
            EXPECT_TRUE(box(w, "填数框")->hasFocus());
            EXPECT_EQ(text(w, "结账挂账金额"), "60");
            // Here the focus is still in the entry box, so the new balance of 260 cannot come from
            // leaving the field.
            EXPECT_EQ(note(), "\r\n上次单据号：XS0001，上次应收账：200元，应收账累计：260元，\r\n");
            // A credit the split rebalances from another field moves the note too.
            typeInto(w, "结账现收金额", "75");
            EXPECT_EQ(text(w, "结账挂账金额"), "25");
            // Cash of 75 leaves 25 on credit, and 200 + 25 = 225, although the credit field itself
            // was not touched.
            EXPECT_EQ(note(), "\r\n上次单据号：XS0001，上次应收账：200元，应收账累计：225元，\r\n");
        },
        customerOnCredit);
}

TEST_F(CheckoutWindowTest, DetailPaneToggles) {
    withCheckout(bills::BillGroup::Sales, 1, "10", [&](bills::BillWindow&, QWidget& w) {
        auto* toggle = rt::find<QPushButton>(&w, "按钮2");
        auto* pane = rt::find<QWidget>(&w, "外形框2");
        // The right edge of a QRect is its left plus its width minus one, hence the + 1. The
        // window opens with the pane shown, 8 pixels past it, and when folded ends 16 pixels past
        // the toggle.
        EXPECT_EQ(w.width(), pane->geometry().right() + 1 + 8);
        drive::click(toggle, Qt::LeftButton);
        EXPECT_EQ(toggle->text(), "<");
        EXPECT_EQ(w.width(), toggle->geometry().right() + 1 + 16);
        drive::click(toggle, Qt::LeftButton);
        EXPECT_EQ(toggle->text(), ">");
        EXPECT_EQ(w.width(), pane->geometry().right() + 1 + 8);
    });
}

// The receipt's messages come and go; the checkout stays the window in front of the bill.
TEST_F(CheckoutWindowTest, TheCheckoutStaysInFrontOfTheBillAfterTheReceipt) {
    withCheckout(bills::BillGroup::Sales, 1, "10", [&](bills::BillWindow& bill, QWidget& w) {
        QWidget& billWidget = bills::billWindowWidget(bill);
        ASSERT_NE(w.windowHandle(), nullptr);
        // The transient parent is what tells the window system to keep the checkout above the
        // bill; the native handle is checked first because it exists only once the window has been
        // created.
        EXPECT_EQ(w.windowHandle()->transientParent(), billWidget.windowHandle());
        // receiptPrinter gives a reference to a shared function, so a copy is kept and put back.
        // The replacement refers to locals of this test and must not outlast it.
        const auto kept = checkout::CheckoutWindow::receiptPrinter();
        checkout::CheckoutWindow::receiptPrinter() = [&](checkout::CheckoutWindow&) {
            billWidget.activateWindow();   // as a message box closing over the bill leaves it
            drive::waitForActive(&billWidget);
        };
        drive::click(rt::find<QPushButton>(&w, "按钮3"), Qt::LeftButton);
        checkout::CheckoutWindow::receiptPrinter() = kept;
        EXPECT_TRUE(drive::waitForActive(&w));
        EXPECT_EQ(QApplication::activeWindow(), &w);
    });
}

TEST_F(CheckoutWindowTest, ClosingWithoutSettlingPostsNothingAndGivesTheToolbarBack) {
    withCheckout(bills::BillGroup::Sales, 1, "100", [&](bills::BillWindow& bill, QWidget& w) {
        // Fetched from the bill window before the checkout closes, because it is needed after w
        // has been deleted.
        auto* toolbar = rt::find<QWidget>(&bills::billWindowWidget(bill), "单据工具条");
        EXPECT_FALSE(toolbar->isEnabled());
        w.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(rt::findTopLevelByTitle("结账"), nullptr);
        EXPECT_TRUE(toolbar->isEnabled());
        EXPECT_EQ(posting_.calls, 0);
    });
}

TEST_F(CheckoutWindowTest, NothingToPayDisablesTheSplitAndPurchaseCaptionsDiffer) {
    withCheckout(bills::BillGroup::Sales, 1, "0", [&](bills::BillWindow&, QWidget& w) {
        // With an amount of 0 there is nothing to split, so the fields and the settle button are
        // disabled instead of posting an empty payment.
        EXPECT_EQ(text(w, "实际金额"), "0");
        EXPECT_FALSE(rt::find<QPushButton>(&w, "结帐按钮")->isEnabled());
        EXPECT_FALSE(box(w, "结账现收金额")->isEnabled());
    });
    withCheckout(bills::BillGroup::Purchases, 5, "100", [&](bills::BillWindow&, QWidget& w) {
        EXPECT_EQ(text(w, "应收标签"), "应付金额");
        EXPECT_EQ(text(w, "赠送标签"), "受赠金额");
        EXPECT_EQ(text(w, "收现标签"), "付现");
        EXPECT_EQ(text(w, "结账积分金额"), "");
        EXPECT_EQ(text(w, "结账储卡金额"), "");
        // Without a deposit an amount that is too large is cut to the payable and not refused: 25
        // is accepted, and 250 becomes 100, in the entry box as well as in the field. Cash then
        // has nothing left to pay.
        typeInto(w, "结账挂账金额", "250");
        EXPECT_EQ(text(w, "填数框"), "100");
        EXPECT_EQ(text(w, "结账挂账金额"), "100");
        EXPECT_EQ(text(w, "结账现收金额"), "0");
    });
}

}  // namespace

namespace {

// The checkout and the bill module's own posting together: the row the cashier hand-over reads.
class CheckoutPostingTest : public CheckoutWindowTest {
protected:
    // The base set-up installs the recorders and the reset removes them, but it empties the
    // checkout slots too, so these are filled a second time. The posting recorder therefore stays
    // at 0 calls in these tests.
    void SetUp() override {
        CheckoutWindowTest::SetUp();
        bills::resetBillModuleSlots();  // the real posting
        checkouttest::fillCheckoutSlots();
        rt::createFolder("hsk");
        ASSERT_TRUE(testsupport::makeTables(
            fx_, {&goods::goodsTable(), &partners::supplierTable(), &accounting::voucherLineTable()}));
        ASSERT_TRUE(fx_.open(goods::goodsTable().programPath(), ""));
        ASSERT_TRUE(fx_.appendBlank());
        // Five pieces worth 300 in warehouse 401, the code in the field names. That is 60 a piece,
        // the figure addLineOfG1 gives its line, and enough stock for the quantities sold here.
        ASSERT_TRUE(fx_.replace({{goods::kGoodsCode, rt::Value("G1")}, {goods::kGoodsFlags, rt::Value("0|0|0")},
                                 {"K401数量", rt::Value("5")}, {"K401金额", rt::Value("300")},
                                 {goods::kGoodsTotalQuantity, rt::Value("5")},
                                 {goods::kGoodsTotalAmount, rt::Value("300")}}));
        fx_.closeAll();
    }

    // What the postings have written: the kept bills of the year, the reconciliation rows, the
    // voucher lines and G1's stock.
    struct Written {
        int kept = 0, reconciliations = 0, voucherLines = 0;
        std::string stock;
        // Compares all four values, so a refused settlement that changed only the stock would be
        // noticed too. The output operator lets a failing comparison show readable figures.
        bool operator==(const Written&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Written& w) {
            return out << w.kept << " kept, " << w.reconciliations << " reconciliations, " << w.voucherLines
                       << " voucher lines, stock " << w.stock;
        }
    };
    Written written() {
        Written out;
        rt::TableSession s;
        const std::string kept = bills::keptHeaderPath("xsk", common::yearToLetters(rt::today().year));
        // The year's table of kept bills may not exist before the first posting; in that case the
        // count stays 0.
        if (rt::exists(kept) && s.open(kept, "")) out.kept = s.recordCount();
        if (s.open(common::moneyInReconcileTable().programPath(), "")) out.reconciliations = s.recordCount();
        if (s.open(accounting::voucherLineTable().programPath(), "")) out.voucherLines = s.recordCount();
        // The goods table holds the single row for G1, so its first record is the one wanted.
        if (s.open(goods::goodsTable().programPath(), "") && s.first()) out.stock = s.read("K401数量").text();
        s.closeAll();
        return out;
    }
};

// The checkout settles the bill it opened on. Posted by another road since, deleted or changed in
// the bill window beside it, that bill is not there to settle: 结帐 says so and writes nothing.
TEST_F(CheckoutPostingTest, ACheckoutWhoseBillWasPostedDeletedOrChangedSinceWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(bills::BillWindow&, QWidget&)> meanwhile;
        const char* message;
        bool postedMeanwhile;
    };
    const Case cases[] = {
        {"posted by another road",
         [](bills::BillWindow& bill, QWidget&) {
             bills::BillModule& m = bills::billModuleOf(bill);
             m.document.checkout = {};
             // The whole amount in cash, 1 piece at 120 = 12000 fen, so the payment adds up and
             // the posting succeeds without the checkout window taking part.
             m.document.checkout.receivable = m.document.checkout.cash = 12000;
             rt::DialogScript script;
             bills::billModuleSlots().postBill(bill);
             EXPECT_EQ(m.state.billOperationOk, 1) << testing::PrintToString(script.shownTexts());
         },
         bills::kBillPostedSinceMessage, true},
        {"its held copy deleted",
         [](bills::BillWindow& bill, QWidget& w) {
             const std::string number = rt::find<QLineEdit>(&w, "正在编辑单据框")->text().toStdString();
             bills::BillModule& m = bills::billModuleOf(bill);
             ASSERT_TRUE(bills::deleteBill(m, number).ok);
             // The deletion went through the module's own session; its tables are closed before
             // the counts are read through another one.
             m.session.closeAll();
         },
         bills::kBillDeletedSinceMessage, false},
        {"a line's quantity changed",
         [](bills::BillWindow&, QWidget& w) {
             // The cells and the footer are changed together, 2 pieces at 120 = 240, so the bill
             // is consistent in itself. What gives the change away is the difference from the bill
             // the checkout opened on.
             auto* lines = rt::find<rt::Grid>(&w, "物流高级表");
             lines->setText(1, bills::kColQuantity, "2");
             lines->setText(1, bills::kColBaseQuantity, "2");
             lines->setText(1, bills::kColAmount, "240");
             rt::find<rt::Grid>(&w, "窗底表")->setText(0, 3, "240");
         },
         bills::kBillChangedSinceMessage, false},
        {"a line added", [](bills::BillWindow& bill, QWidget&) { addLineOfG1(bill, 3); },
         bills::kBillChangedSinceMessage, false},
    };
    int sequence = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run one after another on the same tables, so each needs a bill number of its
        // own.
        ++sequence;
        withBill(bills::BillGroup::Sales, [&](bills::BillWindow& bill, QWidget& w) {
            addLineOfG1(bill);
            // The bill held under its number, as the goods detail leaves it.
            bills::HeldBillRecord held;
            held.date = rt::today();
            held.number = "PF260310t" + std::to_string(sequence);
            common::TableStore<bills::HeldBillRecord> store(fx_, bills::heldBillTable().programPath(), "");
            ASSERT_TRUE(store.append(held));
            fx_.closeAll();
            // The number goes into the edit box and the header cell, as for a bill already held.
            // F7 must keep it, which is checked right after, so that the checkout settles this
            // held bill.
            rt::find<QLineEdit>(&w, "正在编辑单据框")->setText(QString::fromStdString(held.number));
            rt::find<rt::Grid>(&w, "基本表")->setText(0, 3, held.number);
            drive::key(&w, Qt::Key_F7);
            ASSERT_EQ(rt::find<rt::Grid>(&w, "基本表")->text(0, 3), held.number);
            ASSERT_EQ(checkouts().size(), 1u);
            QPointer<QWidget> checkout = checkouts().front();
            // Counted once the checkout is open, so anything written by opening it is not put down
            // to the action in between.
            const Written before = written();
            c.meanwhile(bill, w);
            // The second count is the one the refused settlement is measured against: a posting by
            // another road adds one kept bill and one reconciliation row, while the other cases
            // add none.
            const Written meanwhile = written();
            EXPECT_EQ(meanwhile.kept, before.kept + (c.postedMeanwhile ? 1 : 0));
            EXPECT_EQ(meanwhile.reconciliations, before.reconciliations + (c.postedMeanwhile ? 1 : 0));
            // The action in between must leave the checkout open; otherwise there would be no
            // button left to press.
            ASSERT_TRUE(checkout);
            {
                rt::DialogScript script;
                script.answerMessage(rt::kOk, c.message);
                drive::click(rt::find<QPushButton>(checkout.data(), "结帐按钮"), Qt::LeftButton);
                EXPECT_EQ(script.pending(), 0);
            }
            EXPECT_EQ(written(), meanwhile);
            EXPECT_TRUE(checkout && checkout->isVisible()) << "a refused settlement keeps the window";
            // The next case's window opens on no held bill of this one.
            store.removeWhere([](const rt::Row&) { return true; });
            fx_.closeAll();
        });
    }
}

TEST_F(CheckoutPostingTest, AWalkInSaleAppendsOneReconciliationRow) {
    setShopSetting("抹尾限额", "10");
    withCheckout(
        bills::BillGroup::Sales, 1, "100",
        [&](bills::BillWindow& bill, QWidget& w) {
            typeInto(w, "结账现收金额", "50");
            drive::key(box(w, "填数框"), Qt::Key_Return);
            tender(w, "100");
            rt::DialogScript script;
            enterInTender(w);
            // No message may appear on the good path: with 100 tendered for 90 in cash the sale
            // posts without a question.
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{});
            EXPECT_EQ(bills::billModuleOf(bill).state.billOperationOk, 1);
        },
        [](bills::BillWindow& bill) {
            QWidget& b = bills::billWindowWidget(bill);
            // withCheckout has already entered 100, and addLineOfG1 adds to what it finds; without
            // clearing the cell the bill would come to 200.
            rt::find<rt::Grid>(&b, "窗底表")->setText(0, 3, "");
            addLineOfG1(bill, 1, 100);
            rt::find<rt::Grid>(&b, "基本表")->setText(0, 3, "XS260310001");
            rt::find<rt::Grid>(&b, "窗底表")->setText(1, 5, "李四");
        });
    rt::TableSession s;
    const std::string path = common::moneyInReconcileTable().programPath();
    ASSERT_TRUE(s.open(path, ""));
    // Exactly one row: the sale is paid in two parts, cash and gift, but both belong to a single
    // record.
    ASSERT_EQ(s.recordCount(), 1);
    ASSERT_TRUE(s.first());
    EXPECT_EQ(s.read(common::kReconcileDocNo).text(), "XS260310001");
    EXPECT_EQ(s.read(common::kReconcilePayee).text(), "李四");
    struct Amount {
        const char* field;
        double value;
    };
    // The table holds yuan, so the split of 90 in cash and 10 as a gift is compared with 90 and
    // 10, not with fen. The parts that were not used must be stored as 0.
    for (const Amount& a : {Amount{common::kReconcileReceivable, 100}, Amount{common::kReconcileCash, 90},
                            Amount{common::kReconcileCredit, 0}, Amount{common::kReconcileCard, 0},
                            Amount{common::kReconcilePoints, 0}, Amount{common::kReconcileGift, 10}})
        EXPECT_DOUBLE_EQ(s.read(a.field).number(), a.value) << a.field;
    EXPECT_FALSE(s.read(common::kReconcileReceived).logical());
}

}  // namespace
