/*
 * Turns a bill into the texts and table cells of its printed sheet, without touching a window or a
 * printer. billPrintInput first flattens the bill and the module's settings into plain strings;
 * composeBillPrint then combines these with the print settings file into a BillPrintJob, or
 * refuses when the configured lists do not fit together. Fonts, margins and paper are read
 * separately by readBillSheetSettings, and the last functions work out rows and pages from the row
 * count it delivers.
 */
#include "checkout/core/bill_print.h"

#include <algorithm>
#include <cmath>

#include "common/core/receipt_rows.h"
#include "common/core/text_items.h"
#include "printing/printing.h"
#include "runtime/data/text_helpers.h"

namespace checkout {

BillPrintInput billPrintInput(const bills::BillDocument& bill, const bills::BillModule& module, bool busy) {
    BillPrintInput in;
    in.busy = busy;
    in.billType = bill.type;
    in.billGroup = bill.group;
    in.unitName = module.context.billUnitName;
    in.caption = bill.title;
    in.level1Title = module.context.billLevel1TitleLayout;
    in.level2Title = module.context.billLevel2TitleLayout;
    in.settleNote = bill.checkout.reconcileNote;

    // The captions for party and warehouse depend on the document type and on whether direct
    // stock-in is allowed, so they are looked up rather than stored with the bill.
    const bills::BillTypeLayout layout = bills::billTypeLayout(bill.type, module.state.directStockInAllowed);
    in.billNumber = bill.number;
    in.partyCaption = layout.partyLabel;
    in.partyName = bill.party.name;
    in.handler = bill.handler;
    in.warehouseCaption = layout.warehouseLabel;
    in.warehouseName = bill.warehouse;
    in.addOn = bill.associate;
    in.freight = bills::shownFenText(bill.freight);
    in.deposit = bills::shownFenText(bill.orderDeposit);
    in.maker = bill.maker;
    in.partyLevel = bill.party.level;
    in.cardNumber = bill.party.cardNumber;
    in.phone = bill.party.phone;
    in.region = bill.party.region;
    in.pointsValue = bills::shownFenText(bill.party.pointsValue);
    // When the bill's date gives no parts, year, month and day keep their initial values and the
    // print still goes ahead.
    if (const auto parts = bills::billDateParts(bills::billDateText(bill))) {
        in.year = parts->year;
        in.month = parts->month;
        in.day = parts->day;
    }
    in.phoneLabel = bill.party.phoneLabel;
    // Row 0 stands for the line grid's title row, which the print takes from its own keys.
    in.lineRows.reserve(bill.lines.size() + 1);
    in.lineRows.emplace_back();
    for (const bills::BillLine& line : bill.lines) in.lineRows.push_back(line);
    return in;
}

namespace {

// A page of more lines than this holds no paper; past it a hand-edited 行数 would only make the
// sheet allocate rows nobody can print.
constexpr int kMaxRowsPerPage = 100'000;

// Removes every blank (the shop block counts as empty when it holds nothing but blanks).
std::string withoutSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// A column beyond the row's end reads as empty. The empty string is static because the function
// returns a reference, which must outlive the call.
const std::string& cell(const std::vector<std::string>& row, size_t col) {
    static const std::string none;
    return col < row.size() ? row[col] : none;
}

std::string approvalCell(const BillPrintInput& in, const printing::ApprovalSection& approval) {
    const std::string item = approval.item().trimmed();
    // No item, or -1, leaves the bare label with nothing after it.
    if (item.empty() || item == "-1") return "审核：";
    static const char* const kLabels[] = {"附加：", "订金：", "卡号：", "级别：", "区域：", "积分："};
    const std::string* values[] = {&in.addOn, &in.deposit, &in.cardNumber, &in.partyLevel, &in.region,
                                   &in.pointsValue};
    // Only a single digit from 0 to 5 may index the two arrays of six; any other text gives an
    // empty cell. Item "2" prints the card number after 卡号：, or after the configured label and a
    // colon if there is one.
    if (item.size() != 1 || item[0] < '0' || item[0] > '5') return "";
    const int i = item[0] - '0';
    const std::string name = approval.label().trimmed();
    return (name.empty() ? std::string(kLabels[i]) : name + "：") + *values[i];
}

// Cells 0 to 2 of the footer line, by document type.
std::array<std::string, 3> footerCells(const BillPrintInput& in) {
    switch (in.billType) {
    case 1: case 2: case 4: case 8: case 9: return {"送货车（牌）：", "收货人(签字)：", "运费：" + in.freight};
    case 3: case 6: return {"", "订货人(签字)：", "订金：" + in.deposit};
    case 5: return {"送货车（牌）：", "送货人(签字)：", "运费：" + in.freight};
    case 7: return {"", "收货人(签字)：", ""};
    case 11: return {"报损原因：", "审批人(签字)：", ""};
    case 12: return {"报溢原因：", "审批人(签字)：", ""};
    default: return {"", "", ""};
    }
}

// Flags and texts are counted from 1 here, so flag n belongs to texts[n - 1], and an item is on
// when its flag is "a". Flag 1 switches the whole block; texts[0] is not a line of it but goes
// into the job as the shop font. The lists are indexed unchecked up to the tenth item, so
// composeBillPrint tests their lengths first.
std::string shopBlock(const std::vector<std::string>& on, const std::vector<std::string>& texts) {
    auto flag = [&](int n) { return common::trimSpaces(on[n - 1]) == "a"; };
    if (!flag(1)) return "";
    std::string block;
    if (flag(2)) block = "供货单位：" + texts[1];
    if (flag(3)) block += "地址：" + texts[2];
    if (flag(4)) block += "网址：" + texts[3];
    if (flag(5)) {
        // The phone starts a new line only if something stands before it; otherwise the block
        // would begin with an empty line. The tenth item follows the same rule, with a blank line
        // in between.
        if (withoutSpaces(block).empty()) block = "电话：" + texts[4] + "  ";
        else block += "\r\n电话：" + texts[4];
    }
    static const char* const kLabels[] = {"手机：", "传真：", "邮箱：", "MSN/QQ："};
    for (int n = 6; n <= 9; ++n)
        if (flag(n)) block += kLabels[n - 6] + texts[n - 1];
    if (flag(10)) {
        if (withoutSpaces(block).empty()) block = texts[9];
        else block += "\r\n\r\n" + texts[9];
    }
    return block;
}

// The sheet's size is three times the configured one, held between 0 and 4000: 9 gives 27, 2000
// gives 4000. A size that is not finite becomes 0, since converting it to int would be undefined.
BillSheetFont sheetFont(const printing::FontKey& key) {
    const printing::FontSpec f = key.font();
    const double size = 3 * f.size;
    return {f.name, std::isfinite(size) ? int(std::clamp(size, 0.0, 4000.0)) : 0};
}

}  // namespace

// Anything but "1" or "3", an empty setting included, means paged.
BillPagingMode billPagingMode(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    if (t == "1") return BillPagingMode::continuous;
    if (t == "3") return BillPagingMode::wholeBill;
    return BillPagingMode::paged;
}

common::RuleResult composeBillPrint(const BillPrintInput& in, const std::string& settingsPath, BillPrintJob& job) {
    // The job is emptied first, so a busy window and a refusal both leave it blank. Busy still
    // counts as success: the caller gets no message and a job without content.
    job = BillPrintJob{};
    if (in.busy) return common::RuleResult::success();

    const printing::PrintSettingsFile file(settingsPath);
    const printing::BillPrintGroup group = printing::billPrintGroup(in.billGroup);
    const printing::BillLayoutSection layout = file.billLayout(group);
    const bool sales = group == printing::BillPrintGroup::sales;

    const printing::ListKey titleKey = layout.columnTitles(in.level1Title, in.level2Title);
    const std::vector<std::string> titles = titleKey.items();
    const printing::ListKey numberKey = layout.columnNumbers();
    const std::vector<std::string> numbers = numberKey.items();
    const printing::ShopHeaderSection shop = file.shopHeader();
    const std::vector<std::string> shopOn = shop.flags().items();
    const std::vector<std::string> shopTexts = shop.texts().items();
    auto refuse = [](const std::string& key) {
        return common::RuleResult::failure("打印设置有误：" + key, common::NoticeIcon::Warning);
    };
    if (titleKey.trimmed().empty()) return refuse(titleKey.key());
    // Titles and numbers are paired by position below, so lists of unequal length would print
    // wrong columns or read past the end.
    if (numbers.size() != titles.size()) return refuse(numberKey.key());
    // Only sales bills print the shop block, so short shop lists do not stop the other groups.
    if (sales && shopOn.size() < size_t(printing::ShopHeaderSection::kItemCount)) return refuse(shop.flags().key());
    if (sales && shopTexts.size() < size_t(printing::ShopHeaderSection::kItemCount))
        return refuse(shop.texts().key());

    // Header line 1, whose cell widths line 2 follows.
    common::ReceiptTexts row0{in.partyName.empty() ? "" : in.partyCaption + in.partyName,
                              in.warehouseCaption + in.warehouseName, "制单：" + in.maker, "编号：" + in.billNumber};
    common::ReceiptWidths used{};
    job.blocks[kHeaderLine1] =
        common::layoutReceiptRow(row0, used, common::splitItems("36&18&14&18", "&"), layout.headerGap().integer());

    common::ReceiptTexts row1{"开单日期：" + in.year + "年" + in.month + "月" + in.day + "日", "经手人：" + in.handler,
                              approvalCell(in, file.approval()), ""};
    // Types 1 to 9 carry a phone, taken from the party's number for sales and from phoneLabel
    // otherwise; other types leave the fourth cell empty.
    if (in.billType >= 1 && in.billType <= 9) row1[3] = "电话：" + (sales ? in.phone : in.phoneLabel);
    job.blocks[kHeaderLine2] = common::padReceiptRow(row1, used);

    const auto footer = footerCells(in);
    job.blocks[kFooterLine] = common::joinReceiptColumns({footer[0], footer[1], footer[2], ""},
                                                         common::splitItems("17&22&12&12", "&"),
                                                         layout.footerGap().integer(), false);
    if (sales) job.blocks[kShopBlock] = shopBlock(shopOn, shopTexts);
    // The list can be empty here, because its length was checked for sales alone.
    job.blocks[kShopFont] = shopTexts.empty() ? "" : shopTexts[0];

    const size_t rows = in.lineRows.size(), cols = titles.size();
    if (rows > 0 && cols > 0) {
        job.lines.assign(rows, std::vector<std::string>(cols));
        job.lines[0] = titles;
        for (size_t j = 0; j < cols; ++j) {
            const double n = rt::textToNumber(common::trimSpaces(numbers[j]));
            // A negative number, such as -1, or one from 10000 up assigns no grid column: the
            // title is printed and the cells below it stay empty.
            if (std::fabs(n + 1) <= 1e-7 || n < 0 || n >= 10'000) continue;
            // The setting counts from the column after the first, so "0" reads index 1 and "3"
            // reads index 4 of the line.
            const size_t gridCol = size_t(n) + 1;
            for (size_t i = 1; i < rows; ++i) job.lines[i][j] = cell(in.lineRows[i], gridCol);
        }
    }
    job.columnCount = int(cols);
    job.pagingMode = billPagingMode(layout.pagingMode().text());
    job.reconciliationLine = "\r\n" + in.settleNote;
    job.title = in.unitName + in.caption;
    job.widths = layout.columnWidths().items();
    job.settingsPath = settingsPath;
    return common::RuleResult::success();
}

BillSheetSettings readBillSheetSettings(const std::string& settingsPath) {
    // The group only changes the column defaults, which the sheet does not read.
    const printing::BillLayoutSection layout =
        printing::PrintSettingsFile(settingsPath).billLayout(printing::BillPrintGroup::sales);
    BillSheetSettings s;
    s.titleFont = sheetFont(layout.titleFont());
    s.tableFont = sheetFont(layout.tableFont());
    s.reconcileFont = sheetFont(layout.reconcileFont());
    s.rowsPerPage = billRowsPerPage(layout.rowsPerPage().text());
    s.rowHeight = layout.rowHeight().integer();
    s.paper = layout.paperCode();
    s.orientation = layout.orientation().integer();
    s.copies = layout.copies().integer();
    s.left = layout.leftMargin().integer();
    s.right = layout.rightMargin().integer();
    s.top = layout.topMargin().integer();
    s.bottom = layout.bottomMargin().integer();
    s.reconcileRow = layout.reconcileLines().isOn();
    s.amountColumn = layout.amountColumn().integer();
    // Preview appears only if printing at once is set to exactly 否; a missing or different text
    // prints without it.
    s.preview = layout.printAtOnce().trimmed() == "否";
    return s;
}

// Text below 1 or not finite falls back to 6, fractions are cut off and the upper limit is applied
// before the conversion to int: "0" gives 6, "12.8" gives 12, "250000" gives 100000.
int billRowsPerPage(const std::string& text) {
    const double n = rt::textToNumber(common::trimSpaces(text));
    if (!std::isfinite(n) || n < 1) return 6;
    return int(std::min(n, double(kMaxRowsPerPage)));
}

int billSheetPageCount(int lineCount, int rowsPerPage) {
    if (lineCount <= 0 || rowsPerPage <= 0) return 1;
    // Rounds up without adding the two numbers, which could overflow: with 6 rows a page, 12 lines
    // give 11 / 6 + 1 = 2 pages and 13 lines give 3. A bill without lines still takes one page.
    return (lineCount - 1) / rowsPerPage + 1;
}

int billSheetBlockRows(int rowsPerPage, bool reconcileRow, bool withShopFont) {
    // Seven fixed rows are added to the line rows, plus one for each option that is on: 6 rows
    // with both options make 15.
    return rowsPerPage + 7 + (reconcileRow ? 1 : 0) + (withShopFont ? 1 : 0);
}

}  // namespace checkout
