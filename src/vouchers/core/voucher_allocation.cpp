#include "vouchers/core/voucher_allocation.h"

#include <cmath>

#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "vouchers/core/tables.h"

namespace vouchers {

namespace {

constexpr double kAllocationTolerance = 1e-7;

bool sameVoucher(const rt::Row& r, const AllocationRequest& q) {
    return rt::numEq(r.number(accounting::kYear), q.year) && rt::numEq(r.number(accounting::kMonth), q.month) &&
           rt::numEq(r.number(accounting::kLedgerNumber), q.number);
}

// The work table holds the ledger's records of this voucher, so lines allocated in an earlier
// session of this voucher are seen as allocated. An account whose ledger has no rows file yet
// starts from its empty template.
bool makeWorkTable(VoucherModule& m, const AllocationRequest& q, std::string& error) {
    rt::TableSession& s = m.session;
    const std::string work = allocationWorkTablePath(q.account);
    if (!rt::isFolder(kAllocationFolder)) rt::createFolder(kAllocationFolder);
    const std::string ledger = accounting::ledgerRowsPath(m.acctFolder, q.account);
    bool ok = false;
    if (rt::exists(ledger) && s.open(ledger, m.password)) {
        // The voucher's rows are found through the ledger's key on 年, 月 and 号, where its fields
        // are whole numbers, and copied in one statement; else the ledger is read row by row.
        const std::vector<rt::StoredTest> tests = accounting::voucherLineNarrowing(s, q.year, q.month, q.number);
        if (tests.size() == 3) {
            ok = s.copyStructure(work);
            s.close(ledger);
            ok = ok && s.open(work, m.password) && s.appendPassing(ledger, tests) >= 0;
            s.close(work);
        } else {
            ok = s.copyRecordsTo(work, [&q](const rt::Row& r) { return sameVoucher(r, q); }) >= 0;
            s.close(ledger);
        }
    } else {
        const std::string blank = accounting::ledgerTemplatePath(m.acctFolder, q.account);
        if (s.open(blank, m.password)) {
            ok = s.copyStructure(work);
            s.close(blank);
        }
    }
    if (!ok) error = s.lastError();
    return ok;
}

}  // namespace

AllocationHandOff prepareAllocation(VoucherModule& m, const VoucherHeader& header, VoucherRows& rows, int row) {
    AllocationHandOff out;
    if (row < 0 || row >= static_cast<int>(rows.size())) return out;
    VoucherRow& r = rows[static_cast<size_t>(row)];
    if (r.kind() != kMultiColumnKind) return out;
    // A line that already has detail lines under it is a group head, not an allocated line.
    if (row + 1 < static_cast<int>(rows.size())) {
        const VoucherRow& below = rows[static_cast<size_t>(row + 1)];
        if (below.account().empty() && !below.detail().empty()) return out;
    }
    const double debit = rt::textToNumber(r.cell(kColDebit));
    const double credit = rt::textToNumber(r.cell(kColCredit));
    const std::string account = r.account();
    const bool hasDebit = std::fabs(debit) > kAllocationTolerance, hasCredit = std::fabs(credit) > kAllocationTolerance;
    if (!hasDebit && !hasCredit) {
        out.result = common::RuleResult::failure(kNoAmountMessage);
        return out;
    }
    if (hasDebit && hasCredit) {
        out.result = common::RuleResult::failure(kBothSidesMessage);
        return out;
    }
    if (r.systemMade) {
        out.result = common::RuleResult::failure(kGeneratedLineMessage, common::NoticeIcon::None, "提示");
        return out;
    }
    if (!isPlainFileComponent(account) || !rt::exists(accounting::ledgerTemplatePath(m.acctFolder, account))) {
        out.result = common::RuleResult::failure(kNoLedgerMessage);
        return out;
    }
    r.colour = AmountColour::Violet;

    AllocationRequest q;
    q.year = wholeNumber(header.year);
    q.month = wholeNumber(header.month);
    q.day = wholeNumber(header.day);
    q.number = wholeNumber(header.number);
    q.lineNumber = wholeNumber(r.cell(kColLineNo));
    q.summary = r.cell(kColSummary);
    q.debit = debit;
    q.credit = credit;
    q.direction = r.cell(kColDirection);
    q.account = account;

    if (!rt::exists(allocationWorkTablePath(account))) {
        std::string error;
        if (!makeWorkTable(m, q, error)) {
            out.result = common::RuleResult::failure(error.empty() ? kNoLedgerMessage : error);
            return out;
        }
    }
    out.request = q;
    return out;
}

}  // namespace vouchers
