#pragma once
// One opening of the voucher window: where the books are, who makes vouchers, the table password,
// the session its tables are opened in, and what the window has loaded. Windows and rules are
// handed it by reference.

#include <optional>
#include <string>
#include <vector>

#include "runtime/data/table_database.h"
#include "vouchers/core/voucher_rows.h"

namespace vouchers {

// One entry of the first-level chart as the account picker uses it.
struct FirstLevelEntry {
    std::string name, shortcut, direction;
};

struct VoucherModule {
    std::string acctFolder;    // program path of the unit's books, no trailing "\"
    std::string acctOperator;  // the only maker a voucher may be saved under
    std::string password;      // opens every table of the books

    rt::TableSession session;

    // The year whose lines the year table holds.
    std::string windowYear;
    // The chart as the account list last read it (at the window's opening, then each time the
    // list is asked for); never empty (one blank entry for an empty chart).
    std::vector<FirstLevelEntry> firstLevelAccounts;
    // The voucher numbers of the selected month, in the order the month table gives them.
    std::vector<std::string> numberList;
    // The voucher the window shows from the store; 修改 replaces exactly these lines.
    std::optional<VoucherKey> loaded;

    std::string storePath() const;      // <acct>\pz.edb
    std::string yearTablePath() const;  // <acct>\dnpzxsk.edb
    std::string monthTablePath() const; // <acct>\dypzxsk.edb
    std::string chartPath() const;      // <acct>\zzkm.edb
    std::string detailChartPath() const;
    std::string columnChartPath() const;
};

// Program paths under the data root.
inline constexpr const char* kShownVoucherTable = "lsk\\tcpz.edb";
inline constexpr const char* kStoreBackupTable = "lsk\\bcpzbf.edb";
using accounting::kAllocationFolder;

}  // namespace vouchers
