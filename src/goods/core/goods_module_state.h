#pragma once
// The goods module's state: what every goods and stock window reads, and the tables it keeps open
// while one of its windows runs.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/module_context.h"
#include "runtime/data/table_database.h"

namespace goods {

struct GoodsModuleState {
    // The context the module was opened on: folders, operator, the shared dialogs.
    common::ModuleContext context;

    std::string goodsLevel1TitleLayout, goodsLevel2TitleLayout;
    std::string goodsDataFolder;  // program path of the goods folder, no trailing "\"
    std::string goodsDbPassword;  // opens every table of the module

    std::string goodsTablePath, warehouseTablePath, categoryTablePath, publicParamTablePath;
    std::string modelCategoryTablePath, modelNameTablePath, goodsBackupTablePath;
    std::string categoryWorkTablePath, publicParamWorkTablePath, modelNameWorkTablePath;
    std::string warehouseWorkTablePath, goodsCodeWorkTablePath, copyWorkTablePath, goodsWorkTablePath;
    std::string goodsCommissionTablePath;
    // The copy a warehouse rebuild keeps of the goods table before it puts the new one in place,
    // and the same of the warehouse table; the work folder it builds the new ones in.
    std::string rebuildBackupTablePath, rebuildWarehouseBackupTablePath, rebuildWorkFolder;

    std::string emptyRatioList = " ";  // one empty slot per sales region, "/"-separated, then a space

    // (code text, warehouse name) per warehouse in table order; the k-th owns the k-th stock pair.
    std::vector<std::pair<std::string, std::string>> warehouseCodes;
    std::string selectedCategoryPath;  // where a new goods goes; the entry carries it to the next opening
};

// One opening of the goods module: its state and the session that holds its open tables. The
// entry owns it while a window runs and hands it by reference to every window and rule.
struct GoodsModule {
    GoodsModuleState state;
    rt::TableSession session;
};

// The stock-pair field names of the warehouses in warehouseCodes order: the first warehouse always
// owns K401, the others K<编号>.
std::vector<std::string> warehouseStockFieldNames(const GoodsModuleState& state);

// Copies what the module needs, derives the paths, makes the work tables and the backup copy,
// opens the tables and loads the warehouse list: everything the entry does before a window opens.
// False when the shop has no warehouse yet (the caller warns).
bool prepareGoodsModule(GoodsModule& module, const std::string& goodsFolder, const std::string& tablePassword,
                        const std::string& level1TitleLayout, const std::string& level2TitleLayout);

// The module's tables in the order they are opened.
std::vector<std::string> moduleTablePaths(const GoodsModuleState& state);
void openModuleTables(GoodsModule& module);
void closeModuleTables(GoodsModule& module);
// Rebuilds warehouseCodes from the warehouse table. With no warehouse it leaves one empty pair and
// returns false; the caller then warns with kNoWarehouseMessage.
bool loadWarehouseList(GoodsModule& module);

// True when the warehouse table holds at least one warehouse.
bool hasWarehouse(GoodsModule& module);
inline constexpr const char* kNoWarehouseMessage = "没有发现一个仓库，请及时创建，否则出错";

}  // namespace goods
