#pragma once
// Books with a multi-column account 管理费用 (columns 工资, 房租 and 水电) whose allocation work
// table the voucher window has made, and a voucher line of it as the 分摊 cell hands it over. Header
// only, so the rule tests and the window tests share it.

#include <string>

#include "accounting/ledgers/core/allocation_schemes.h"
#include "accounting/ledgers/core/cost_allocation.h"
#include "accounting_fixture.h"
#include "support/table_dump.h"

namespace accountingtest {

class AllocationFixture : public AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        using namespace accounting;
        rt::createFolder(kAllocationFolder);
        makeTable(ledgerTemplatePath(folder(), "管理费用"), multiColumnLedgerFields({"工资", "房租", "水电"}));
        makeTable(allocationWorkTablePath("管理费用"), multiColumnLedgerFields({"工资", "房租", "水电"}));
    }
    // Line `lineNumber` of voucher 7 of 2026/3/15 on 管理费用, summary 办公.
    static accounting::AllocationRequest request(double debit, double credit,
                                                 const std::string& direction = accounting::kDebitSide,
                                                 int lineNumber = 2) {
        accounting::AllocationRequest q;
        q.year = 2026;
        q.month = 3;
        q.day = 15;
        q.number = 7;
        q.lineNumber = lineNumber;
        q.summary = "办公";
        q.debit = debit;
        q.credit = credit;
        q.direction = direction;
        q.account = "管理费用";
        return q;
    }
    // The work table of 管理费用 as one text.
    std::string work() {
        const std::string path = accounting::allocationWorkTablePath("管理费用");
        EXPECT_TRUE(fx_.open(path, kPassword)) << fx_.lastError();
        std::string out = testsupport::dump(fx_);
        fx_.close(path);
        return out;
    }
    accounting::SchemePlace place() { return {fx_, folder(), kPassword}; }
};

}  // namespace accountingtest
