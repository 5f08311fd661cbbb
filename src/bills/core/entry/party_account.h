#pragma once
// The other party of a bill as the bill window picks it: the type-ahead by shortcut (each entry
// carrying its 单位编号, so that a choice is found by code, never by list position), and what a
// choice fills in: the party account panel of a customer, the supplier's account labels and the
// bill discount factor.

#include <optional>
#include <string>
#include <vector>

#include "partners/partners.h"
#include "runtime/data/table_database.h"

namespace bills {

// The party of a bill nobody chose; it has no code.
inline constexpr const char* kDefaultParty = "默认";
// The party tables belong to partners; the bill reads them by these field names.
inline constexpr const char* kSupplierPhoneField = partners::kSupplierPhone;
inline constexpr const char* kPartyNameField = partners::kPartnerName;
inline constexpr const char* kPartyCodeField = partners::kPartnerCode;
inline constexpr const char* kPartyShortcutField = partners::kPartnerShortcut;
inline constexpr const char* kPartyLastBillField = partners::kPartnerLastBill;
inline constexpr const char* kPartyCreditField = partners::kPartnerCredit;

// One entry of a party list or of the type-ahead list.
struct PartyEntry {
    std::string name, code;
    friend bool operator==(const PartyEntry&, const PartyEntry&) = default;
};

// The parties whose 快捷方式 begins with the typed text, byte for byte and case-sensitive, in
// table order; none for an empty text.
std::vector<PartyEntry> partiesByShortcut(rt::TableSession& session, const std::string& tablePath,
                                          const std::string& password, const std::string& typed);

// One value cell of the party account panel 查询表 (row, column from 0).
struct PanelCell {
    int row = 0, column = 0;
    std::string text;
};

// What a customer choice fills in.
struct CustomerAccount {
    std::vector<PanelCell> cells;       // the panel's value cells this choice writes
    std::string addOnRatio = "1";       // label 附加降比, always within (0, 1]
    std::string levelDiscount;          // panel (2, 5)
    bool pointsAllowed = false;         // level field 9 is "可"
    std::vector<std::string> pointsRule;  // labels 元, 分, 到元, 到分 (only when pointsAllowed)
    std::string lastBillNo, credit;     // the account labels 上次单据框 and 已挂金额标签
};

// The customer with that code, from khsz.edb, its level from khjb.edb and the points rule from
// jfsz.edb of the customer folder. nullopt when no customer has the code. A customer whose
// level is not in the level table gets empty level cells, add-on ratio "1" and no points.
std::optional<CustomerAccount> loadCustomerAccount(rt::TableSession& session, const std::string& customerFolder,
                                                   const std::string& password, const std::string& code);

// The cash value of a points balance: points ÷ 抵扣积分 × 抵扣金额, to the cent; "0" for no
// points or a rule that gives points no value (抵扣积分 0).
std::string pointsCashValue(double points, double paidPoints, double paidMoney);

// What a supplier choice fills in (the fields are texts).
struct SupplierAccount {
    std::string code, phone, lastBillNo, credit;
};
// The supplier with that code in gysz.edb of the supplier folder; nullopt when none has it.
std::optional<SupplierAccount> loadSupplierAccount(rt::TableSession& session, const std::string& supplierFolder,
                                                   const std::string& password, const std::string& code);
// True when the supplier table holds no record (the choice then only sets the code "默认").
bool supplierTableEmpty(rt::TableSession& session, const std::string& supplierFolder, const std::string& password);

// The bill discount after a customer or associated-person choice: the level discount, or, when
// the customer is also the bill's associated person, the level discount × (2 − add-on ratio) to
// the cent; bounded either way, so a list choice and a typed choice agree.
std::string billDiscountText(const std::string& levelDiscount, const std::string& addOnRatio,
                             bool customerIsAssociate);
// The add-on ratio a level gives: within (0, 1], else "1".
std::string boundedAddOnRatioText(const std::string& ratio);

}  // namespace bills
