#pragma once
// Choosing the accounts of a voucher line: first-level accounts by the beginning of their
// shortcut, details and columns of the line's first-level account, and what a line becomes
// through the choice (its kind, direction, line number, amount colour and allocation cell).

#include <optional>
#include <string>
#include <vector>

#include "vouchers/core/voucher_module.h"

namespace vouchers {

inline constexpr const char* kThreeColumnMarker = "...提示为三栏";
inline constexpr const char* kMultiColumnMarker = "...提示为多栏";
// Blank items shown between a detail list and its marker.
inline constexpr int kDetailListBlanks = 4;

// What the account list shows: the account names and, item for item, their directions. Only the
// first `pickable` items are accounts; the blanks and the marker after them are not.
struct AccountList {
    std::vector<std::string> items, directions;
    size_t pickable = 0;
    std::string marker;  // "" for a first-level list
    // The chart table the list comes from is there but cannot be read: nothing to pick, and this
    // for the window to show.
    std::string error;
};

// Whether an account may be started on the row: not directly under a group head that has no
// detail line yet, and (for the full list) not under an empty row.
bool mayStartAccount(const VoucherRows& rows, int row, bool fullList);

// The accounts whose shortcut begins with the typed bytes (case-sensitive); nullopt when the
// row may not start an account or the text is empty (the list keeps what it shows). Both lists
// read the chart as it stands when they are asked for, so an account added or renamed in 会计设置
// while the voucher window is open is offered under its name of now.
std::optional<AccountList> accountsByShortcut(VoucherModule& module, const VoucherRows& rows, int row,
                                              const std::string& typed);
// Every first-level account; nullopt when the row may not start an account. Either list of an
// unreadable chart holds nothing but its error.
std::optional<AccountList> fullAccountList(VoucherModule& module, const VoucherRows& rows, int row);

// Starting to edit the account cell clears the line's kind, direction, account and detail.
void startAccountEdit(VoucherRows& rows, int row);

// The details (slkm) or columns (dlkm) of the line's first-level account, with the blanks and the
// marker; nullopt when the line has no account or the account has neither. Starting the detail
// edit empties the detail cell and marks the row by what was found. When either chart is there
// but cannot be read the list holds nothing but its error and the row keeps its kind.
std::optional<AccountList> startDetailEdit(VoucherModule& module, VoucherRows& rows, int row);

// Writes the picked item of the list into the row, in the account column (7) or the detail
// column (9). Items past the accounts (the blanks, the marker) cannot be picked: false. A
// multi-column account picked anew drops the line's earlier allocation from the account's work
// table; when that table, or the detail or column chart the picked account is looked up in, is
// there but cannot be read the row is left as it was: false with *error set
// (common::damagedTableMessage for a damaged table).
bool pickAccount(VoucherModule& module, VoucherRows& rows, int row, int column, const AccountList& list,
                 size_t index, std::string* error = nullptr);

}  // namespace vouchers
