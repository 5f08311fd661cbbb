// What the benchmarks over the voucher store share: the lines of a year of two-line vouchers.

#pragma once

#include <algorithm>

#include "accounting/accounting.h"

namespace benchbooks {

// Line i of a year whose months hold perMonth lines each (the rest go to December): vouchers of
// a cash debit and a bank credit line, numbered from 1 in each month.
inline accounting::VoucherLine sampleVoucherLine(int i, int perMonth, int year) {
    accounting::VoucherLine l;
    l.year = year;
    l.month = std::min(12, 1 + i / perMonth);
    l.day = 1 + i % 28;
    l.number = 1 + (i % perMonth) / 2;
    l.lineNo = 1 + i % 2;
    l.columnKind = "假";
    l.summary = "货款";
    l.firstLevel = l.posted = i % 2 ? "银行存款" : "现金";
    l.debit = i % 2 ? 0 : 100;
    l.credit = i % 2 ? 100 : 0;
    l.direction = "真";
    l.maker = "张三";
    return l;
}

}  // namespace benchbooks
