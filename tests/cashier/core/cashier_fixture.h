#pragma once
// A data root with the live reconciliation tables and the cashier archives, made from their
// definitions and locked with one password, and rows written and read back in a line each.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cashier/cashier.h"
#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"
#include "support/data_root_test.h"
#include "support/table_dump.h"

namespace cashiertest {

inline constexpr const char* kPassword = "pw";

// The shop's operators with their passwords, as the application's service answers.
class Operators : public common::OperatorService {
public:
    explicit Operators(std::map<std::string, std::string> passwords) : passwords_(std::move(passwords)) {}
    std::vector<std::string> operatorNames() const override {
        std::vector<std::string> names;
        for (const auto& [n, p] : passwords_) names.push_back(n);
        return names;
    }
    bool hasOperator(const std::string& name) const override { return passwords_.count(name) > 0; }
    bool checkPassword(const std::string& name, const std::string& password) const override {
        auto it = passwords_.find(name);
        return it != passwords_.end() && it->second == password;
    }

private:
    std::map<std::string, std::string> passwords_;
};

// A row: payee, document number, the six amounts, 收款; date 2026-05-04 unless given.
inline cashier::CashierRecord row(const std::string& payee, const std::string& docNo, double receivable,
                                  double cash, double credit = 0, double card = 0, double points = 0,
                                  double gift = 0, bool received = false, rt::DateTime date = {2026, 5, 4}) {
    cashier::CashierRecord r;
    r.date = date;
    r.docNo = docNo;
    r.partner = "客户";
    r.payee = payee;
    r.receivable = receivable;
    r.cash = cash;
    r.credit = credit;
    r.card = card;
    r.points = points;
    r.gift = gift;
    r.received = received;
    return r;
}

// What a hand-over gave the successor, or an opening cash.
inline cashier::CashierRecord transfer(const std::string& successor, double cash, const std::string& from = "") {
    cashier::CashierRecord r = row(successor, cashier::kHandoverDocNo, 0, cash, 0, 0, 0, 0, true);
    r.partner = from;
    return r;
}

class CashierFixture : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        paths = cashier::cashierPaths();
        ASSERT_TRUE(cashier::ensureCashierTables(
            session, {paths.cashInTable, paths.cashOutTable, paths.cashInArchive, paths.cashOutArchive}, kPassword))
            << session.lastError();
    }
    void add(const std::string& path, const std::vector<cashier::CashierRecord>& rows) {
        ASSERT_TRUE(common::TableStore<cashier::CashierRecord>(session, path, kPassword).appendAll(rows))
            << session.lastError();
    }
    std::vector<cashier::CashierRecord> rows(const std::string& path) {
        return cashier::readCashierRows(session, path, kPassword, nullptr);
    }
    // Every record of the table as text, to show a table is exactly as it was.
    std::string dump(const std::string& path) {
        rt::TableSession s;
        if (!s.open(path, kPassword)) return "<unreadable>";
        return testsupport::dump(s);
    }
    std::vector<std::string> dumpAll() {
        return {dump(paths.cashInTable), dump(paths.cashOutTable), dump(paths.cashInArchive), dump(paths.cashOutArchive)};
    }
    // 现收金额 of every row, in table order.
    std::vector<double> cashOf(const std::string& path) {
        std::vector<double> out;
        for (const auto& r : rows(path)) out.push_back(r.cash);
        return out;
    }

    rt::TableSession session;
    cashier::CashierPaths paths;
};

}  // namespace cashiertest
