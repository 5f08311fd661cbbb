/*
 * Applies a list of stock movements to the goods table, one record at a time. The table is opened
 * and its code index set first; each movement then seeks its goods, drops the field texts held for
 * the previous record, lets the stock rules change texts in memory, and writes the changed ones in
 * one replace before the next seek. The first failure ends the run, with earlier movements already
 * written to the session.
 */
#include "goods/core/stock_movement.h"

#include <optional>
#include <utility>

#include "goods/core/tables.h"
#include "runtime/data/paths.h"

namespace goods {

namespace {

// The goods record under the cursor as stock fields: each field found by its position, which is
// looked up once for the table, read once per record, and written only when its text changed.
class PositionedStockRecord : public StockRecordFields {
public:
    explicit PositionedStockRecord(rt::TableSession& session) : s_(session), fields_(session.fields()) {}

    // The cursor moved to another record: nothing read before stands for it.
    void forget() { texts_.clear(); }

    bool has(const std::string& field) override { return positionOf(field) > 0; }
    std::string text(const std::string& field) override {
        Kept* k = kept(field);
        return k ? k->now : std::string();
    }
    // A field the table lacks is passed over silently here and reads as empty in text(), so a
    // caller has to ask has() first.
    void set(const std::string& field, std::string text) override {
        if (Kept* k = kept(field)) k->now = std::move(text);
    }
    bool write() {
        std::vector<std::pair<int, rt::Value>> changed;
        for (const Kept& k : texts_)
            if (k.now != k.stored) changed.emplace_back(k.position, rt::Value(k.now));
        if (changed.empty()) return true;
        if (!s_.replaceAt(changed)) return false;
        // The written texts become the new baseline, so a second write() without further changes
        // replaces nothing.
        for (Kept& k : texts_) k.stored = k.now;
        return true;
    }

private:
    struct Kept {
        int position = 0;
        std::string stored, now;
    };
    // Positions count from 1: a match at i = 2 gives 3, and 0 means no such field. Misses are
    // remembered too.
    int positionOf(const std::string& field) {
        for (const auto& [name, position] : positions_)
            if (name == field) return position;
        int found = 0;
        for (size_t i = 0; i < fields_.size() && found == 0; ++i)
            if (rt::asciiEqualNoCase(fields_[i].name, field)) found = static_cast<int>(i) + 1;
        positions_.emplace_back(field, found);
        return found;
    }
    Kept* kept(const std::string& field) {
        const int position = positionOf(field);
        if (position == 0) return nullptr;
        // Matched by position rather than name, so two spellings differing only in ASCII case
        // share one kept text.
        for (Kept& k : texts_)
            if (k.position == position) return &k;
        std::string stored = s_.read(position).text();
        texts_.push_back({position, stored, stored});
        return &texts_.back();
    }

    rt::TableSession& s_;
    std::vector<rt::FieldDef> fields_;
    std::vector<std::pair<std::string, int>> positions_;
    std::vector<Kept> texts_;
};

}  // namespace

StockMoveOutcome applyStockMovements(const rt::TableTransaction& tx, rt::TableSession& session,
                                     const std::string& goodsPath, const std::string& password,
                                     const std::vector<StockMovement>& movements) {
    StockMoveOutcome out;
    auto failed = [&](StockMoveFailure f, size_t at) {
        out.failure = f;
        out.at = at;
        return out;
    };
    if (!tx.active() || !session.open(goodsPath, password) || !session.setIndex(rt::fileStemOf(kGoodsCodeIndex)))
        return failed(StockMoveFailure::TableFailed, 0);
    // Built only after the open, because the constructor copies the session's field list.
    PositionedStockRecord record(session);
    for (size_t i = 0; i < movements.size(); ++i) {
        const StockMovement& m = movements[i];
        if (m.code.empty() || !session.seek(rt::Value(m.code))) return failed(StockMoveFailure::NoSuchGoods, i);
        // Needed even when the same goods comes twice in a row: its texts are then read again from
        // the record.
        record.forget();
        StockWrite status = StockWrite::Written;
        switch (m.kind) {
        case StockMovement::Kind::Move:
            status = moveGoodsStock(record, m.warehouse, m.cell, m.quantity, m.value);
            break;
        case StockMovement::Kind::Transfer:
            status = transferGoodsStock(record, m.warehouse, m.target, m.cell, m.quantity, m.value);
            break;
        // The seek above was the whole check; with no texts kept, write() below returns true
        // without touching the record.
        case StockMovement::Kind::Check: break;
        }
        if (status == StockWrite::NoSuchCell) return failed(StockMoveFailure::NoSuchCell, i);
        // A missing field is reported as WriteFailed too, and write() is not called for it.
        if (status != StockWrite::Written || !record.write()) return failed(StockMoveFailure::WriteFailed, i);
    }
    return out;
}

}  // namespace goods
