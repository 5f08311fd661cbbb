/*
 * Reads held bills from their tables and decides in memory what they mean to the bill window or to
 * a delete of goods. newestHeldBillInEntry searches the list that listHeldBills returns, while
 * removeEmptyHeldBill chains findHeldBill, isEmptyHeldBill and deleteBill. heldBillsWithGoods
 * works without a BillModule and walks two folders itself. The table session is shared state:
 * removeEmptyHeldBill and heldBillsWithGoods close its tables, so code calling them must select
 * its table again afterwards.
 */
#include "bills/core/posting/held_bill_scan.h"

#include <cmath>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/entry/party_account.h"
#include "bills/core/posting/posting_bill.h"
#include "common/core/matrix_text.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

// rfind from position 0 can match only at the start, so CG12 passes and XCG12 does not. The
// purchase and warehouse cases below use this test and its negation, so a number in their shared
// table belongs to exactly one of the two groups.
bool isPurchaseNumber(const std::string& number) { return number.rfind("CG", 0) == 0 || number.rfind("CD", 0) == 0; }

// Whether a line text holds the goods, as a line's goods or as a component of a kit line.
bool linesHoldGoods(const std::string& content, const std::string& goodsCode) {
    for (const BillLine& line : rowTextToLines(content)) {
        if (line[kColGoodsCode] == goodsCode) return true;
        // A kit line names its components in its stock amounts.
        if (!goods::ExtensionFlags::of(line[kColFlags]).kit) continue;
        // The first item of each component row is compared with the goods code; a row without
        // items is skipped before it is indexed.
        for (const auto& part : common::textToGrid2D(line[kColStockAmount], "^", "*"))
            if (!part.empty() && part[0] == goodsCode) return true;
    }
    return false;
}

}  // namespace

std::vector<HeldBillRecord> listHeldBills(BillModule& module, const std::string& path, std::string* error) {
    return common::recordsIfAny<HeldBillRecord>(module.session, path, module.context.billDbPassword, error);
}

std::string newestHeldBillInEntry(BillModule& module, std::string* error) {
    const auto held = listHeldBills(module, module.state.heldBillTablePath, error);
    // Walks from the end, so the newest bill is the last one in table order. After a failed read
    // the list is empty, the loop does not run and the caller gets an empty number with the error
    // set.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        // The state is held as a floating-point number, hence the tolerance instead of an equality
        // test.
        if (std::fabs(it->state - static_cast<double>(HeldBillState::InEntry)) > 1e-7) continue;
        switch (module.context.billGroup) {
        case BillGroup::Sales:
            return it->number;
        case BillGroup::Purchases:
            if (isPurchaseNumber(it->number)) return it->number;
            break;
        case BillGroup::Warehouse:
            if (!isPurchaseNumber(it->number)) return it->number;
            break;
        }
    }
    return "";
}

std::optional<HeldBillRecord> findHeldBill(BillModule& module, const std::string& path, const std::string& number) {
    // A missing table counts as no such bill and is ruled out before a store is built on its path.
    if (!rt::exists(path)) return std::nullopt;
    common::TableStore<HeldBillRecord> store(module.session, path, module.context.billDbPassword);
    return store.findPassing({rt::StoredTest::textIs(kHeldNumber, number)});
}

bool isEmptyHeldBill(const HeldBillRecord& record) {
    // The walk-in party a new bill shows has no code: it is no party anyone chose.
    const std::vector<std::string> fields = headerTextFields(record.header);
    const std::string party = heldBillParty(record);
    // A header text with fewer than three fields has no code either. So 默认 with an empty third
    // field is no party, while 默认 with a code there was chosen and keeps the bill.
    const bool codeless = fields.size() < 3 || fields[2].empty();
    const bool noParty = party.empty() || (party == kDefaultParty && codeless);
    return std::fabs(record.state - static_cast<double>(HeldBillState::InEntry)) <= 1e-7 && record.deposit == 0 &&
           noParty && rowTextToLines(record.content).empty();
}

common::RuleResult removeEmptyHeldBill(BillModule& module, const std::string& number) {
    if (number.empty()) return common::RuleResult::success();
    const auto held = findHeldBill(module, module.state.heldBillTablePath, number);
    // Closes what the lookup opened before deleteBill works on the tables, and also when nothing
    // is deleted.
    module.session.closeAll();
    if (!held || !isEmptyHeldBill(*held)) return common::RuleResult::success();
    return deleteBill(module, number);
}

std::vector<std::string> heldBillsWithGoods(rt::TableSession& session, const common::ModuleContext& ctx,
                                            const std::string& password, const std::string& goodsCode) {
    std::vector<std::string> numbers;
    // An empty code would match lines or components whose own code is empty.
    if (goodsCode.empty()) return numbers;
    for (const std::string& folder : {ctx.salesDocFolder, ctx.purchaseDocFolder}) {
        if (folder.empty()) continue;
        const std::string path = folder + "\\" + kHeldBillFile;
        // A read error stays in this local text, so one unreadable table does not stop the scan of
        // the other folder.
        std::string unread;
        for (const HeldBillRecord& r : common::recordsIfAny<HeldBillRecord>(session, path, password, &unread))
            if (linesHoldGoods(r.content, goodsCode)) numbers.push_back(r.number);
    }
    session.closeAll();
    return numbers;
}

int heldBillType(const BillModuleState& state, const std::string& number, const std::string& positionField) {
    if (const int type = billTypeOfNumber(state.documentTypeTable, number)) return type;
    // The list holds the allowed types in order, from the first allowed one.
    const double position = rt::textToNumber(positionField);
    // A negative or fractional position names no entry of the list.
    if (position < 0 || position != std::floor(position)) return 0;
    const int type = state.firstAllowedBillType + static_cast<int>(position);
    // The type must lie in the window's allowed range and in the document type table. With a first
    // allowed type of 4, position 2 gives type 6, which counts only if the last allowed type is at
    // least 6 and the table has six entries.
    const bool listed =
        type <= state.lastAllowedBillType && type >= 1 && type <= static_cast<int>(state.documentTypeTable.size());
    return listed ? type : 0;
}

}  // namespace bills
