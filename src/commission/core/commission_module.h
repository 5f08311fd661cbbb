#pragma once
// What every commission window works on: the folders and the table password copied from the main
// context when the module opens, and the session its tables are opened in. Each opening of the
// module makes one CommissionModule.

#include <string>

#include "common/core/module_context.h"
#include "runtime/data/table_database.h"

namespace commission {

// The commission windows' help file under the program folder, and their topic in it.
inline constexpr const char* kCommissionHelpFile = "软件说明\\提成说明.hlp";
inline constexpr int kCommissionHelpTopic = 1;

// The items of the module: the scheme, the persons, the business add-ons, the ratios.
enum class CommissionItem : int { Schemes = 1, Persons = 2, AddOns = 3, Ratios = 4 };

struct CommissionContext {
    std::string commGoodsFolder;        // holds the goods categories spxl.edb
    std::string commCustomerFolder;     // holds the sales regions fqsz.edb
    std::string commDataFolder;         // holds tc.ini, zetc.edb, tcb.edb, fcbl.edb, glyg.edb, dycc.ini
    std::string commDbPassword;
    std::string commCategoryTablePath;  // commGoodsFolder\spxl.edb
    std::string commHrFolder;           // holds the roster hmc.edb and the persons tcyg.edb
    std::string commCustomerLevelsPath; // khjb.edb of the customer folder
    std::string commCustomersPath;      // khsz.edb of the customer folder
};

// The context of a module opened from the main context.
CommissionContext commissionContextOf(const common::ModuleContext& ctx);

struct CommissionModule {
    explicit CommissionModule(const common::ModuleContext& ctx) : moduleContext(ctx), context(commissionContextOf(ctx)) {}
    common::ModuleContext moduleContext;
    CommissionContext context;
    rt::TableSession session;
};

// Makes the work folder lsk under the data root when it is missing.
void ensureWorkFolder();

}  // namespace commission
