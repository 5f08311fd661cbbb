#include "goods/core/goods_module_state.h"

#include "goods/core/goods_table.h"
#include "goods/core/tables.h"
#include "common/core/region_ratio_list.h"
#include "common/core/work_pump.h"
#include "runtime/data/file_ops.h"

namespace goods {

std::vector<std::string> warehouseStockFieldNames(const GoodsModuleState& state) {
    std::vector<std::string> names;
    for (size_t k = 0; k < state.warehouseCodes.size(); ++k) {
        const std::string code = k == 0 ? std::to_string(kFirstWarehouseCode) : state.warehouseCodes[k].first;
        names.push_back(stockQuantityField(code));
        names.push_back(stockAmountField(code));
    }
    return names;
}

namespace {

void deriveModulePaths(GoodsModuleState& st, const std::string& folder) {
    st.goodsDataFolder = folder;
    st.goodsTablePath = goodsTable().pathIn(folder);
    st.warehouseTablePath = warehouseTable().pathIn(folder);
    st.categoryTablePath = categoryTable().pathIn(folder);
    st.publicParamTablePath = publicParamTable().pathIn(folder);
    st.modelCategoryTablePath = modelCategoryTable().pathIn(folder);
    st.modelNameTablePath = modelNameTable().pathIn(folder);
    // Copies of the goods table, not tables of their own.
    const std::string f = folder + "\\";
    st.goodsBackupTablePath = f + "spkcbak.edb";
    st.rebuildBackupTablePath = f + "spkcbk.edb";
    st.rebuildWarehouseBackupTablePath = "lsk\\lsckszbk.edb";
    st.rebuildWorkFolder = "lsk\\ckcj";
    st.categoryWorkTablePath = "lsk\\lsflk.edb";
    st.publicParamWorkTablePath = "lsk\\lsszk.edb";
    st.modelNameWorkTablePath = "lsk\\lscmk.edb";
    st.warehouseWorkTablePath = "lsk\\lscksz.edb";
    st.goodsCodeWorkTablePath = "lsk\\lsbhk.edb";
    st.copyWorkTablePath = "lsk\\ggylssjk.edb";
    st.goodsWorkTablePath = common::kQueryWorkTable;
    st.goodsCommissionTablePath = commissionTable().programPath();
}

// Opens one of the module's tables and copies its structure (whole or the named fields) into each
// target. The table is left open: the module opens all its tables next, and a table already open
// is only looked at again, where closing it here would make that a second opening of its file.
void copyStructureOf(rt::TableSession& s, const std::string& source, const std::string& password,
                     const std::vector<std::pair<std::string, std::vector<std::string>>>& targets) {
    if (!s.open(source, password)) return;
    for (const auto& [target, fields] : targets) s.copyStructure(target, fields);
}

}  // namespace

bool prepareGoodsModule(GoodsModule& module, const std::string& goodsFolder, const std::string& tablePassword,
                        const std::string& level1TitleLayout, const std::string& level2TitleLayout) {
    GoodsModuleState& st = module.state;
    rt::TableSession& s = module.session;
    s.closeAll();
    st.goodsLevel1TitleLayout = level1TitleLayout;
    st.goodsLevel2TitleLayout = level2TitleLayout;
    st.goodsDbPassword = tablePassword;
    deriveModulePaths(st, goodsFolder);
    rt::createFolder("lsk");

    int regions = 0;
    if (s.open(kSalesRegionTablePath, tablePassword)) {
        regions = s.recordCount();
        s.close(kSalesRegionTablePath);
    }
    st.emptyRatioList = common::RegionRatioList::emptyText(regions);

    copyStructureOf(s, st.modelNameTablePath, tablePassword, {{st.modelNameWorkTablePath, {}}});
    copyStructureOf(s, st.warehouseTablePath, tablePassword, {{st.warehouseWorkTablePath, {}}});
    // The copy of the goods table as it stands when the module opens; a failed copy is not reported.
    // A copy that already holds it (no goods changed since the last opening) is left as it is, and
    // so is one while a warehouse change is still marked unfinished: the goods table may then be
    // half rebuilt, and its copy must not be lost to it.
    if (!warehouseChangeUnfinished() && !rt::tableFilesMatch(st.goodsTablePath, st.goodsBackupTablePath))
        rt::copyTableFiles(st.goodsTablePath, st.goodsBackupTablePath);
    copyStructureOf(s, st.goodsTablePath, tablePassword,
                    {{st.goodsCodeWorkTablePath, {kGoodsCode}},
                     {st.copyWorkTablePath, {kGoodsCode}},
                     {st.goodsWorkTablePath, {}}});
    copyStructureOf(s, st.categoryTablePath, tablePassword, {{st.categoryWorkTablePath, {}}});
    copyStructureOf(s, st.publicParamTablePath, tablePassword, {{st.publicParamWorkTablePath, {}}});

    openModuleTables(module);
    return loadWarehouseList(module);
}

std::vector<std::string> moduleTablePaths(const GoodsModuleState& st) {
    return {st.goodsTablePath,         st.categoryTablePath,      st.publicParamTablePath,
            st.categoryWorkTablePath,  st.goodsCodeWorkTablePath, st.goodsWorkTablePath,
            st.publicParamWorkTablePath, st.warehouseTablePath,   st.modelNameTablePath,
            st.modelNameWorkTablePath, st.goodsBackupTablePath,   st.modelCategoryTablePath,
            st.goodsCommissionTablePath, st.copyWorkTablePath};
}

void openModuleTables(GoodsModule& module) {
    for (const std::string& path : moduleTablePaths(module.state)) module.session.open(path, module.state.goodsDbPassword);
    common::pumpWork();
}

void closeModuleTables(GoodsModule& module) { module.session.closeAll(); }

bool loadWarehouseList(GoodsModule& module) {
    GoodsModuleState& st = module.state;
    const std::vector<WarehouseRecord> list = readWarehouses(module.session, st.warehouseTablePath);
    st.warehouseCodes.clear();
    for (const auto& w : list) st.warehouseCodes.emplace_back(warehouseCodeText(w.code), w.name);
    if (!st.warehouseCodes.empty()) return true;
    st.warehouseCodes.emplace_back("", "");
    return false;
}

bool hasWarehouse(GoodsModule& module) {
    rt::TableSession& s = module.session;
    return s.select(module.state.warehouseTablePath) && s.recordCount() != 0;
}

}  // namespace goods
