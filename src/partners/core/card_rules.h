#pragma once
// Stored-value cards: the card fields of a customer (储值卡号, 储值密码, 储值金额). Opening a card
// and topping one up each book the deposit in one transaction: the customer's card fields, the
// card document row of the date's year table, a reconciliation row in dzk\spdzd.edb and two
// voucher lines (现金 debit, 储值金 credit) under the next voucher number of the month.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "common/core/rule_result.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"
#include "runtime/data/date_time.h"

namespace partners {

inline constexpr const char* kCardDocPrefix = "CZ";
inline constexpr const char* kCardDocKindText = "充值";
inline constexpr const char* kCashAccount = "现金";
inline constexpr const char* kCardDepositAccount = "储值金";
inline constexpr const char* kOpeningSummary = "储值卡开户";
inline constexpr const char* kTopUpSummary = "储值卡充值";
// What the 密码 cell of the card list shows for any password.
inline constexpr const char* kMaskedPassword = "******";

// A card row of the list: 编号, 卡号, 持卡人, 密码 (masked), 当前余额.
struct CardRow {
    std::string code, cardNumber, holder, password, balance;
};
// Every customer holding a card (储值卡号 not empty) that keep accepts, in table order. None when
// the customer table is there but cannot be read, with *error (when given) saying so; else it is
// cleared.
std::vector<CardRow> cardRows(PartnersModule& module, const std::function<bool(const CustomerRecord&)>& keep = {},
                              std::string* error = nullptr);
CardRow cardRowOf(const CustomerRecord& customer);
// Every customer that keep accepts, in table order: the holders that may be picked. None, with
// *error set, as cardRows.
std::vector<CustomerRecord> customersWhere(PartnersModule& module,
                                           const std::function<bool(const CustomerRecord&)>& keep = {},
                                           std::string* error = nullptr);

struct CardDocNumber {
    std::string number;
    int serial = 0;
};
// prefix + holder code + the year's last two digits + month + day (no leading zeros) + "t" +
// serial. The serial is one more than the highest 总流水号 of the table's rows of that month and
// day, and above the serial of every number that begins with the same text up to "t" (11 January
// and 1 November give the same text, so their numbers must not meet). 1 for the first.
// A missing table counts as empty.
CardDocNumber makeCardDocNumber(rt::TableSession& session, const std::string& tablePath,
                                const std::string& password, const std::string& prefix,
                                const std::string& holderCode, int year, int month, int day);

// What writes a voucher line; a test hands in one that fails to show that nothing stays written.
using VoucherLineAppender = std::function<bool(rt::TableSession&, const std::string& storePath,
                                               const std::string& password, const accounting::VoucherLine&,
                                               std::string* error)>;

struct CardOpening {
    std::string code, cardNumber, holder, password;
    std::string deposit;  // the opening balance as typed; empty opens with 0
    rt::DateTime date;
};
struct CardTopUp {
    std::string code, holder;
    std::string amount;  // as typed
    rt::DateTime date;
};

struct CardBooking {
    common::RuleResult result;
    std::string docNumber;  // the CZ number booked
    double amount = 0;      // the amount booked
    double balance = 0;     // 储值金额 afterwards
};

CardBooking openCard(PartnersModule& module, const CardOpening& opening,
                     const VoucherLineAppender& appendLine = accounting::appendVoucherLine);
// Adds the amount to 储值金额 as the customer table holds it now (not as a list showed it).
CardBooking topUpCard(PartnersModule& module, const CardTopUp& topUp,
                      const VoucherLineAppender& appendLine = accounting::appendVoucherLine);

// Stores the new password's hash as the card's 储值密码; an empty password is refused.
common::RuleResult changeCardPassword(PartnersModule& module, const std::string& code, const std::string& password);

// One line of a card receipt.
struct ReceiptLine {
    std::string text;
    bool bold = false;
};
std::vector<ReceiptLine> openingReceiptLines(const PartnersModuleState& state, const rt::DateTime& when,
                                             const std::string& holder, const std::string& cardNumber,
                                             const std::string& balance);
std::vector<ReceiptLine> topUpReceiptLines(const PartnersModuleState& state, const rt::DateTime& date,
                                           const std::string& holder, const std::string& cardNumber,
                                           const std::string& amount, const std::string& balance);

inline constexpr const char* kCardFieldsRequired = "*号内容不能空";
inline constexpr const char* kCardExists = "用户信息存在，请使用充值按钮";
inline constexpr const char* kCardUnknownCode = "编号不存在，请修改";
inline constexpr const char* kTopUpFailed = "充值失败";
inline constexpr const char* kTopUpDone = "充值成功";
inline constexpr const char* kTopUpAmountRefused = "充值金额必须是大于0的数字";
inline constexpr const char* kDepositRefused = "当前余额必须是不小于0的数字";
inline constexpr const char* kEmptyCardPassword = "密码不能为空";
inline constexpr const char* kPasswordChangeFailed = "修改失败";
inline constexpr const char* kReceiptQuestion = "是否打印收据";

}  // namespace partners
