#pragma once
// The shift hand-over: one entry of the hand-over panel checked, confirmed by the passwords of the
// people it concerns, and written in one transaction over the live tables and the archives.

#include <functional>
#include <optional>
#include <string>

#include "cashier/core/cashier_tables.h"
#include "common/core/module_context.h"
#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace cashier {

inline constexpr const char* kSameCashiers = "交接班人相同，不能交接";
inline constexpr const char* kNoOpeningData = "没有初始数据，不能交接";
inline constexpr const char* kNothingToHandOver = "交接数据为0，不能交接";
inline constexpr const char* kWrongPassword = "密码错误，不能交接";
inline constexpr const char* kHandoverFailed = "交接失败，数据未改变";
inline constexpr const char* kSuccessorPasswordPrompt = "请输入接班人登陆密码";
inline constexpr const char* kHandingPasswordPrompt = "请输入交班人登陆密码";
inline constexpr const char* kPasswordTitle = "密码验证";

// The entry row of the hand-over panel as typed: texts, as the cells hold them.
struct HandoverEntry {
    std::string date;         // 日期; empty or no date: today
    std::string handing;      // 交班人; empty when a shift is opened
    std::string successor;    // 接班人
    std::string receivable;   // 应收金额 as the list showed it
    std::string cash;         // 现收金额 (the cash balance) as the list showed it
    std::string openingCash;  // 初始金额
};

// The checks that need no table: equal names, nothing to open with, nothing to hand over.
common::RuleResult checkHandoverEntry(const HandoverEntry& entry);

// Asks for the password of the named person with the prompt; nullopt when the user cancels.
using PasswordAsk = std::function<std::optional<std::string>(const std::string& prompt)>;

// Confirms the people the hand-over concerns who are not the logged-in operator: the successor
// first, then the cashier who hands over. A person who is no operator stops the hand-over without a
// message, as a cancelled prompt does; a wrong password stops it with kWrongPassword. The password
// is only handed to the operator service, never kept.
common::RuleResult confirmHandoverPeople(const HandoverEntry& entry, const std::string& loggedInOperator,
                                         const common::OperatorService& operators, const PasswordAsk& ask);

// Writes the hand-over in one transaction over the live tables and the archives: an opening row for
// the successor when no cashier hands over; otherwise the handing cashier's live rows go to the
// archives and the successor gets one hand-over row whose six amounts are summed from exactly the
// rows archived, so a bill posted after the list was shown goes over with its cash. On any failure
// nothing is changed and the result carries kHandoverFailed.
common::RuleResult writeHandover(rt::TableSession& session, const CashierPaths& paths, const std::string& password,
                                 const HandoverEntry& entry, const rt::DateTime& today);

struct HandoverRun {
    HandoverEntry entry;
    std::string loggedInOperator;
    const common::OperatorService* operators = nullptr;  // none: nobody but the operator can confirm
    PasswordAsk ask;
    rt::DateTime today;
};

// The whole hand-over: checkHandoverEntry, confirmHandoverPeople, writeHandover, each stopping the
// rest. ok only when the row was written.
common::RuleResult handOverShift(rt::TableSession& session, const CashierPaths& paths, const std::string& password,
                                 const HandoverRun& run);

}  // namespace cashier
