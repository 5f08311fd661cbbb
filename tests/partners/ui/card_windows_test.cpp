// The stored-value card window and the top-up window, driven by their controls.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "../core/supplier_folder_fixture.h"
#include "partners/core/card_password.h"
#include "partners/ui/card_top_up_window.h"
#include "partners/ui/customer_window.h"
#include "partners/ui/partners_module.h"
#include "partners/ui/stored_value_card_window.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/printer_control.h"
#include "support/ui_drive.h"
#include "support/unsaved_close.h"

namespace partnerstest {
namespace {

// Starts each case with two customers who have no card, each in a level of its own, so that
// narrowing by level separates them.
class CardWindowsTest : public SupplierFolderFixture {
protected:
    void SetUp() override {
        SupplierFolderFixture::SetUp();
        addCustomer(customer("800001", "甲", "零售"));
        addCustomer(customer("800002", "乙", "批发"));
        addLevel("零售", "否", "1");
        addLevel("批发", "可", "0.9");
    }
    // The fixture owns the module as a member, so the pointer gets a deleter that does nothing.
    // The windows are locals of the test bodies and are gone before the module.
    std::shared_ptr<partners::PartnersModule> borrowed() {
        return std::shared_ptr<partners::PartnersModule>(&module_, [](partners::PartnersModule*) {});
    }
    static QLineEdit* box(QWidget* w, const char* name) { return rt::find<QLineEdit>(w, name); }
    static void click(QWidget* w, const char* name) { drive::click(rt::find<QPushButton>(w, name), Qt::LeftButton); }
    // Looks the customer up in the file at each call, so it shows what has been stored by then. An
    // unknown code gives empty fields.
    Fields customerFields(const std::string& code) {
        for (const auto& c : records(customerPath()))
            if (c.at("单位编号") == code) return c;
        return {};
    }
    // Opens a card for 乙 through the window's boxes.
    void openSecondCustomersCard(partners::StoredValueCardWindow& w, int receiptAnswer) {
        // 按钮1 comes first because it empties the holder, so a holder picked before it would be
        // lost. Holders count from 0, so 1 is 乙.
        click(&w, "按钮1");
        w.pickHolder(1);
        box(&w, "储值卡号框")->setText("K2");
        box(&w, "密码框")->setText("secret");
        box(&w, "储值当前余额框")->setText("100");
        // The script has to exist before the click on 按钮3, since the receipt question comes up
        // during that click.
        rt::DialogScript script;
        script.answerMessage(receiptAnswer, "是否打印收据");
        click(&w, "按钮3");
    }
};

TEST_F(CardWindowsTest, OpeningACardListsItMaskedAndPrintsOnlyWhenAsked) {
    partners::StoredValueCardWindow w(borrowed());
    rt::RecorderSink sink;
    // The sink is attached before the card is opened, so a receipt printed in spite of the refusal
    // would be caught.
    w.printer().setSink(&sink);
    // One row with no card yet: the heading counts as row 0, so the first card is row 1.
    EXPECT_EQ(w.grid().rowCount(), 1);
    openSecondCustomersCard(w, rt::kCancel);
    EXPECT_EQ(box(&w, "储值编号框")->text().toStdString(), "800002");
    ASSERT_EQ(w.grid().rowCount(), 2);
    EXPECT_EQ(w.grid().text(1, 0), "800002");
    EXPECT_EQ(w.grid().text(1, 3), "******");
    EXPECT_EQ(w.grid().text(1, 4), "100");
    EXPECT_TRUE(sink.jobs().empty());
    // The list shows only the mask, so the stored password is checked through the verify function
    // with the text that was typed.
    EXPECT_TRUE(partners::verifyCardPassword(customerFields("800002").at("储值密码"), "secret"));

    // A second card for the same customer is refused.
    click(&w, "按钮1");
    w.pickHolder(1);
    // The card number is a new one, so the refusal can only come from the customer already having
    // a card.
    box(&w, "储值卡号框")->setText("K9");
    box(&w, "密码框")->setText("x");
    rt::DialogScript script;
    click(&w, "按钮3");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"用户信息存在，请使用充值按钮"});
}

TEST_F(CardWindowsTest, ATopUpPrintsItsAmountNeverThePasswordAndASecondConfirmBooksNothing) {
    partners::StoredValueCardWindow w(borrowed());
    openSecondCustomersCard(w, rt::kCancel);
    // The top-up works on the card in the cursor's row, and row 1 is the first one below the
    // heading.
    w.grid().setCursor(1, 0);
    rt::RecorderSink sink;
    bool ran = false;
    // The top-up window is modal: the click on 按钮2 further down returns only after it is closed.
    // The hook is therefore set beforehand and does all the work inside the window.
    const int hook = rt::onModalShown(partners::kTopUpWindowCaption, [&](QWidget* shown) {
        ran = true;
        auto* t = static_cast<partners::CardTopUpWindow*>(shown);
        t->printer().setSink(&sink);
        EXPECT_EQ(box(t, "充值当前余额")->text().toStdString(), "100");
        box(t, "编辑框5")->setText("80");
        {
            rt::DialogScript script;
            // The answers cover two messages in a row, the success first and then the receipt
            // question, and the order is checked below.
            script.answerMessage(rt::kOk, "充值成功").answerMessage(rt::kYes, "是否打印收据");
            click(t, "按钮1");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"充值成功", "是否打印收据"}));
        }
        // A booked top-up empties the amount box, and this is what stops a second confirm: the
        // next click finds no amount and is refused. The balance shown is 100 + 80 = 180.
        EXPECT_EQ(box(t, "编辑框5")->text().toStdString(), "");
        EXPECT_EQ(box(t, "充值后金额")->text().toStdString(), "180");
        {
            rt::DialogScript script;
            click(t, "按钮1");
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"充值金额必须是大于0的数字"});
        }
        // Without this the click that opened the window would never return.
        shown->close();
    });
    click(&w, "按钮2");
    // The hook refers to locals of this test, so it must not outlive them.
    rt::removeModalHook(hook);
    // If the window had not opened, the checks inside the hook would have been skipped without a
    // failure.
    ASSERT_TRUE(ran);
    EXPECT_EQ(customerFields("800002").at("储值金额"), "180");
    EXPECT_EQ(w.grid().text(1, 4), "180");  // the list is reloaded when the window closes
    // The one job is the top-up receipt. The opening receipt was declined, and the refused second
    // confirm printed nothing.
    ASSERT_EQ(sink.jobs().size(), 1u);
    const std::string printed = sink.dump();
    EXPECT_NE(printed.find("储值卡充值收据"), std::string::npos);
    EXPECT_NE(printed.find("充值金额：80元"), std::string::npos);
    EXPECT_EQ(printed.find("secret"), std::string::npos);
    EXPECT_EQ(rows(voucherPath()).size(), 4u);  // two lines for the opening, two for one top-up
}

TEST_F(CardWindowsTest, TopUpWithoutACardRowAndPasswordChangeWithoutTheRightAreRefused) {
    partners::StoredValueCardWindow w(borrowed());
    {
        rt::DialogScript script;
        // No card has been opened, so the list has no row to top up, and the message comes instead
        // of the window.
        click(&w, "按钮2");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择充值对象"});
    }
    // The right is taken away after the window was built and must still count at the click.
    module().state.partnersSubRights.levels = false;
    rt::DialogScript script;
    click(&w, "按钮4");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"你没有操作权限"});
}

TEST_F(CardWindowsTest, PasswordChangeRefusesAnEmptyPasswordAndStoresTheNewOne) {
    partners::StoredValueCardWindow w(borrowed());
    openSecondCustomersCard(w, rt::kCancel);
    w.grid().setCursor(1, 0);
    // Selecting a card leaves the password box empty, so the stored password is not shown.
    EXPECT_EQ(box(&w, "密码框")->text().toStdString(), "");
    // 按钮4 has two states. The first click only turns it into 保存密码, and the next one saves what is
    // in the box.
    click(&w, "按钮4");
    EXPECT_EQ(rt::find<QPushButton>(&w, "按钮4")->text().toStdString(), "保存密码");
    {
        rt::DialogScript script;
        click(&w, "按钮4");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"密码不能为空"});
    }
    // The refusal left the button in its saving state, so one more click is enough to store the
    // new password and bring back the caption 修改密码.
    box(&w, "密码框")->setText("newpw");
    click(&w, "按钮4");
    EXPECT_EQ(rt::find<QPushButton>(&w, "按钮4")->text().toStdString(), "修改密码");
    EXPECT_TRUE(partners::verifyCardPassword(customerFields("800002").at("储值密码"), "newpw"));
}

TEST_F(CardWindowsTest, NarrowingByLevelListsThatLevelsHoldersAndCards) {
    partners::StoredValueCardWindow w(borrowed());
    openSecondCustomersCard(w, rt::kCancel);
    // Choosing the first way of narrowing fills the list box with the two levels added in SetUp.
    w.chooseNarrowing(0);
    auto* levels = rt::find<rt::ListBox>(&w, "列表框2");
    ASSERT_EQ(levels->count(), 2);
    rt::find<rt::ComboBox>(&w, "组合框2")->setCurrent(0);
    // The card of 乙 drops out of the list, which leaves just the heading row.
    w.narrowTo(0);  // 零售: 甲 only, without a card
    EXPECT_EQ(w.grid().rowCount(), 1);
    EXPECT_EQ(rt::find<rt::ComboBox>(&w, "组合框1")->items(), std::vector<std::string>{"甲"});
    // The index counts within the narrowed holders, so 0 is 甲 here.
    w.pickHolder(0);
    EXPECT_EQ(box(&w, "储值编号框")->text().toStdString(), "800001");
}

// The holder picker lies over the holder box: it shows the holder of the row picked, and after
// 开户 it is as empty as the box beneath it until a holder is picked.
TEST_F(CardWindowsTest, TheHolderPickerShowsWhatTheHolderBoxHolds) {
    partners::StoredValueCardWindow w(borrowed());
    auto* picker = rt::find<rt::ComboBox>(&w, "组合框1");
    // With nothing selected the picker displays its placeholder, so this reads the text a user
    // would see in either state.
    const auto shown = [&] { return picker->current() >= 0 ? picker->text() : picker->placeholderText().toStdString(); };
    EXPECT_EQ(shown(), box(&w, "储值卡人框")->text().toStdString());
    openSecondCustomersCard(w, rt::kCancel);
    // A card for 甲 too, picked through the picker itself.
    click(&w, "按钮1");
    picker->setCurrent(0);
    // The signal is emitted by hand so that the window reacts as it does to a user's pick; the
    // rows after it depend on that.
    emit picker->chosen(0);
    box(&w, "储值卡号框")->setText("K1");
    box(&w, "密码框")->setText("one");
    {
        rt::DialogScript script;
        script.answerMessage(rt::kCancel, "是否打印收据");
        click(&w, "按钮3");
    }
    ASSERT_EQ(w.grid().rowCount(), 3);
    // Going back to row 1 shows that the picker follows the cursor both ways. The loop ends on the
    // card of 乙, which the check below relies on.
    for (int row : {1, 2, 1}) {
        w.grid().setCursor(row, 0);
        const std::string holder = w.grid().text(row, 2);
        EXPECT_EQ(box(&w, "储值卡人框")->text().toStdString(), holder) << row;
        EXPECT_EQ(shown(), holder) << row;
    }
    EXPECT_EQ(shown(), "乙");

    click(&w, "按钮1");
    EXPECT_EQ(box(&w, "储值卡人框")->text().toStdString(), "");
    EXPECT_EQ(picker->current(), -1);
    // The placeholder must be empty too, or the picker would go on showing the last holder while
    // none is chosen.
    EXPECT_EQ(shown(), "");
    {
        rt::DialogScript script;
        // Saving with no holder is refused, so the empty picker does not stand for a hidden
        // choice.
        click(&w, "按钮3");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"*号内容不能空"});
    }
    picker->setCurrent(1);
    emit picker->chosen(1);
    EXPECT_EQ(box(&w, "储值卡人框")->text().toStdString(), "乙");
    EXPECT_EQ(shown(), "乙");
}

// The customer window's card button opens the card window through its slot, which holds it from the start.
TEST_F(CardWindowsTest, TheCustomerWindowOpensTheCardWindowThroughItsSlot) {
    partners::CustomerWindow customers(borrowed());
    bool ran = false;
    const int hook = rt::onModalShown(partners::kCardWindowCaption, [&](QWidget* shown) {
        ran = true;
        // Closes the window at once, since the toolbar call below waits for it.
        shown->close();
    });
    customers.onSetupToolbar(static_cast<int>(partners::CustomerSetupButton::Cards));
    rt::removeModalHook(hook);
    EXPECT_TRUE(ran);
}

// Closing over a card being opened, typed and not saved, asks first; a card shown from the list,
// or opened since, closes without a question.
TEST_F(CardWindowsTest, ClosingOverACardBeingOpenedAsksFirst) {
    // The helper hands over its windows as the base type, so the box is looked up by name and no
    // cast is needed.
    const auto cardBox = [](rt::Window& w) { return box(&w, "储值卡号框"); };
    // The parts build the window, type a new card without saving it, save it with the receipt
    // declined, give the stored customers as text, and tell whether the typed card number is still
    // in its box.
    testsupport::expectCloseAsksOverUnsavedInput({
        "储值卡",
        [&] { return std::make_unique<partners::StoredValueCardWindow>(borrowed()); },
        [&](rt::Window& w) {
            click(&w, "按钮1");
            static_cast<partners::StoredValueCardWindow&>(w).pickHolder(1);
            // The text is typed here and not set with setText, because a QLineEdit emits
            // textEdited for a user's edit but not for setText.
            drive::type(cardBox(w), "K2");
            drive::type(box(&w, "密码框"), "secret");
            drive::type(box(&w, "储值当前余额框"), "100");
        },
        [&](rt::Window& w) {
            rt::DialogScript script;
            script.answerMessage(rt::kCancel, "是否打印收据");
            click(&w, "按钮3");
        },
        [&] { return testsupport::joinedRows(records(customerPath())); },
        [&](rt::Window& w) { return cardBox(w)->text() == "K2"; },
    });
}

}  // namespace
}  // namespace partnerstest
