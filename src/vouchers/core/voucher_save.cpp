#include "vouchers/core/voucher_save.h"

#include <algorithm>
#include <set>
#include <utility>

#include "common/core/money.h"
#include "common/core/setting_entry.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_allocation.h"

namespace vouchers {

namespace {

using common::NoticeIcon;
using common::RuleResult;

bool isKey(const rt::Row& r, const VoucherKey& k) {
    return rt::numEq(r.number(accounting::kYear), k.year) && rt::numEq(r.number(accounting::kMonth), k.month) &&
           rt::numEq(r.number(accounting::kVoucherNumber), k.number);
}

// The lines under the key found through the table's key on 年, 月 and 号 where it has one, so a
// store of many years is not read through for each voucher saved.
bool voucherExists(VoucherModule& m, const std::string& path, const VoucherKey& k) {
    std::string error;
    common::TableUse use(m.session, path, m.password, error);
    return use && m.session.countPassing(accounting::voucherLineNarrowing(m.session, k.year, k.month, k.number),
                                         accounting::storedFields(m.session, {accounting::kYear, accounting::kMonth,
                                                                              accounting::kVoucherNumber}),
                                         [&k](const rt::Row& r) { return isKey(r, k); }) > 0;
}

struct MultiColumnLine {
    std::string account;
    int lineNo = 0;
};

// Checks that every multi-column line has its allocation record, before anything is written.
RuleResult checkAllocations(VoucherModule& m, const std::vector<MultiColumnLine>& lines,
                            std::vector<std::string>& accounts) {
    for (const MultiColumnLine& l : lines)
        if (std::find(accounts.begin(), accounts.end(), l.account) == accounts.end()) accounts.push_back(l.account);
    if (static_cast<int>(accounts.size()) > kMaxLedgersPerVoucher) return RuleResult::failure(kTooManyLedgersMessage);
    for (const MultiColumnLine& l : lines) {
        if (!isPlainFileComponent(l.account)) return RuleResult::failure(kNoLedgerMessage);
        const std::string work = allocationWorkTablePath(l.account);
        if (!rt::exists(work)) return RuleResult::failure(kNotAllocatedMessage1, NoticeIcon::Error);
        rt::TableSession& s = m.session;
        bool found = false;
        if (s.open(work, m.password)) {
            found = s.countWhere([&l](const rt::Row& r) {
                        return rt::numEq(r.number(accounting::kLedgerLine), l.lineNo);
                    }) > 0;
            s.close(work);
        }
        if (!found) return RuleResult::failure(kNotAllocatedMessage2, NoticeIcon::Error);
    }
    return RuleResult::success();
}

RuleResult voucherSaveFailed() { return RuleResult::failure(kSaveFailedMessage, NoticeIcon::Error); }

// The names a voucher's lines carry: first-level accounts (总账科目 and 核算科目) and details under
// their 核算科目.
struct AccountNames {
    std::set<std::string> firstLevel;
    std::set<std::pair<std::string, std::string>> details;
};

// What the store holds now under the voucher a 修改 replaces. An unreadable store gives none: the
// write that follows fails on it anyway.
AccountNames storedAccountsOf(VoucherModule& m, const VoucherKey& k) {
    AccountNames held;
    std::string error;
    common::TableUse use(m.session, m.storePath(), m.password, error);
    if (!use) return held;
    m.session.countPassing(accounting::voucherLineNarrowing(m.session, k.year, k.month, k.number),
                           accounting::storedFields(m.session, {accounting::kYear, accounting::kMonth,
                                                                accounting::kVoucherNumber, accounting::kFirstLevel,
                                                                accounting::kPostedAccount, accounting::kDetail}),
                           [&](const rt::Row& r) {
                               if (!isKey(r, k)) return false;
                               const std::string posted = r.text(accounting::kPostedAccount);
                               held.firstLevel.insert(r.text(accounting::kFirstLevel));
                               held.firstLevel.insert(posted);
                               held.details.emplace(posted, r.text(accounting::kDetail));
                               return false;
                           });
    return held;
}

// The first-level account a row's detail hangs under: its 核算科目, which a detail line under a
// group head carries from the head.
const std::string& parentOfDetail(const VoucherRow& r) {
    return r.cell(kColPosted).empty() ? r.account() : r.cell(kColPosted);
}

// Every account of the used rows must be one the chart holds now. The rows were picked when the
// voucher was entered or loaded; the chart may have changed since (an account renamed or deleted
// in 会计设置 while the window stayed open, the lines in the store following the rename), and a
// line saved under a name the chart no longer has reaches no ledger. A 修改 also keeps the names
// the voucher it replaces holds in the store: a voucher made on another road may carry a detail
// no chart lists (a card holder under 储值金).
RuleResult checkAccountsInChart(VoucherModule& m, const VoucherRows& rows, const std::optional<VoucherKey>& replaced) {
    std::set<std::string> parents;
    for (const VoucherRow& r : rows)
        if (r.used() && !r.detail().empty()) parents.insert(parentOfDetail(r));
    std::string error;
    AccountNames chart;
    for (const auto& a : common::recordsIfAny<accounting::FirstLevelAccount>(m.session, m.chartPath(), m.password, &error))
        chart.firstLevel.insert(a.name);
    if (!error.empty()) return RuleResult::failure(error, NoticeIcon::Error);
    const auto under = [&parents](const rt::Row& r) { return parents.count(r.text(accounting::kFirstLevel)) > 0; };
    if (!parents.empty()) {
        for (const auto& d : common::recordsIfAny<accounting::DetailAccount>(m.session, m.detailChartPath(), m.password,
                                                                             &error, under))
            chart.details.emplace(d.firstLevel, d.name);
        if (!error.empty()) return RuleResult::failure(error, NoticeIcon::Error);
        for (const auto& c : common::recordsIfAny<accounting::ColumnAccount>(m.session, m.columnChartPath(), m.password,
                                                                             &error, under))
            chart.details.emplace(c.firstLevel, c.name);
        if (!error.empty()) return RuleResult::failure(error, NoticeIcon::Error);
    }
    const AccountNames kept = replaced ? storedAccountsOf(m, *replaced) : AccountNames{};
    for (const VoucherRow& r : rows) {
        if (!r.used()) continue;
        for (const std::string& name : {r.account(), r.cell(kColPosted)})
            if (!name.empty() && !chart.firstLevel.count(name) && !kept.firstLevel.count(name))
                return RuleResult::failure(accountNotInChartMessage(name));
        if (r.detail().empty()) continue;
        const std::pair<std::string, std::string> detail{parentOfDetail(r), r.detail()};
        if (!chart.details.count(detail) && !kept.details.count(detail))
            return RuleResult::failure(detailNotInChartMessage(detail.first, detail.second));
    }
    return RuleResult::success();
}

// Replaces a line's rows in its account's ledger with the rows its allocation left in the work
// table. Runs inside the save's transaction.
RuleResult postLineAllocation(VoucherModule& m, const MultiColumnLine& l, const VoucherKey& key,
                              const std::optional<VoucherKey>& replaced) {
    rt::TableSession& s = m.session;
    const std::string ledger = accounting::ledgerRowsPath(m.acctFolder, l.account);
    if (!s.open(ledger, m.password)) return RuleResult::failure(s.lastError());
    // The line's rows under the voucher and under the one it replaces, found through the ledger's
    // key on 年, 月 and 号 and removed for good, without rewriting the rest of the ledger.
    std::vector<VoucherKey> keys{key};
    if (replaced && !(*replaced == key)) keys.push_back(*replaced);
    for (const VoucherKey& k : keys) {
        const int removed = s.removePassing(accounting::voucherLineNarrowing(s, k.year, k.month, k.number),
                                            [&](const rt::Row& r) {
                                                return rt::numEq(r.number(accounting::kLedgerLine), l.lineNo) &&
                                                       isKey(r, k);
                                            },
                                            accounting::storedFields(s, {accounting::kYear, accounting::kMonth,
                                                                         accounting::kVoucherNumber,
                                                                         accounting::kLedgerLine}));
        if (removed < 0) return RuleResult::failure("数据操作失败");
    }
    const int added = s.appendFrom(allocationWorkTablePath(l.account), [&](const rt::Row& r) {
        return rt::numEq(r.number(accounting::kYear), key.year) && rt::numEq(r.number(accounting::kMonth), key.month) &&
               rt::numEq(r.number(accounting::kLedgerLine), l.lineNo);
    });
    if (added < 0) return RuleResult::failure(s.lastError());
    return RuleResult::success();
}

bool deleteVoucher(rt::TableSession& s, const std::string& path, const std::string& password, const VoucherKey& k) {
    if (!s.open(path, password)) return false;
    // The voucher's lines, found through the store's key on 年, 月 and 号; the routine reads those
    // three alone.
    return s.removePassing(accounting::voucherLineNarrowing(s, k.year, k.month, k.number),
                           [&k](const rt::Row& r) { return isKey(r, k); },
                           accounting::storedFields(s, {accounting::kYear, accounting::kMonth,
                                                        accounting::kVoucherNumber})) >= 0;
}

}  // namespace

std::string accountNotInChartMessage(const std::string& account) {
    return "科目“" + account + "”不在科目表中，请重新选择科目";
}

std::string detailNotInChartMessage(const std::string& firstLevel, const std::string& detail) {
    return "明细科目“" + detail + "”不在科目表中“" + firstLevel + "”之下，请重新选择科目";
}

SaveOutcome saveVoucher(VoucherModule& m, VoucherRows& rows, const SaveRequest& q) {
    SaveOutcome out;
    const VoucherHeader& h = q.header;
    const bool modify = q.mode == SaveMode::Modify;

    if (modify) {
        if (!rows.empty() && rows.front().systemMade) {
            out.result = RuleResult::failure(kGeneratedVoucherMessage);
            return out;
        }
        // Without a loaded voucher there is nothing to replace.
        if (!m.loaded) {
            out.result.ok = false;
            return out;
        }
    }

    const std::string month = q.selectedMonth.empty() ? h.month : q.selectedMonth;
    for (VoucherRow& r : rows) {
        if (!r.used()) continue;
        r.cell(kColYear) = h.year;
        r.cell(kColMonth) = month;
        r.cell(kColDay) = h.day;
        r.cell(kColNumber) = h.number;
        if (!modify && r.kind() == kMultiColumnKind && r.colour == AmountColour::Blue) r.cell(kColKind) = kDetailKind;
    }

    out.result = checkVoucherHeader(h, m.acctOperator);
    if (!out.result) return out;
    for (const VoucherRow& r : rows) {
        if (!r.used()) continue;
        for (const auto& [col, box] : {std::pair{kColDebit, "借方金额"}, std::pair{kColCredit, "贷方金额"}}) {
            if (const auto read = common::readMoneyBox(r.cell(col), box); !read) {
                out.result = RuleResult::failure(read.refusal);
                return out;
            }
        }
        // The summary is typed: what the voucher tables refuse to store in it is said before any
        // copy is kept or table opened.
        if (auto refused = common::textRefusal(accounting::voucherLineTable(),
                                               {{accounting::kVoucherSummary, r.cell(kColSummary)}})) {
            out.result = common::refusalResult(*refused);
            return out;
        }
    }
    out.checked = true;
    out.balance = balanceVoucher(rows);
    if (!out.balance.balanced) {
        out.result = out.balance.result;
        return out;
    }
    if (std::none_of(rows.begin(), rows.end(), [](const VoucherRow& r) { return r.used(); })) {
        out.result = RuleResult::failure(kNothingToSaveMessage);
        return out;
    }

    out.result = checkAccountsInChart(m, rows, modify ? m.loaded : std::nullopt);
    if (!out.result) return out;

    const VoucherKey key{wholeNumber(h.year), wholeNumber(month), wholeNumber(h.number)};
    // The store itself is asked too: other writers may have used the number since the window
    // opened, and two vouchers under one number would become one.
    const bool renumbered = modify && !(key == *m.loaded);
    if ((!modify && (voucherExists(m, m.monthTablePath(), key) || voucherExists(m, m.storePath(), key))) ||
        (renumbered && voucherExists(m, m.storePath(), key))) {
        out.result = RuleResult::failure(kDuplicateNumberMessage);
        return out;
    }

    std::vector<MultiColumnLine> multi;
    for (const VoucherRow& r : rows)
        if (r.kind() == kMultiColumnKind) multi.push_back({r.account(), wholeNumber(r.cell(kColLineNo))});
    std::vector<std::string> accounts;
    out.result = checkAllocations(m, multi, accounts);
    if (!out.result) return out;

    rt::TableSession& s = m.session;
    s.closeAll();
    // Whatever the outcome, no table of the save stays open once it returns.
    struct CloseAll {
        rt::TableSession& session;
        ~CloseAll() { session.closeAll(); }
    } closeAll{s};
    // Copies kept beside the transaction: the store's, and each ledger's before it first changes.
    if (!rt::copyFile(m.storePath(), kStoreBackupTable)) {
        out.result = voucherSaveFailed();
        return out;
    }
    std::vector<std::string> members{m.storePath(), m.yearTablePath(), m.monthTablePath()};
    for (const std::string& a : accounts) {
        const std::string ledger = accounting::ledgerRowsPath(m.acctFolder, a);
        if (!rt::exists(ledger)) rt::copyTableFiles(accounting::ledgerTemplatePath(m.acctFolder, a), ledger);
        if (!rt::copyFile(ledger, ledgerBackupPath(a))) {
            out.result = voucherSaveFailed();
            return out;
        }
        members.push_back(ledger);
    }

    {
        rt::TableTransaction tx = s.transaction(members, m.password);
        if (!tx.active()) {
            out.result = voucherSaveFailed();
            return out;
        }
        const std::optional<VoucherKey> replaced = modify ? m.loaded : std::nullopt;
        if (replaced) {
            for (const std::string& path : {m.monthTablePath(), m.storePath(), m.yearTablePath()})
                if (!deleteVoucher(s, path, m.password, *replaced)) {
                    out.result = voucherSaveFailed();
                    return out;
                }
        }
        for (const MultiColumnLine& l : multi) {
            RuleResult posted = postLineAllocation(m, l, key, replaced);
            if (!posted) {
                out.result = posted;
                out.result.ok = false;
                out.result.notify(kSaveFailedMessage, NoticeIcon::Error);
                return out;
            }
        }
        for (const VoucherRow& r : rows) {
            if (!r.used()) continue;
            const accounting::VoucherLine line = lineFromRow(r, h);
            if (!accounting::appendVoucherLine(s, m.monthTablePath(), m.password, line)) {
                out.result = common::writeFailure(s.lastRefusal(), kFieldWriteFailedMessage);
                out.result.notify(kSaveFailedMessage, NoticeIcon::Error);
                return out;
            }
            if (!accounting::appendVoucherLine(s, m.yearTablePath(), m.password, line) ||
                !accounting::appendVoucherLine(s, m.storePath(), m.password, line)) {
                out.result = voucherSaveFailed();
                return out;
            }
        }
        if (!tx.commit()) {
            out.result = voucherSaveFailed();
            return out;
        }
    }

    out.written = true;
    out.number = std::to_string(key.number);
    if (renumbered) {
        const std::string old = std::to_string(m.loaded->number);
        std::replace(m.numberList.begin(), m.numberList.end(), old, out.number);
    } else if (!modify && std::find(m.numberList.begin(), m.numberList.end(), out.number) == m.numberList.end()) {
        m.numberList.push_back(out.number);
    }
    m.loaded = key;
    emptyAllocationFolder();
    out.result = RuleResult::success();
    out.result.notify(kSavedMessage);
    return out;
}

}  // namespace vouchers
