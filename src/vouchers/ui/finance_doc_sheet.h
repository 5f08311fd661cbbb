#pragma once
// The printed financial document: one page of 12 rows by 6 columns, its look taken from section
// 财务单据设置 of the program folder's dycc.ini.

#include <string>

#include "runtime/ui/report_sheet.h"
#include "vouchers/core/finance_docs.h"

namespace vouchers {

// What the form shows, as the sheet needs it.
struct FinanceDocSheetInput {
    std::string unitName, title, partyLabel, party;
    std::string year, month, day, number;
    std::string text, handler, preparer, remark;
    bool payment = false;  // 付货款: the money goes out, so row 11 names the payee
};

rt::ReportSheet buildFinanceDocSheet(const FinanceDocSheetInput& in, const FinanceDocPrintSettings& settings);

}  // namespace vouchers
