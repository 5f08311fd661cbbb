#include "bills/core/posting/kept_bill.h"

#include <cmath>

#include "bills/core/tables.h"
#include "common/core/matrix_text.h"
#include "runtime/data/text_helpers.h"

namespace bills::posting {

namespace {

using bills::kHeldState;
using bills::kKeptFreight;

double num(const std::string& text) { return rt::textToNumber(text); }
double money(double x) { return rt::roundTo(x, 2); }

common::RuleResult keepFailure(std::string why = {}) {
    common::RuleResult r;
    r.ok = false;
    if (!why.empty()) r.notices.push_back({std::move(why), {}, common::NoticeIcon::None});
    return r;
}

std::vector<rt::Value> plainLine(const PostingBill& bill, const BillLine& line) {
    return {rt::Value(bill.date),
            rt::Value(bill.type),
            rt::Value(bill.number),
            rt::Value(bill.party),
            rt::Value(bill.warehouse),
            rt::Value(line[kColGoodsCode]),
            rt::Value(line[kColActualCode]),
            rt::Value(line[kColGoodsName]),
            rt::Value(line[kColColour]),
            rt::Value(line[kColSize]),
            rt::Value(num(line[kColBaseQuantity])),
            rt::Value(line[kColBaseUnit]),
            rt::Value(num(line[kColBasePrice])),
            rt::Value(money(num(line[kColAmount]))),
            rt::Value(money(num(line[kColProfit]))),
            rt::Value(line[kColCategory]),
            rt::Value(bill.handler),
            rt::Value(num(line[kColCommissionRatio])),
            rt::Value(money(num(line[kColCommissionAmount]))),
            rt::Value(bill.associate),
            rt::Value(line[kColItemNumber])};
}

// One component of a kit line. The kept quantity is the exact product: the component's part of
// the kit times the kits sold, so half a component per kit is never lost. The component text
// carries its price and cost for one kit (unit price times the part per kit), so the unit figures
// are those amounts over the part: the amount is then quantity × unit price × discount, and the
// part per kit is not counted twice.
std::vector<rt::Value> componentLine(const PostingBill& bill, const BillLine& kit, const std::vector<std::string>& part) {
    auto item = [&](size_t k) { return k - 1 < part.size() ? part[k - 1] : std::string(); };
    const double perKit = num(item(6));
    const double q = perKit * num(kit[kColBaseQuantity]);
    const auto perUnit = [&](double perKitAmount) {
        return std::abs(perKit) > 1e-7 ? perKitAmount / perKit : perKitAmount;
    };
    const double price = perUnit(num(item(8))), cost = perUnit(num(item(9))), discount = num(kit[kColDiscount]);
    const double ratio = num(item(13));
    return {rt::Value(bill.date),
            rt::Value(bill.type),
            rt::Value(bill.number),
            rt::Value(bill.party),
            rt::Value(bill.warehouse),
            rt::Value(item(1)),
            rt::Value(item(2)),
            rt::Value(item(3)),
            rt::Value(item(4)),
            rt::Value(item(5)),
            rt::Value(q),
            rt::Value(item(7)),
            rt::Value(price),
            rt::Value(money(q * price * discount)),
            rt::Value(money(q * price * discount - q * cost)),
            rt::Value(kit[kColCategory]),
            rt::Value(bill.handler),
            rt::Value(money(ratio * discount)),
            rt::Value(money(ratio * q * price * discount)),
            rt::Value(bill.associate),
            rt::Value(item(16))};
}

}  // namespace

std::string keptSummaryText(const PostingBill& bill) {
    std::string text = bill.handler + "$" + bill.maker + "$" + bill.remark + "$" + bill.reconcileNote + "$" +
                       bill.partyField10 + "$" + bill.discount + "$" + bill.partyCode + "$" + bill.warehouseCode;
    return bill.associate.empty() ? text + "$ " : text + "$" + bill.associate;
}

std::string keptSettlementText(const PostingBill& bill) {
    const PostingAmounts& a = bill.amounts;
    return rt::numberText(yuan(a.due)) + "$" + rt::numberText(yuan(a.cash)) + "$" + rt::numberText(yuan(a.credit)) +
           "$" + rt::numberText(yuan(a.card)) + "$" + rt::numberText(yuan(a.points)) + "$" +
           rt::numberText(yuan(a.gift));
}

std::vector<rt::Value> keptHeaderValues(const PostingBill& bill, int approvalState) {
    return {rt::Value(bill.date),
            rt::Value(bill.date.month),
            rt::Value(bill.number),
            rt::Value(bill.party),
            rt::Value(bill.warehouse),
            rt::Value(bill.region),
            rt::Value(money(num(bill.subtotal))),
            rt::Value(money(num(bill.profit))),
            rt::Value(bill.handler),
            rt::Value(money(num(bill.commissionTotal))),
            rt::Value(bill.contentText),
            rt::Value(keptSummaryText(bill)),
            rt::Value(keptSettlementText(bill)),
            rt::Value(bill.expiry),
            rt::Value(money(num(bill.deposit))),
            rt::Value(approvalState),
            rt::Value(bill.associate)};
}

std::vector<std::vector<rt::Value>> keptLineValues(const PostingBill& bill) {
    std::vector<std::vector<rt::Value>> out;
    for (const BillLine& line : bill.lines) {
        if (!isKitLine(line)) {
            out.push_back(plainLine(bill, line));
            continue;
        }
        std::string parts = line[kColTotalAmount];
        if (flagsWithoutBlanks(parts).empty()) continue;
        for (const auto& part : common::textToGrid2D(parts, "^", "*")) out.push_back(componentLine(bill, line, part));
    }
    return out;
}

common::RuleResult keepBill(rt::TableSession& session, const KeptBillTables& tables, const std::string& password,
                            const PostingBill& bill) {
    // A kept bill of the year with this number would make two bills of one number.
    if (!session.open(tables.header, password) || !session.setIndex(tables.headerIndexStem))
        return keepFailure(session.lastError());
    if (session.seek(rt::Value(bill.number))) return keepFailure();
    if (!session.lastError().empty()) return keepFailure(session.lastError());

    const std::string& heldNumber = bill.heldNumber.empty() ? bill.number : bill.heldNumber;
    int approvalState = 0;  // a bill without a held copy
    if (!session.open(tables.held, password) || !session.setIndex(tables.heldIndexStem))
        return keepFailure(session.lastError());
    if (session.seek(rt::Value(heldNumber)))
        approvalState = static_cast<int>(std::trunc(session.read(kHeldState).number()));
    else if (!session.lastError().empty())
        return keepFailure(session.lastError());

    // 运费 stands after the 17 header fields; a text field takes the freight cell as it stands.
    // Where it is the 18th field, as in every table this program makes, it is written with the
    // record; elsewhere the record is written first and the freight into it.
    if (!session.select(tables.header)) return keepFailure(session.lastError());
    const bool textFreight = session.fieldKind(kKeptFreight) == rt::FieldKind::Text;
    const rt::Value freight = textFreight ? rt::Value(bill.freight) : rt::Value(money(num(bill.freight)));
    std::vector<rt::Value> header = keptHeaderValues(bill, approvalState);
    const bool freightNext = session.fieldCount() > static_cast<int>(header.size()) &&
                             session.fieldName(static_cast<int>(header.size()) + 1) == kKeptFreight;
    if (freightNext) header.push_back(freight);
    if (!session.append(header)) return keepFailure(session.lastError());
    if (!freightNext && !session.replace({{kKeptFreight, freight}})) return keepFailure(session.lastError());

    // Every held copy of the number goes; the walk restarts at each hit since deleting moves the
    // cursor off the record.
    if (!session.select(tables.held) || !session.setIndex(tables.heldIndexStem)) return keepFailure();
    while (session.seek(rt::Value(heldNumber)))
        if (!session.deleteCurrent()) return keepFailure();
    if (!session.lastError().empty()) return keepFailure();

    if (!session.open(tables.lines, password)) return keepFailure(session.lastError());
    for (const auto& values : keptLineValues(bill))
        if (!session.append(values)) return keepFailure(session.lastError());
    return common::RuleResult::success();
}

}  // namespace bills::posting
