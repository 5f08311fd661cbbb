#pragma once
// The lines of the voucher being edited, as the voucher grid holds them: one text cell per
// VoucherLine field in field order, plus what the grid shows beside the text (the colour of the
// amounts, the allocation marker and whether that cell is locked). The rules work on these rows
// so they can be called without a window; the window copies its grid into them and back.

#include <array>
#include <string>
#include <vector>

#include "accounting/accounting.h"

namespace vouchers {

// Grid columns: column c holds field c + 1 of VoucherLine for c = 0 … 24.
enum Column : int {
    kColYear = 0,
    kColMonth = 1,
    kColDay = 2,
    kColNumber = 3,
    kColLineNo = 4,
    kColKind = 5,
    kColSummary = 6,
    kColAccount = 7,
    kColPosted = 8,
    kColDetail = 9,
    kColDebit = 10,
    kColCredit = 11,
    kColDirection = 12,
    kColAttachments = 15,
    kColSupervisor = 16,
    kColCashier = 17,
    kColReviewer = 18,
    kColMaker = 19,
    kColSystemMade = 24,
    kColAllocation = 26,
};
inline constexpr int kFieldCount = 25;
inline constexpr int kGridColumnCount = 27;
// The grid's two header rows come before the first line.
inline constexpr int kHeaderRows = 2;

// Kinds of a line's account (field 6).
inline constexpr const char* kPlainKind = "假";
inline constexpr const char* kDetailKind = "真";
inline constexpr const char* kMultiColumnKind = "真假";

// Colours of the amount cells; they carry meaning: blue rows are group heads, left out of totals.
enum class AmountColour { Default, Black, Blue, Violet };
inline constexpr int kBlueRgb = 0xFF0000;    // 0x00BBGGRR: RGB (0, 0, 255)
inline constexpr int kVioletRgb = 0xFF0090;  // RGB (144, 0, 255)
inline constexpr int kBlackRgb = 0x000000;

// The two allocation markers: put in when a multi-column account is picked, and when a stored
// voucher is shown.
enum class AllocationMark { None, Picked, Loaded };

struct VoucherRow {
    std::array<std::string, kFieldCount> cells{};  // cells[24] is unused: systemMade below
    bool systemMade = false;
    AmountColour colour = AmountColour::Default;
    AllocationMark mark = AllocationMark::None;
    bool allocationLocked = true;

    const std::string& cell(int col) const { return cells[static_cast<size_t>(col)]; }
    std::string& cell(int col) { return cells[static_cast<size_t>(col)]; }
    const std::string& kind() const { return cell(kColKind); }
    const std::string& account() const { return cell(kColAccount); }
    const std::string& detail() const { return cell(kColDetail); }
    // A row is part of the voucher once it has an account, which gives it a direction.
    bool used() const { return !cell(kColDirection).empty(); }
};
// Index 0 is the first line (grid row 2).
using VoucherRows = std::vector<VoucherRow>;

// The boxes around the grid.
struct VoucherHeader {
    std::string year, month, day, number, attachments;
    std::string supervisor, cashier, reviewer, maker;
};

// A voucher's identity in the store.
struct VoucherKey {
    int year = 0, month = 0, number = 0;
    friend bool operator==(const VoucherKey&, const VoucherKey&) = default;
};

// The line as the grid shows it (a loaded line: amount colour and marker by its kind).
VoucherRow rowFromLine(const accounting::VoucherLine& line);
// The record a used row becomes: numbers from their cells (empty is 0), texts as they stand, the
// attachment count and the four signatures from the header.
accounting::VoucherLine lineFromRow(const VoucherRow& row, const VoucherHeader& header);
// The colour the grid shows for a kind: "真" blue, "真假" violet, "假" black, anything else default.
AmountColour colourOfKind(const std::string& kind);

// A whole number typed into a box or cell, 0 when it is not one.
int wholeNumber(const std::string& text);

}  // namespace vouchers
