#pragma once
// One opening of the bill module: what it was handed (BillModuleContext), the state the bill
// window builds at start-up and changes while it runs (BillModuleState), the bill being entered
// (BillDocument) and the session that holds its tables. The entry owns the BillModule while the
// bill window runs and hands it by reference to every window and rule of the module.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "bills/core/bill_document.h"
#include "bills/core/entry/document_types.h"
#include "common/core/module_context.h"
#include "common/core/money.h"
#include "runtime/data/table_database.h"

namespace bills {

// The document groups of the main window that open the bill window.
enum class BillGroup : int { Sales = 1, Purchases = 2, Warehouse = 3 };

struct BillModuleContext {
    common::ModuleContext module;  // the copy of the main context the module was opened on

    std::string billDbPassword;      // opens every table of the module
    std::string billGoodsFolder;     // spkc.edb, cksz.edb, spxl.edb
    std::string billSalesFolder;     // <run>\xsk
    std::string billPurchaseFolder;  // <run>\cgk
    std::string billAcctFolder;      // the accounting unit's folder (voucher store)
    std::string billSupplierFolder;  // <run>\gyk
    std::string billCustomerFolder;  // khsz.edb, khjb.edb, fqsz.edb, jfsz.edb
    std::string billCommissionFolder;  // fcbl.edb, glyg.edb, tcb.edb, tc.ini
    std::string billHrFolder;        // tcyg.edb, jsyg.edb, hmc.edb
    std::string billIniName = "lykt";
    std::string billOperator, billUnitName;
    std::string billMainDbPassword;  // the shop settings file's password
    int billOpenFlag = 1;
    std::string billLevel1TitleLayout = "一级参数";
    std::string billLevel2TitleLayout = "二级参数";
    BillGroup billGroup = BillGroup::Sales;
    std::string salesReconcilePath, purchaseReconcilePath;
    std::string allowedBillTypes;  // "1/2/3/4", "5/6/7" or "8/9/10/11/12"
    bool canChangeDiscount = false;

    // <run>\lykt.ini, the shop settings file.
    std::string shopSettingsPath() const;
    int group() const { return static_cast<int>(billGroup); }
};

struct BillModuleState {
    // Separators of the bill texts and of the matrix texts.
    std::string billRowSeparator = "&", billCellSeparator = "!";
    std::string billMatrixRowSeparator = "&", billMatrixCellSeparator = "!";
    std::string billCaretSeparator = "^", billStarSeparator = "*";

    std::vector<DocumentTypeCode> documentTypeTable;
    int firstAllowedBillType = 0, lastAllowedBillType = 0;
    std::vector<std::string> salesRegionNames;
    std::vector<std::pair<std::string, std::string>> billWarehouses;  // (编号 text, 仓库名称)
    std::vector<std::pair<std::string, std::string>> billCurrencies;  // (name, ratio)
    std::vector<std::pair<std::string, std::string>> discountTable;   // (name, factor)
    std::string addOnReduction;
    std::vector<std::pair<std::string, std::string>> addOnLinks;  // (associated person, staff member)

    std::string billDocFolder;  // billSalesFolder or billPurchaseFolder
    std::string billYearLetters;
    std::string keptHeaderTable, keptLineTable, heldBillTablePath;

    std::string priceStrategy = "1";
    bool priceEditable = false, discountEditable = false;
    bool directStockInAllowed = true;
    bool autoBillNumber = true;
    bool fixedWarehouse = true;
    bool heldBillLoaded = false;
    std::array<int, 8> hotkeyIds{};
    int changeListMode = 0;  // what the header pickers' shared list shows: 1 parties … 4 associates

    // The bill being entered.
    int currentBillType = 0;
    double lastBillDiscount = 1;
    std::string billWarehouseCode, billTargetWarehouseCode;
    std::string billContentText;
    int billOperationOk = 1;
};

struct BillModule {
    BillModuleContext context;
    BillModuleState state;
    BillDocument document;  // the bill the window shows
    rt::TableSession session;
};

// Fills the context from the module context and the entry's arguments: folders, passwords,
// operator, titles, the two reconciliation paths.
void fillBillModuleContext(BillModuleContext& c, const common::ModuleContext& ctx, BillGroup group,
                           bool canChangeDiscount, const std::string& allowedTypes);

}  // namespace bills
