#include "cashier/core/cashier_work.h"

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace cashier {

namespace {

// The six amounts, fields 5 to 10, that a money-out row carries negated in a work table.
constexpr const char* kAmountFields[] = {common::kReconcileReceivable, common::kReconcileCash,   common::kReconcileCredit,
                                         common::kReconcileCard,       common::kReconcilePoints, common::kReconcileGift};

const std::vector<rt::FieldDef>& moneyInLayout() { return common::moneyInReconcileTable().fields; }

std::optional<std::vector<CashierRecord>> moveRows(rt::TableSession& s, const std::string& live,
                                                   const std::string& archive, const std::string& password,
                                                   const std::string& payee) {
    const std::vector<rt::StoredTest> mine{rt::StoredTest::textIs(common::kReconcilePayee, payee)};
    common::TableStore<CashierRecord> from(s, live, password);
    // A failed open must not read as "no rows": the count tells the two apart.
    if (from.count() < 0) return std::nullopt;
    std::vector<CashierRecord> rows = from.select(mine);
    // Rows that could not all be read must not be archived in part and then removed whole.
    if (!from.lastError().empty()) return std::nullopt;
    common::TableStore<CashierRecord> to(s, archive, password);
    if (!to.appendAll(rows)) return std::nullopt;
    if (from.removePassing(mine) < 0) return std::nullopt;
    std::string error;
    common::TableUse use(s, live, password, error);
    if (!use || !s.pack()) return std::nullopt;
    return rows;
}

}  // namespace

std::vector<CashierRecord> readCashierRows(rt::TableSession& s, const std::string& path, const std::string& password,
                                           std::string* error, const std::vector<rt::StoredTest>& tests,
                                           const std::function<bool(const rt::Row&)>& match) {
    std::vector<CashierRecord> rows;
    // Every cashier table names the payee, the document and whether the money came in.
    if (!common::walkPassingIfAny(
            s, path, password, tests, {},
            [&](const rt::Row& row) {
                if (!match || match(row)) rows.push_back(common::RecordCodec<CashierRecord>::read(row));
            },
            error, rt::WalkOrder::Table,
            {common::kReconcilePayee, common::kReconcileDocNo, common::kReconcileReceived}))
        return {};
    return rows;
}

std::optional<ArchivedRows> archiveCashierRows(rt::TableSession& session, const CashierPaths& paths,
                                               const std::string& password, const std::string& payee) {
    ArchivedRows moved;
    auto in = moveRows(session, paths.cashInTable, paths.cashInArchive, password, payee);
    if (!in) return std::nullopt;
    auto out = moveRows(session, paths.cashOutTable, paths.cashOutArchive, password, payee);
    if (!out) return std::nullopt;
    moved.moneyIn = std::move(*in);
    moved.moneyOut = std::move(*out);
    return moved;
}

std::vector<CashierRecord> combinedRows(const std::vector<CashierRecord>& moneyIn,
                                        const std::vector<CashierRecord>& moneyOut) {
    std::vector<CashierRecord> rows;
    rows.reserve(moneyIn.size() + moneyOut.size());
    for (CashierRecord r : moneyOut) {
        for (double* amount : {&r.receivable, &r.cash, &r.credit, &r.card, &r.points, &r.gift}) *amount = -*amount;
        rows.push_back(std::move(r));
    }
    rows.insert(rows.end(), moneyIn.begin(), moneyIn.end());
    return rows;
}

bool buildCashierWorkTable(rt::TableSession& session, const std::string& cashInPath, const std::string& cashOutPath,
                           const std::string& workPath, const std::string& password) {
    // One new file, each source copied into it inside the table database in one statement, each
    // value in its stored form: the money-out amounts are negated on the way.
    std::string error;
    if (session.isOpen(workPath)) session.close(workPath);
    if (!ensureFolderOf(workPath)) return false;
    std::vector<rt::FieldDef> layout = moneyInLayout();
    std::vector<rt::PassingPart> parts;
    if (rt::exists(cashOutPath)) {
        common::TableUse out(session, cashOutPath, password, error);
        if (!out) return false;
        const bool anyOut = session.first();
        if (!anyOut && !session.lastError().empty()) return false;
        // The work table takes the money-out table's layout when that table has rows.
        if (anyOut) {
            layout = session.fields();
            parts.push_back({cashOutPath, {}, {std::begin(kAmountFields), std::end(kAmountFields)}, -1});
        }
    }
    if (rt::exists(cashInPath)) parts.push_back({cashInPath, {}, {}, -1});
    return session.buildFromPassing(workPath, layout, rt::FileLayout::Standard, password, parts) >= 0;
}

}  // namespace cashier
