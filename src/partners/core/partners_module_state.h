#pragma once
// The partners module's state: the context its entry copies and every partner window reads, and
// the session its windows open their tables in. Each entry replaces what an earlier one left.

#include <memory>
#include <string>

#include "common/core/module_context.h"
#include "common/core/table_def.h"
#include "hr/hr.h"
#include "runtime/data/table_database.h"

namespace partners {

// The customer window's sub-rights, handed in by the main window's dispatcher.
struct CustomerSubRights {
    bool points = false;       // 积分设置
    bool storedValue = false;  // 储值卡充值
    bool levels = false;       // 级别设置
};

// The windows the entry opens.
enum class PartnerWindow : int { Customers = 1, Suppliers = 2, OtherReceivables = 3 };

struct PartnersModuleState {
    common::ModuleContext context;  // the copy the module was opened on

    std::string partnersDbPassword;  // opens every table of the module; never shown or stored
    std::string partnersCustomerFolder, partnersGoodsFolder, partnersAcctFolder;
    std::string partnersOperatorName, partnersUnitName, partnersSupplierFolder;
    // The goods folder, "\", the current year's letters and "spltt.edb".
    std::string partnersYearDocPath;
    CustomerSubRights partnersSubRights;

    // The copies taken before a partner write, and the work table of the customer queries.
    std::string partnerBackupPath = "lsk\\bf1.edb";
    std::string accountBackupPath = "lsk\\bf2.edb";
    std::string queryWorkTablePath = common::kQueryWorkTable;
    // The supplier and other-receivable lists show this copy of their table, and the roster
    // pickers read the roster through its sorted copy.
    std::string listWorkTablePath = "lsk\\lsbyk.edb";
    std::string rosterWorkTablePath = "lsk\\lsrsk.edb";
    // rsk\hmc.edb unless the context names another HR folder.
    std::string partnersHrFolder = hr::kHrFolder;
    // The program folder's settings of the module ([客户编号设置] 是否自动), set by the entry.
    std::string programSettingsPath;

    std::string customerTablePath() const;
    std::string levelTablePath() const;
    std::string regionTablePath() const;
    std::string pointsRuleTablePath() const;
    std::string detailAccountTablePath() const;  // the accounting folder's slkm.edb
    std::string commissionTablePath() const;     // tck\tcb.edb
    std::string customerSettingsPath() const;    // the customer folder's dycc.ini
    std::string supplierTablePath() const;       // gyk\gysz.edb
    std::string supplierCategoryTablePath() const;  // gyk\gyfl.edb
    std::string otherReceivableTablePath() const;   // gyk\yssz.edb
    std::string supplierSettingsPath() const;    // the supplier folder's dycc.ini
    std::string rosterTablePath() const;         // rsk\hmc.edb
    std::string voucherStorePath() const;        // the accounting folder's pz.edb
    std::string moneyInReconcilePath() const;    // dzk\spdzd.edb
};

// One opening of the module: its state and the session its windows share. A window that outlives
// the entry (the non-modal lists) keeps the module alive through a shared pointer.
struct PartnersModule {
    PartnersModuleState state;
    rt::TableSession session;
};

// Fills the state from the context the way the entry does; year is the current year.
void preparePartnersModule(PartnersModule& module, const common::ModuleContext& ctx, PartnerWindow window,
                           const CustomerSubRights& subRights, int year);

// "是" when partner codes are proposed automatically ([客户编号设置] 是否自动, default "是").
bool automaticPartnerCodes(const PartnersModuleState& state);
bool setAutomaticPartnerCodes(const PartnersModuleState& state, bool on);

}  // namespace partners
