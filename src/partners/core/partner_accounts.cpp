/*
 * Adds, modifies and deletes suppliers and other receivables together with their detail accounts,
 * and copies partner rows into the work table. The public functions pick an AccountKind and hand
 * it to shared routines. An add or modify checks the form first and a delete checks the balance;
 * then both tables are backed up, opened and changed in one transaction. An early return before
 * the commit leaves that transaction uncommitted. All steps share the module's one session, whose
 * selected table changes along the way, so a step selects its table before it reads or writes.
 */
#include "partners/core/partner_accounts.h"

#include <charconv>
#include <cmath>

#include "accounting/accounting.h"
#include "common/core/money.h"
#include "common/core/setting_entry.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "partners/core/close_all_on_exit.h"
#include "partners/core/customer_rules.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace partners {

using common::NoticeIcon;
using common::RuleResult;

namespace {

// What differs between the supplier and the other-receivable tables for the shared write steps.
struct AccountKind {
    std::string tablePath;
    // Used for the width and text checks, and asked whether the table has a category field at all.
    const common::TableDef* table = nullptr;
    const char* firstLevel = nullptr;  // the first-level account of the partners' detail accounts
    const char* direction = nullptr;
    bool opensWithBalance = false;     // the account's 金额 follows the partner's 挂账金额
    // The message a delete gives when a partner with this code still has a balance.
    const char* balanceLeft = nullptr;
};

// Suppliers sit on the credit side and their account opens with the partner's balance; other
// receivables sit on the debit side and their account gets no amount from here.
AccountKind supplierKind(const PartnersModule& m) {
    return {m.state.supplierTablePath(), &supplierTable(), kPayablesAccount, accounting::kCreditSide, true,
            kSupplierBalanceLeft};
}
AccountKind otherReceivableKind(const PartnersModule& m) {
    return {m.state.otherReceivableTablePath(), &otherReceivableTable(), kOtherReceivablesAccount,
            accounting::kDebitSide, false, kOtherReceivableBalanceLeft};
}

// Every table of the session is closed before the files are copied, so callers must open what they
// need again afterwards. Both copies have to succeed, since a write touches both tables.
bool backUp(PartnersModule& m, const AccountKind& kind) {
    m.session.closeAll();
    rt::createFolder(common::kWorkTableFolder);
    return rt::copyTableFiles(kind.tablePath, m.state.partnerBackupPath) &&
           rt::copyTableFiles(m.state.detailAccountTablePath(), m.state.accountBackupPath);
}

bool openBoth(PartnersModule& m, const AccountKind& kind) {
    return m.session.open(kind.tablePath, m.state.partnersDbPassword) &&
           m.session.open(m.state.detailAccountTablePath(), m.state.partnersDbPassword);
}

// Both levels are compared because the same name may stand under another first-level account: a
// supplier and a customer called alike have separate detail accounts, and only the one under this
// kind's account may match.
bool isAccountOf(const rt::Row& row, const AccountKind& kind, const std::string& name) {
    return row.text(accounting::kFirstLevel) == kind.firstLevel && row.text(accounting::kDetail) == name;
}

// The refusals an add and a modify share, before anything is opened for writing.
std::optional<RuleResult> formRefusal(const AccountKind& kind, const std::string& code, const std::string& name,
                                      const std::string& credit, const std::string& category) {
    // Only the name is required here; an empty code passes this check.
    if (name.empty()) return RuleResult::failure(kEmptyPartnerName);
    std::vector<std::pair<std::string, std::string>> keys = {{kPartnerCode, code}, {kPartnerName, name}};
    // The category counts only for a table that has the field, so other receivables can pass an
    // empty one through the same code.
    if (kind.table->field(kSupplierCategory)) keys.emplace_back(kSupplierCategory, category);
    if (auto refusal = common::widthRefusal(*kind.table, keys)) return RuleResult::failure(*refusal);
    if (auto refusal = common::textRefusal(*kind.table, {{kPartnerCode, code}, {kPartnerName, name}}))
        return common::refusalResult(*refusal);
    // The name is also the partner's detail account's.
    if (auto refusal = accounting::detailAccountNameRefusal(kPartnerName, name)) return common::refusalResult(*refusal);
    // A blank or all-space credit is allowed and skips the number check; any other text must be
    // readable as an amount.
    if (!common::trimSpaces(credit).empty() && !readAmount(credit)) return RuleResult::failure(kCreditNotANumber);
    if (auto refusal = common::widthRefusal(kPartnerCredit, credit, kPartnerCreditWidth))
        return RuleResult::failure(*refusal);
    return std::nullopt;
}

// Whether another partner than record number `except` holds the code or the name.
std::optional<RuleResult> duplicateRefusal(rt::TableSession& s, const std::string& code, const std::string& name,
                                           int except) {
    bool codeTaken = false, nameTaken = false;
    // The scan is used only to look at each row: the routine returns false throughout and the
    // count is ignored. The record being modified is skipped, so a partner may keep its own code
    // and name. An add passes 0, which stands for no record here.
    s.countWhere([&](const rt::Row& row) {
        if (row.recordNumber() == except) return false;
        if (row.text(kPartnerCode) == code) codeTaken = true;
        if (row.text(kPartnerName) == name) nameTaken = true;
        return false;
    });
    // When both are taken, the code is reported first.
    if (codeTaken) return RuleResult::failure(kDuplicateCode);
    if (nameTaken) return RuleResult::failure(kDuplicateName);
    return std::nullopt;
}

// An empty value, not a zero, goes into the account of a kind that does not open with the balance.
rt::Value accountAmount(const AccountKind& kind, const std::string& credit) {
    return kind.opensWithBalance ? rt::Value(rt::textToNumber(credit)) : rt::Value();
}

template <class Record>
PartnerWrite<Record> addPartner(PartnersModule& m, const AccountKind& kind, const Record& record,
                                const std::string& category) {
    using Codec = common::RecordCodec<Record>;
    if (auto refusal = formRefusal(kind, record.code, record.name, record.credit, category)) return {*refusal, {}};
    rt::TableSession& s = m.session;
    {
        // The duplicates are looked for before the backup, so a refused add touches no file.
        std::string error;
        // The table use is confined to this block, so it has ended before backUp closes the
        // session's tables and copies their files.
        common::TableUse use(s, kind.tablePath, m.state.partnersDbPassword, error);
        if (!use) return {RuleResult::failure(kAddFailed, NoticeIcon::Error), {}};
        if (auto refusal = duplicateRefusal(s, record.code, record.name, 0)) return {*refusal, {}};
    }
    if (!backUp(m, kind)) return {RuleResult::failure(kPartnerBackupFailed), {}};
    CloseAllOnExit closeAll{s};
    if (!openBoth(m, kind)) return {RuleResult::failure(kAddFailed, NoticeIcon::Error), {}};
    // The transaction is declared after closeAll and is therefore destroyed before it, on every
    // return path, so it ends ahead of the closing.
    rt::TableTransaction tx = s.transaction({kind.tablePath, m.state.detailAccountTablePath()});
    // The duplicates are checked again because the table was closed for the backup in between. One
    // found now gives the general add failure, not the specific message.
    bool ok = tx.active() && s.select(kind.tablePath) && !duplicateRefusal(s, record.code, record.name, 0) &&
              s.append(Codec::values(record));
    // The six values follow the account table's field order: two empty texts, the first-level
    // account, the partner's name, the amount and the direction. modifyPartner addresses the same
    // positions by index.
    ok = ok && s.select(m.state.detailAccountTablePath()) &&
         s.append({rt::Value(""), rt::Value(""), rt::Value(kind.firstLevel), rt::Value(record.name),
                   accountAmount(kind, record.credit), rt::Value(kind.direction)});
    // The partner's other fields are refused by its table as they are written.
    if (!ok) return {common::writeFailure(s.lastRefusal(), kAddFailed), {}};
    if (!tx.commit()) return {RuleResult::failure(kAddFailed, NoticeIcon::Error), {}};
    return {RuleResult::success(), record};
}

// The record number of the partner coded code (the one named name first), 0 when there is none.
int accountRecordOf(rt::TableSession& s, const std::string& code, const std::string& name) {
    // The first record with the code is remembered as a fallback. If records 2 and 5 share a code
    // and the listed name is that of 5, the result is 5; if the name fits neither, it is 2.
    int byCode = 0, byBoth = 0;
    s.countWhere([&](const rt::Row& row) {
        if (row.text(kPartnerCode) != code) return false;
        if (!byCode) byCode = row.recordNumber();
        if (!byBoth && row.text(kPartnerName) == name) byBoth = row.recordNumber();
        return false;
    });
    return byBoth ? byBoth : byCode;
}

// `change` turns the stored record into the new one (keeping what the form does not hold).
template <class Record, class Change>
PartnerWrite<Record> modifyPartner(PartnersModule& m, const AccountKind& kind, const std::string& listedCode,
                                   const std::string& listedName, const std::string& code, const std::string& name,
                                   const std::string& credit, const std::string& shownCredit,
                                   const std::string& category, Change change) {
    using Codec = common::RecordCodec<Record>;
    // Shared by the exits that have nothing more exact to tell the user.
    const RuleResult failed = RuleResult::failure(kModifyFailed, NoticeIcon::Error);
    if (auto refusal = formRefusal(kind, code, name, credit, category)) return {*refusal, {}};
    if (!backUp(m, kind)) return {RuleResult::failure(kPartnerModifyBackupFailed), {}};
    rt::TableSession& s = m.session;
    CloseAllOnExit closeAll{s};
    if (!openBoth(m, kind)) return {failed, {}};
    rt::TableTransaction tx = s.transaction({kind.tablePath, m.state.detailAccountTablePath()});
    if (!tx.active() || !s.select(kind.tablePath)) return {failed, {}};
    // The lookup uses the code and name from the list, not those of the form, because the form may
    // already hold new ones.
    const int number = accountRecordOf(s, listedCode, listedName);
    if (number == 0) return {failed, {}};
    // Unlike in an add, this check comes after the backup, since it needs the record number found
    // in the opened table.
    if (auto refusal = duplicateRefusal(s, code, name, number)) return {*refusal, {}};
    std::optional<Record> stored;
    s.countWhere([&](const rt::Row& row) {
        if (row.recordNumber() == number) stored = Codec::read(row);
        return false;
    });
    if (!stored) return {failed, {}};
    // Kept because the detail account is still filed under the old name after the partner's record
    // has been rewritten.
    const std::string oldName = stored->name;
    Record updated = change(*stored);
    // Postings move 挂账金额 while the panel is open: the box is written only when the user changed
    // it, and only over the balance the panel showed.
    const bool creditTyped = credit != shownCredit;
    // Say the panel showed 100 and a posting has made it 150. With the box untouched, 150 is kept;
    // with 120 typed, the write is refused and the stored record is returned with its 150. The
    // comparison is by number, so a stored 100.00 still matches a shown 100.
    if (!creditTyped) {
        updated.credit = stored->credit;
    } else if (!rt::numEq(rt::textToNumber(stored->credit), rt::textToNumber(shownCredit))) {
        PartnerWrite<Record> moved{
            RuleResult::failure(kCreditMovedMessage + stored->credit + kCreditMovedAdvice, NoticeIcon::Information),
            *stored, stored->credit};
        return moved;
    }
    std::vector<std::optional<rt::Value>> values;
    // Each field is given a value here, so the whole record is rewritten, including the fields
    // that change took over from the stored one.
    for (const rt::Value& v : Codec::values(updated)) values.emplace_back(v);
    if (!s.gotoRecord(number) || !s.overwrite(values))
        return {common::writeFailure(s.lastRefusal(), kModifyFailed), {}};

    // The account found under the old name follows; a partner without one cannot be modified, so
    // the books never lose sight of a partner's balance.
    if (!s.select(m.state.detailAccountTablePath()) ||
        !s.findFirst([&](const rt::Row& row) { return isAccountOf(row, kind, oldName); }))
        return {failed, {}};
    // Positions left without a value are not written: the first two fields stay as they are, and
    // so does the amount unless it is set below.
    std::vector<std::optional<rt::Value>> account(6);
    account[2] = rt::Value(kind.firstLevel);
    account[3] = rt::Value(updated.name);
    // The opening amount follows a balance typed here; the postings since it was set are in the
    // vouchers, and a balance kept as stored would count them twice.
    if (kind.opensWithBalance && creditTyped) account[4] = accountAmount(kind, updated.credit);
    account[5] = rt::Value(kind.direction);
    // The partner's record was overwritten earlier in this transaction, so the new name reaches
    // both tables with this commit or neither.
    if (!s.overwrite(account) || !tx.commit()) return {common::writeFailure(s.lastRefusal(), kModifyFailed), {}};
    return {RuleResult::success(), updated};
}

RuleResult deletePartner(PartnersModule& m, const AccountKind& kind, const std::string& code,
                         const std::string& name) {
    rt::TableSession& s = m.session;
    {
        std::string error;
        common::TableUse use(s, kind.tablePath, m.state.partnersDbPassword, error);
        if (!use) return RuleResult::failure(kDeleteFailed, NoticeIcon::Error);
        bool balance = false;
        s.countWhere([&](const rt::Row& row) {
            // Each partner with this code is looked at, whatever its name, because the delete
            // below removes them all. A negative balance blocks as well, while a rounding
            // remainder up to 1e-7 counts as zero.
            if (row.text(kPartnerCode) == code && std::fabs(row.number(kPartnerCredit)) > 1e-7) balance = true;
            return false;
        });
        if (balance) return RuleResult::failure(kind.balanceLeft);
    }
    if (!backUp(m, kind)) return RuleResult::failure(kPartnerDeleteBackupFailed);
    CloseAllOnExit closeAll{s};
    if (!openBoth(m, kind)) return RuleResult::failure(kDeleteFailed, NoticeIcon::Error);
    rt::TableTransaction tx = s.transaction({kind.tablePath, m.state.detailAccountTablePath()});
    // Zero deleted rows still count as success, as only a negative result is a failure; a partner
    // without a detail account can therefore be deleted. Each table is packed while it is the
    // selected one.
    bool ok = tx.active() && s.select(m.state.detailAccountTablePath()) &&
              s.deleteWhere([&](const rt::Row& row) { return isAccountOf(row, kind, name); }) >= 0 && s.pack();
    ok = ok && s.select(kind.tablePath) &&
         s.deleteWhere([&](const rt::Row& row) { return row.text(kPartnerCode) == code; }) >= 0 && s.pack();
    if (!ok || !tx.commit()) return RuleResult::failure(kDeleteFailed, NoticeIcon::Error);
    return RuleResult::success();
}

bool copyPartnersInto(PartnersModule& m, const std::string& tablePath, const rt::ConditionRoutine& cond) {
    std::string error;
    common::TableUse use(m.session, tablePath, m.state.partnersDbPassword, error);
    if (!use) return false;
    rt::createFolder(common::kWorkTableFolder);
    // The supplier, picked and full lists are all copied to this same work table. A copy that
    // matches no rows is still a success.
    return m.session.copyRecordsTo(m.state.listWorkTablePath, cond) >= 0;
}

// The editable fields of a supplier, from the form; the category is the one chosen in the tree.
SupplierRecord withSupplierForm(SupplierRecord r, const SupplierForm& form, const std::string& categoryPath) {
    // The record comes in by value and fields not named here pass through: a modify starts from
    // the stored record, an add from a blank one.
    r.code = form.code;
    r.name = form.name;
    r.shortcut = form.shortcut;
    r.contact = form.contact;
    r.phone = form.phone;
    r.credit = rt::plainNumberText(form.credit);  // "－１．５" is kept as the -1.5 it reads as
    r.address = form.address;
    r.category = categoryPath;
    return r;
}

OtherReceivableRecord withOtherReceivableForm(OtherReceivableRecord r, const OtherReceivableForm& form) {
    r.code = form.code;
    r.name = form.name;
    r.phone = form.phone;
    r.shortcut = form.shortcut;
    r.credit = rt::plainNumberText(form.credit);  // "－１．５" is kept as the -1.5 it reads as
    return r;
}

}  // namespace

// The text goes through whole fen, so 1.5 becomes 150 fen and comes back as 1.5 yuan. Text that
// cannot be parsed gives no value, which callers must keep apart from zero.
std::optional<double> readAmount(const std::string& text) {
    const auto fen = common::parseMoney(text);
    if (!fen) return std::nullopt;
    return common::fenToYuan(*fen);
}

PartnerWrite<SupplierRecord> addSupplier(PartnersModule& module, const SupplierForm& form,
                                         const std::string& categoryPath) {
    // The category is passed a second time because the shared routine checks its width without
    // knowing whether the record type has such a field.
    return addPartner(module, supplierKind(module), withSupplierForm({}, form, categoryPath), categoryPath);
}

PartnerWrite<SupplierRecord> modifySupplier(PartnersModule& module, const std::string& listedCode,
                                            const std::string& listedName, const SupplierForm& form,
                                            const std::string& categoryPath) {
    return modifyPartner<SupplierRecord>(module, supplierKind(module), listedCode, listedName, form.code, form.name,
                                         form.credit, form.shownCredit, categoryPath, [&](SupplierRecord r) {
                                             return withSupplierForm(std::move(r), form, categoryPath);
                                         });
}

RuleResult deleteSupplier(PartnersModule& module, const std::string& code, const std::string& name) {
    return deletePartner(module, supplierKind(module), code, name);
}

PartnerWrite<OtherReceivableRecord> addOtherReceivable(PartnersModule& module, const OtherReceivableForm& form) {
    return addPartner(module, otherReceivableKind(module), withOtherReceivableForm({}, form), {});
}

PartnerWrite<OtherReceivableRecord> modifyOtherReceivable(PartnersModule& module, const std::string& listedCode,
                                                          const std::string& listedName,
                                                          const OtherReceivableForm& form) {
    auto w = modifyPartner<OtherReceivableRecord>(module, otherReceivableKind(module), listedCode, listedName,
                                                  form.code, form.name, form.credit, form.shownCredit, {},
                                                  [&](OtherReceivableRecord r) {
                                                      return withOtherReceivableForm(std::move(r), form);
                                                  });
    // The message is added only to a successful result, so a refusal keeps its own text;
    // modifySupplier adds none.
    if (w.result) w.result.notify(kOtherReceivableModified, NoticeIcon::Information);
    return w;
}

RuleResult deleteOtherReceivable(PartnersModule& module, const std::string& code, const std::string& name) {
    return deletePartner(module, otherReceivableKind(module), code, name);
}

// An empty path holds every supplier. Otherwise the supplier's category must be the path itself or
// lie below it: A\B holds A\B and A\B\C but not A\BC, because the character after the prefix must
// be a backslash.
bool categoryHolds(const std::string& categoryPath, const std::string& supplierCategory) {
    if (categoryPath.empty()) return true;
    if (supplierCategory.size() < categoryPath.size() ||
        supplierCategory.compare(0, categoryPath.size(), categoryPath) != 0)
        return false;
    return supplierCategory.size() == categoryPath.size() || supplierCategory[categoryPath.size()] == '\\';
}

bool copySuppliersOfCategory(PartnersModule& module, const std::string& categoryPath) {
    return copyPartnersInto(module, module.state.supplierTablePath(), [&](const rt::Row& row) {
        return categoryHolds(categoryPath, row.text(kSupplierCategory));
    });
}

bool copyPickedPartner(PartnersModule& module, const std::string& tablePath, const std::string& code,
                       const std::string& name) {
    // Code and name must both match, so partners that share only the code are left out.
    return copyPartnersInto(module, tablePath, [&](const rt::Row& row) {
        return row.text(kPartnerCode) == code && row.text(kPartnerName) == name;
    });
}

bool copyAllPartners(PartnersModule& module, const std::string& tablePath) {
    // An empty condition stands for all records.
    return copyPartnersInto(module, tablePath, {});
}

// Reads the roster through the hr module, which also gets the work table path and the error
// pointer, and keeps just the name and file number of each entry in the order received.
std::vector<RosterEntry> rosterEntries(PartnersModule& module, std::string* error) {
    std::vector<RosterEntry> out;
    const PartnersModuleState& st = module.state;
    for (const hr::RosterEntry& e :
         hr::rosterByName(module.session, st.rosterTablePath(), st.partnersDbPassword, st.rosterWorkTablePath, error))
        out.push_back({e.name, e.fileNumber});
    return out;
}

}  // namespace partners
