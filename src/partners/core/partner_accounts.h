#pragma once
// Suppliers and other receivables: adding, modifying and deleting them together with their detail
// accounts (suppliers under 应付账款 with their balance as opening amount, other receivables under
// 其他应收款 without one), the category filter of the supplier list and the employees the
// other-receivable window offers. Each write is one transaction over the partner table and the
// detail accounts, after the backup copies a repair expects in lsk\.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/rule_result.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"

namespace partners {

inline constexpr const char* kPayablesAccount = "应付账款";
inline constexpr const char* kOtherReceivablesAccount = "其他应收款";

// The supplier editor's boxes, as texts; 上次单据号 is not part of the form and a modify keeps it.
// shownCredit is the 挂账金额 the panel showed for the partner being modified: postings move the
// balance while the panel stays open, so a modify writes the box only when the user changed it.
struct SupplierForm {
    std::string code, name, shortcut, contact, phone, credit, address;
    std::string shownCredit;
};
// The other-receivable editor's boxes, and the 挂账金额 shown as for the supplier.
struct OtherReceivableForm {
    std::string code, name, phone, shortcut, credit;
    std::string shownCredit;
};

template <class Record>
struct PartnerWrite {
    PartnerWrite(common::RuleResult r = {}, Record written = {}, std::optional<std::string> stored = {})
        : result(std::move(r)), record(std::move(written)), storedCredit(std::move(stored)) {}
    common::RuleResult result;
    Record record;  // as the table holds it afterwards
    // A modify refused because the balance moved since the panel showed it: the balance stored.
    std::optional<std::string> storedCredit;
};

// Appends the supplier with the category path and its account ("", "", 应付账款, name, balance, 假).
PartnerWrite<SupplierRecord> addSupplier(PartnersModule& module, const SupplierForm& form,
                                         const std::string& categoryPath);
// Rewrites the supplier listed with listedCode (among several with that code, the one named
// listedName) and renames its account; 上次单据号 stays. 挂账金额 keeps what the table holds unless
// the box differs from form.shownCredit: then the typed balance is written, and becomes the
// account's opening amount, provided the stored balance is still the one shown (else
// kCreditMovedMessage and nothing is written). The stored record is read in the transaction that
// writes it.
PartnerWrite<SupplierRecord> modifySupplier(PartnersModule& module, const std::string& listedCode,
                                            const std::string& listedName, const SupplierForm& form,
                                            const std::string& categoryPath);
// Deletes the suppliers coded code and the account named name; refused while a balance is left.
common::RuleResult deleteSupplier(PartnersModule& module, const std::string& code, const std::string& name);

PartnerWrite<OtherReceivableRecord> addOtherReceivable(PartnersModule& module, const OtherReceivableForm& form);
// As modifySupplier, for the other receivables, whose account has no opening amount.
PartnerWrite<OtherReceivableRecord> modifyOtherReceivable(PartnersModule& module, const std::string& listedCode,
                                                          const std::string& listedName,
                                                          const OtherReceivableForm& form);
common::RuleResult deleteOtherReceivable(PartnersModule& module, const std::string& code, const std::string& name);

// Whether a supplier's 分类 lies in the category: the path itself or a path below it ("A\B" lies
// in "A", "AB" does not). The empty category holds every supplier.
bool categoryHolds(const std::string& categoryPath, const std::string& supplierCategory);
// Copies the suppliers of the category into the list's work table (replacing it). False when the
// copy failed.
bool copySuppliersOfCategory(PartnersModule& module, const std::string& categoryPath);
// Copies the partners of a partner table coded code and named name into the work table.
bool copyPickedPartner(PartnersModule& module, const std::string& tablePath, const std::string& code,
                       const std::string& name);
// Copies every record of a partner table into the work table.
bool copyAllPartners(PartnersModule& module, const std::string& tablePath);

// An employee of the roster rsk\hmc.edb: 姓名 and 档案编号 as text.
struct RosterEntry {
    std::string name, fileNumber;
};
// The roster sorted by 姓名; none when the roster does not exist, or, with *error set
// (common::damagedTableMessage for a damaged roster), when it is there but cannot be read.
std::vector<RosterEntry> rosterEntries(PartnersModule& module, std::string* error = nullptr);

// A typed amount (common::parseMoney): nullopt for an empty text or one that is no amount.
std::optional<double> readAmount(const std::string& text);

inline constexpr const char* kEmptyPartnerName = "*内容不能为空";
inline constexpr const char* kPartnerBackupFailed = "数据备份失败";
inline constexpr const char* kPartnerModifyBackupFailed = "备份数据失败";
inline constexpr const char* kPartnerDeleteBackupFailed = "备份失败";
inline constexpr const char* kNoModifyTarget = "请选择修改对象";
inline constexpr const char* kOtherReceivableModified = "完成！";
inline constexpr const char* kCreditNotANumber = "挂账金额必须是数字";
// Followed by the stored balance and kCreditMovedAdvice.
inline constexpr const char* kCreditMovedMessage = "挂账金额已被其他单据改为";
inline constexpr const char* kCreditMovedAdvice = "，请核对后再修改";
inline constexpr const char* kSupplierDeleteQuestion = "确定要删除该供应商吗？";
inline constexpr const char* kSupplierBalanceLeft = "该供应商尚有余额，不能删除";
inline constexpr const char* kOtherReceivableDeleteQuestion = "确定要删除该往来单位吗？";
inline constexpr const char* kOtherReceivableBalanceLeft = "该往来单位尚有余额，不能删除";

}  // namespace partners
