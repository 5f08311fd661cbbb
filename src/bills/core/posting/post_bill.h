#pragma once
// Posting a settled bill: the partner's account and a reconciliation record, the stock of every
// line, the vouchers and the kept bill, all in one table transaction over at most seven files, so
// that a failure or a crash at any instant leaves every table as it was before.

#include <functional>
#include <string>

#include "bills/core/posting/posting_bill.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace bills::posting {

// The step messages the driver shows after a rollback.
inline constexpr const char* kReconciliationFailed = "处理对账数据失败";
inline constexpr const char* kStockFailed = "处理仓库数据失败";
inline constexpr const char* kVoucherFailed = "处理财务凭证失败";
// A bill without lines is refused before anything is written, as one without a number is (with
// the checkout's kCheckoutNumberMessage): its vouchers would book a sale of nothing, and a kept
// bill without a number could never be found again.
inline constexpr const char* kNoBillLinesMessage = "单据中没有商品，不能过账";

// Where a posting reads and writes, as program paths without a trailing "\".
struct PostingPlaces {
    std::string goodsFolder;           // spkc.edb
    std::string customerFolder;        // khsz.edb
    std::string supplierFolder;        // gysz.edb
    std::string accountingFolder;      // pz.edb
    std::string billFolder;            // xsk or cgk: held and kept bills, the hint switches
    std::string reconciliationFolder;  // dzk: spdzd.edb and gjdzd.edb
    std::string backupFolder;          // bak
    std::string password;              // the table password
    std::string operatorName;          // signs the voucher lines
};

// The table files of one bill's posting.
struct PostingFiles {
    std::string partner;         // khsz.edb or gysz.edb; "" for the types without a partner
    std::string partnerIndex;    // its index file on the party code
    std::string reconciliation;  // spdzd.edb or gjdzd.edb; "" without a partner
    std::string goods, vouchers, held, keptHeader, keptLines;
};
PostingFiles postingFiles(const PostingPlaces& places, const PostingBill& bill);

// Points a posting passes, for the tests that stop it there.
enum class PostingPoint { TablesPrepared, TransactionOpen, PartnerPosted, StockPosted, VouchersPosted, BillKept,
                          Committed };
using PostingProbe = std::function<void(PostingPoint)>;

struct PostingOutcome {
    common::RuleResult result;  // ok, or the step's messages in the order they are shown
    int voucherNumber = 0;      // the payment voucher's 号 when posted
};

// Posts the bill. Nothing is shown here: the caller shows the outcome's notices once the
// transaction is closed. It takes no copies of its tables: the transaction undoes a failed posting.
PostingOutcome postBill(rt::TableSession& session, const PostingPlaces& places, const PostingBill& bill,
                        const PostingProbe& probe = {});

// Posts a bill document: its posting view, as above, whose partner hint is the settled one
// (settledPartnerHint, with the hint switches of the bill folder's dycc.ini).
PostingOutcome postBill(rt::TableSession& session, const PostingPlaces& places, const BillDocument& bill,
                        const PostingProbe& probe = {});

// Makes sure the tables and indexes a posting seeks through exist: the year's kept-bill tables
// (created empty with the table password when missing) and the index files on the goods code,
// the voucher month, the party code and the bill numbers. Runs before the transaction, which may
// neither create a member nor scan. False with the session's error text in *error.
// A table already seen by this process (and not put in place since) is not looked at again.
bool preparePostingTables(rt::TableSession& session, const PostingFiles& files, const std::string& password,
                          std::string* error = nullptr);

// One index a posting seeks through: the table, its index file and the field. Every index a step of
// the posting needs is listed here, so that it is made once, before any transaction.
struct PostingIndex {
    std::string table, indexFile, field;
};
std::vector<PostingIndex> postingIndexes(const PostingFiles& files);

// Keeps a second posting from starting while one runs: the settle button, 结账 and F7 all go
// through one flag of the bill module.
class PostingGuard {
public:
    explicit PostingGuard(bool& running) : running_(running), owner_(!running) { running_ = true; }
    ~PostingGuard() {
        if (owner_) running_ = false;
    }
    PostingGuard(const PostingGuard&) = delete;
    PostingGuard& operator=(const PostingGuard&) = delete;
    // False when a posting was already running: the caller does nothing.
    explicit operator bool() const { return owner_; }

private:
    bool& running_;
    bool owner_;
};

}  // namespace bills::posting
