// The financial document window as a user drives it: choosing a type and a party, searching,
// 开单, 保存 and printing, with every message scripted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../core/finance_fixture.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "support/kit_test.h"
#include "vouchers/ui/finance_doc_sheet.h"
#include "vouchers/ui/finance_doc_window.h"

namespace {

using namespace vouchers;
using financetest::FinanceFixture;

// The room a line edit keeps between its frame and its text on each side.
constexpr int kLineEditTextMargin = 2;

class FinanceWindowTest : public FinanceFixture {
protected:
    void SetUp() override {
        FinanceFixture::SetUp();
        rt::setClockForTests([] { return rt::DateTime{2025, 1, 9, 9, 0, 0}; });
        rt::printSinkForTests().clear();
    }
    void TearDown() override {
        window_.reset();
        rt::setClockForTests(nullptr);
        FinanceFixture::TearDown();
    }
    void open() {
        auto module = std::make_unique<FinanceDocModule>();
        module->password = m_.password;
        module->acctFolder = m_.acctFolder;
        module->docFolder = m_.docFolder;
        module->supplierFolder = m_.supplierFolder;
        module->customerFolder = m_.customerFolder;
        module->hrFolder = m_.hrFolder;
        module->operatorName = m_.operatorName;
        module->unitName = m_.unitName;
        window_ = std::make_unique<FinanceDocWindow>(std::move(module));
    }
    template <class T>
    T* find(const char* name) {
        T* w = rt::find<T>(window_.get(), name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::string box(const char* name) { return find<QLineEdit>(name)->text().toStdString(); }
    void setBox(const char* name, const std::string& t) { find<QLineEdit>(name)->setText(QString::fromStdString(t)); }
    rt::ComboBox* combo(const char* name) { return find<rt::ComboBox>(name); }
    void chooseType(const std::string& type) {
        const auto& items = financeDocTypeItems();
        const int i = static_cast<int>(std::find(items.begin(), items.end(), type) - items.begin());
        window_->chooseType(i);
    }
    void chooseParty(int row) {
        combo("单位名称框")->setCurrent(row);
        window_->chooseParty(row);
    }

    // The tables a save writes, in one string.
    std::string everythingWritten() {
        return dumpTable(m_.storePath()) + "#" + dumpTable(m_.customerTablePath()) + "#" +
               dumpTable(moneyInTablePath()) + "#" + dumpTable(m_.docTablePath("2025"));
    }

    std::unique_ptr<FinanceDocWindow> window_;
};

TEST_F(FinanceWindowTest, OpensWithTheSettingsOfTheShop) {
    ASSERT_TRUE(rt::IniFile::write(rt::dataRoot() + "\\lykt.ini", "金额控制", "货币名称", "美元|人民币"));
    ASSERT_TRUE(rt::IniFile::write(rt::dataRoot() + "\\lykt.ini", "金额控制", "货币比例", "7|1"));
    ASSERT_TRUE(rt::IniFile::write(rt::dataRoot() + "\\lykt.ini", "单据编号", "商品单据", "假"));
    open();
    EXPECT_EQ(find<QLabel>("标签14")->text().toStdString(), "人民币");
    EXPECT_FALSE(window_->autoNumbering());
    EXPECT_EQ(window_->surface()->caption(window_->autoNumberSwitchId()), "手工编号");
    EXPECT_FALSE(find<QLineEdit>("单据编号框")->isReadOnly());
    // A click switches automatic numbering on for this opening, and a second one keeps it on.
    ASSERT_EQ(kittest::itemId(window_.get(), "autoNumberSwitch"), window_->autoNumberSwitchId());
    kittest::click(window_.get(), "autoNumberSwitch");
    kittest::click(window_.get(), "autoNumberSwitch");
    EXPECT_TRUE(window_->autoNumbering());
    EXPECT_EQ(window_->surface()->caption(window_->autoNumberSwitchId()), "自动编号");
    EXPECT_EQ(box("制单人框"), financetest::kOperator);
    EXPECT_EQ(box("年编辑框") + "/" + box("月编辑框") + "/" + box("日编辑框"), "2025/1/9");
}

// The date picker beside 年 月 日 shows the day it holds whole, two digits with the room a line
// edit keeps beside its text, and so does the day box before 日.
TEST_F(FinanceWindowTest, TheDayShowsTwoDigitsWhole) {
    rt::setClockForTests([] { return rt::DateTime{2025, 2, 28, 9, 0, 0}; });
    open();
    window_->show();
    QApplication::processEvents();
    const auto room = [](QLineEdit* e) {
        const QMargins m = e->textMargins();
        return e->contentsRect().width() - m.left() - m.right() - 2 * kLineEditTextMargin;
    };
    auto* picker = find<rt::DateBox>("日期框");
    ASSERT_NE(picker, nullptr);
    auto* pickerText = picker->findChild<QLineEdit*>();
    ASSERT_NE(pickerText, nullptr);
    EXPECT_EQ(pickerText->text().toStdString(), "28");
    EXPECT_GE(room(pickerText), QFontMetrics(pickerText->font()).horizontalAdvance("28")) << "picker " << picker->width() << " px";
    EXPECT_EQ(picker->value().day, 28);
    auto* day = find<QLineEdit>("日编辑框");
    EXPECT_EQ(day->text().toStdString(), "28");
    EXPECT_GE(room(day), QFontMetrics(day->font()).horizontalAdvance("28"));
}

// The type chooser stands above the frame of the party and amount boxes, not across its edge.
TEST_F(FinanceWindowTest, TheTypeChooserStaysAboveTheFrameBelowIt) {
    open();
    const QRect type = find<QWidget>("单据类型选择框")->geometry();
    const QRect frame = find<QWidget>("外形框1")->geometry();
    EXPECT_LT(type.bottom(), frame.top());
}

TEST_F(FinanceWindowTest, TypeChoiceSetsUpTheFormAndClearsThePartyCode) {
    addSupplier("900001", "宏达", "hd", "1000");
    addOtherReceivable("700001", "李四", "300");
    open();
    EXPECT_TRUE(window_->autoNumbering());
    chooseType("付货款");
    EXPECT_EQ(find<QLabel>("标签40")->text().toStdString(), "付款单据");
    EXPECT_EQ(find<QLabel>("标签2")->text().toStdString(), "收款单位");
    EXPECT_EQ(box("单据类型编辑框"), "入库");
    EXPECT_FALSE(find<QWidget>("图片框2")->isHidden());
    EXPECT_TRUE(find<QWidget>("图片框5")->isHidden());
    EXPECT_EQ(combo("单位名称框")->items(), (std::vector<std::string>{"宏达"}));
    chooseParty(0);
    EXPECT_EQ(box("单位编号框"), "900001");
    EXPECT_EQ(box("上次金额框"), "1000");

    chooseType("职工借款");
    EXPECT_EQ(box("单位编号框"), "");
    EXPECT_EQ(box("上次金额框"), "");
    EXPECT_EQ(combo("单位名称框")->items(), (std::vector<std::string>{"李四"}));

    rt::DialogScript script;
    window_->chooseType(3);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kChooseTypeMessage}));
}

// The window opens on 收货款 set up as a pick of it sets it up: its fund panel and party list are
// there, so 开单 and 保存 go through without picking 收货款 again.
TEST_F(FinanceWindowTest, OpensOnTheTypeItShowsAndIssuesWithoutPickingItAgain) {
    addCustomer("800001", "甲", "a", 500, "X1");
    open();
    EXPECT_EQ(combo("单据类型选择框")->text(), "收货款");
    EXPECT_EQ(combo("单据类型选择框")->current(), 0);
    EXPECT_EQ(find<QLabel>("标签2")->text().toStdString(), "付款单位");
    EXPECT_EQ(box("单据类型编辑框"), "销售");
    EXPECT_FALSE(find<QWidget>("图片框4")->isHidden());
    EXPECT_FALSE(find<QWidget>("图片框2")->isHidden());
    EXPECT_EQ(combo("单位名称框")->items(), (std::vector<std::string>{"甲"}));
    chooseParty(0);
    combo("组合框6")->setCurrent(0);
    window_->chooseFund(0);
    setBox("实际发生金额", "200");
    {
        rt::DialogScript script;
        window_->issueDocument();
        EXPECT_TRUE(script.shown().empty()) << script.shownTexts().front();
    }
    EXPECT_EQ(box("单据编号框"), "SH250109t1");
    EXPECT_EQ(box("累计对账框"), "300");
    rt::DialogScript script;
    window_->saveDocument();
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kFinanceSavedMessage}));
    ASSERT_EQ(documents("2025").size(), 1u);
}

TEST_F(FinanceWindowTest, SearchFindsTheChosenMatchByItsCode) {
    addCustomer("800001", "甲", "a", 10, "X1");
    addCustomer("800002", "乙", "b", 20, "X2");
    addCustomer("800003", "丙", "bc", 30, "X3");
    open();
    chooseType("收货款");
    window_->enterSearchMode();
    setBox("编辑框1", "b");
    rt::ListBox* matches = find<rt::ListBox>("列表框1");
    ASSERT_EQ(matches->items(), (std::vector<std::string>{"乙", "丙"}));
    matches->setCurrent(1);
    window_->chooseMatch();
    EXPECT_EQ(combo("单位名称框")->text(), "丙");
    EXPECT_EQ(box("单位编号框"), "800003");
    EXPECT_EQ(box("上次单据框"), "X3");
    EXPECT_EQ(box("上次金额框"), "30");
}

TEST_F(FinanceWindowTest, IssueThenSavePostsAndClearsTheForm) {
    addSupplier("900001", "宏达", "hd", "1200");
    open();
    // The form as it opens holds nothing a close would lose; one filled in and issued does until
    // it is saved (the lock asks about it).
    EXPECT_FALSE(window_->holdsUnsavedInput());
    chooseType("付货款");
    chooseParty(0);
    combo("组合框6")->setCurrent(0);
    window_->chooseFund(0);
    setBox("实际发生金额", "450");
    window_->issueDocument();
    EXPECT_TRUE(window_->holdsUnsavedInput());
    EXPECT_EQ(box("单据编号框"), "FH250109t1");
    EXPECT_EQ(box("累计对账框"), "750");
    const std::string text = find<QPlainTextEdit>("对账信息框")->toPlainText().toStdString();
    EXPECT_NE(text.find("累计对账余额：750元。"), std::string::npos);

    {
        rt::DialogScript script;
        window_->saveDocument();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kFinanceSavedMessage}));
    }
    const auto docs = documents("2025");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].summary, "$张三$$4");
    EXPECT_NE(docs[0].text.find("\r\n    向宏达付出货款"), std::string::npos);
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_FALSE(window_->holdsUnsavedInput());
    EXPECT_EQ(combo("单据类型选择框")->text(), "");
    EXPECT_EQ(box("单据编号框"), "");
    EXPECT_EQ(box("单位编号框"), "");
    EXPECT_EQ(combo("单位名称框")->text(), "");
    EXPECT_EQ(box("年编辑框"), "2025");
    EXPECT_EQ(box("制单人框"), financetest::kOperator);
    EXPECT_TRUE(rt::printSinkForTests().jobs().empty());

    // Nothing left to save: the second press books nothing.
    rt::DialogScript script;
    window_->saveDocument();
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kNothingToSaveMessage}));
    EXPECT_EQ(lines().size(), 2u);
}

// A type choice clears the form, a close drops it: over a typed amount or an issued text both ask,
// 否 keeps the form as it was (and the type it is set up for), 是 goes on. A party picked, nothing
// typed yet, is set up again by the next type: only the close asks about it.
TEST_F(FinanceWindowTest, ATypeChoiceOrACloseOverATypedFormAsksFirst) {
    addSupplier("900001", "宏达", "hd", "1200");
    addOtherReceivable("700001", "李四", "300");
    const auto& items = financeDocTypeItems();
    auto at = [&](const char* type) {
        return static_cast<int>(std::find(items.begin(), items.end(), type) - items.begin());
    };
    struct Case {
        const char* step;
        const char* name;
        bool typed, issued;
        int answer;  // 0: no question
    } cases[] = {
        {"换单据类别", "amount typed, 否", true, false, rt::kNo},
        {"换单据类别", "amount typed, 是", true, false, rt::kYes},
        {"换单据类别", "issued, 否", true, true, rt::kNo},
        {"换单据类别", "party picked only", false, false, 0},
        {"关闭", "amount typed, 否", true, false, rt::kNo},
        {"关闭", "issued, 是", true, true, rt::kYes},
        {"关闭", "party picked only, 否", false, false, rt::kNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + ": " + c.name);
        open();
        window_->show();
        combo("单据类型选择框")->setCurrent(at("付货款"));
        window_->chooseType(at("付货款"));
        chooseParty(0);
        if (c.typed) setBox("实际发生金额", "450");
        if (c.issued) {
            rt::DialogScript issuing;
            window_->issueDocument();
        }
        const std::string amount = box("实际发生金额");
        const std::string text = find<QPlainTextEdit>("对账信息框")->toPlainText().toStdString();
        rt::DialogScript script;
        if (c.answer)
            script.answerMessage(c.answer, std::string(c.step) + "后，未保存的内容会丢失。是否" + c.step + "？");
        bool went = false;
        if (std::string(c.step) == "关闭") {
            went = window_->close();
        } else {
            combo("单据类型选择框")->setCurrent(at("职工借款"));
            window_->chooseType(at("职工借款"));
            went = combo("单据类型选择框")->text() == "职工借款";
            if (went) EXPECT_EQ(box("实际发生金额"), "");
        }
        EXPECT_EQ(script.shown().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(went, c.answer != rt::kNo);
        if (went) continue;
        EXPECT_EQ(combo("单据类型选择框")->current(), at("付货款"));
        EXPECT_EQ(combo("单据类型选择框")->text(), "付货款");
        EXPECT_EQ(box("实际发生金额"), amount);
        EXPECT_EQ(box("单位编号框"), "900001");
        EXPECT_EQ(find<QPlainTextEdit>("对账信息框")->toPlainText().toStdString(), text);
        EXPECT_EQ(combo("单位名称框")->items(), (std::vector<std::string>{"宏达"}));
        window_->hide();
    }
}

// A receipt issued for one customer and amount, then changed in the form, is not saved until 开单
// makes its text again: the books and the stored text name the same customer and amount.
TEST_F(FinanceWindowTest, AReceiptChangedAfterIssueIsSavedOnlyWhenIssuedAgain) {
    addCustomer("800000", "恒丰服装销售", "hf", 5068, "SH1");
    addCustomer("800001", "永兴", "yx", 2824, "SH2");
    open();
    chooseType("收货款");
    chooseParty(0);
    combo("组合框6")->setCurrent(0);
    window_->chooseFund(0);
    setBox("实际发生金额", "40");
    {
        rt::DialogScript script;
        window_->issueDocument();
        EXPECT_TRUE(script.shown().empty());
    }
    chooseParty(1);
    const std::string before = everythingWritten();
    {
        rt::DialogScript script;
        window_->saveDocument();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kReissueMessage}));
    }
    EXPECT_EQ(everythingWritten(), before);
    EXPECT_EQ(box("单位编号框"), "800001");

    // The amount typed over after 开单: refused the same way.
    chooseParty(0);
    {
        rt::DialogScript script;
        window_->issueDocument();
    }
    setBox("实际发生金额", "70");
    {
        rt::DialogScript script;
        window_->saveDocument();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kReissueMessage}));
    }
    EXPECT_EQ(everythingWritten(), before);

    // Issued again, the form saves as it reads: 70 off 恒丰, and the text says so.
    {
        rt::DialogScript script;
        window_->issueDocument();
        window_->saveDocument();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kFinanceSavedMessage}));
    }
    common::TableStore<partners::CustomerRecord> store(fx_, m_.customerTablePath(), financetest::kPassword);
    EXPECT_DOUBLE_EQ(store.list()[0].credit, 4998);
    EXPECT_DOUBLE_EQ(store.list()[1].credit, 2824);
    const auto docs = documents("2025");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_DOUBLE_EQ(docs[0].amount, 70);
    EXPECT_NE(docs[0].text.find("今收到恒丰服装销售"), std::string::npos);
    EXPECT_NE(docs[0].text.find("￥70元"), std::string::npos);
    EXPECT_NE(docs[0].text.find("累计对账余额：4998元"), std::string::npos);
}

// The balance moved after the party was chosen (a bill saved meanwhile): 开单 writes the text
// and the boxes from the customer record as it is now.
TEST_F(FinanceWindowTest, IssueShowsTheBalanceTheCustomerHoldsNow) {
    addCustomer("800000", "恒丰服装销售", "hf", 5068, "SH1");
    open();
    chooseType("收货款");
    chooseParty(0);
    EXPECT_EQ(box("上次金额框"), "5068");
    combo("组合框6")->setCurrent(0);
    window_->chooseFund(0);
    setBox("实际发生金额", "40");
    {
        common::TableStore<partners::CustomerRecord> store(fx_, m_.customerTablePath(), financetest::kPassword);
        std::vector<partners::CustomerRecord> all = store.list();
        ASSERT_EQ(all.size(), 1u);
        all[0].credit = 5600;
        all[0].lastBillNo = "PF9";
        ASSERT_TRUE(store.replaceAll(all)) << store.lastError();
    }
    {
        rt::DialogScript script;
        window_->issueDocument();
        EXPECT_TRUE(script.shown().empty());
    }
    EXPECT_EQ(box("上次金额框"), "5600");
    EXPECT_EQ(box("上次单据框"), "PF9");
    EXPECT_EQ(box("累计对账框"), "5560");
    const std::string text = find<QPlainTextEdit>("对账信息框")->toPlainText().toStdString();
    EXPECT_NE(text.find("上次单据编号：PF9。上次往来余额：5600元。累计对账余额：5560元"), std::string::npos) << text;
}

// 开单 refuses an amount below 0 naming its box and writes no text; after a save the fund box
// shows no fund, as the form holds none, and the next receipt is issued once one is picked.
TEST_F(FinanceWindowTest, IssueRefusesANegativeAmountAndTheFundBoxShowsTheForm) {
    addCustomer("800000", "恒丰服装销售", "hf", 5068, "SH1");
    open();
    chooseType("收货款");
    chooseParty(0);
    combo("组合框6")->setCurrent(0);
    window_->chooseFund(0);
    setBox("实际发生金额", "-50");
    {
        rt::DialogScript script;
        window_->issueDocument();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"实际发生金额须大于0"}));
    }
    EXPECT_EQ(find<QPlainTextEdit>("对账信息框")->toPlainText().toStdString(), "");
    EXPECT_EQ(box("累计对账框"), "");

    setBox("实际发生金额", "50");
    {
        rt::DialogScript script;
        window_->issueDocument();
        window_->saveDocument();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kFinanceSavedMessage}));
    }
    EXPECT_EQ(combo("组合框6")->current(), -1);
    EXPECT_EQ(combo("组合框6")->text(), "");
    EXPECT_EQ(box("资金科目框"), "");
    EXPECT_TRUE(find<QWidget>("图片框3")->isHidden());

    // The next receipt: the empty fund box is what 开单 refuses, and picking 现金 lets it through.
    chooseType("收货款");
    chooseParty(0);
    setBox("实际发生金额", "10");
    {
        rt::DialogScript script;
        window_->issueDocument();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kIncompleteMessage}));
    }
    combo("组合框6")->setCurrent(0);
    window_->chooseFund(0);
    {
        rt::DialogScript script;
        window_->issueDocument();
        EXPECT_TRUE(script.shown().empty());
    }
    // A type chosen again clears the fund with the rest of the form.
    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, "换单据类别后，未保存的内容会丢失。是否换单据类别？");
        chooseType("付货款");
    }
    EXPECT_EQ(combo("组合框6")->current(), -1);
    EXPECT_EQ(box("资金科目框"), "");
}

TEST_F(FinanceWindowTest, AFailedSaveKeepsTheFormAndPrintsNothing) {
    addSupplier("900001", "宏达", "hd", "1200");
    ASSERT_TRUE(rt::IniFile::write(financePrintSettingsPath(), kFinancePrintSection, "立即打印", "是"));
    open();
    chooseType("付货款");
    chooseParty(0);
    setBox("实际发生金额", "450");
    setBox("资金科目框", "现金");
    window_->issueDocument();
    ASSERT_TRUE(rt::deleteFile(moneyOutTablePath()));
    {
        rt::DialogScript script;
        window_->saveDocument();
        EXPECT_EQ(script.shownTexts().back(), kFinanceSaveFailedMessage);
    }
    EXPECT_EQ(box("单据编号框"), "FH250109t1");
    EXPECT_EQ(box("单位编号框"), "900001");
    EXPECT_TRUE(window_->holdsUnsavedInput());
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(rt::printSinkForTests().jobs().empty());

    makeTable(moneyOutTablePath(), common::moneyOutReconcileTable().fields);
    rt::DialogScript script;
    window_->saveDocument();
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kFinanceSavedMessage}));
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    EXPECT_FALSE(rt::printSinkForTests().lastJob()->preview);
}

TEST_F(FinanceWindowTest, DefaultSheetLayoutAndThePayeeRow) {
    FinanceDocSheetInput in;
    in.unitName = "立店商行";
    in.title = "采购付款单";
    in.payment = true;
    in.text = "\r\n  正文  ";
    const rt::ReportSheet sheet = buildFinanceDocSheet(in, FinanceDocPrintSettings{});
    EXPECT_EQ(sheet.rowHeight(1), 160);
    EXPECT_EQ(sheet.style(1, 1).fontName, "黑体");
    EXPECT_EQ(sheet.style(1, 1).fontSize, 70);
    EXPECT_EQ(sheet.rowHeight(2), 26);
    for (int row = 3; row <= 11; ++row) EXPECT_EQ(sheet.rowHeight(row), 80) << row;
    for (int row = 2; row <= 11; ++row) {
        EXPECT_EQ(sheet.style(row, 1).fontSize, 44) << row;
        EXPECT_EQ(sheet.style(row, 1).fontName, "宋体") << row;
    }
    EXPECT_EQ(sheet.style(12, 1).fontSize, 27);
    EXPECT_EQ(sheet.text(1, 1), "立店商行采购付款单");
    EXPECT_EQ(sheet.text(4, 1), "正文");
    EXPECT_EQ(sheet.text(11, 3), "收款人：");
    EXPECT_EQ(sheet.pageSettings().paper(), 2);
    EXPECT_EQ(sheet.pageSettings().marginTop(), 100);
    in.payment = false;
    EXPECT_EQ(buildFinanceDocSheet(in, FinanceDocPrintSettings{}).text(11, 3), "交款人：");

    // The window prints with the title and party label of the chosen type.
    addOtherReceivable("700001", "李四", "300");
    open();
    chooseType("职工借款");
    chooseParty(0);
    window_->printDocument(0);
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->preview);
    ASSERT_FALSE(job->pages.empty());
    ASSERT_GE(job->pages[0].lines.size(), 3u);
    EXPECT_EQ(job->pages[0].lines[0].rfind("立店商行借款单", 0), 0u);
    EXPECT_EQ(job->pages[0].lines[2].rfind("借款人：李四", 0), 0u);
}

}  // namespace
