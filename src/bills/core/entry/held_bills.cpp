#include "bills/core/entry/held_bills.h"

#include <functional>
#include <optional>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/bill_numbering.h"
#include "bills/core/entry/checkout_entry.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/posting/deposit_voucher.h"
#include "bills/core/posting/order_deposit.h"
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

// A held bill's number as a test, which the held bills' number key finds.
std::vector<rt::StoredTest> heldNumberTests(const std::string& number) {
    return {rt::StoredTest::textIs(kHeldNumber, number)};
}

// True when a held bill other than `except`, or a kept bill, has the number.
std::optional<bool> takenByAnotherBill(BillModule& m, const std::string& number, const std::string& except) {
    if (number == except) {
        // The current held bill itself does not count; a kept bill of the same number does.
        return billNumberTaken(m.session, {m.state.keptHeaderTable}, m.context.billDbPassword, number);
    }
    return billNumberTaken(m.session, billNumberTables(m), m.context.billDbPassword, number);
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

// What an executed order's deposit follows once its held bill is written as `written`.
OrderDeposit depositAfter(const HeldBillRecord& written, const HeldBillHeader& header) {
    return {written.number, header.party, common::toFen(written.deposit), written.date, header.maker};
}

// A change of the held order `current` (to `after`, or its deletion). Every booking of an order is
// dated by its 开单日期, as its settlement is: the date the held bill carries after the change. A
// deposit booked on the day it was typed would stand in a later month than the settlement that
// takes it off.
OrderDepositChange depositChangeOf(int type, const HeldBillRecord& current, std::optional<OrderDeposit> after) {
    OrderDepositChange c;
    c.orderType = type;
    c.numberBefore = current.number;
    c.partyBefore = heldBillParty(current);
    c.executed = current.state != static_cast<int>(HeldBillState::InEntry);
    c.after = std::move(after);
    c.heldDate = current.date;
    c.bookedOn = c.after && c.after->date ? *c.after->date : current.date;
    return c;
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
        auto current = store.findPassing(heldNumberTests(cells.held));
        module.state.billOperationOk = 0;
        if (!current) break;
        HeldBillRecord r = *current;
        module.state.billContentText = r.content;
        r.header = header.headerText;
        r.date = header.date;
        r.state = static_cast<int>(HeldBillState::InEntry);
        r.party = header.party;
        r.number = plan.number;
        const int type = module.state.currentBillType;
        if (isOrderType(type)) {
            r.expiry = header.expiry;
            r.deposit = header.deposit;
        }
        // An executed order starts its approval over under its new number, and its deposit row
        // and its booking go along to that number.
        OrderDepositPlan deposit;
        if (isOrderType(type)) {
            deposit = planOrderDeposit(module.session, depositPlacesOf(module, type),
                                       depositChangeOf(type, *current, depositAfter(r, header)));
            if (!deposit.result) return deposit.refused ? deposit.result : refused();
        }
        std::vector<std::string> members{module.state.heldBillTablePath};
        members.insert(members.end(), deposit.files.begin(), deposit.files.end());
        const bool written = inOneTransaction(module, members, [&] {
            return store.replacePassing(heldNumberTests(cells.held), r) == 1 && carryOrderDeposit(module.session, deposit).ok;
        });
        module.state.billOperationOk = written ? 1 : 0;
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
    const RuleResult failed = RuleResult::failure(kHeldSaveFailedMessage, NoticeIcon::Question);
    auto store = heldStore(module);
    auto current = store.findPassing(heldNumberTests(cells.held));
    if (!current) return failed;
    HeldBillRecord r = *current;
    r.number = newNumber;
    r.header = header.headerText;
    r.content = contentText;
    const int type = module.state.currentBillType;
    OrderDepositPlan deposit;
    if (isOrderType(type)) {
        r.deposit = header.deposit;
        r.expiry = header.expiry;
        r.party = header.party;
    }
    // What the deposit follows: the order's number, party and deposit. A save that keeps them
    // (the lines, the discount) leaves the row and the books as they are.
    const bool depositChanges = newNumber != current->number || header.party != heldBillParty(*current) ||
                                common::toFen(header.deposit) != common::toFen(current->deposit);
    if (isOrderType(type) && depositChanges) {
        deposit = planOrderDeposit(module.session, depositPlacesOf(module, type),
                                   depositChangeOf(type, *current, depositAfter(r, header)));
        if (!deposit.result) return deposit.refused ? deposit.result : failed;
    }
    std::vector<std::string> members{module.state.heldBillTablePath};
    members.insert(members.end(), deposit.files.begin(), deposit.files.end());
    const bool written = inOneTransaction(module, members, [&] {
        return store.replacePassing(heldNumberTests(cells.held), r) == 1 && carryOrderDeposit(module.session, deposit).ok;
    });
    if (!written) return failed;
    cells.held = cells.shown = newNumber;
    module.state.billOperationOk = 1;
    return RuleResult::success();
}

std::optional<RuleResult> heldBillModifyRefusal(BillModule& module, const std::string& heldNumber, common::Fen deposit,
                                                common::Fen total) {
    const int type = module.state.currentBillType;
    if (!isOrderType(type)) return std::nullopt;
    if (auto over = depositOverTotalRefusal(deposit, total)) return over;
    if (deposit == 0) return std::nullopt;
    // An executed order books its new deposit at once, so the chart must take it; the held bill
    // is not written when it cannot, or it would settle a deposit the books never took in.
    const auto current = heldStore(module).findPassing(heldNumberTests(heldNumber));
    if (!current || current->state == static_cast<int>(HeldBillState::InEntry)) return std::nullopt;
    if (auto missing = posting::depositChartRefusal(module.session, module.context.billAcctFolder,
                                                    module.context.billDbPassword, type))
        return RuleResult::failure(*missing, NoticeIcon::Warning);
    return std::nullopt;
}

std::string heldBillParty(const HeldBillRecord& record) {
    const std::vector<std::string> fields = headerTextFields(record.header);
    return fields.size() >= 2 ? fields[1] : record.party;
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

RuleResult deleteBill(BillModule& module, const std::string& number) {
    const std::string heldPath = module.state.heldBillTablePath;
    const int type = module.state.currentBillType;
    module.state.billOperationOk = 0;
    const RuleResult failed = RuleResult::failure(kProcessFailedMessage, NoticeIcon::Error);
    // An executed order's deposit goes back out of the books with its rows. An order executed
    // before deposits were booked has rows and nothing in the books: nothing goes.
    OrderDepositPlan deposit;
    if (isOrderType(type)) {
        auto store = heldStore(module);
        const std::optional<HeldBillRecord> current = store.findPassing(heldNumberTests(number));
        if (!store.lastError().empty()) return failed;
        HeldBillRecord gone;
        gone.number = number;
        gone.date = rt::today();
        deposit = planOrderDeposit(module.session, depositPlacesOf(module, type),
                                   depositChangeOf(type, current.value_or(gone), std::nullopt));
        if (!deposit.result) return deposit.refused ? deposit.result : failed;
    }
    std::vector<std::string> members{heldPath};
    members.insert(members.end(), deposit.files.begin(), deposit.files.end());
    rt::TableSession& s = module.session;
    const bool ok = inOneTransaction(module, members, [&] {
        return carryOrderDeposit(s, deposit).ok && s.select(heldPath) && s.removePassing(heldNumberTests(number)) >= 0 &&
               s.pack();
    });
    if (!ok) return failed;
    module.state.billOperationOk = 1;
    RuleResult r;
    r.notify(kProcessedMessage, NoticeIcon::Question);
    return r;
}

}  // namespace bills
