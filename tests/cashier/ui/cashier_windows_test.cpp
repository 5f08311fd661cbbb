// The shift hand-over window and the cash document list, driven by their controls.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "../core/cashier_fixture.h"
#include "cashier/cashier_windows.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"
#include "support/ui_drive.h"

namespace cashiertest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Copies the first cols columns of the grid with row 0 included, so index 0 of the result is the
// header and data starts at index 1.
Rows gridRows(const rt::Grid& g, int cols) {
    Rows out;
    for (int r = 0; r < g.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < cols; ++c) cells.push_back(g.text(r, c));
        out.push_back(cells);
    }
    return out;
}

// Each test builds its own window from ctx, so ctx must be complete when SetUp ends. shop() is
// called only by the tests that need documents; the others start from what CashierFixture leaves
// in the tables.
class CashierWindows : public CashierFixture {
protected:
    void SetUp() override {
        CashierFixture::SetUp();
        ctx.operatorName = "A";
        ctx.goodsFolder = "spk";
        ctx.dbPieceKey = "cashier-test-key";
        // The context carries the table password only as a piece: kPassword encrypted under
        // dbPieceKey and written as hex. Both must come from the same key, and the key line has to
        // stand first, or the windows cannot open the fixture's tables.
        ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
        // Each operator's name maps to the login password the hand-over asks of a successor: B is
        // confirmed with b1. D is left out on purpose of the map, so a payee need not be an
        // operator.
        ctx.operators = std::make_shared<Operators>(std::map<std::string, std::string>{{"A", "a1"}, {"B", "b1"}, {"C", "c1"}});
        // The sink is shared by the whole test program, so jobs of an earlier test would otherwise
        // count in the job totals checked here.
        rt::printSinkForTests().clear();
    }
    void TearDown() override {
        // A hook may hold references to locals of a test body that has already returned, so none
        // may outlive its test.
        for (int id : hooks) rt::removeModalHook(id);
        CashierFixture::TearDown();
    }
    // A: a cash sale of 420, a credit sale of 300 and a cash payment of 70; B: 90 taken over; D: a
    // card top-up of 150 as the card window writes it (the operator as 收款人, the card document
    // number as 单据编号).
    void shop() {
        auto topUp = row("D", "CZ0001", 150, 150);
        topUp.partner = "持卡人";
        topUp.operatorName = "D";
        add(paths.cashInTable, {row("A", "LS1", 420, 420), row("A", "LS2", 300, 0, 300), transfer("B", 90, "C"), topUp});
        add(paths.cashOutTable, {row("A", "CG1", 70, 70)});
    }
    // Fills the entry row of the hand-over panel, row 1. The signal is emitted by hand because the
    // text is set in code rather than typed; it makes the window look up the handing-over cashier
    // and fill the amounts between the two names.
    static void setEntry(cashier::ShiftHandoverWindow& w, const std::string& handing, const std::string& successor) {
        w.handoverGrid().setText(1, 1, handing);
        emit w.handoverGrid().editEnded(1, 1);
        w.handoverGrid().setText(1, 8, successor);
    }
    static void click(QWidget* w, const char* name) { drive::click(rt::find<QPushButton>(w, name), Qt::LeftButton); }

    common::ModuleContext ctx;
    std::vector<int> hooks;
};

TEST_F(CashierWindows, TheListShowsWhatEachCashierHoldsAndTheChoicesComeFromTheTablesAndTheOperators) {
    shop();
    cashier::ShiftHandoverWindow w(ctx);
    EXPECT_EQ(w.caption(), "收银查询");
    // A's documents net out to 420 + 300 - 70 = 650 receivable and 420 + 0 - 70 = 350 in cash. B's
    // 90 was taken over, so it counts as cash and in the last column but not as receivable.
    EXPECT_EQ(gridRows(w.payeeGrid(), 8),
              (Rows{{"收款人", "应收金额", "现金余额", "挂账金额", "卡抵金额", "分抵金额", "赠送金额", "接班移交"},
                    {"A", "650", "350", "300", "0", "0", "0", "0"},
                    {"B", "0", "90", "0", "0", "0", "0", "90"},
                    {"D", "150", "150", "0", "0", "0", "0", "0"}}));
    // The two lists have different sources: D holds cash and is a payee, yet is no operator and
    // cannot be a successor, while C is an operator without a row in the list.
    EXPECT_EQ(w.payeeChoices(), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(w.successorChoices(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(gridRows(w.handoverGrid(), 9)[0],
              (std::vector<std::string>{"日期", "交班人", "应收金额", "现收金额", "挂账金额", "卡抵金额", "分抵金额",
                                        "赠送金额", "接班人"}));
    EXPECT_FALSE(rt::find<QWidget>(&w, "图片框1")->isVisible());
}

TEST_F(CashierWindows, OpeningAShiftForTheOperatorAsksNothing) {
    cashier::ShiftHandoverWindow w(ctx);
    // Qt reports a child as visible only when its window is shown too, so the checks below for a
    // visible panel need this call.
    w.show();
    click(&w, "按钮2");
    EXPECT_TRUE(rt::find<QWidget>(&w, "图片框1")->isVisible());
    // No cashier hands over here and the successor is ctx.operatorName, so the cash is simply
    // typed in as 260 and no password is asked.
    setEntry(w, "", "A");
    rt::find<QLineEdit>(&w, "编辑框1")->setText("260");
    // The script has to exist before the click, because it answers and records the dialogs that
    // open while the click is being handled.
    rt::DialogScript script;
    click(&w, "按钮5");
    EXPECT_TRUE(script.shown().empty());
    // The opening cash is booked like a take-over: 260 in cash and in the last column, with
    // nothing receivable.
    EXPECT_EQ(gridRows(w.payeeGrid(), 8).at(1), (std::vector<std::string>{"A", "0", "260", "0", "0", "0", "0", "260"}));
    EXPECT_FALSE(rt::find<QWidget>(&w, "图片框1")->isVisible());
    // The header and one entry row remain, with the successor cleared, so the panel is ready for
    // the next entry.
    EXPECT_EQ(w.handoverGrid().rowCount(), 2);
    EXPECT_EQ(w.handoverGrid().text(1, 8), "");
}

TEST_F(CashierWindows, AHandOverWithTheSuccessorsPasswordMovesTheCash) {
    shop();
    cashier::ShiftHandoverWindow w(ctx);
    w.show();
    click(&w, "按钮2");
    setEntry(w, "A", "B");
    // A stands in row 1 of the payee list. The amounts below are that row's, one column further
    // right because the panel begins with a date.
    EXPECT_EQ(w.handoverSourceRow(), 1);
    EXPECT_EQ(gridRows(w.handoverGrid(), 9).at(1),
              (std::vector<std::string>{"", "A", "650", "350", "300", "0", "0", "0", "B"}));
    {
        // A wrong password keeps every table and the panel's entry.
        const auto before = dumpAll();
        rt::DialogScript script;
        script.answerInput("x", "请输入接班人登陆密码").answerMessage(rt::kOk, "密码错误，不能交接");
        click(&w, "按钮5");
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[0].title, "密码验证");
        EXPECT_TRUE(script.shown()[0].masked);
        EXPECT_EQ(dumpAll(), before);
        EXPECT_TRUE(rt::find<QWidget>(&w, "图片框1")->isVisible());
        EXPECT_EQ(w.handoverGrid().text(1, 1), "A");
    }
    rt::DialogScript script;
    script.answerInput("b1", "请输入接班人登陆密码");
    click(&w, "按钮5");
    // The header is compared with itself, so only the data rows count. A's row is gone and B holds
    // 90 + 350 = 440; A's 650 receivable and 300 credit do not pass to B, and D is untouched.
    EXPECT_EQ(gridRows(w.payeeGrid(), 8),
              (Rows{gridRows(w.payeeGrid(), 8)[0],
                    {"B", "0", "440", "0", "0", "0", "0", "440"},
                    {"D", "150", "150", "0", "0", "0", "0", "0"}}));
    // A's payment of 70 left the current table together with the shift and now stands in the
    // archive.
    EXPECT_EQ(cashOf(paths.cashOutArchive), (std::vector<double>{70}));
}

TEST_F(CashierWindows, AFailedHandOverSaysSoAndKeepsTheEntry) {
    shop();
    cashier::ShiftHandoverWindow w(ctx);
    w.show();
    // An archive of another layout refuses the rows.
    ASSERT_TRUE(rt::deleteFile(paths.cashInArchive));
    // The replacement has a date column only, so it cannot take a full cashier record. It gets the
    // usual password below, which leaves the layout, not the opening, as the cause of the failure.
    ASSERT_TRUE(session.createTable(paths.cashInArchive, {{"日期", rt::FieldKind::DateTime}}));
    ASSERT_TRUE(session.open(paths.cashInArchive, ""));
    ASSERT_TRUE(session.setPassword(kPassword));
    session.close(paths.cashInArchive);
    click(&w, "按钮2");
    setEntry(w, "A", "B");
    // Taken after the archive was swapped, so the swap itself is no difference.
    const auto before = dumpAll();
    rt::DialogScript script;
    script.answerInput("b1", "请输入接班人登陆密码").answerMessage(rt::kOk, "交接失败，数据未改变");
    click(&w, "按钮5");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请输入接班人登陆密码", "交接失败，数据未改变"}));
    EXPECT_EQ(dumpAll(), before);
    EXPECT_TRUE(rt::find<QWidget>(&w, "图片框1")->isVisible());
    EXPECT_EQ(gridRows(w.handoverGrid(), 9).at(1),
              (std::vector<std::string>{"", "A", "650", "350", "300", "0", "0", "0", "B"}));
    EXPECT_EQ(gridRows(w.payeeGrid(), 8).at(1), (std::vector<std::string>{"A", "650", "350", "300", "0", "0", "0", "0"}));
}

TEST_F(CashierWindows, TheHandOverSheetPrintsTwiceFirstWithTheSignatures) {
    cashier::ShiftHandoverWindow w(ctx);
    click(&w, "按钮2");
    click(&w, "按钮4");
    const auto& jobs = rt::printSinkForTests().jobs();
    ASSERT_EQ(jobs.size(), 2u);
    for (const auto& job : jobs) {
        ASSERT_FALSE(job.pages.empty());
        EXPECT_EQ(job.pages[0].title, "收银交接班表");
    }
    // Joins the lines of the first page, so a signature label is found wherever it stands in a
    // line.
    const auto text = [](const rt::RecordedJob& job) {
        std::string all;
        for (const auto& l : job.pages[0].lines) all += l + "\n";
        return all;
    };
    for (const char* cell : {"交班人签名：", "接班人签名：", "监交人签名："}) {
        EXPECT_NE(text(jobs[0]).find(cell), std::string::npos) << cell;
        EXPECT_EQ(text(jobs[1]).find(cell), std::string::npos) << cell;
    }
    // Whatever the first sheet adds for the signatures is not left in the grid.
    EXPECT_EQ(w.handoverGrid().rowCount(), 2);

    rt::printSinkForTests().clear();
    click(&w, "按钮1");
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    EXPECT_EQ(rt::printSinkForTests().jobs()[0].pages.at(0).title, "收银未交款汇总表");
}

TEST_F(CashierWindows, DetailsListTheOperatorsOwnDocumentsOnly) {
    shop();
    cashier::ShiftHandoverWindow w(ctx);
    Rows all, payments;
    std::string allCaption, paymentCaption;
    // The details window is modal, so the click on 按钮3 returns only once it is closed. The hook
    // therefore has to be registered first, read everything while the window is open, and close it
    // at the end.
    hooks.push_back(rt::onModalShown("CashDocStatsWindow", [&](QWidget* shown) {
        auto* docs = qobject_cast<cashier::CashDocStatsWindow*>(shown);
        ASSERT_NE(docs, nullptr);
        all = gridRows(docs->grid(), 10);
        allCaption = docs->caption();
        docs->runQuery(cashier::CashDocQuery::Payment);
        payments = gridRows(docs->grid(), 10);
        paymentCaption = docs->caption();
        docs->close();
    }));
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "请选择姓名");
        click(&w, "按钮3");
    }
    // Row 2 is B, and the operator is A, so the request is refused.
    w.payeeGrid().setCursor(2, 0);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "你没有操作权限");
        click(&w, "按钮3");
    }
    // The hook has not run yet, so neither refusal opened the window.
    EXPECT_TRUE(all.empty());
    w.payeeGrid().setCursor(1, 0);
    click(&w, "按钮3");
    // Header, three documents and the total. The payment comes first with its sign turned, so the
    // cash total is -70 + 420 + 0 = 350.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0][4], "应(收)付");
    EXPECT_EQ(all[0][5], "现(收)付");
    EXPECT_EQ(all[1][1], "CG1");
    EXPECT_EQ(all[1][5], "-70");
    EXPECT_EQ(all[2][1], "LS1");
    EXPECT_EQ(all[3][1], "LS2");
    EXPECT_EQ(all[4][0], "合计");
    EXPECT_EQ(all[4][4], "650");
    EXPECT_EQ(all[4][5], "350");
    EXPECT_EQ(allCaption, "A交班应交款明细表");
    // Queried alone, payments keep their positive sign: the header, CG1 and a total of 70.
    ASSERT_EQ(payments.size(), 3u);
    EXPECT_EQ(payments[0][4], "应付金额");
    EXPECT_EQ(payments[1][5], "70");
    EXPECT_EQ(payments[2][5], "70");
    EXPECT_EQ(paymentCaption, "A现金付出统计表");
}

TEST_F(CashierWindows, TheDocumentListFromTheHistoryUsesItsWorkTablesAndCaptions) {
    const auto h = cashier::historyPaths();
    ASSERT_TRUE(cashier::ensureCashierTables(session, {h.historyIncomeTable, h.historyPaymentTable}, kPassword));
    // The second payee differs from A only in case. Its 5 must stay out, which is why the income
    // total below is 20 and not 25.
    add(h.historyIncomeTable, {row("A", "LS1", 20, 20), row("a", "LS2", 5, 5)});
    add(h.historyPaymentTable, {row("A", "CG1", 3, 3)});
    // The combined work table is built from the two others, so it has to come after their rows are
    // in. It supplies -3 + 20 = 17 for the query over all documents.
    ASSERT_TRUE(cashier::buildCashierWorkTable(session, h.historyIncomeTable, h.historyPaymentTable, h.historyAllTable,
                                               kPassword));
    const auto c = cashier::cashDocStatsContext(ctx, cashier::kFromCollectionHistory, "A",
                                                cashier::historyDocsTitle("2026年5月3日", "2026年5月5日"));
    cashier::CashDocStatsWindow w(c);
    struct Case {
        cashier::CashDocQuery query;
        std::string caption;
        std::vector<std::string> cash;
    } cases[] = {
        {cashier::CashDocQuery::Income, "A现金收入统计表", {"现收金额", "20", "20"}},
        {cashier::CashDocQuery::Payment, "A收款统计表（2026年5月3日-2026年5月5日）", {"现付金额", "3", "3"}},
        {cashier::CashDocQuery::All, "A收款统计表（2026年5月3日-2026年5月5日）", {"现(收)付", "-3", "20", "17"}},
    };
    // One window runs the three queries in turn, so each must replace the caption, the header and
    // the rows of the one before.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.caption);
        w.runQuery(k.query);
        EXPECT_EQ(w.caption(), k.caption);
        std::vector<std::string> cash;
        for (int r = 0; r < w.grid().rowCount(); ++r) cash.push_back(w.grid().text(r, 5));
        EXPECT_EQ(cash, k.cash);
    }
    w.grid().resize(850, 300);
    w.fitCashDocColumns();
    std::vector<int> widths;
    for (int col = 0; col < 10; ++col) widths.push_back(w.grid().columnWidth(col));
    // Widths are whole percents of 850, cut down to integers: 21 percent is 178.5 and gives 178, 7
    // percent is 59.5 and gives 59. Column 3 is hidden by a width of 0.
    EXPECT_EQ(widths, (std::vector<int>{136, 153, 178, 0, 59, 59, 59, 59, 59, 59}));
}

}  // namespace
}  // namespace cashiertest
