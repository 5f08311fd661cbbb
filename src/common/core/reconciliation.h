#pragma once
// The reconciliation rows: one money movement with a partner per row, in dzk\spdzd.edb (money
// received) and dzk\gjdzd.edb (money paid). Bill posting, order deposits, the financial documents
// and the stored-value cards append them; the cashier hand-over and the reconciliation queries
// read them by position, so the field order is fixed.

#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "runtime/data/date_time.h"

namespace common {

inline constexpr const char* kReconcileFolder = "dzk";
inline constexpr const char* kReconcileDate = "日期";
inline constexpr const char* kReconcileDocNo = "单据编号";
inline constexpr const char* kReconcilePartner = "单位名称";
inline constexpr const char* kReconcilePayee = "收款人";
inline constexpr const char* kReconcileReceivable = "应收金额";
inline constexpr const char* kReconcileCash = "现收金额";
inline constexpr const char* kReconcileCredit = "挂账金额";
inline constexpr const char* kReconcileCard = "卡抵金额";
inline constexpr const char* kReconcilePoints = "分抵金额";
inline constexpr const char* kReconcileGift = "赠送金额";
inline constexpr const char* kReconcileReceived = "收款";
inline constexpr const char* kReconcileNote = "摘要";
inline constexpr const char* kReconcileOperator = "操作员";
inline constexpr const char* kReconcileRemark = "备注";
inline constexpr int kReconcileFieldCount = 14;

// dzk\spdzd.edb, money received.
const TableDef& moneyInReconcileTable();
// dzk\gjdzd.edb, money paid; the same layout.
const TableDef& moneyOutReconcileTable();
// dzk\cjdzd.edb and dzk\cxdzd.edb: the rows of the two tables above that a cashier's shift
// hand-over took out of them, as they were. What an order's deposit rows count is read from both.
const TableDef& moneyInArchiveTable();
const TableDef& moneyOutArchiveTable();

// One row, fields 1 to 14. The first ten are what a bill writes; 收款 is true only on the rows of
// the shift hand-over; 13 is the operator who wrote a card row.
struct ReconciliationRecord {
    rt::DateTime date;
    std::string docNo, partner, payee;
    double receivable = 0, cash = 0, credit = 0, card = 0, points = 0, gift = 0;
    bool received = false;
    std::string note, operatorName, remark;
};

}  // namespace common

template <>
struct common::RecordCodec<common::ReconciliationRecord> {
    static const TableDef& table() { return common::moneyInReconcileTable(); }
    static common::ReconciliationRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const common::ReconciliationRecord& r);
};
