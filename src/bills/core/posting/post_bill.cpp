#include "bills/core/posting/post_bill.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/posting/deposit_voucher.h"
#include "bills/core/posting/kept_bill.h"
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

std::string in(const std::string& folder, const std::string& file) {
    return folder.empty() ? file : folder + "\\" + file;
}

std::string stemOf(const std::string& file) {
    const size_t slash = file.find_last_of('\\');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string fileOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the index file on `field` of the table exist and be known to it.
bool ensureIndex(rt::TableSession& session, const std::string& table, const std::string& password,
                 const std::string& enx, const std::string& field, std::string& error) {
    const bool wasOpen = session.isOpen(table);
    bool ok = session.open(table, password, {enx});
    if (ok && !session.setIndex(stemOf(enx))) ok = session.createIndex(enx, field);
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

// The deposit an order's settlement takes off the account it waits on must be there: an order
// executed before deposits were booked has its deposit rows and nothing in the books, so what is
// missing is booked first, on the settlement's day, in the settlement's transaction. The years
// looked in run from the held order's own date (its execution) to the settlement's and today's.
common::RuleResult bookMissingDeposit(rt::TableSession& session, const PostingPlaces& places,
                                      const PostingFiles& files, const PostingBill& bill) {
    const std::string& number = bill.heldNumber.empty() ? bill.number : bill.heldNumber;
    std::vector<int> years{bill.date.year, rt::today().year};
    if (!session.open(files.held, places.password) || !session.setIndex(stemOf(kHeldNumberIndex)))
        return common::RuleResult::failure(session.lastError());
    if (session.seek(rt::Value(number))) years.push_back(session.read(kHeldDate).date().year);
    else if (!session.lastError().empty()) return common::RuleResult::failure(session.lastError());
    const int orderType = bill.group == kSalesGroup ? kCustomerOrder : kPurchaseOrder;
    return bookDepositTo(session, places.accountingFolder, places.password,
                         {orderType, number, bill.party, bill.amounts.deposit, bill.date, places.operatorName,
                          depositYears(years)});
}

}  // namespace

PostingFiles postingFiles(const PostingPlaces& places, const PostingBill& bill) {
    PostingFiles f;
    if (movesPartnerMoney(bill.type)) {
        const bool customer = bill.group == kSalesGroup;
        const std::string& folder = customer ? places.customerFolder : places.supplierFolder;
        f.partner = in(folder, customer ? partners::customerTable().file : partners::supplierTable().file);
        f.partnerIndex = in(folder, partners::kCustomerCodeIndex);
        f.reconciliation = in(places.reconciliationFolder, reconcilesAsMoneyIn(bill.type)
                                                               ? common::moneyInReconcileTable().file
                                                               : common::moneyOutReconcileTable().file);
    }
    f.goods = in(places.goodsFolder, goods::goodsTable().file);
    f.vouchers = in(places.accountingFolder, accounting::voucherLineTable().file);
    f.held = in(places.billFolder, kHeldBillFile);
    const std::string letters = common::yearToLetters(bill.date.year);
    f.keptHeader = keptHeaderPath(places.billFolder, letters);
    f.keptLines = keptLinePath(places.billFolder, letters);
    return f;
}

std::vector<PostingIndex> postingIndexes(const PostingFiles& files) {
    const std::string keptFolder = folderOf(files.keptHeader);
    const std::string letters = fileOf(files.keptHeader).substr(0, fileOf(files.keptHeader).size() -
                                                                      std::string(kKeptHeaderFile).size());
    std::vector<PostingIndex> out = {
        {files.goods, in(folderOf(files.goods), kGoodsCodeIndex), goods::kGoodsCode},
        {files.keptHeader, in(keptFolder, letters + kKeptNumberIndexSuffix), kKeptNumber},
        {files.held, in(folderOf(files.held), kHeldNumberIndex), kHeldNumber},
    };
    if (!files.partner.empty()) out.push_back({files.partner, files.partnerIndex, partners::kCustomerCode});
    return out;
}

bool preparePostingTables(rt::TableSession& session, const PostingFiles& files, const std::string& password,
                          std::string* error) {
    std::string why;
    const std::string keptFolder = folderOf(files.keptHeader);
    const std::string letters = fileOf(files.keptHeader).substr(0, fileOf(files.keptHeader).size() -
                                                                      std::string(kKeptHeaderFile).size());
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

        if (withPartner) {
            common::RuleResult r = postPartnerAccount(tx, session, files.partner, pw, stemOf(files.partnerIndex), bill);
            if (!r.ok) fail(r, kPartnerFailed);
            if (ok) {
                r = addReconciliationRecord(session, files.reconciliation, pw, bill);
                if (!r.ok) fail(r, kReconciliationFailed);
            }
            if (ok) pass(PostingPoint::PartnerPosted);
        }
        if (ok) {
            common::RuleResult r = postStock(session, files.goods, pw, bill);
            if (!r.ok) fail(r, kStockFailed);
            else pass(PostingPoint::StockPosted);
        }
        // The store stays open for the number and every line, instead of being opened and closed
        // again for each of them.
        if (ok && !session.open(files.vouchers, pw)) fail(common::RuleResult::failure(session.lastError()), kVoucherFailed);
        if (ok && bill.amounts.deposit != 0) {
            const common::RuleResult r = bookMissingDeposit(session, places, files, bill);
            if (!r.ok) fail(r, kVoucherFailed);
        }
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
                                stemOf(fileOf(files.keptHeader).substr(0, fileOf(files.keptHeader).size() -
                                                                         std::string(kKeptHeaderFile).size()) +
                                       kKeptNumberIndexSuffix),
                                stemOf(kHeldNumberIndex)};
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
