/*
 * Tells the partner windows where their tables and settings lie, and keeps the switch for
 * automatic partner codes. preparePartnersModule fills the module's state from the program context
 * and has to run before the rest is used. The path methods build their result at each call, from
 * the stored folders or the program path, so a changed folder takes effect at the next call. The
 * switch is read from and written to the settings file under the data root.
 */
#include "partners/core/partners_module_state.h"

#include "accounting/accounting.h"
#include "common/core/reconciliation.h"
#include "common/core/year_letters.h"
#include "goods/goods.h"
#include "partners/core/tables.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"

namespace partners {

namespace {

// Shared by the reader and the writer of the switch, so both address the same entry.
constexpr const char* kCodeSection = "客户编号设置";
constexpr const char* kCodeKey = "是否自动";
constexpr const char* kYes = "是";
constexpr const char* kNo = "否";

}  // namespace

std::string PartnersModuleState::customerTablePath() const { return customerTable().pathIn(partnersCustomerFolder); }
std::string PartnersModuleState::levelTablePath() const { return customerLevelTable().pathIn(partnersCustomerFolder); }
std::string PartnersModuleState::regionTablePath() const { return salesRegionTable().pathIn(partnersCustomerFolder); }
std::string PartnersModuleState::pointsRuleTablePath() const { return pointsRuleTable().pathIn(partnersCustomerFolder); }
std::string PartnersModuleState::detailAccountTablePath() const {
    return accounting::detailAccountTable().pathIn(partnersAcctFolder);
}
// Built from the program path, so the folders in the state have no influence on it.
std::string PartnersModuleState::commissionTablePath() const { return goods::commissionTable().programPath(); }
// An empty folder gives the bare file name, because joining it would produce "\dycc.ini", a path
// at the root of the drive.
std::string PartnersModuleState::customerSettingsPath() const {
    return partnersCustomerFolder.empty() ? "dycc.ini" : partnersCustomerFolder + "\\dycc.ini";
}

std::string PartnersModuleState::supplierTablePath() const { return supplierTable().pathIn(partnersSupplierFolder); }
std::string PartnersModuleState::supplierCategoryTablePath() const {
    return supplierCategoryTable().pathIn(partnersSupplierFolder);
}
std::string PartnersModuleState::otherReceivableTablePath() const {
    return otherReceivableTable().pathIn(partnersSupplierFolder);
}
std::string PartnersModuleState::supplierSettingsPath() const {
    return partnersSupplierFolder.empty() ? "dycc.ini" : partnersSupplierFolder + "\\dycc.ini";
}
std::string PartnersModuleState::rosterTablePath() const {
    return hr::rosterTable().pathIn(partnersHrFolder);
}
std::string PartnersModuleState::voucherStorePath() const {
    return accounting::voucherLineTable().pathIn(partnersAcctFolder);
}
std::string PartnersModuleState::moneyInReconcilePath() const { return common::moneyInReconcileTable().programPath(); }

void preparePartnersModule(PartnersModule& module, const common::ModuleContext& ctx, PartnerWindow window,
                           const CustomerSubRights& subRights, int year) {
    PartnersModuleState& st = module.state;
    // Closed before the state changes, so no table opened under the earlier folders or password
    // stays open beside the new ones.
    module.session.closeAll();
    st.context = ctx;
    st.partnersDbPassword = ctx.tablePassword();
    st.partnersCustomerFolder = ctx.customerFolder;
    st.partnersGoodsFolder = ctx.goodsFolder;
    st.partnersAcctFolder = ctx.accountingFolder;
    st.partnersOperatorName = ctx.operatorName;
    st.partnersUnitName = ctx.unitName;
    st.partnersSupplierFolder = ctx.supplierFolder.empty() ? std::string(kSupplierFolder) : ctx.supplierFolder;
    st.programSettingsPath = rt::dataRoot() + "\\dycc.ini";
    // An empty HR folder keeps the value already in the state, whereas an empty supplier folder is
    // replaced by kSupplierFolder.
    if (!ctx.hrFolder.empty()) st.partnersHrFolder = ctx.hrFolder;
    // Worked out once for the year passed in and stored, unlike the paths built on demand.
    st.partnersYearDocPath = cardDocumentTablePath(ctx.goodsFolder, year);
    // Only the customer window is handed sub-rights; the other windows leave them as they were.
    if (window == PartnerWindow::Customers) st.partnersSubRights = subRights;
}

// 是 is the default handed to the read, so codes are automatic until the entry says otherwise; a
// stored text other than exactly 是 counts as off.
bool automaticPartnerCodes(const PartnersModuleState& state) {
    return rt::IniFile::read(state.programSettingsPath, kCodeSection, kCodeKey, kYes) == kYes;
}

bool setAutomaticPartnerCodes(const PartnersModuleState& state, bool on) {
    return rt::IniFile::write(state.programSettingsPath, kCodeSection, kCodeKey, on ? kYes : kNo);
}

}  // namespace partners
