#include "bills/core/entry/held_bills.h"

#include <cmath>
#include <functional>
#include <optional>

#include "bills/core/entry/bill_numbering.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/posting/deposit_voucher.h"
#include "bills/core/tables.h"
#include "common/core/setting_entry.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace bills {

HeldBillHeader heldBillHeaderOf(const BillDocument& bill) {
    HeldBillHeader h;
    h.date = bill.date;
    h.party = bill.party.name;
    h.expiry = bill.expiry;
    h.deposit = common::fenToYuan(bill.deposit);
    h.headerText = billHeaderToText(billHeaderTextOf(bill));
    h.maker = bill.maker;
    h.textRefusal = billDocumentTextRefusal(bill);
    return h;
}

std::optional<std::string> billDocumentTextRefusal(const BillDocument& bill) {
    const BillTypeLayout layout = billTypeLayout(bill.type, false);
    const std::pair<std::string, const std::string*> header[] = {
        {layout.partyLabel, &bill.party.name},
        {kPartyCodeLabel, &bill.party.code},
        {layout.warehouseLabel, &bill.warehouse},
        {layout.staffLabel, &bill.handler},
        {"制单人", &bill.maker},
        {"备注", &bill.remark},
        {"修改折扣", &bill.discount},
        {"业务附加", &bill.associate},
    };
    for (const auto& [label, value] : header)
        if (auto refusal = billTextRefusal(label, *value)) return refusal;
    const std::vector<std::string>& titles = billLineColumnTitles();
    for (const BillLine& line : bill.lines)
        for (size_t c = 0; c < line.size() && c < titles.size(); ++c)
            if (auto refusal = billTextRefusal(titles[c], line[c], true)) return refusal;
    return std::nullopt;
}

namespace {

using common::NoticeIcon;
using common::RuleResult;

RuleResult refused() { return RuleResult::failure(kNumberRefusedMessage, NoticeIcon::Question); }

// A hand-typed number wider than the number fields would be cut in the tables and no longer
// match the bill that shows it; it is refused before anything is written.
std::optional<RuleResult> tooWideNumber(const std::string& shown) {
    if (auto refusal = common::widthRefusal(kKeptNumber, shown, kBillNumberWidth)) return RuleResult::failure(*refusal);
    return std::nullopt;
}

common::TableStore<HeldBillRecord> heldStore(BillModule& m) {
    return common::TableStore<HeldBillRecord>(m.session, m.state.heldBillTablePath, m.context.billDbPassword);
}

auto heldNumberIs(const std::string& number) {
    return [number](const rt::Row& row) { return row.text(kHeldNumber) == number; };
}

// True when a held bill other than `except`, or a kept bill, has the number.
std::optional<bool> takenByAnotherBill(BillModule& m, const std::string& number, const std::string& except) {
    if (number == except) {
        // The current held bill itself does not count; a kept bill of the same number does.
        return billNumberTaken(m.session, {m.state.keptHeaderTable}, m.context.billDbPassword, number);
    }
    return billNumberTaken(m.session, billNumberTables(m), m.context.billDbPassword, number);
}

std::string reconcilePathFor(const BillModule& m, int billType) {
    return billType == kCustomerOrder ? m.context.salesReconcilePath : m.context.purchaseReconcilePath;
}

HeldBillRecord newRecord(const BillModule& m, const std::string& number, const HeldBillHeader& h) {
    HeldBillRecord r;
    r.date = h.date;
    r.number = number;
    r.header = h.headerText;
    r.party = h.party;
    if (isOrderType(m.state.currentBillType)) {
        r.expiry = h.expiry;
        r.deposit = h.deposit;
    }
    r.state = static_cast<int>(HeldBillState::InEntry);
    return r;
}

}  // namespace

std::vector<std::string> billNumberTables(const BillModule& module) {
    return {module.state.heldBillTablePath, module.state.keptHeaderTable};
}

std::optional<std::string> newBillNumber(BillModule& module, const std::string& typeCode, const BillDateTexts& date,
                                         const rt::DateTime& billDate) {
    auto seq = nextBillSequence(module.session, billNumberTables(module), module.context.billDbPassword, billDate);
    if (!seq) return std::nullopt;
    return composeBillNumber(typeCode, date.year, date.month, date.day, std::stoll(*seq));
}

RuleResult ensureBillNumber(BillModule& module, BillNumberCells& cells, const std::string& typeCode,
                            const BillDateTexts& date, const rt::DateTime& billDate) {
    const std::string& pw = module.context.billDbPassword;
    auto number = checkoutBillNumber(
        module.state.autoBillNumber, cells.held, cells.shown,
        [&] { return newBillNumber(module, typeCode, date, billDate); },
        [&](const std::string& n) { return billNumberTaken(module.session, {module.state.keptHeaderTable}, pw, n); },
        [&](const std::string& n) { return billNumberTaken(module.session, {module.state.heldBillTablePath}, pw, n); });
    if (!number) return RuleResult::failure(kCheckoutNumberMessage, NoticeIcon::Question);
    if (auto refusal = tooWideNumber(*number)) return *refusal;
    cells.shown = *number;
    return RuleResult::success();
}

RuleResult saveHeaderAsHeldBill(BillModule& module, BillNumberCells& cells, const HeldBillHeader& header,
                                const std::string& typeCode, const BillDateTexts& date) {
    if (header.textRefusal) {
        module.state.billOperationOk = 0;
        return common::refusalResult(*header.textRefusal);
    }
    const HeldNumberPlan plan = planHeldBillNumber(
        module.state.autoBillNumber, cells.held, cells.shown, typeCode,
        [&] { return newBillNumber(module, typeCode, date, header.date); },
        [&](const std::string& n) { return takenByAnotherBill(module, n, cells.held); });
    // The number with its type code in front is what the tables keep.
    if (plan.action == HeldNumberAction::Append || plan.action == HeldNumberAction::Renumber)
        if (auto refusal = tooWideNumber(plan.number)) return *refusal;
    auto store = heldStore(module);
    switch (plan.action) {
    case HeldNumberAction::Keep:
        cells.shown = cells.held;
        return RuleResult::success();
    case HeldNumberAction::Restore:
        cells.shown = cells.held;
        return refused();
    case HeldNumberAction::Refuse:
        return refused();
    case HeldNumberAction::Append:
        // A new held bill: with hand numbering the made number shows even when the save fails.
        if (!module.state.autoBillNumber && cells.shown.empty()) cells.shown = plan.number;
        module.state.billOperationOk = store.append(newRecord(module, plan.number, header)) ? 1 : 0;
        break;
    case HeldNumberAction::Renumber: {
        auto current = store.find(heldNumberIs(cells.held));
        module.state.billOperationOk = 0;
        if (current) {
            HeldBillRecord r = *current;
            module.state.billContentText = r.content;
            r.header = header.headerText;
            r.date = header.date;
            r.state = static_cast<int>(HeldBillState::InEntry);
            r.party = header.party;
            r.number = plan.number;
            if (isOrderType(module.state.currentBillType)) {
                r.expiry = header.expiry;
                r.deposit = header.deposit;
            }
            module.state.billOperationOk = store.replaceWhere(heldNumberIs(cells.held), r) == 1 ? 1 : 0;
        }
        break;
    }
    }
    if (module.state.billOperationOk != 1) return refused();
    cells.held = cells.shown = plan.number;
    return RuleResult::success();
}

RuleResult updateHeldBill(BillModule& module, BillNumberCells& cells, const HeldBillHeader& header,
                          const std::string& contentText) {
    if (header.textRefusal) {
        module.state.billOperationOk = 0;
        return common::refusalResult(*header.textRefusal);
    }
    module.state.billContentText = contentText;
    module.state.billOperationOk = 0;
    const std::string newNumber = cells.shown.empty() ? cells.held : cells.shown;
    if (newNumber != cells.held) {
        auto taken = takenByAnotherBill(module, newNumber, cells.held);
        if (!taken || *taken) return refused();
    }
    auto store = heldStore(module);
    auto current = store.find(heldNumberIs(cells.held));
    if (!current) return RuleResult::failure(kHeldSaveFailedMessage, NoticeIcon::Question);
    HeldBillRecord r = *current;
    r.number = newNumber;
    r.header = header.headerText;
    r.content = contentText;
    if (isOrderType(module.state.currentBillType)) {
        r.deposit = header.deposit;
        r.expiry = header.expiry;
    }
    if (store.replaceWhere(heldNumberIs(cells.held), r) != 1)
        return RuleResult::failure(kHeldSaveFailedMessage, NoticeIcon::Question);
    cells.held = cells.shown = newNumber;
    module.state.billOperationOk = 1;
    return RuleResult::success();
}

common::ReconciliationRecord depositRow(const std::string& number, const HeldBillHeader& header) {
    common::ReconciliationRecord r;
    r.date = {header.date.year, header.date.month, header.date.day};
    r.docNo = number;
    r.partner = header.party;
    r.payee = header.maker;
    r.cash = header.deposit;
    return r;
}

bool inOneTransaction(BillModule& m, const std::vector<std::string>& members, const std::function<bool()>& write) {
    rt::TableSession& s = m.session;
    const std::string& pw = m.context.billDbPassword;
    std::vector<std::string> opened;
    bool ok = true;
    for (const auto& p : members) {
        if (s.isOpen(p)) continue;
        if (!s.open(p, pw)) {
            ok = false;
            break;
        }
        opened.push_back(p);
    }
    if (ok) {
        rt::TableTransaction tx = s.transaction(members, pw);
        ok = tx.active() && write() && tx.commit();
    }
    for (const auto& p : opened) s.close(p);
    return ok;
}

namespace {

// The years of the deposit rows an order has.
std::vector<int> rowYears(const std::vector<common::ReconciliationRecord>& rows) {
    std::vector<int> years;
    for (const auto& r : rows) years.push_back(r.date.year);
    return years;
}

// What a later change of an executed order's deposit books: the difference to what its vouchers
// booked, on the day it is made. The years looked in run from the order's deposit rows (`years`)
// to today's.
posting::DepositTarget depositTarget(const BillModule& m, const std::string& number, const std::string& party,
                                     common::Fen amount, std::vector<int> years) {
    const rt::DateTime now = rt::today();
    years.push_back(now.year);
    return {m.state.currentBillType, number, party, amount, {now.year, now.month, now.day, 0, 0, 0},
            m.context.billOperator, posting::depositYears(years)};
}

}  // namespace

RuleResult updateDepositRecord(BillModule& module, const std::string& number, const HeldBillHeader& header,
                               bool listedInPeriod) {
    const int type = module.state.currentBillType;
    if (!isOrderType(type)) return RuleResult::success();
    const std::string reconcilePath = reconcilePathFor(module, type);
    const std::string& pw = module.context.billDbPassword;
    const std::string& acct = module.context.billAcctFolder;
    common::TableStore<common::ReconciliationRecord> store(module.session, reconcilePath, pw);
    auto ofBill = [&](const rt::Row& row) { return row.text(common::kReconcileDocNo) == number; };
    const RuleResult failed = RuleResult::failure(kHeldSaveFailedMessage, NoticeIcon::Question);
    const int found = store.count(ofBill);
    if (found < 0) {
        module.state.billOperationOk = 0;
        return failed;
    }
    if (found == 0 && !(std::fabs(header.deposit) > 1e-7 && listedInPeriod)) return RuleResult::success();
    // The row and the books move together: a row is only written when its voucher can be.
    if (const RuleResult ready = posting::prepareDepositBooking(module.session, acct, pw, type); !ready) {
        module.state.billOperationOk = 0;
        return ready;
    }
    const common::ReconciliationRecord row = depositRow(number, header);
    const bool ok = inOneTransaction(module, {reconcilePath, posting::depositVoucherStore(acct)}, [&] {
        std::vector<int> years = rowYears(store.list(ofBill));
        if (!store.lastError().empty()) return false;
        years.push_back(row.date.year);
        const bool written = found > 0 ? store.replaceWhere(ofBill, row) >= 0 : store.append(row);
        return written &&
               posting::bookDepositTo(module.session, acct, pw,
                                      depositTarget(module, number, header.party, common::toFen(row.cash), years))
                   .ok;
    });
    module.state.billOperationOk = ok ? 1 : 0;
    return ok ? RuleResult::success() : failed;
}

RuleResult deleteBill(BillModule& module, const std::string& number) {
    rt::TableSession& s = module.session;
    const std::string& pw = module.context.billDbPassword;
    const std::string heldPath = module.state.heldBillTablePath;
    const bool order = isOrderType(module.state.currentBillType);
    const std::string reconcilePath = order ? reconcilePathFor(module, module.state.currentBillType) : std::string();
    const bool withDeposit = order && rt::exists(reconcilePath);
    module.state.billOperationOk = 0;
    const RuleResult failed = RuleResult::failure(kProcessFailedMessage, NoticeIcon::Error);
    // What the order's vouchers booked of its deposit goes back out of the books with its rows. An
    // order executed before deposits were booked has rows and nothing in the books: nothing goes.
    std::vector<common::ReconciliationRecord> depositRows;
    if (withDeposit) {
        common::TableStore<common::ReconciliationRecord> rows(s, reconcilePath, pw);
        depositRows = rows.list([&](const rt::Row& row) { return row.text(common::kReconcileDocNo) == number; });
        if (!rows.lastError().empty()) return failed;
    }
    const std::string party = depositRows.empty() ? std::string() : depositRows.front().partner;
    const std::string& acct = module.context.billAcctFolder;
    const posting::DepositTarget nothing = depositTarget(module, number, party, 0, rowYears(depositRows));
    // Read here to know whether the books are written at all; read again inside the transaction,
    // where no other writer can change them, for the amount booked.
    std::optional<common::Fen> booked = 0;
    if (order) booked = posting::depositOnBooks(acct, pw, module.state.currentBillType, number, nothing.years);
    if (!booked) return failed;
    if (*booked != 0)
        if (const RuleResult ready = posting::prepareDepositBooking(s, acct, pw, module.state.currentBillType); !ready)
            return ready;

    const std::string voucherStore = posting::depositVoucherStore(acct);
    std::vector<std::string> members{heldPath};
    if (withDeposit) members.push_back(reconcilePath);
    if (*booked != 0) members.push_back(voucherStore);
    const bool ok = inOneTransaction(module, members, [&] {
        auto ofDeposit = [&](const rt::Row& row) { return row.text(common::kReconcileDocNo) == number; };
        return (*booked == 0 || posting::bookDepositTo(s, acct, pw, nothing).ok) &&
               (!withDeposit || (s.select(reconcilePath) && s.deleteWhere(ofDeposit) >= 0 && s.pack())) &&
               s.select(heldPath) && s.deleteWhere(heldNumberIs(number)) >= 0 && s.pack();
    });
    if (!ok) return failed;
    module.state.billOperationOk = 1;
    RuleResult r;
    r.notify(kProcessedMessage, NoticeIcon::Question);
    return r;
}

}  // namespace bills
