/*
 * Turns typing and picking in the account and detail columns into voucher rows. accountsByShortcut
 * and fullAccountList offer first-level accounts, startDetailEdit offers what hangs under one, and
 * pickAccount writes the chosen entry into the row. The charts decide a row's kind: an account
 * with detail accounts becomes a detail head, one with only column accounts a multi-column line,
 * one with neither a plain line. A chart that cannot be read comes back as an error text rather
 * than passing for an empty one.
 */
#include "vouchers/core/account_picking.h"

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/table_value.h"
#include "runtime/data/text_helpers.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_navigation.h"

namespace vouchers {

namespace {

// The accounts of the chart at path under firstLevel; none, with *error set, when that chart is
// there but cannot be read.
template <class Record>
std::vector<Record> accountsUnder(VoucherModule& m, const std::string& path, const std::string& firstLevel,
                                  std::string* error) {
    return common::recordsIfAny<Record>(m.session, path, m.password, error, [&](const rt::Row& r) {
        return r.text(accounting::kFirstLevel) == firstLevel;
    });
}

// The list of nothing but why the chart could not be read.
AccountList unreadChart(std::string error) {
    AccountList list;
    list.error = std::move(error);
    return list;
}

// Sets kind and colour together so they agree; a colour of its own must be assigned after this
// call, or it is overwritten.
void setKind(VoucherRow& r, const char* kind) {
    r.cell(kColKind) = kind;
    r.colour = colourOfKind(kind);
}

// The first-level account a detail of this row belongs to: its own, or the one of the nearest
// row above that has no detail (the head the detail lines hang under).
std::string firstLevelOfRow(const VoucherRows& rows, int row) {
    if (!rows[static_cast<size_t>(row)].account().empty()) return rows[static_cast<size_t>(row)].account();
    for (int i = row - 1; i >= 0; --i) {
        const VoucherRow& r = rows[static_cast<size_t>(i)];
        if (!r.detail().empty()) continue;
        return r.account();
    }
    return {};
}

// A multi-column line picked anew must be allocated anew: its own earlier record goes. A work
// table that is there but cannot be read, or has no line field, would keep that record and post
// it with the voucher: the error, common::damagedTableMessage for a damaged table; else empty.
std::string dropStaleAllocation(VoucherModule& m, const std::string& account, int lineNo) {
    // The account name becomes part of a file path, so a name that is no plain file component is
    // not looked up at all.
    if (!isPlainFileComponent(account)) return {};
    const std::string path = allocationWorkTablePath(account);
    if (!rt::exists(path)) return {};
    std::string error;
    bool damaged = false;
    {
        common::TableUse use(m.session, path, m.password, error);
        damaged = use && !common::hasFieldsNamed(m.session, {accounting::kLedgerLine});
        if (use && !damaged) {
            // A negative count is a failed delete. The table is packed only when a record was
            // dropped, and a failed pack counts as an error too.
            const int dropped = m.session.deleteWhere(
                [lineNo](const rt::Row& r) { return rt::numEq(r.number(accounting::kLedgerLine), lineNo); });
            if (dropped < 0 || (dropped > 0 && !m.session.pack())) error = m.session.lastError();
        }
    }
    if (damaged || common::saysDamaged(error)) return common::damagedTableMessage(path);
    return error;
}

}  // namespace

bool mayStartAccount(const VoucherRows& rows, int row, bool fullList) {
    if (row <= 0) return true;
    const VoucherRow& above = rows[static_cast<size_t>(row - 1)];
    // A detail head directly above still waits for its first detail, so no new account may start
    // here.
    if (above.kind() == kDetailKind && above.detail().empty()) return false;
    // Only the full list refuses to open below a blank row; a typed shortcut is still accepted
    // there.
    if (fullList && above.account().empty() && above.detail().empty()) return false;
    return true;
}

// No value means that no list may be opened here or nothing was typed. A shortcut matching no
// account gives a list with pickable 0 instead, and an unreadable chart gives one with only its
// error set.
std::optional<AccountList> accountsByShortcut(VoucherModule& m, const VoucherRows& rows, int row,
                                              const std::string& typed) {
    if (!mayStartAccount(rows, row, false) || typed.empty()) return std::nullopt;
    if (std::string unread = readFirstLevelAccounts(m); !unread.empty()) return unreadChart(std::move(unread));
    AccountList list;
    for (const FirstLevelEntry& e : m.firstLevelAccounts) {
        if (!rt::bytePrefix(e.shortcut, typed)) continue;
        list.items.push_back(e.name);
        list.directions.push_back(e.direction);
    }
    list.pickable = list.items.size();
    return list;
}

std::optional<AccountList> fullAccountList(VoucherModule& m, const VoucherRows& rows, int row) {
    if (!mayStartAccount(rows, row, true)) return std::nullopt;
    if (std::string unread = readFirstLevelAccounts(m); !unread.empty()) return unreadChart(std::move(unread));
    AccountList list;
    for (const FirstLevelEntry& e : m.firstLevelAccounts) {
        list.items.push_back(e.name);
        list.directions.push_back(e.direction);
    }
    list.pickable = list.items.size();
    return list;
}

void startAccountEdit(VoucherRows& rows, int row) {
    VoucherRow& r = rows[static_cast<size_t>(row)];
    for (int col : {kColKind, kColDirection, kColAccount, kColDetail}) r.cell(col).clear();
}

std::optional<AccountList> startDetailEdit(VoucherModule& m, VoucherRows& rows, int row) {
    VoucherRow& r = rows[static_cast<size_t>(row)];
    // The old detail is cleared before any lookup, so it is gone even when no list or only an
    // error comes back.
    r.cell(kColDetail).clear();
    const std::string account = firstLevelOfRow(rows, row);
    if (account.empty()) return std::nullopt;
    AccountList list;
    std::string unread;
    const auto details = accountsUnder<accounting::DetailAccount>(m, m.detailChartPath(), account, &unread);
    // The column chart is consulted only when the detail chart was readable and had nothing for
    // this account, so detail accounts win where both exist. pickAccount keeps the same order.
    const auto columns = details.empty() && unread.empty()
                             ? accountsUnder<accounting::ColumnAccount>(m, m.columnChartPath(), account, &unread)
                             : std::vector<accounting::ColumnAccount>{};
    if (!unread.empty()) return unreadChart(std::move(unread));
    if (!details.empty()) {
        for (const auto& d : details) {
            list.items.push_back(d.name);
            list.directions.push_back(d.direction);
        }
        list.marker = kThreeColumnMarker;
    } else if (!columns.empty()) {
        for (const auto& c : columns) {
            list.items.push_back(c.name);
            list.directions.push_back(c.direction);
        }
        list.marker = kMultiColumnMarker;
    } else {
        return std::nullopt;
    }
    // Counted before the blanks and the marker are added: with 2 details pickable is 2, the marker
    // ends up at index 2 + kDetailListBlanks, and pickAccount refuses index 2 and up. directions
    // gets an entry for each item so both keep the same indexes.
    list.pickable = list.items.size();
    for (int i = 0; i < kDetailListBlanks; ++i) {
        list.items.emplace_back();
        list.directions.emplace_back();
    }
    list.items.push_back(list.marker);
    list.directions.emplace_back();
    if (list.marker == kThreeColumnMarker) {
        setKind(r, kDetailKind);
        r.mark = AllocationMark::None;
    } else {
        setKind(r, kMultiColumnKind);
    }
    return list;
}

bool pickAccount(VoucherModule& m, VoucherRows& rows, int row, int column, const AccountList& list, size_t index,
                 std::string* error) {
    if (error) error->clear();
    // Refuses the blank entries and the closing marker as well as a row outside the voucher; the
    // error stays empty in these cases.
    if (index >= list.pickable || index >= list.items.size() || row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    const std::string& picked = list.items[index];
    const std::string direction = index < list.directions.size() ? list.directions[index] : std::string();
    VoucherRow& r = rows[static_cast<size_t>(row)];
    const int lineNo = row + 1;

    if (column == kColAccount) {
        // The line stays as it was when what it becomes cannot be read, or its earlier allocation
        // cannot be dropped.
        std::string unread;
        const bool details = !accountsUnder<accounting::DetailAccount>(m, m.detailChartPath(), picked, &unread).empty();
        const bool columns =
            !details && unread.empty() &&
            !accountsUnder<accounting::ColumnAccount>(m, m.columnChartPath(), picked, &unread).empty();
        // Runs before any cell is written, so a failure here can still return with the row
        // untouched.
        if (columns) unread = dropStaleAllocation(m, picked, lineNo);
        if (!unread.empty()) {
            if (error) *error = unread;
            return false;
        }
        r.cell(kColDetail).clear();
        r.cell(kColAccount) = picked;
        r.cell(kColLineNo) = std::to_string(lineNo);
        r.cell(kColDirection) = direction;
        r.cell(kColPosted) = picked;
        r.systemMade = false;
        r.mark = AllocationMark::None;
        // Only a multi-column line leaves its allocation unlocked and is marked as picked; the
        // detail head and the plain line are both locked.
        if (details) {
            setKind(r, kDetailKind);
            r.allocationLocked = true;
        } else if (columns) {
            setKind(r, kMultiColumnKind);
            r.allocationLocked = false;
            r.mark = AllocationMark::Picked;
        } else {
            setKind(r, kPlainKind);
            r.allocationLocked = true;
        }
        return true;
    }
    if (column != kColDetail) return false;

    r.cell(kColDetail) = picked;
    r.cell(kColLineNo) = std::to_string(lineNo);
    r.mark = AllocationMark::None;
    VoucherRow* above = row > 0 ? &rows[static_cast<size_t>(row - 1)] : nullptr;
    // Without an account of its own the row hangs under the one above. Only a head above changes:
    // an earlier detail line is of the plain kind and matches neither branch.
    if (above && r.account().empty()) {
        if (above->kind() == kMultiColumnKind) {
            // A detail under a multi-column line turns that line into a group head.
            above->mark = AllocationMark::None;
            setKind(*above, kDetailKind);
        } else if (above->kind() == kDetailKind) {
            above->colour = AmountColour::Blue;
        }
    }
    // Replaces the kind startDetailEdit gave this row while its list was open.
    setKind(r, kPlainKind);
    if (!r.account().empty()) return true;  // a plain line with its own detail
    if (above) {
        // Direction and posted account come from the row above, not from the picked entry. The
        // first detail copies them from the head and the second from the first, so the whole group
        // carries the head's values.
        r.cell(kColDirection) = above->cell(kColDirection);
        r.cell(kColPosted) = above->cell(kColPosted);
    }
    r.systemMade = true;
    return true;
}

}  // namespace vouchers
