/*
 * Builds the goods table's field list from the warehouse table and replaces both tables together
 * when the list of warehouses changes. In a rebuild the new warehouse table is written first,
 * because the goods table's stock pairs are read from it; the new goods table is then created,
 * filled from the current one and checked by record count. The steps share one session, closed
 * between stages so that each opens the tables it needs, and the module's tables are reopened at
 * the end whatever the outcome.
 */
#include "goods/core/goods_table.h"

#include <cmath>

#include "common/core/guarded_replace.h"
#include "common/core/guarded_tables.h"
#include "common/core/text_items.h"
#include "goods/core/goods_module_state.h"
#include "runtime/data/file_ops.h"
#include "common/core/work_pump.h"

namespace goods {

std::vector<rt::FieldDef> buildGoodsFieldList() { return goodsTable().fields; }

// The code is a number in the table, so it is rounded to a whole number before it becomes text:
// 402.0 gives "402", where std::to_string on the double would give "402.000000" and no field name
// would match.
std::string warehouseCodeText(double code) { return std::to_string(static_cast<long long>(std::llround(code))); }

bool addWarehouseFields(rt::TableSession& session, const std::string& warehouseTablePath,
                        const std::string& password, std::vector<rt::FieldDef>& fields) {
    WarehouseStore store(session, warehouseTablePath, password);
    const std::vector<WarehouseRecord> list = store.list();
    // A failed read and a shop without warehouses both give an empty list; only the error text
    // tells them apart. On failure nothing has been added to fields.
    if (!store.lastError().empty()) return false;
    // The first warehouse owns K401 whatever its code reads; the pairs of the others follow.
    for (size_t k = 1; k < list.size(); ++k) {
        // With codes 401, 402 and 405 the loop starts at 402 and adds four fields, so the 19 fixed
        // ones become 23.
        const std::string code = warehouseCodeText(list[k].code);
        fields.push_back({stockQuantityField(code), rt::FieldKind::Memo, 0});
        fields.push_back({stockAmountField(code), rt::FieldKind::Memo, 0});
    }
    return true;
}

bool createProtectedTable(rt::TableSession& session, const std::string& path, const std::string& password,
                          const std::vector<rt::FieldDef>& fields, std::string* error) {
    // The new file has no password yet, hence the open with an empty one; setPassword then works
    // on the open table. The first step that fails stops the chain, and its error text is taken
    // before the close.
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
        // A row of three cells becomes two separators and a space, "!! "; a row of one cell has no
        // separator and stays an empty string.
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

// The mark of a warehouse change begun.
constexpr const char* kWarehouseChangeJob = "warehouses";

// The new goods table at `rebuilt`: the structure of the warehouses at `rebuiltWarehouses`, every
// goods of the current table, and the pair of a warehouse just added blank in each goods' shape.
bool buildGoodsTable(rt::TableSession& session, const GoodsModuleState& st, const std::string& rebuiltWarehouses,
                     const std::string& rebuilt, const std::string& addedCode, std::string* tableError) {
    // -1 stands for a goods table that could not be opened, so that an empty table, with count 0,
    // can still be rebuilt.
    int goodsCount = -1;
    if (session.open(st.goodsTablePath, st.goodsDbPassword)) goodsCount = session.recordCount();
    session.closeAll();
    std::vector<rt::FieldDef> fields = buildGoodsFieldList();
    bool ok = goodsCount >= 0 && addWarehouseFields(session, rebuiltWarehouses, st.goodsDbPassword, fields);
    session.closeAll();
    ok = ok && createProtectedTable(session, rebuilt, st.goodsDbPassword, fields, tableError);
    // Both the number appended and the final record count must equal the count taken at the start,
    // so a partial copy fails the build instead of losing goods.
    ok = ok && session.open(rebuilt, st.goodsDbPassword) &&
         session.appendFrom(st.goodsTablePath) == goodsCount && session.recordCount() == goodsCount;
    if (ok && !addedCode.empty()) {
        // The field pointer is captured by value because the routine runs after blankOf has
        // returned. Each goods' own totals give the shape of its blank pair.
        auto blankOf = [](const char* field) {
            return rt::ValueRoutine([field](const rt::Row& row) { return rt::Value(blankMatrixCopy(row.text(field))); });
        };
        ok = session.replaceWhere({}, {{stockQuantityField(addedCode), blankOf(kGoodsTotalQuantity)},
                                       {stockAmountField(addedCode), blankOf(kGoodsTotalAmount)}}) >= 0;
    }
    session.closeAll();
    return ok;
}

bool recreateWorkTables(rt::TableSession& session, const GoodsModuleState& st) {
    if (!session.open(st.goodsTablePath, st.goodsDbPassword)) return false;
    // The code work table takes only the code field, the other the whole structure. Both follow
    // the goods table as it stands, so this has to run after any replacement of it.
    const bool ok = session.copyStructure(st.goodsCodeWorkTablePath, {kGoodsCode}) &&
                    session.copyStructure(st.goodsWorkTablePath);
    session.close(st.goodsTablePath);
    return ok;
}

// The module as it stands after a rebuild: its tables open and the warehouse list read again.
void reopenModule(GoodsModule& module) {
    // The tables are opened with the password first, since readWarehouses opens the warehouse
    // table without one when the session does not hold it.
    for (const std::string& path : moduleTablePaths(module.state)) module.session.open(path, module.state.goodsDbPassword);
    reloadWarehouseList(module);
}

}  // namespace

void reloadWarehouseList(GoodsModule& module) {
    GoodsModuleState& st = module.state;
    st.warehouseCodes.clear();
    for (const WarehouseRecord& w : readWarehouses(module.session, st.warehouseTablePath))
        st.warehouseCodes.emplace_back(warehouseCodeText(w.code), w.name);
    // The list is never left empty, so code that reads its first entry finds one.
    if (st.warehouseCodes.empty()) st.warehouseCodes.emplace_back("", "");
}

bool warehouseChangeUnfinished() { return rt::exists(common::replacementMarker(kWarehouseChangeJob)); }

bool putBackUnfinishedWarehouseChange(GoodsModule& module) {
    if (!warehouseChangeUnfinished()) return true;
    module.session.closeAll();
    const bool ok = common::putBackUnfinished(common::replacementMarker(kWarehouseChangeJob));
    // The goods table put back may have other fields than the work tables, so they are made again
    // from it; the module is reopened even when putting back failed.
    if (ok) recreateWorkTables(module.session, module.state);
    module.session.closeAll();
    reopenModule(module);
    return ok;
}

RebuildResult rebuildGoodsTable(GoodsModule& module, const std::vector<WarehouseRecord>& warehousesAfter,
                                const std::string& addedCode, const std::string& caption, std::string* tableError) {
    GoodsModuleState& st = module.state;
    rt::TableSession& s = module.session;
    common::BusyScope busy;
    s.closeAll();

    // Both tables change as one: new ones are built whole aside and put in place together, and
    // if either cannot be, the kept copies go back, now or, after a kill, at the next start.
    const std::string rebuiltGoods = goodsTable().pathIn(st.rebuildWorkFolder);
    const std::string rebuiltWarehouses = warehouseTable().pathIn(st.rebuildWorkFolder);
    common::GuardedTableJob job;
    job.job = kWarehouseChangeJob;
    job.caption = caption;
    job.tables = {{st.goodsTablePath, rebuiltGoods, st.rebuildBackupTablePath},
                  {st.warehouseTablePath, rebuiltWarehouses, st.rebuildWarehouseBackupTablePath}};
    job.workFolder = st.rebuildWorkFolder;
    job.build = [&] {
        // The copy brings the warehouse table's structure along, and only its records are then
        // replaced. The session is closed before the goods build opens the same file for its field
        // list.
        bool ok = rt::copyTableFiles(st.warehouseTablePath, rebuiltWarehouses) &&
                  WarehouseStore(s, rebuiltWarehouses, st.goodsDbPassword).replaceAll(warehousesAfter);
        s.closeAll();
        return ok && buildGoodsTable(s, st, rebuiltWarehouses, rebuiltGoods, addedCode, tableError);
    };
    const common::ReplacementOutcome outcome = common::replaceTablesGuarded(job);
    s.closeAll();
    // Done for every outcome, since the goods table in place may be the new or the old one.
    recreateWorkTables(s, st);
    s.closeAll();
    reopenModule(module);
    if (outcome == common::ReplacementOutcome::NotBegun) return RebuildResult::BackupFailed;
    return outcome == common::ReplacementOutcome::Done ? RebuildResult::Done : RebuildResult::CreateFailed;
}

}  // namespace goods
