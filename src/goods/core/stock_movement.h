#pragma once
// The one rule by which a document's posting moves goods' stock, as partners moves a partner's
// balances: the caller hands its running transaction, of which the goods table is a member, and
// the movements; the rule finds each goods by its code through the table's code index, moves the
// cell the movement names in the shape the record has now (stock_fields.h) and writes only the
// fields whose text changed. The caller names the step in its own message.

#include <string>
#include <vector>

#include "goods/core/stock_fields.h"
#include "runtime/data/table_database.h"

namespace goods {

// The index of spkc.edb on 商品编号 the movements seek through; made (if missing) before the
// caller's transaction opens, since nothing may scan the goods table inside it.
inline constexpr const char* kGoodsCodeIndex = "spbh.enx";

struct StockMovement {
    enum class Kind {
        Move,      // quantity and value into `warehouse` and the totals (negative: out of them)
        Transfer,  // from `warehouse` to `target`; the totals stay
        Check,     // nothing moves: the goods must exist
    };
    Kind kind = Kind::Move;
    std::string code;  // 商品编号
    StockCellRef cell;
    std::string warehouse, target;  // warehouse codes
    double quantity = 0, value = 0;
};

enum class StockMoveFailure {
    None,
    TableFailed,  // the transaction is not running, or the table or its code index will not open
    NoSuchGoods,  // no goods has the code
    NoSuchCell,   // the goods no longer has the cell the movement names
    WriteFailed,  // a field is missing or could not be written
};
struct StockMoveOutcome {
    StockMoveFailure failure = StockMoveFailure::None;
    size_t at = 0;  // the movement that failed
    bool ok() const { return failure == StockMoveFailure::None; }
};

// Applies the movements in order, each on the record as the ones before it left it, and stops at
// the first that fails. The rule neither commits nor rolls back: a failure is the caller's to undo.
StockMoveOutcome applyStockMovements(const rt::TableTransaction& tx, rt::TableSession& session,
                                     const std::string& goodsPath, const std::string& password,
                                     const std::vector<StockMovement>& movements);

}  // namespace goods
