#pragma once
// The goods table's structure follows the warehouse table: one stock pair per warehouse. Adding or
// deleting a warehouse builds a new goods table with the new field list, refills it, and puts it
// in place together with the new warehouse table, as one guarded replacement.

#include <string>
#include <vector>

#include "goods/core/goods_module_state.h"
#include "goods/core/tables.h"
#include "runtime/data/table_database.h"

namespace goods {

using WarehouseStore = common::TableStore<WarehouseRecord>;

// Fields 1 to 19: the fixed fields and the first warehouse's pair.
std::vector<rt::FieldDef> buildGoodsFieldList();
// Appends the pair of every warehouse after the first, in table order. False when the warehouse
// table cannot be read.
bool addWarehouseFields(rt::TableSession& session, const std::string& warehouseTablePath,
                        const std::string& password, std::vector<rt::FieldDef>& fields);
// Creates the table (replacing the file) with its password. On failure returns false with the table
// layer's error text in *error.
bool createProtectedTable(rt::TableSession& session, const std::string& path, const std::string& password,
                          const std::vector<rt::FieldDef>& fields, std::string* error = nullptr);

// A matrix of the same shape with every cell empty, written with the trailing-separator rule.
std::string blankMatrixCopy(const std::string& text);

// The warehouse's code as the field names spell it ("402").
std::string warehouseCodeText(double code);

// The warehouses in table order (none when the table cannot be read). The table is opened
// without a password when the session does not hold it open.
std::vector<WarehouseRecord> readWarehouses(rt::TableSession& session, const std::string& path);
// Replaces every record of the warehouse table by the list, all or nothing.
bool writeWarehouses(rt::TableSession& session, const std::string& path, const std::vector<WarehouseRecord>& list);

// Reads the module's warehouse list (code text, name) again from its warehouse table; a shop
// without any warehouse keeps one empty pair.
void reloadWarehouseList(GoodsModule& module);

enum class RebuildResult { Done, BackupFailed, CreateFailed };

// Whether a warehouse change (the warehouse table and the goods table rebuilt with it) was marked
// begun and never finished: a run killed halfway whose kept copies the program's start has not
// yet put back. Nothing may then copy or rebuild the goods table.
bool warehouseChangeUnfinished();
// Puts an unfinished warehouse change back, both tables as they were before it, and reopens the
// module's tables. True when there was none or it went back.
bool putBackUnfinishedWarehouseChange(GoodsModule& module);

// Changes the warehouse table to `warehousesAfter` and restructures the goods table to match, as
// one job: both change or neither, even when the program is killed halfway (the program's start
// then puts both back). addedCode is the code text of the warehouse added ("" after a delete); its
// pair starts blank in each goods' shape. caption names the job ("添加仓库") in the notice the
// program's start shows when it put one back. BackupFailed: a copy of the current tables could not
// be kept; CreateFailed: the new tables could not be built or put in place, *tableError holding
// the table layer's text when it gave one. On either, both tables are as they were. The module's
// tables are open again and its warehouse list reloaded afterwards, whatever the outcome.
RebuildResult rebuildGoodsTable(GoodsModule& module, const std::vector<WarehouseRecord>& warehousesAfter,
                                const std::string& addedCode, const std::string& caption,
                                std::string* tableError = nullptr);

}  // namespace goods
