#pragma once
// The printed bookkeeping voucher: a one-page sheet laid out cell by cell from what the voucher
// window shows, with its look taken from section 记帐凭证 of the books' dycc.ini.

#include <string>
#include <vector>

#include "runtime/ui/report_sheet.h"

namespace vouchers {

inline constexpr const char* kPrintSection = "记帐凭证";

// The section's keys; a missing key takes the default given here.
struct VoucherPrintSettings {
    std::string title = "记帐凭证";
    std::string rowHeight = "60";
    std::string titleFont = "黑体,14";
    std::string bodyFont = "宋体,12";
    std::string paper = "2", orientation = "0";
    std::string left = "200", top = "100", right = "60", bottom = "100";
    std::string preview = "真";
};
VoucherPrintSettings readVoucherPrintSettings(const std::string& iniPath);

// What the window shows, as the sheet needs it.
struct VoucherSheetInput {
    int gridRows = 2;  // rows of the voucher grid, its two header rows included
    // Per line, the texts of the grid's visible columns in column order.
    std::vector<std::vector<std::string>> lines;
    std::string year, month, day, number, attachments;
    std::string supervisor, cashier, reviewer, maker;
    std::string debitTotal, creditTotal;
};

// The signature line: each of the three boxes as "<label>" + name + six spaces, or the label and
// 13 spaces when empty, then " 制单：" and the maker.
std::string voucherSignatureLine(const VoucherSheetInput& in);

// 7 columns and (grid rows + 6) rows, at least 14.
rt::ReportSheet buildVoucherSheet(const VoucherSheetInput& in, const VoucherPrintSettings& settings);

}  // namespace vouchers
