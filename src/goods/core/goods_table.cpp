#include "goods/core/goods_table.h"

#include <cmath>

#include "common/core/text_items.h"
#include "goods/core/goods_module_state.h"
#include "runtime/data/file_ops.h"
#include "common/core/work_pump.h"

namespace goods {

std::vector<rt::FieldDef> buildGoodsFieldList() { return goodsTable().fields; }

std::string warehouseCodeText(double code) { return std::to_string(static_cast<long long>(std::llround(code))); }

bool addWarehouseFields(rt::TableSession& session, const std::string& warehouseTablePath,
                        const std::string& password, std::vector<rt::FieldDef>& fields) {
    WarehouseStore store(session, warehouseTablePath, password);
    const std::vector<WarehouseRecord> list = store.list();
    if (!store.lastError().empty()) return false;
    // The first warehouse owns K401 whatever its code reads; the pairs of the others follow.
    for (size_t k = 1; k < list.size(); ++k) {
        const std::string code = warehouseCodeText(list[k].code);
        fields.push_back({stockQuantityField(code), rt::FieldKind::Memo, 0});
        fields.push_back({stockAmountField(code), rt::FieldKind::Memo, 0});
    }
    return true;
}

bool createProtectedTable(rt::TableSession& session, const std::string& path, const std::string& password,
                          const std::vector<rt::FieldDef>& fields, std::string* error) {
    bool ok = session.createTable(path, fields) && session.open(path, "") && session.setPassword(password);
    if (!ok && error) *error = session.lastError();
    session.close(path);
    return ok;
}

std::string blankMatrixCopy(const std::string& text) {
    if (text.empty()) return "";
    // Every cell is emptied, the first row too: a new warehouse holds no stock in any cell.
    std::vector<std::string> rows;
    for (const std::string& row : common::splitItems(text, "&")) {
        const size_t cells = common::splitItems(row, "!").size();
        std::string blank(cells - 1, '!');
        if (!blank.empty()) blank += ' ';
        rows.push_back(blank);
    }
    return common::joinItems(rows, "&");
}

std::vector<WarehouseRecord> readWarehouses(rt::TableSession& session, const std::string& path) {
    return WarehouseStore(session, path).list();
}

bool writeWarehouses(rt::TableSession& session, const std::string& path, const std::vector<WarehouseRecord>& list) {
    return WarehouseStore(session, path).replaceAll(list);
}

namespace {

bool appendGoodsFromBackup(rt::TableSession& session, const GoodsModuleState& st, int expected) {
    if (!session.open(st.goodsTablePath, st.goodsDbPassword)) return false;
    const int appended = session.appendFrom(st.rebuildBackupTablePath);
    return appended == expected && session.recordCount() == expected;
}

bool fillNewWarehouseFields(rt::TableSession& session, const GoodsModuleState& st, const std::string& code) {
    if (!session.open(st.goodsTablePath, st.goodsDbPassword)) return false;
    auto blankOf = [](const char* field) {
        return rt::ValueRoutine([field](const rt::Row& row) { return rt::Value(blankMatrixCopy(row.text(field))); });
    };
    return session.replaceWhere({}, {{stockQuantityField(code), blankOf(kGoodsTotalQuantity)},
                                     {stockAmountField(code), blankOf(kGoodsTotalAmount)}}) >= 0;
}

bool recreateWorkTables(rt::TableSession& session, const GoodsModuleState& st) {
    if (!session.open(st.goodsTablePath, st.goodsDbPassword)) return false;
    const bool ok = session.copyStructure(st.goodsCodeWorkTablePath, {kGoodsCode}) &&
                    session.copyStructure(st.goodsWorkTablePath);
    session.close(st.goodsTablePath);
    return ok;
}

bool restoreWarehouseTable(rt::TableSession& session, const GoodsModuleState& st,
                           const std::vector<WarehouseRecord>& list) {
    return WarehouseStore(session, st.warehouseTablePath, st.goodsDbPassword).replaceAll(list);
}

// The module as it stands after a rebuild: its tables open and the warehouse list read again.
void reopenModule(GoodsModule& module) {
    for (const std::string& path : moduleTablePaths(module.state)) module.session.open(path, module.state.goodsDbPassword);
    reloadWarehouseList(module);
}

}  // namespace

void reloadWarehouseList(GoodsModule& module) {
    GoodsModuleState& st = module.state;
    st.warehouseCodes.clear();
    for (const WarehouseRecord& w : readWarehouses(module.session, st.warehouseTablePath))
        st.warehouseCodes.emplace_back(warehouseCodeText(w.code), w.name);
    if (st.warehouseCodes.empty()) st.warehouseCodes.emplace_back("", "");
}

RebuildResult rebuildGoodsTable(GoodsModule& module, const std::string& addedCode,
                                const std::vector<WarehouseRecord>& warehousesBefore, std::string* tableError) {
    GoodsModuleState& st = module.state;
    rt::TableSession& s = module.session;
    common::BusyScope busy;

    int goodsCount = -1;
    if (s.open(st.goodsTablePath, st.goodsDbPassword)) goodsCount = s.recordCount();
    s.closeAll();

    // The rows are refilled from this backup, so it must be complete before anything is replaced.
    bool backedUp = goodsCount >= 0 && rt::copyTableFiles(st.goodsTablePath, st.rebuildBackupTablePath);
    if (backedUp) {
        backedUp = s.open(st.rebuildBackupTablePath, st.goodsDbPassword) && s.recordCount() == goodsCount;
        s.closeAll();
    }
    if (!backedUp) {
        restoreWarehouseTable(s, st, warehousesBefore);
        s.closeAll();
        reopenModule(module);
        return RebuildResult::BackupFailed;
    }

    std::vector<rt::FieldDef> fields = buildGoodsFieldList();
    bool ok = addWarehouseFields(s, st.warehouseTablePath, st.goodsDbPassword, fields);
    s.closeAll();
    ok = ok && createProtectedTable(s, st.goodsTablePath, st.goodsDbPassword, fields, tableError);
    ok = ok && appendGoodsFromBackup(s, st, goodsCount);
    if (ok && !addedCode.empty()) ok = fillNewWarehouseFields(s, st, addedCode);
    s.closeAll();
    ok = ok && recreateWorkTables(s, st);
    s.closeAll();

    if (!ok) {
        restoreWarehouseTable(s, st, warehousesBefore);
        s.closeAll();
        rt::copyTableFiles(st.rebuildBackupTablePath, st.goodsTablePath);
        recreateWorkTables(s, st);
        s.closeAll();
        reopenModule(module);
        return RebuildResult::CreateFailed;
    }
    reopenModule(module);
    return RebuildResult::Done;
}

}  // namespace goods
