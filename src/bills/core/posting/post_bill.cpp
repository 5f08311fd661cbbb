#include "bills/core/posting/post_bill.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/posting/deposit_voucher.h"
#include "bills/core/posting/kept_bill.h"
#include "bills/core/posting/order_deposit.h"
#include "bills/core/posting/partner_posting.h"
#include "bills/core/posting/stock_posting.h"
#include "bills/core/posting/voucher_posting.h"
#include "bills/core/tables.h"
#include "common/core/reconciliation.h"
#include "common/core/text_items.h"
#include "common/core/year_letters.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace bills::posting {

namespace {

// Makes the index file on `field` of the table exist and be known to it.
bool ensureIndex(rt::TableSession& session, const std::string& table, const std::string& password,
                 const std::string& enx, const std::string& field, std::string& error) {
    const bool wasOpen = session.isOpen(table);
    bool ok = session.open(table, password, {enx});
    if (ok && !session.setIndex(rt::fileStemOf(enx))) ok = session.createIndex(enx, field);
    if (!ok) error = session.lastError();
    if (!wasOpen) session.close(table);
    return ok;
}

// The table files whose indexes this process has made sure of. An index once made stays with
// its file, so a file is looked at again only when another file stands at its path: one is known
// by its inode and its birth time, which a restore or a re-created file cannot share with it.
class PreparedFiles {
public:
    bool has(const std::string& table) {
        std::lock_guard lock(mutex_);
        const auto id = identity(table);
        auto it = done_.find(table);
        return id && it != done_.end() && it->second == *id;
    }
    void add(const std::string& table) {
        std::lock_guard lock(mutex_);
        if (const auto id = identity(table)) done_[table] = *id;
    }

private:
    using Identity = std::array<unsigned long long, 4>;
    static std::optional<Identity> identity(const std::string& table) {
        struct statx st;
        if (::statx(AT_FDCWD, rt::nativePath(table).c_str(), 0, STATX_INO | STATX_BTIME, &st) != 0 ||
            !(st.stx_mask & STATX_BTIME))
            return std::nullopt;  // without a birth time the file is looked at every time
        return Identity{(static_cast<unsigned long long>(st.stx_dev_major) << 32) | st.stx_dev_minor, st.stx_ino,
                        static_cast<unsigned long long>(st.stx_btime.tv_sec), st.stx_btime.tv_nsec};
    }
    std::mutex mutex_;
    std::map<std::string, Identity> done_;
};

PreparedFiles& preparedFiles() {
    static PreparedFiles files;
    return files;
}

common::RuleResult stepFailure(const common::RuleResult& step, const char* message) {
    common::RuleResult r;
    r.ok = false;
    for (const auto& n : step.notices)
        if (!n.text.empty()) r.notices.push_back(n);
    r.notices.push_back({message, {}, common::NoticeIcon::None});
    return r;
}

// The held copy of the bill as a settlement reads it: none when the bill was never held.
struct HeldCopy {
    rt::DateTime date;
    int state = 0;
    std::string number;
};
std::optional<HeldCopy> heldCopyOf(rt::TableSession& session, const PostingFiles& files, const std::string& password,
                                   const std::string& number, std::string& error) {
    const bool wasOpen = session.isOpen(files.held);
    std::optional<HeldCopy> copy;
    if (!session.open(files.held, password) || !session.setIndex(rt::fileStemOf(kHeldNumberIndex))) {
        error = session.lastError();
    } else if (session.seek(rt::Value(number))) {
        copy = HeldCopy{session.read(kHeldDate).date(), session.read(kHeldState).integer(), number};
    } else {
        error = session.lastError();
    }
    if (!wasOpen) session.close(files.held);
    return copy;
}

// The deposit an order's settlement takes off the account it waits on must stand there, under the
// bill's number and party: what the checkout counted, which may be less than the order held (a
// deposit cleared before 结账 gives the rest back) and, for an order executed before deposits
// were booked, more than the books hold. So the settlement first brings the order's deposit row
// and its books to the counted deposit, inside its own transaction, from the held copy as that
// transaction reads it; its own voucher then takes it off. An order settled straight from entry
// has no row yet: it gets one, or the cashiers would count only the rest of the bill where the
// books take in the deposit too.
const std::string& settledNumber(const PostingBill& bill) { return bill.heldNumber.empty() ? bill.number : bill.heldNumber; }
bool settlesFromOrder(const PostingBill& bill) {
    static const std::vector<DocumentTypeCode> types = buildDocumentTypeTable();
    return isOrderType(billTypeOfNumber(types, settledNumber(bill)));
}
int settledOrderType(const PostingBill& bill) { return bill.group == kSalesGroup ? kCustomerOrder : kPurchaseOrder; }
DepositPlaces settledDepositPlaces(const PostingPlaces& places, const PostingFiles& files, const PostingBill& bill) {
    DepositPlaces at = depositPlacesIn(places.reconciliationFolder, settledOrderType(bill), places.accountingFolder,
                                       places.password, places.operatorName);
    at.reconcilePath = files.reconciliation;
    return at;
}
// Only an order's settlement finds a deposit in the books; any other bill that counts none has
// nothing to bring there and no held copy to read.
bool maySettleDeposit(const PostingFiles& files, const PostingBill& bill) {
    return !files.reconciliation.empty() && (bill.amounts.deposit != 0 || settlesFromOrder(bill));
}
// The tables the settlement of a deposit may write besides the posting's own: the detail chart of
// a supplier's deposit and the rows of deposit given back since a hand-over.
std::vector<std::string> settledDepositFiles(const PostingPlaces& places, const PostingFiles& files,
                                             const PostingBill& bill) {
    if (!maySettleDeposit(files, bill)) return {};
    const DepositPlaces at = settledDepositPlaces(places, files, bill);
    std::vector<std::string> out = posting::depositBookingFiles(at.acctFolder, settledOrderType(bill));
    out.push_back(at.reconcilePath);
    if (rt::exists(at.counterPath)) out.push_back(at.counterPath);
    return out;
}
// Inside the posting's transaction, whose members include settledDepositFiles.
OrderDepositPlan planSettledDeposit(rt::TableSession& session, const PostingPlaces& places, const PostingFiles& files,
                                    const PostingBill& bill) {
    OrderDepositPlan none;
    if (!maySettleDeposit(files, bill)) return none;
    const std::string& number = settledNumber(bill);
    const bool fromOrder = settlesFromOrder(bill);
    std::string error;
    const std::optional<HeldCopy> held = heldCopyOf(session, files, places.password, number, error);
    if (!held && !error.empty()) {
        none.result = common::RuleResult::failure(error);
        return none;
    }
    const bool executedOrder = held && held->state != 0 && fromOrder;
    if (bill.amounts.deposit == 0 && !executedOrder) return none;
    OrderDepositChange c;
    c.orderType = settledOrderType(bill);
    c.numberBefore = number;
    c.partyBefore = bill.party;
    c.executed = true;
    c.after = OrderDeposit{bill.number, bill.party, bill.amounts.deposit, std::nullopt, std::nullopt};
    c.chartChecked = false;
    c.heldDate = held ? held->date : bill.date;
    c.bookedOn = bill.date;
    c.bookingPrepared = true;  // preparePostingTables made the voucher store's index
    return planOrderDeposit(session, settledDepositPlaces(places, files, bill), c);
}

}  // namespace

PostingFiles postingFiles(const PostingPlaces& places, const PostingBill& bill) {
    PostingFiles f;
    if (movesPartnerMoney(bill.type)) {
        const bool customer = bill.group == kSalesGroup;
        const std::string& folder = customer ? places.customerFolder : places.supplierFolder;
        f.partner = rt::pathIn(folder, customer ? partners::customerTable().file : partners::supplierTable().file);
        f.partnerIndex = rt::pathIn(folder, partners::kCustomerCodeIndex);
        f.reconciliation = rt::pathIn(places.reconciliationFolder, reconcilesAsMoneyIn(bill.type)
                                                               ? common::moneyInReconcileTable().file
                                                               : common::moneyOutReconcileTable().file);
    }
    f.goods = rt::pathIn(places.goodsFolder, goods::goodsTable().file);
    f.vouchers = rt::pathIn(places.accountingFolder, accounting::voucherLineTable().file);
    f.held = rt::pathIn(places.billFolder, kHeldBillFile);
    const std::string letters = common::yearToLetters(bill.date.year);
    f.keptHeader = keptHeaderPath(places.billFolder, letters);
    f.keptLines = keptLinePath(places.billFolder, letters);
    return f;
}

std::vector<PostingIndex> postingIndexes(const PostingFiles& files) {
    const std::string keptFolder = rt::folderOf(files.keptHeader);
    const std::string keptFile = rt::fileNameOf(files.keptHeader);
    const std::string letters = keptFile.substr(0, keptFile.size() - std::string(kKeptHeaderFile).size());
    std::vector<PostingIndex> out = {
        {files.goods, rt::pathIn(rt::folderOf(files.goods), kGoodsCodeIndex), goods::kGoodsCode},
        {files.keptHeader, rt::pathIn(keptFolder, letters + kKeptNumberIndexSuffix), kKeptNumber},
        {files.held, rt::pathIn(rt::folderOf(files.held), kHeldNumberIndex), kHeldNumber},
    };
    if (!files.partner.empty()) out.push_back({files.partner, files.partnerIndex, partners::kCustomerCode});
    return out;
}

bool preparePostingTables(rt::TableSession& session, const PostingFiles& files, const std::string& password,
                          std::string* error) {
    std::string why;
    const std::string keptFolder = rt::folderOf(files.keptHeader);
    const std::string keptFile = rt::fileNameOf(files.keptHeader);
    const std::string letters = keptFile.substr(0, keptFile.size() - std::string(kKeptHeaderFile).size());
    // The year's kept-bill tables are made when the year's first bill is posted; every index the
    // posting seeks through is made when its table is first seen, not on every posting.
    bool ok = preparedFiles().has(files.keptHeader) && preparedFiles().has(files.keptLines);
    if (!ok) {
        ok = ensureKeptBillTables(session, keptFolder, letters, password);
        if (!ok) why = session.lastError();
    }
    for (const auto& ix : postingIndexes(files)) {
        if (!ok) break;
        if (preparedFiles().has(ix.table)) continue;
        ok = ensureIndex(session, ix.table, password, ix.indexFile, ix.field, why);
        if (ok) preparedFiles().add(ix.table);
    }
    if (ok) preparedFiles().add(files.keptLines);
    // The voucher numbers' index on (年, 月, 号) is made once per store file as well.
    if (ok && !preparedFiles().has(files.vouchers)) {
        ok = accounting::prepareVoucherNumbers(session, files.vouchers, password);
        if (!ok) why = session.lastError();
        else preparedFiles().add(files.vouchers);
    }
    if (!ok && error) *error = why;
    return ok;
}

PostingOutcome postBill(rt::TableSession& session, const PostingPlaces& places, const PostingBill& bill,
                        const PostingProbe& probe) {
    auto pass = [&](PostingPoint p) {
        if (probe) probe(p);
    };
    PostingOutcome out;
    const PostingFiles files = postingFiles(places, bill);
    const bool withPartner = !files.partner.empty();
    const std::string& pw = places.password;

    if (common::trimSpaces(bill.number).empty()) {
        out.result = common::RuleResult::failure(kCheckoutNumberMessage, common::NoticeIcon::Question);
        return out;
    }
    if (bill.lines.empty()) {
        out.result = common::RuleResult::failure(kNoBillLinesMessage, common::NoticeIcon::Question);
        return out;
    }
    // The number is matched in the kept tables and the remark is the summary of every voucher
    // line: a value cut to its field would no longer be the bill's.
    auto refusal = common::widthRefusal(kKeptNumber, bill.number, kBillNumberWidth);
    if (!refusal) refusal = common::widthRefusal(accounting::kVoucherSummary, bill.remark, accounting::kSummaryWidth);
    if (refusal) {
        out.result = common::RuleResult::failure(*refusal);
        return out;
    }
    if (bill.amounts.points != 0 && !pointsCount(bill)) {
        out.result = common::RuleResult::failure(kPointsOutsidePeriod);
        return out;
    }
    std::string why;
    if (!preparePostingTables(session, files, pw, &why)) {
        out.result = common::RuleResult::failure(why.empty() ? std::string(kKeepFailed) : why);
        return out;
    }

    // No copies are taken under bak\: the transaction is the undo of a failed posting, and
    // copies of whole files would cost more the bigger the books grow.
    pass(PostingPoint::TablesPrepared);

    std::vector<std::string> members;
    if (withPartner) members = {files.partner, files.reconciliation};
    for (const auto* p : {&files.goods, &files.vouchers, &files.held, &files.keptHeader, &files.keptLines})
        members.push_back(*p);
    for (const std::string& f : settledDepositFiles(places, files, bill))
        if (std::find(members.begin(), members.end(), f) == members.end()) members.push_back(f);

    auto closeMembers = [&] {
        for (const auto& m : members) session.close(m);
    };
    {
        rt::TableTransaction tx = session.transaction(members, pw);
        if (!tx.active()) {
            out.result = common::RuleResult::failure(tx.lastError());
            closeMembers();
            return out;
        }
        pass(PostingPoint::TransactionOpen);
        common::RuleResult failed;
        bool ok = true;
        auto fail = [&](const common::RuleResult& step, const char* message) {
            failed = stepFailure(step, message);
            ok = false;
        };

        // Before the settlement's own reconciliation row, which carries the same number.
        if (ok) {
            const OrderDepositPlan deposit = planSettledDeposit(session, places, files, bill);
            // A table the plan writes outside the transaction could not be rolled back with it.
            const bool covered = std::all_of(deposit.files.begin(), deposit.files.end(), [&](const std::string& f) {
                return std::find(members.begin(), members.end(), f) != members.end();
            });
            common::RuleResult r = deposit.result;
            if (r && !covered) r.ok = false;
            if (r) r = carryOrderDeposit(session, deposit);
            if (!r.ok) fail(r, kVoucherFailed);
        }
        if (ok && withPartner) {
            common::RuleResult r = postPartnerAccount(tx, session, files.partner, pw, rt::fileStemOf(files.partnerIndex), bill);
            if (!r.ok) fail(r, kPartnerFailed);
            if (ok) {
                r = addReconciliationRecord(session, files.reconciliation, pw, bill);
                if (!r.ok) fail(r, kReconciliationFailed);
            }
            if (ok) pass(PostingPoint::PartnerPosted);
        }
        if (ok) {
            common::RuleResult r = postStock(tx, session, files.goods, pw, bill);
            if (!r.ok) fail(r, kStockFailed);
            else pass(PostingPoint::StockPosted);
        }
        // The store stays open for the number and every line, instead of being opened and closed
        // again for each of them.
        if (ok && !session.open(files.vouchers, pw)) fail(common::RuleResult::failure(session.lastError()), kVoucherFailed);
        if (ok) {
            std::optional<int> number =
                accounting::nextVoucherNumber(session, files.vouchers, pw, bill.date.year, bill.date.month);
            if (!number) {
                fail(common::RuleResult::failure(session.lastError()), kVoucherFailed);
            } else {
                out.voucherNumber = *number;
                common::RuleResult r =
                    postVouchers(session, files.vouchers, pw, billVoucherLines(bill, *number, places.operatorName));
                if (!r.ok) fail(r, kVoucherFailed);
                else pass(PostingPoint::VouchersPosted);
            }
        }
        if (ok) {
            KeptBillTables kept{files.keptHeader, files.keptLines, files.held,
                                rt::fileStemOf(rt::fileNameOf(files.keptHeader)
                                                   .substr(0, rt::fileNameOf(files.keptHeader).size() -
                                                                  std::string(kKeptHeaderFile).size()) +
                                               kKeptNumberIndexSuffix),
                                rt::fileStemOf(kHeldNumberIndex)};
            common::RuleResult r = keepBill(session, kept, pw, bill);
            if (!r.ok) fail(r, kKeepFailed);
            else pass(PostingPoint::BillKept);
        }
        if (ok && !tx.commit()) fail(common::RuleResult::failure(tx.lastError()), kKeepFailed);
        if (!ok) {
            tx.rollback();
            out.voucherNumber = 0;
            out.result = failed;
            closeMembers();
            return out;
        }
    }
    closeMembers();
    pass(PostingPoint::Committed);
    out.result = common::RuleResult::success();
    return out;
}

PostingOutcome postBill(rt::TableSession& session, const PostingPlaces& places, const BillDocument& bill,
                        const PostingProbe& probe) {
    PostingBill posted = postingBillOf(bill);
    posted.hint = settledPartnerHint(bill, footerHintSettingsIn(places.billFolder));
    return postBill(session, places, posted, probe);
}

}  // namespace bills::posting
