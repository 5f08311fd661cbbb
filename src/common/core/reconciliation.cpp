#include "common/core/reconciliation.h"

namespace common {

namespace {

using K = rt::FieldKind;

std::vector<rt::FieldDef> reconcileFields() {
    return {
        {kReconcileDate, K::DateTime, 0},    {kReconcileDocNo, K::Text, 30},   {kReconcilePartner, K::Text, 40},
        {kReconcilePayee, K::Text, 30},      {kReconcileReceivable, K::Double, 0}, {kReconcileCash, K::Double, 0},
        {kReconcileCredit, K::Double, 0},    {kReconcileCard, K::Double, 0},   {kReconcilePoints, K::Double, 0},
        {kReconcileGift, K::Double, 0},      {kReconcileReceived, K::Logical, 0}, {kReconcileNote, K::Text, 60},
        {kReconcileOperator, K::Text, 30},   {kReconcileRemark, K::Text, 60},
    };
}

// A row is written by the posting of a bill or a payment, with the bill's number, partner, maker
// and operator as they stood; only its notes are entered with it.
std::vector<TextRule> reconcileTexts() {
    return {{kReconcileDocNo, TextUse::Copy},
            {kReconcilePartner, TextUse::Copy},
            {kReconcilePayee, TextUse::Copy},
            {kReconcileOperator, TextUse::Copy}};
}

// An order's deposit rows are read by its number, a cashier's documents by the payee and a
// period's collections by the day, out of tables that keep every row since the shop began (the
// hand-over's archives).
std::vector<std::vector<std::string>> reconcileKeys() {
    return {{kReconcileDocNo}, {kReconcilePayee}, {kReconcileDate}};
}

TableDef reconcileTable(const char* file) {
    return withKeyIndexes({kReconcileFolder, file, reconcileFields(), reconcileKeys(), reconcileTexts()});
}

}  // namespace

const TableDef& moneyInReconcileTable() {
    static const TableDef def = reconcileTable("spdzd.edb");
    return def;
}

const TableDef& moneyOutReconcileTable() {
    static const TableDef def = reconcileTable("gjdzd.edb");
    return def;
}

const TableDef& moneyInArchiveTable() {
    static const TableDef def = reconcileTable("cjdzd.edb");
    return def;
}

const TableDef& moneyOutArchiveTable() {
    static const TableDef def = reconcileTable("cxdzd.edb");
    return def;
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kReconcileTablesDefined =
    (moneyInReconcileTable(), moneyOutReconcileTable(), moneyInArchiveTable(), moneyOutArchiveTable(), true);
}  // namespace

}  // namespace common

common::ReconciliationRecord common::RecordCodec<common::ReconciliationRecord>::read(const rt::Row& row) {
    ReconciliationRecord r;
    r.date = row.get(1).date();
    r.docNo = row.get(2).text();
    r.partner = row.get(3).text();
    r.payee = row.get(4).text();
    r.receivable = row.get(5).number();
    r.cash = row.get(6).number();
    r.credit = row.get(7).number();
    r.card = row.get(8).number();
    r.points = row.get(9).number();
    r.gift = row.get(10).number();
    r.received = row.get(11).logical();
    r.note = row.get(12).text();
    r.operatorName = row.get(13).text();
    r.remark = row.get(14).text();
    return r;
}

std::vector<rt::Value> common::RecordCodec<common::ReconciliationRecord>::values(const ReconciliationRecord& r) {
    return {rt::Value(r.date),  rt::Value(r.docNo),  rt::Value(r.partner), rt::Value(r.payee),
            rt::Value(r.receivable), rt::Value(r.cash), rt::Value(r.credit), rt::Value(r.card),
            rt::Value(r.points), rt::Value(r.gift), rt::Value(r.received), rt::Value(r.note),
            rt::Value(r.operatorName), rt::Value(r.remark)};
}
