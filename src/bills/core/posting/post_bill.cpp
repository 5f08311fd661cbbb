#include "bills/core/posting/post_bill.h"

#include <optional>
#include <utility>
#include <vector>

#include "bills/core/posting/kept_bill.h"
#include "bills/core/posting/partner_posting.h"
#include "bills/core/posting/stock_posting.h"
#include "bills/core/posting/voucher_posting.h"
#include "bills/core/tables.h"
#include "common/core/reconciliation.h"
#include "common/core/year_letters.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"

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

// The copy of a table file (and its memo file) under bak\; a missing source leaves the target.
void backUp(const std::string& backupFolder, const std::string& source, const std::string& subfolder,
            const std::string& name) {
    if (!rt::exists(source)) return;
    const std::string folder = in(backupFolder, subfolder);
    rt::createFolder(folder);
    rt::copyTableFiles(source, in(folder, name));
}

common::RuleResult stepFailure(const common::RuleResult& step, const char* message) {
    common::RuleResult r;
    r.ok = false;
    for (const auto& n : step.notices)
        if (!n.text.empty()) r.notices.push_back(n);
    r.notices.push_back({message, {}, common::NoticeIcon::None});
    return r;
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

bool preparePostingTables(rt::TableSession& session, const PostingFiles& files, const std::string& password,
                          std::string* error) {
    std::string why;
    const std::string keptFolder = folderOf(files.keptHeader);
    const std::string letters = fileOf(files.keptHeader).substr(0, fileOf(files.keptHeader).size() -
                                                                      std::string(kKeptHeaderFile).size());
    bool ok = ensureKeptBillTables(session, keptFolder, letters, password);
    if (!ok) why = session.lastError();
    ok = ok && ensureIndex(session, files.goods, password, in(folderOf(files.goods), kGoodsCodeIndex),
                           goods::kGoodsCode, why);
    ok = ok && ensureIndex(session, files.vouchers, password, in(folderOf(files.vouchers), kVoucherMonthIndex),
                           accounting::kMonth, why);
    ok = ok && ensureIndex(session, files.keptHeader, password,
                           in(keptFolder, letters + kKeptNumberIndexSuffix), kKeptNumber, why);
    ok = ok && ensureIndex(session, files.held, password, in(folderOf(files.held), kHeldNumberIndex), kHeldNumber,
                           why);
    if (ok && !files.partner.empty())
        ok = ensureIndex(session, files.partner, password, files.partnerIndex, partners::kCustomerCode, why);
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

    // The visible copies under bak\ are taken first: the transaction refuses file operations on
    // its members. Nothing restores from them; the transaction undoes a failed posting.
    const std::string& bak = places.backupFolder;
    if (withPartner) {
        backUp(bak, files.partner, bill.group == kSalesGroup ? "khk" : "gyk", fileOf(files.partner));
        backUp(bak, in(places.reconciliationFolder, common::moneyInReconcileTable().file), "dzk", "spzdz.edb");
        backUp(bak, in(places.reconciliationFolder, common::moneyOutReconcileTable().file), "dzk", "gjzdz.edb");
    }
    backUp(bak, files.goods, "spk", "spck.edb");
    backUp(bak, files.vouchers, "hsk", fileOf(files.vouchers));
    backUp(bak, files.held, "xsk", fileOf(files.held));
    backUp(bak, files.keptHeader, "xsk", fileOf(files.keptHeader));
    backUp(bak, files.keptLines, "xsk", fileOf(files.keptLines));
    pass(PostingPoint::BackupsTaken);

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
            common::RuleResult r = postPartnerAccount(session, files.partner, pw, stemOf(files.partnerIndex), bill);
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
        if (ok) {
            std::optional<int> number =
                nextVoucherNumber(session, files.vouchers, pw, bill.date.year, bill.date.month);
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

    // The partner data as it stood after the last posted bill; nothing reads it back.
    if (bill.group == kSalesGroup)
        rt::copyDirectory(places.customerFolder, in(bak, "khk"));
    else if (bill.type != kTransfer && bill.type != kLoss && bill.type != kOverflow)
        rt::copyDirectory(places.supplierFolder, in(bak, "gyk"));
    pass(PostingPoint::FolderCopied);
    out.result = common::RuleResult::success();
    return out;
}

}  // namespace bills::posting
