#pragma once
// The goods table's structure follows the warehouse table: one stock pair per warehouse. Adding or
// deleting a warehouse rebuilds the goods table with the new field list and refills it.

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

// Restructures the module's goods table after the warehouse table changed. addedCode is the code
// text of a warehouse just added ("" after a delete); its pair starts blank in each goods' shape.
// warehousesBefore is the warehouse table before the change: whenever the rebuild fails, the
// warehouse table goes back to it and the goods table to its backup, so the stock pairs and the
// warehouses stay in step. On CreateFailed *tableError holds the table layer's text. The module's
// tables are open again and its warehouse list reloaded afterwards, whatever the outcome.
RebuildResult rebuildGoodsTable(GoodsModule& module, const std::string& addedCode,
                                const std::vector<WarehouseRecord>& warehousesBefore,
                                std::string* tableError = nullptr);

}  // namespace goods
