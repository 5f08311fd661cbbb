#pragma once
// What every payroll window and rule works on, copied from the main context when the module opens.

#include <string>

#include "common/core/module_context.h"

namespace payroll {

struct PayrollContext {
    std::string hrFolder;          // hmc.edb, rsbm.edb
    std::string dataFolder;        // gzzt.edb, gzjl.edb, dycc.ini and the month files
    std::string accountingFolder;  // pz.edb, zzkm.edb of the current accounting unit
    std::string commissionFolder;  // tc.ini, fcbl.edb, zetc.edb
    std::string operatorName;      // written as 制单 into the payroll vouchers
    std::string tablePassword;     // every payroll table open supplies it
    bool commissionEnabled = true;  // the column fill offers 计算提成

    std::string setsPath() const;    // gzzt.edb of the payroll folder
    std::string sheetsPath() const;  // gzjl.edb
    std::string settingsPath() const;  // dycc.ini of the payroll folder
    std::string voucherStorePath() const;  // pz.edb of the accounting folder
    std::string firstLevelAccountsPath() const;  // zzkm.edb
    // The per-set, per-month file of the payroll folder: set + year + "年" + month + "月".
    std::string monthFilePath(const std::string& setName, const std::string& year, int month) const;
};

// The context of a module opened from the main context; empty folders stand for the default
// folders under the data root.
PayrollContext payrollContextOf(const common::ModuleContext& ctx);

}  // namespace payroll
