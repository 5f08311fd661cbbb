#pragma once
// The right every change to the chart of accounts needs.

namespace accounting {

struct AccountingModule;

inline constexpr const char* kNoSetupRight = "你没有操作权限！";

// True with the account-setup right; otherwise tells the user so and returns false.
bool setupRightGranted(const AccountingModule& module);

}  // namespace accounting
