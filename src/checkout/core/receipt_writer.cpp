/*
 * Prints one receipt in a single pass from top to bottom. Margins, paper and switches come from
 * the receipt section of the settings file, the texts from a ReceiptInput, which receiptInputOf
 * fills from a bill document. writeReceipt opens the job, then places title, header lines, item
 * table and total by its own running height y. After the total it hands the vertical position over
 * to the printer, which sets the amount lines and footers one after another until the job is
 * closed.
 */
#include "checkout/core/receipt_writer.h"

#include "bills/bills.h"
#include "printing/printing.h"

#include <string>
#include <vector>

namespace checkout {

namespace {

float marginOf(const printing::NumberKey& key) { return float(key.number()); }

// The cells are listed in the member order of ReceiptLine, since the aggregate is filled by
// position. A bill line with fewer cells than a column number gives an empty text there instead of
// reading past its end.
ReceiptLine receiptLineOf(const bills::BillLine& line) {
    auto cell = [&line](int c) { return c < static_cast<int>(line.size()) ? line[size_t(c)] : std::string(); };
    return {cell(bills::kColGoodsName), cell(bills::kColSize),      cell(bills::kColQuantity),
            cell(bills::kColUnit),      cell(bills::kColUnitPrice), cell(bills::kColAmount)};
}

// The text cut, between characters, into pieces that each fit `room` as the printer measures
// them; a piece holds at least one character however narrow the room.
std::vector<std::string> piecesWithin(ReceiptWriter& printer, const std::string& text, double room) {
    std::vector<std::string> pieces;
    std::string piece;
    for (size_t i = 0; i < text.size();) {
        // The lead byte tells how many bytes a UTF-8 character has, so a Chinese character of
        // three bytes is never split between two pieces. If the text ends inside a character,
        // substr simply returns what is left.
        size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        const std::string ch = text.substr(i, n);
        i += n;
        // The width is tested with the next character already joined on, so a piece is closed
        // before it would exceed the room. An empty piece takes the character untested, which
        // keeps the loop from producing empty pieces in a narrow column.
        if (!piece.empty() && printer.textWidth(piece + ch) > room) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += ch;
    }
    // Pushed even when empty: an empty text still yields one piece, and writeReceipt relies on
    // that when it calls front().
    pieces.push_back(piece);
    return pieces;
}

}  // namespace

void writeReceipt(ReceiptWriter& printer, const ReceiptInput& in, ReceiptKind kind, const std::string& settingsPath) {
    const bool bill = kind == ReceiptKind::bill;
    const printing::ReceiptSection sec = printing::PrintSettingsFile(settingsPath).receipt();

    printer.setDocumentName(kReceiptDocumentName);
    const float T = marginOf(sec.topMargin()), B = marginOf(sec.bottomMargin());
    const float L = marginOf(sec.leftMargin()), R = marginOf(sec.rightMargin());
    printer.setUnit(1);

    const ReceiptPaperChoice paper = receiptPaperChoice(sec.paper().text(), sec.paperWidth().text(),
                                                        sec.paperHeight().text());
    // The custom size has to be known to the printer before beginJob asks for paper kind -1.
    // Margins lose their fraction here, while the layout below keeps it.
    if (paper.custom)
        printer.defineCustomPaper("自定义数据", paper.width, paper.height, int(T), int(B), int(L), int(R));
    printer.beginJob(false, false, paper.kind, sec.orientation().trimmed() == "0" ? 1 : 0, paper.width, paper.height);
    // A paper choice outside the list leaves no size of its own: lay out on the paper the job got.
    double W = paper.width;
    // One missing side is enough to fall back on the printer's own width, which is asked for only
    // once the job has begun.
    if (paper.width <= 0 || paper.height <= 0) W = printer.paperWidth();

    // The three steps are heights of sample texts, measured once. y advances by them whatever the
    // text of a line turns out to be.
    const double titleStep = printer.textHeight(bill ? in.billDate : in.originalAmount);
    const double dateStep = printer.textHeight(in.billDate);
    const double lineStep = printer.textHeight(bill ? in.dateLabel : in.billDate);

    float y = T;
    const std::string title = sec.title().text();
    if (!title.empty()) {
        printer.setPosition(W / 2 - printer.textWidth(title) / 2.0 - L, T);
        printer.setBold(true);
        printer.writeLine(title);
        // With a top margin of 50, a title height of 40 and a titleStep of 30, the header starts
        // at 120. The height is taken while bold is still on. Without a title y stays at the top
        // margin.
        y = float(double(T) + printer.textHeight(title));
        printer.setBold(false);
        y = float(y + titleStep);
        printer.setPosition(L, y);
    } else {
        printer.setPosition(L, T);
    }

    auto header = [&](bool on, const std::string& text) {
        // A line switched off moves neither the printer nor y, so the remaining header lines close
        // up.
        if (!on) return;
        printer.writeLine(text);
        y = float(y + dateStep);
    };
    header(sec.dateLine().isOn(), receiptDateLine(in.billDate, kind));
    header(sec.customerNameLine().isOn(), (bill ? "名称：" : "单位名称：") + in.partyName);
    header(sec.customerLevelLine().isOn(), (bill ? "级别：" : "客户级别：") + in.partyLevel);

    // Columns stand at shares of the printable width, without L; the first one starts at L.
    const double printable = W - L - R;
    // For W 2100 and margins of 100 each, printable is 1900, so 35 gives 665 and 80 gives 1520.
    auto at = [&](int percent) { return printable * percent / 100; };
    y = float(y + 20);
    printer.setBold(true);
    printer.setPosition(L, y);
    printer.write(bill ? "品名" : "商品名称");
    printer.setPosition(at(35));
    printer.write("数量");
    printer.setPosition(at(50));
    printer.write("单位");
    printer.setPosition(at(65));
    printer.write("单价");
    printer.setPosition(at(80));
    // The last cell of a row uses writeLine to end it; the cells before it use write and stay on
    // the same row.
    printer.writeLine(bill ? "金额" : "折后金额");
    printer.setBold(false);

    y = float(y + dateStep + 10);
    printer.drawLine(L, y, W - R, y);
    y = float(y + 10);

    // A long goods name goes on over the next lines of its own column: written whole it ran over
    // the quantity and the unit, and neither could be read.
    const double nameRoom = at(35) - L - printer.textWidth("  ");
    for (const ReceiptLine& line : in.lines) {
        // The bill receipt appends the size after a slash, and name and size are then cut together
        // as one text.
        const std::vector<std::string> name = piecesWithin(printer, bill ? line.name + "/" + line.size : line.name, nameRoom);
        printer.setPosition(L, y);
        printer.write(name.front());
        printer.setPosition(at(35));
        printer.write(line.quantity);
        printer.setPosition(at(50));
        printer.write(line.unit);
        printer.setPosition(at(65));
        printer.write(line.price);
        printer.setPosition(at(80));
        printer.writeLine(line.amount);
        y = float(y + lineStep);
        // The row's other cells are already written, so the further pieces stand alone below it. A
        // name in three pieces moves y by three lineSteps, and the next goods line starts beneath
        // them.
        for (size_t i = 1; i < name.size(); ++i) {
            printer.setPosition(L, y);
            printer.writeLine(name[i]);
            y = float(y + lineStep);
        }
    }

    printer.drawLine(L, y, W - R, y);
    y = float(y + 10);
    printer.setBold(true);
    printer.setPosition(L, y);
    printer.write("合计");
    printer.setPosition(at(80));
    // The total shown is the amount due as passed in, not a sum of the lines printed above.
    printer.writeLine(in.amountDue);
    printer.setBold(false);
    y = float(y + 40);
    // Last use of y: from here on each writeLine continues from where the printer stands, and the
    // footers set only their horizontal position.
    printer.setPosition(L, y);

    ReceiptSwitches on;
    // All nine switches are taken from the settings, so the defaults in ReceiptSwitches have no
    // effect here.
    on.discountRatio = sec.discountRatioLine().isOn();
    on.discountAmount = sec.discountAmountLine().isOn();
    on.amountDue = sec.amountDueLine().isOn();
    on.cash = sec.cashLine().isOn();
    on.credit = sec.creditLine().isOn();
    on.gift = sec.giftLine().isOn();
    on.card = sec.cardLine().isOn();
    on.points = sec.pointsLine().isOn();
    on.remark = sec.remarkLine().isOn();
    for (const std::string& text : receiptAmountLines(in, on, kind)) printer.writeLine(text);

    const std::string footer1 = sec.footer1().text(), footer2 = sec.footer2().text();
    if (!footer1.empty()) {
        printer.setPosition(W / 2 - printer.textWidth(footer1) / 2.0 - L);
        printer.writeLine(footer1);
    }
    if (!footer2.empty()) {
        printer.setPosition(W / 2 - printer.textWidth(footer2) / 2.0 - L);
        printer.setBold(true);
        printer.writeLine(footer2);
    }
    if (sec.copies().number() - 1 > 1e-7) printer.newPage();
    printer.endJob();
}

ReceiptInput receiptInputOf(const bills::BillDocument& bill) {
    ReceiptInput in;
    in.billDate = bills::billDateText(bill);
    in.dateLabel = bills::kBillDateLabel;
    in.partyName = bill.party.name;
    in.partyLevel = bill.party.level;
    for (const bills::BillLine& line : bill.lines) in.lines.push_back(receiptLineOf(line));
    // The amount goes out as text; receiptAmountLines reads it back, together with originalAmount,
    // to work out the discount.
    in.subtotal = common::fenText(bill.subtotal);
    in.discountRatio = bill.discount;
    in.remark = bill.remark;
    in.originalAmount = bills::shownFenText(bill.undiscounted);
    // The payment texts are taken over as the bill shows them, with nothing recalculated.
    const bills::ShownPayment& p = bill.shownPayment;
    in.amountDue = p.due;
    in.cash = p.cash;
    in.credit = p.credit;
    in.card = p.card;
    in.points = p.points;
    in.gift = p.gift;
    return in;
}

}  // namespace checkout
