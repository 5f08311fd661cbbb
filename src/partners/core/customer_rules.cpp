/*
 * Adds, modifies and deletes customers so that a customer's record and its detail account under
 * 应收账款 change together. A write checks the form first, copies both tables aside, opens them,
 * compares with the stored records and then writes both tables in one transaction. The copying
 * closes every table of the shared session, so it has to come before the opening. The account is
 * tied to the customer by name, not by code, which is why a change of name must reach both tables.
 * The lookups of levels, regions and customers serve these writes as well as the lists.
 */
#include "partners/core/customer_rules.h"

#include <cmath>

#include "accounting/accounting.h"
#include "common/core/money.h"
#include "common/core/setting_entry.h"
#include "common/core/table_store.h"
#include "partners/core/close_all_on_exit.h"
#include "partners/core/region_rules.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace partners {

using common::NoticeIcon;
using common::RuleResult;

namespace {

using Codec = common::RecordCodec<CustomerRecord>;

// Amounts are doubles, so a remainder such as 0.1 + 0.2 - 0.3, about 5.6e-17, must count as zero,
// while 0.01 does not.
bool nonZero(double x) { return std::fabs(x) > 1e-7; }

// Copies the customer table and the detail accounts aside before a write, as the other windows and
// a repair expect to find them.
bool backUpTables(PartnersModule& module) {
    const PartnersModuleState& st = module.state;
    // Closes the caller's tables too, so nothing opened before this call may be used after it.
    module.session.closeAll();
    rt::createFolder(common::kWorkTableFolder);
    return rt::copyTableFiles(st.customerTablePath(), st.partnerBackupPath) &&
           rt::copyTableFiles(st.detailAccountTablePath(), st.accountBackupPath);
}

// Opens the customer table with its three index files, so every write keeps them current, and the
// detail accounts; both stay open until closeAll.
bool openBothTables(PartnersModule& module) {
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    // If the second open fails the first table is still open; the callers' CloseAllOnExit guard
    // closes it.
    return s.open(st.customerTablePath(), st.partnersDbPassword, customerIndexPaths(st.partnersCustomerFolder)) &&
           s.open(st.detailAccountTablePath(), st.partnersDbPassword);
}

// Record numbers of the customers whose code or name equals the given one, skipping `except`.
struct Holders {
    // Two separate flags, because the code and the name may be held by two different customers.
    bool code = false, name = false;
};
// Walks the selected table, so the customer table must be selected before. An add passes 0 to skip
// nobody; a modify passes the customer's own record, or its unchanged code and name would count as
// duplicates.
Holders holdersOf(rt::TableSession& s, const std::string& code, const std::string& name, int except) {
    Holders h;
    s.countWhere([&](const rt::Row& row) {
        if (row.recordNumber() == except) return false;
        if (row.text(kCustomerCode) == code) h.code = true;
        if (row.text(kCustomerName) == name) h.name = true;
        return false;
    });
    return h;
}

// The record number of the customer coded code (the one named name first), 0 when there is none.
int recordOf(rt::TableSession& s, const std::string& code, const std::string& name) {
    // If records 3 and 7 both have the code and only 7 has the name, byCode is 3 and byBoth is 7,
    // and 7 is returned. If neither has the name, the answer is 3.
    int byCode = 0, byBoth = 0;
    s.countWhere([&](const rt::Row& row) {
        if (row.text(kCustomerCode) != code) return false;
        if (!byCode) byCode = row.recordNumber();
        if (!byBoth && row.text(kCustomerName) == name) byBoth = row.recordNumber();
        return false;
    });
    return byBoth ? byBoth : byCode;
}

// Both levels must match, so an account with the same detail name under another first-level
// account is left alone.
bool isReceivableAccountOf(const rt::Row& row, const std::string& name) {
    return row.text(accounting::kFirstLevel) == kReceivablesAccount && row.text(accounting::kDetail) == name;
}

// Looks at widths only. The level and the region are not among the fields of refusedTexts, so this
// is the check that covers them.
std::optional<std::string> refusalForIdentity(const CustomerForm& form) {
    return common::widthRefusal(customerTable(), {{kCustomerCode, form.code},
                                                  {kCustomerName, form.name},
                                                  {kCustomerLevel, form.level},
                                                  {kCustomerRegion, form.region}});
}

// What the customer table refuses of the form, said before the customer and its account are
// written together.
std::optional<common::RuleResult> refusedTexts(const CustomerForm& form) {
    if (auto refusal = common::textRefusal(customerTable(), {{kCustomerCode, form.code},
                                                             {kCustomerName, form.name},
                                                             {kCustomerContact, form.contact},
                                                             {kCustomerAddress, form.address},
                                                             {kCustomerPhone, form.phone},
                                                             {kCustomerShortcut, form.shortcut}}))
        return common::refusalResult(*refusal);
    // The name is also the customer's detail account under 应收账款, which refuses what the
    // statement formulas would split it at.
    if (auto refusal = accounting::detailAccountNameRefusal(kCustomerName, form.name))
        return common::refusalResult(*refusal);
    return std::nullopt;
}

// The fields an add and a modify take from the form as they are (the credit read as a number).
void takeFormFields(CustomerRecord& c, const CustomerForm& form) {
    // Leaves the discount and the card fields alone: the discount comes from the level, and a
    // modify keeps the card fields of the stored record.
    c.code = form.code;
    c.name = form.name;
    c.contact = form.contact;
    c.level = form.level;
    c.address = form.address;
    c.phone = form.phone;
    c.region = form.region;
    // Both callers have put this text through readMoneyBox before, so a refused amount does not
    // get as far as this conversion.
    c.credit = rt::textToNumber(form.credit);
    c.shortcut = form.shortcut;
}

}  // namespace

std::optional<CustomerLevelRecord> findLevel(PartnersModule& module, const std::string& levelName) {
    common::TableStore<CustomerLevelRecord> store(module.session, module.state.levelTablePath(),
                                                  module.state.partnersDbPassword);
    return store.find([&](const rt::Row& row) { return row.text(kLevelName) == levelName; });
}

std::vector<std::string> levelNames(PartnersModule& module, std::string* error) {
    std::vector<std::string> names;
    for (const auto& l : common::recordsIfAny<CustomerLevelRecord>(module.session, module.state.levelTablePath(),
                                                                   module.state.partnersDbPassword, error))
        names.push_back(l.name);
    return names;
}

std::vector<std::string> regionNames(PartnersModule& module, std::string* error) {
    std::vector<std::string> names;
    for (const auto& r : salesRegions(module, error)) names.push_back(r.name);
    return names;
}

// Prefers the customer with both code and name, as recordOf does, and falls back to the first one
// with the code. The result may therefore bear another name than the one asked for.
std::optional<CustomerRecord> findCustomer(PartnersModule& module, const std::string& code, const std::string& name) {
    common::TableStore<CustomerRecord> store(module.session, module.state.customerTablePath(),
                                             module.state.partnersDbPassword);
    std::optional<CustomerRecord> byCode;
    for (CustomerRecord& c : store.list([&](const rt::Row& row) { return row.text(kCustomerCode) == code; })) {
        if (c.name == name) return c;
        if (!byCode) byCode = std::move(c);
    }
    return byCode;
}

CustomerWrite addCustomer(PartnersModule& module, const CustomerForm& form) {
    CustomerWrite out;
    if (form.code.empty() || form.name.empty()) return {RuleResult::failure(kMissingCodeOrName), {}};
    if (auto refusal = refusalForIdentity(form)) return {RuleResult::failure(*refusal), {}};
    if (auto refused = refusedTexts(form)) return {*refused, {}};
    if (auto credit = common::readMoneyBox(form.credit, "挂账金额"); !credit)
        return {RuleResult::failure(credit.refusal), {}};
    // An empty level name skips the lookup and ends in the same refusal as an unknown level or one
    // whose credit flag is empty.
    const std::optional<CustomerLevelRecord> level =
        form.level.empty() ? std::nullopt : findLevel(module, form.level);
    if (!level || level->credit.empty()) return {RuleResult::failure(kMissingCreditFlag), {}};
    // The region is demanded only when the level allows credit.
    if (level->credit == kAllowed && form.region.empty()) return {RuleResult::failure(kMissingRegion), {}};
    // The form has passed its own checks by now, so a form refused above leaves the earlier backup
    // copies as they were. The duplicate checks come later because they need the open table.
    if (!backUpTables(module)) return {RuleResult::failure(kBackupFailed), {}};

    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    // Declared before the tables are opened, so a half-done opening is closed too, and before tx,
    // so on each return tx is destroyed first and the tables close after it.
    CloseAllOnExit closeAll{s};
    if (!openBothTables(module)) return {RuleResult::failure(kAddFailed, NoticeIcon::Error), {}};
    s.select(st.customerTablePath());
    const Holders holders = holdersOf(s, form.code, form.name, 0);
    if (holders.code) return {RuleResult::failure(kDuplicateCode), {}};
    if (holders.name) return {RuleResult::failure(kDuplicateName), {}};

    CustomerRecord& c = out.record;
    takeFormFields(c, form);
    // The discount is copied from the level into the customer's record; the form has no say in it.
    c.discount = rt::textToNumber(level->discount);

    rt::TableTransaction tx = s.transaction({st.customerTablePath(), st.detailAccountTablePath()});
    // append works on the selected table, so each of the two appends has its own select before it.
    bool ok = tx.active() && s.select(st.customerTablePath()) && s.append(Codec::values(c));
    if (ok) {
        accounting::DetailAccount account;
        account.firstLevel = kReceivablesAccount;
        account.name = c.name;
        // The account opens with the customer's credit on the debit side: a credit of 250 gives an
        // account amount of 250.
        account.amount = c.credit;
        account.direction = accounting::kDebitSide;
        ok = s.select(st.detailAccountTablePath()) &&
             s.append(common::RecordCodec<accounting::DetailAccount>::values(account));
    }
    // commit is tried only when both appends succeeded. On failure an empty record is returned, so
    // the caller does not get one that was not stored.
    if (!ok || !tx.commit()) return {common::writeFailure(s.lastRefusal(), kAddFailed), {}};
    out.result = RuleResult::success();
    return out;
}

// listedCode and listedName say which customer is meant, as it was before the edit; the form
// carries the new code and name, which may differ.
CustomerWrite modifyCustomer(PartnersModule& module, const std::string& listedCode, const std::string& listedName,
                             const CustomerForm& form) {
    if (form.level.empty()) return {RuleResult::failure(kMissingLevel, NoticeIcon::Error), {}};
    if (form.code.empty() || form.name.empty()) return {RuleResult::failure(kMissingCodeOrName), {}};
    if (auto refusal = refusalForIdentity(form)) return {RuleResult::failure(*refusal), {}};
    if (auto refused = refusedTexts(form)) return {*refused, {}};
    if (auto credit = common::readMoneyBox(form.credit, "挂账金额"); !credit)
        return {RuleResult::failure(credit.refusal), {}};
    const std::optional<CustomerLevelRecord> level = findLevel(module, form.level);
    if (!backUpTables(module)) return {RuleResult::failure(kModifyBackupFailed), {}};

    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    CloseAllOnExit closeAll{s};
    if (!openBothTables(module)) return {RuleResult::failure(kModifyFailed, NoticeIcon::Error), {}};
    s.select(st.customerTablePath());
    // The record must be found before the duplicate check, since its number is what that check
    // leaves out.
    const int number = recordOf(s, listedCode, listedName);
    if (number == 0) return {RuleResult::failure(kUnknownCode), {}};
    const Holders holders = holdersOf(s, form.code, form.name, number);
    if (holders.code) return {RuleResult::failure(kDuplicateCode), {}};
    if (holders.name) return {RuleResult::failure(kDuplicateName), {}};
    if (!s.gotoRecord(number)) return {RuleResult::failure(kModifyFailed, NoticeIcon::Error), {}};

    CustomerWrite out;
    CustomerRecord& c = out.record;
    {
        std::optional<CustomerRecord> stored;
        // The codec reads from a Row, which the walk hands out, so the record is picked by its
        // number during a full pass.
        s.countWhere([&](const rt::Row& row) {
            if (row.recordNumber() == number) stored = Codec::read(row);
            return false;
        });
        if (!stored) return {RuleResult::failure(kModifyFailed, NoticeIcon::Error), {}};
        // Starting from the stored record lets the returned customer keep the fields that the form
        // does not have, such as the card balance.
        c = *stored;
    }
    // Kept before the form overwrites them: the account still bears the old name, and the old
    // credit tells whether it needs a write at all.
    const std::string oldName = c.name;
    const double oldCredit = c.credit;
    takeFormFields(c, form);
    // A level that no longer exists has no discount to give; the customer keeps the one it has.
    if (level) c.discount = rt::textToNumber(level->discount);

    rt::TableTransaction tx = s.transaction({st.customerTablePath(), st.detailAccountTablePath()});
    // The walk and the select come between the first gotoRecord and this write, so the record is
    // gone to again. replace names its fields, and the card fields are not among them.
    bool ok = tx.active() && s.select(st.customerTablePath()) && s.gotoRecord(number) &&
              s.replace({{kCustomerCode, rt::Value(c.code)},
                         {kCustomerName, rt::Value(c.name)},
                         {kCustomerContact, rt::Value(c.contact)},
                         {kCustomerLevel, rt::Value(c.level)},
                         {kCustomerAddress, rt::Value(c.address)},
                         {kCustomerPhone, rt::Value(c.phone)},
                         {kCustomerRegion, rt::Value(c.region)},
                         {kCustomerCredit, rt::Value(c.credit)},
                         {kCustomerShortcut, rt::Value(c.shortcut)},
                         {kCustomerDiscount, rt::Value(c.discount)}});
    // A change of the phone alone leaves the detail accounts untouched. Otherwise the amount is
    // set to the new credit, not adjusted by the difference: from 100 to 150 the account is
    // written as 150.
    if (ok && (c.name != oldName || nonZero(c.credit - oldCredit))) {
        // A customer whose account cannot be found keeps its new name without one.
        ok = s.select(st.detailAccountTablePath());
        if (ok && s.findFirst([&](const rt::Row& row) { return isReceivableAccountOf(row, oldName); }))
            ok = s.replace({{accounting::kFirstLevel, rt::Value(kReceivablesAccount)},
                            {accounting::kDetail, rt::Value(c.name)},
                            {accounting::kDetailAmount, rt::Value(c.credit)},
                            {accounting::kDirection, rt::Value(accounting::kDebitSide)}});
    }
    if (!ok || !tx.commit()) return {common::writeFailure(s.lastRefusal(), kModifyFailed), {}};
    out.result = RuleResult::success().notify(kModified, NoticeIcon::Information);
    return out;
}

RuleResult deleteCustomer(PartnersModule& module, const std::string& code, const std::string& name) {
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    {
        common::TableStore<CustomerRecord> store(s, st.customerTablePath(), st.partnersDbPassword);
        // The delete below goes by code alone, so every customer read with this code is checked,
        // not just the one named. Either a credit or a card balance that is not zero stops the
        // delete.
        for (const CustomerRecord& c : store.list([&](const rt::Row& row) { return row.text(kCustomerCode) == code; }))
            if (nonZero(c.credit) || nonZero(c.cardBalance)) return RuleResult::failure(kBalanceLeft);
    }
    if (!backUpTables(module)) return RuleResult::failure(kBackupFailed);
    CloseAllOnExit closeAll{s};
    if (!openBothTables(module)) return RuleResult::failure(kDeleteFailed, NoticeIcon::Error);
    rt::TableTransaction tx = s.transaction({st.customerTablePath(), st.detailAccountTablePath()});
    // A count of 0 is no failure, so a customer without an account can still be deleted; only a
    // negative count stops here. pack takes no table name and works on the selected one, so it has
    // to run before the next select.
    bool ok = tx.active() && s.select(st.detailAccountTablePath()) &&
              s.deleteWhere([&](const rt::Row& row) { return isReceivableAccountOf(row, name); }) >= 0 && s.pack();
    // The customer's record goes second, in the same transaction, so a failure here keeps the
    // account deletion from being committed.
    ok = ok && s.select(st.customerTablePath()) &&
         s.deleteWhere([&](const rt::Row& row) { return row.text(kCustomerCode) == code; }) >= 0 && s.pack();
    if (!ok || !tx.commit()) return RuleResult::failure(kDeleteFailed, NoticeIcon::Error);
    return RuleResult::success();
}

}  // namespace partners

namespace partners {

// Values and fields are paired by index, so the codec must give its values in the order of
// customerTable().fields. A secret field becomes an empty text instead of being left out, which
// keeps the columns in place.
std::vector<std::string> customerRowTexts(const CustomerRecord& customer) {
    std::vector<std::string> texts;
    const auto values = common::RecordCodec<CustomerRecord>::values(customer);
    const auto& fields = customerTable().fields;
    for (size_t i = 0; i < values.size(); ++i)
        texts.push_back(isSecretListField(fields[i].name) ? std::string() : values[i].text());
    return texts;
}

bool copyPickedCustomer(PartnersModule& module, const std::string& code, const std::string& name) {
    const PartnersModuleState& st = module.state;
    std::string error;
    common::TableUse use(module.session, st.customerTablePath(), st.partnersDbPassword, error);
    if (!use) return false;
    rt::createFolder(common::kWorkTableFolder);
    // Both code and name must match, without the fallback to the code that findCustomer has. A
    // pair that nobody holds still returns true, since a copy of 0 records is not a failure.
    return module.session.copyRecordsTo(st.queryWorkTablePath, [&](const rt::Row& row) {
        return row.text(kCustomerCode) == code && row.text(kCustomerName) == name;
    }) >= 0;
}

}  // namespace partners
