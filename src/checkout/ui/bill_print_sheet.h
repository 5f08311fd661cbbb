#pragma once
// The printed bill as a report sheet: page blocks of title, header lines, column titles, R lines,
// the page subtotal, the running total and the footer (paged and continuous printing), or the
// whole bill in one block; then the reconciliation row and the shop block. Every print lays out
// a sheet of its own, so nothing of an earlier bill reaches the next.

#include "checkout/core/bill_print.h"
#include "runtime/ui/report_sheet.h"

namespace checkout {

// The data source and provider the bill sheet is bound to.
inline constexpr const char* kBillDataSourceName = "数据源1";
inline constexpr const char* kBillProviderName = "通用提供者1";

// The sheet of a composed bill under the given sheet settings; an empty job gives an empty sheet.
rt::ReportSheet buildBillSheet(const BillPrintJob& job, const BillSheetSettings& settings);

// Lays the bill out with the sheet keys of job.settingsPath and opens the preview (立即打印 "否")
// or prints at once. An empty job prints nothing. False when the print sink refused the job.
bool printBillSheet(const BillPrintJob& job);

}  // namespace checkout
