#pragma once
// What each payee (收款人, the cashier the money belongs to) holds, summed over a work table's rows
// in one pass. A payee's own rows are those with 收款 false and a 单据编号 other than "交班移交";
// the transfer rows, the cash taken over at a hand-over or an opening, have 收款 true and
// 单据编号 "交班移交". A row that is neither counts in no sum.

#include <string>
#include <vector>

#include "cashier/core/cashier_tables.h"
#include "runtime/data/table_database.h"

namespace cashier {

struct PayeeSums {
    std::string payee;
    // Over the own rows.
    double receivable = 0, cash = 0, credit = 0, card = 0, points = 0, gift = 0;
    // 现收金额 over the transfer rows.
    double takenOver = 0;
    double cashBalance() const { return cash + takenOver; }
};

bool isOwnRow(const CashierRecord& r);
bool isTransferRow(const CashierRecord& r);

// One entry per payee in the order of the payee's first row, every payee met.
std::vector<PayeeSums> sumByPayee(const std::vector<CashierRecord>& rows);

// The rows of the payee list: the payees whose cash balance is not zero, in first-row order.
std::vector<PayeeSums> payeeSummary(const std::vector<CashierRecord>& rows);
// The same over a work table; a missing table gives no rows. One that is there but cannot be read
// gives none either, with *error set to what the user is told (as common::walkTableIfAny says
// it), so it is not shown as a list without payees.
std::vector<PayeeSums> payeeSummary(rt::TableSession& session, const std::string& workPath,
                                    const std::string& password, std::string* error);

// Every distinct 收款人 of the tables, in the order of first rows, table after table; empty names
// are left out, and a missing table adds none. Only that field is read. A table that cannot be
// read gives no names, with *error set.
std::vector<std::string> payeesOf(rt::TableSession& session, const std::vector<std::string>& paths,
                                  const std::string& password, std::string* error);

// What the shift hand-over shows, read straight from the live money-out and money-in tables in
// one walk each, with nothing written: `payees` as payeeSummary gives them over the work table
// that buildCashierWorkTable makes of the two tables, `choices` as payeesOf gives them over the
// money-in then the money-out table. A missing table adds nothing; one that cannot be read gives
// an empty overview, with *error set.
struct ShiftOverview {
    std::vector<PayeeSums> payees;
    std::vector<std::string> choices;
};
ShiftOverview shiftOverview(rt::TableSession& session, const std::string& cashInPath, const std::string& cashOutPath,
                            const std::string& password, std::string* error);

// The eight cells of a payee row: the payee, 应收金额, the cash balance, 挂账金额, 卡抵金额,
// 分抵金额, 赠送金额 and the cash taken over, each sum in the plain number form.
std::vector<std::string> payeeSummaryTexts(const PayeeSums& sums);

}  // namespace cashier
