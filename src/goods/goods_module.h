#pragma once
// The goods module: the state every goods and stock window reads, the tables it keeps open while
// one of its windows runs, and its only entry, openGoodsModule.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/data/table_database.h"

class QWidget;

namespace goods {

struct GoodsModuleState {
    std::string goodsLevel1TitleLayout, goodsLevel2TitleLayout;
    std::string goodsDataFolder;  // program path of the goods folder, no trailing "\"
    std::string goodsDbPassword;  // opens every table of the module

    std::string goodsTablePath, warehouseTablePath, categoryTablePath, publicParamTablePath;
    std::string modelCategoryTablePath, modelNameTablePath, goodsBackupTablePath;
    std::string categoryWorkTablePath, publicParamWorkTablePath, modelNameWorkTablePath;
    std::string warehouseWorkTablePath, goodsCodeWorkTablePath, copyWorkTablePath, goodsWorkTablePath;
    std::string goodsCommissionTablePath;
    // The copy a warehouse rebuild takes of the goods table just before it restructures it.
    std::string rebuildBackupTablePath;

    std::string emptyRatioList = " ";  // one empty slot per sales region, "/"-separated, then a space

    std::string unitEntrySeparator = "&", unitFieldSeparator = "!";
    std::string listSeparatorBar = "|";
    std::string matrixRowSeparator = "&", matrixCellSeparator = "!";

    // (code text, warehouse name) per warehouse in table order; the k-th owns the k-th stock pair.
    std::vector<std::pair<std::string, std::string>> warehouseCodes;
    int stockNavigatorMode = 0;
    std::string selectedCategoryPath;  // kept from one opening of the module to the next
    bool rebuildSucceeded = false;
};

GoodsModuleState& moduleState();
// The session that holds the module's open tables.
rt::TableSession& moduleSession();

// The stock-pair field names of the warehouses in warehouseCodes order: the first warehouse always
// owns K401, the others K<编号>.
std::vector<std::string> warehouseStockFieldNames(const GoodsModuleState& state);

// Copies what the module needs, derives the paths, makes the work tables and the backup copy,
// opens the tables and loads the warehouse list: everything the entry does before a window opens.
void prepareGoodsModule(const std::string& goodsFolder, const std::string& tablePassword,
                        const std::string& level1TitleLayout, const std::string& level2TitleLayout);

// The module's tables in the order they are opened.
std::vector<std::string> moduleTablePaths(const GoodsModuleState& state);
void openModuleTables();
void closeModuleTables();
// Rebuilds warehouseCodes from the warehouse table; with no warehouse it warns and leaves one empty pair.
void loadWarehouseList();

// Argument list of the main window's launcher; the accounting and supplier folders, the settings
// name and password, operator, unit, host, template selector, key and the reserved numbers are
// accepted and not used by the goods catalogue.
void openGoodsModule(const std::string& goodsFolder, const std::string& accountingFolder,
                     const std::string& supplierFolder, const std::string& iniName,
                     const std::string& tablePassword, const std::string& settingsPassword,
                     const std::string& operatorName, const std::string& unitName, QWidget* hostWindow,
                     int templateSelector, const std::string& level1TitleLayout,
                     const std::string& level2TitleLayout, const std::string& dbPieceKey, int reserved1,
                     int reserved2, int type, int item);

// The windows of the stock-editing subsystem that the goods entry opens. Until that subsystem is
// built each slot shows a small notice; it replaces the slot when it lands.
struct StockWindowSlots {
    std::function<void(QWidget* owner)> stockNavigator;  // reads stockNavigatorMode
    std::function<void(QWidget* owner)> basicStock;
    std::function<void(QWidget* owner)> bundle;
    // The single-goods stock sheet for the navigator's current row, not modal.
    std::function<void(QWidget* owner)> stockSheet;
};
StockWindowSlots& stockWindows();

}  // namespace goods
