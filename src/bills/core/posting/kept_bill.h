#pragma once
// The kept-bill step of a posting: the bill's header and lines go into this year's kept-bill
// tables and its held copy leaves the held-bill table.

#include <string>
#include <vector>

#include "bills/core/posting/posting_bill.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace bills::posting {

inline constexpr const char* kKeepFailed = "处理保留单据失败";

// Index files on 单据号 that the step seeks through (kept headers of a year; held bills).
// The kept one is prefixed with the year letters like its table.
inline constexpr const char* kKeptNumberIndexSuffix = "djh.enx";
inline constexpr const char* kHeldNumberIndex = "lsdjh.enx";

// 综合: handler, maker, remark, note, party field 10, discount, party code, warehouse code and the
// add-on person; without an add-on the text ends with "$ " so it still reads back as nine items.
std::string keptSummaryText(const PostingBill& bill);
// 结算: the six amounts joined by "$".
std::string keptSettlementText(const PostingBill& bill);

// The 17 appended values of the header, in field order.
std::vector<rt::Value> keptHeaderValues(const PostingBill& bill, int approvalState);
// The line records of the bill in grid order: one per plain line, one per component of a kit.
std::vector<std::vector<rt::Value>> keptLineValues(const PostingBill& bill);

struct KeptBillTables {
    std::string header, lines, held;  // paths
    std::string headerIndexStem, heldIndexStem;
};

// Writes the kept bill and removes its held copy, inside the running transaction. Fails when a
// kept bill of the year already has the number.
common::RuleResult keepBill(rt::TableSession& session, const KeptBillTables& tables, const std::string& password,
                            const PostingBill& bill);

}  // namespace bills::posting
