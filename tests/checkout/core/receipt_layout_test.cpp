// The receipt's paper choice and the texts of its date and amount lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkout/core/receipt_layout.h"
#include "checkout/core/receipt_writer.h"
#include "support/temp_dir.h"

namespace {

using checkout::ReceiptKind;

// A receipt printer that keeps where each text was written; a text is as wide as its bytes.
class PlacingWriter : public checkout::ReceiptWriter {
public:
    struct Placed {
        double x, y;
        std::string text;
    };
    // Kept in writing order, which lets a test join the pieces of a wrapped text again.
    std::vector<Placed> placed;
    double x = 0, y = 0;
    void setDocumentName(const std::string&) override {}
    void setUnit(int) override {}
    void defineCustomPaper(const std::string&, double, double, double, double, double, double) override {}
    bool beginJob(bool, bool, int, int, double, double) override { return true; }
    double paperWidth() override { return 1200; }
    void setPosition(double nx) override { x = nx; }
    // The one-argument form above leaves y alone, so a text written after it stays on the same
    // line.
    void setPosition(double nx, double ny) override { x = nx, y = ny; }
    void write(const std::string& text) override { placed.push_back({x, y, text}); }
    // Doesn't move y, nor does write move x: recorded places change only through setPosition.
    void writeLine(const std::string& text) override { placed.push_back({x, y, text}); }
    // Counts bytes, so 棉 is 3 wide in UTF-8 and the long name 450.
    int textWidth(const std::string& text) override { return int(text.size()); }
    int textHeight(const std::string&) override { return 30; }
    void setBold(bool) override {}
    void drawLine(double, double, double, double) override {}
    void newPage() override {}
    bool endJob() override { return true; }
    // Matches the whole text and returns the first hit in writing order, or nullptr. The pointer
    // goes into placed and may dangle after another write.
    const Placed* find(const std::string& text) const {
        for (const Placed& p : placed)
            if (p.text == text) return &p;
        return nullptr;
    }
};

// A goods name wider than its column goes on over the lines below it, in that column: the
// quantity and the unit beside it stay clear of it, and the name is all there.
TEST(ReceiptLayout, ALongGoodsNameWrapsInItsColumnAndLeavesTheQuantityClear) {
    testsupport::TempDir dir;
    std::string longName;
    for (int i = 0; i < 150; ++i) longName += "棉";  // 450 bytes, wider than the name column here
    for (const checkout::ReceiptKind kind : {checkout::ReceiptKind::bill, checkout::ReceiptKind::checkout}) {
        checkout::ReceiptInput in;
        in.billDate = "2026-12-16";
        in.lines = {{longName, "红色", "7", "件", "89", "623"}, {"短名", "S", "2", "条", "5", "10"}};
        // A new writer for each kind, so that find can't return a text of the previous receipt.
        PlacingWriter w;
        checkout::writeReceipt(w, in, kind, dir.str() + "/none.ini");
        // The quantities 7 and 2 appear in no other field as a whole text, so find can use them to
        // locate the two goods lines.
        const PlacingWriter::Placed* quantity = w.find("7");
        ASSERT_NE(quantity, nullptr);
        std::string joined;
        int pieces = 0;
        for (const PlacingWriter::Placed& p : w.placed) {
            // Keeps what lies left of the quantity, not above its line, and contains 棉. The ending
            // /红色 is therefore counted only as part of a piece that also holds 棉.
            if (p.x >= quantity->x || p.y < quantity->y || p.text.find("棉") == std::string::npos) continue;
            EXPECT_LT(p.x + double(p.text.size()), quantity->x) << "a piece of the name reaches the quantity";
            joined += p.text;
            ++pieces;
        }
        // The bill receipt joins name and colour with a slash; the checkout receipt wraps the name
        // alone.
        const std::string expected = kind == checkout::ReceiptKind::bill ? longName + "/红色" : longName;
        EXPECT_EQ(joined, expected);
        EXPECT_GT(pieces, 1);
        // The next line starts below the last piece of the long name.
        const PlacingWriter::Placed* next = w.find("2");
        ASSERT_NE(next, nullptr);
        // 30 is the height the writer reports for any text, so three pieces push the next line
        // down by at least 90.
        EXPECT_GE(next->y, quantity->y + 30.0 * pieces);
        EXPECT_NE(w.find(kind == checkout::ReceiptKind::bill ? "短名/S" : "短名"), nullptr);
    }
}

TEST(ReceiptLayout, PaperChoiceCoversTheFourListEntriesAndNothingElse) {
    struct Case {
        const char* paper;
        int kind, width, height;
        bool custom;
    };
    // Only entry 3 is custom and takes the size passed in, with 800.9 cut to 800. Blanks around
    // the number are accepted, and an unknown entry leaves all values at zero.
    const Case cases[] = {
        {"0", 2, 2100, 2970, false}, {"1", 3, 1480, 2100, false}, {"2", 0, 1200, 2970, false},
        {" 2 ", 0, 1200, 2970, false}, {"3", -1, 800, 1500, true}, {"7", 0, 0, 0, false},
        {"", 0, 0, 0, false},          {"A4", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto p = checkout::receiptPaperChoice(c.paper, "800.9", "1500");
        EXPECT_EQ(p.kind, c.kind) << c.paper;
        EXPECT_EQ(p.width, c.width) << c.paper;
        EXPECT_EQ(p.height, c.height) << c.paper;
        EXPECT_EQ(p.custom, c.custom) << c.paper;
    }
}

TEST(ReceiptLayout, AmountLinesComeInTheirFixedOrderAndFollowTheSwitches) {
    checkout::ReceiptInput in;
    in.discountRatio = "0.856";
    in.originalAmount = "123456.78";
    in.subtotal = "105679.00";
    in.amountDue = "105679";
    in.cash = "100000";
    in.credit = "5000";
    in.gift = "";
    in.card = "679";
    in.points = "0";
    in.remark = "";
    checkout::ReceiptSwitches on;
    // The remark is off unless switched on, unlike the other lines: the later switch sets don't
    // touch it and get no 备注 line.
    on.remark = true;
    const std::vector<std::string> bill = checkout::receiptAmountLines(in, on, ReceiptKind::bill);
    // The discount is original amount minus subtotal, 123456.78 - 105679.00 = 17777.78. An empty
    // gift isn't turned into 0, so its line has only label and unit.
    EXPECT_EQ(bill, (std::vector<std::string>{"折扣比例：8.56折", "折扣金额：17777.78元", "应收金额：105679元",
                                              "现收金额：100000元", "挂账金额：5000元", "赠送金额：元",
                                              "卡抵金额：679元", "分抵金额：0元", "备注："}));
    // The same ratio 0.856 is shown as 8.56 on the bill receipt but rounded to one decimal, 8.6,
    // on the checkout receipt.
    EXPECT_EQ(checkout::receiptAmountLines(in, on, ReceiptKind::checkout)[0], "折扣比例：8.6折");

    in.discountRatio = "1";
    checkout::ReceiptSwitches some;
    some.discountAmount = some.cash = some.credit = some.gift = some.card = some.points = false;
    // A ratio of 1 prints as 10折, so the line isn't dropped when there is no discount.
    EXPECT_EQ(checkout::receiptAmountLines(in, some, ReceiptKind::bill),
              (std::vector<std::string>{"折扣比例：10折", "应收金额：105679元"}));

    // An empty 原始金额框 makes the discount the negative of the subtotal.
    in.originalAmount = "";
    in.subtotal = "12.5";
    checkout::ReceiptSwitches discount;
    discount.discountRatio = discount.amountDue = discount.cash = discount.credit = discount.gift = discount.card =
        discount.points = false;
    EXPECT_EQ(checkout::receiptAmountLines(in, discount, ReceiptKind::bill),
              (std::vector<std::string>{"折扣金额：-12.5元"}));
}

TEST(ReceiptLayout, DateLineShowsTheDatePartOnTheBillReceipt) {
    // The bill receipt cuts the text at the blank before the time; the checkout receipt keeps it
    // whole under a longer label.
    EXPECT_EQ(checkout::receiptDateLine("2026年12月15日 9:05:00", ReceiptKind::bill), "时间：2026年12月15日");
    EXPECT_EQ(checkout::receiptDateLine("2026年12月15日 9:05:00", ReceiptKind::checkout),
              "销售时间：2026年12月15日 9:05:00");
    // Without a blank there is nothing to cut, and a text that isn't a date passes through
    // unchanged.
    EXPECT_EQ(checkout::receiptDateLine("今天", ReceiptKind::bill), "时间：今天");
}

}  // namespace
