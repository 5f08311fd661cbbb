// What the benchmarks over the voucher store share: the lines of a year of two-line vouchers.

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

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

// Line i of a year of four-line vouchers spread over `accounts` accounts in turn, the months in
// turn, and each account's lines over its `details` detail accounts in turn.
inline accounting::VoucherLine spreadVoucherLine(int i, int accounts, int details, int year) {
    accounting::VoucherLine l;
    l.year = year;
    l.month = 1 + i % 12;
    l.day = 1 + i % 28;
    l.number = i / 4;
    l.lineNo = i % 4 + 1;
    l.firstLevel = l.posted = "科目" + std::to_string(i % accounts);
    l.detail = "明细" + std::to_string((i / accounts) % details);
    l.summary = "摘要";
    l.debit = i % 2 ? 10.5 : 0;
    l.credit = i % 2 ? 0 : 10.5;
    l.direction = "真";
    return l;
}

// Checks the store outside the timing after a case's write: `fault` names what is wrong with it,
// empty when nothing is. False, with the run marked failed, when it names something.
template <typename Fault>
bool storeStillRight(benchmark::State& state, Fault&& fault) {
    state.PauseTiming();
    const std::string found = fault();
    if (!found.empty()) {
        state.SkipWithError(found.c_str());
        return false;
    }
    state.ResumeTiming();
    return true;
}

}  // namespace benchbooks
