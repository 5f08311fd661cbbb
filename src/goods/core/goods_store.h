#pragma once
// The store of a goods table: the goods table itself and the navigator's work table, which has the
// same structure. A goods is found by its code, compared byte for byte as stored.

#include <optional>
#include <string>
#include <vector>

#include "goods/core/tables.h"
#include "runtime/data/table_database.h"

namespace goods {

class GoodsStore {
public:
    // stockFields: the warehouse pair fields in field order (warehouseStockFieldNames). The table
    // is opened with password when the session does not hold it open, and closed again after.
    GoodsStore(rt::TableSession& session, std::string path, std::vector<std::string> stockFields,
               std::string password = {});

    std::string lastError() const { return error_; }

    std::optional<GoodsRecord> find(const std::string& code);
    // The goods at a record number (1-based among live records).
    std::optional<GoodsRecord> at(int recordNumber);
    // The record number of the first goods with the code, 0 when there is none.
    int recordOf(const std::string& code);
    // Goods with the code other than the one at exceptRecord; -1 when the table cannot be read.
    int countCode(const std::string& code, int exceptRecord = 0);

    bool append(const GoodsRecord& record);
    // Rewrites what the goods editor owns (every field but 提成比例 and 综合) at the record number.
    bool rewrite(int recordNumber, const GoodsRecord& record);
    // Removes every goods with the code and packs the table; the number removed, -1 on error.
    int remove(const std::string& code);

private:
    GoodsRecord read(const rt::Row& row) const;
    std::vector<std::pair<std::string, rt::Value>> editorFields(const GoodsRecord& record) const;

    rt::TableSession& session_;
    std::string path_, password_;
    std::vector<std::string> stockFields_;
    std::string error_;
};

// The match of a goods code as stored: the raw text, so a code never matches another that only
// reads the same after conversion.
rt::ConditionRoutine goodsCodeIs(const std::string& code);

}  // namespace goods
