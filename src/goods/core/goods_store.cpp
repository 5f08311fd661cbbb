/*
 * Reads and writes goods records in one table, turning rows into GoodsRecord values and back by
 * field name. The lookups and writes each open the table through their own TableUse and give up at
 * once if that fails, and code matching goes through one shared condition. Reading and writing
 * both follow the order of stockFields_, so a record's stock texts must keep that order between
 * the two.
 */
#include "goods/core/goods_store.h"

#include <utility>

namespace goods {

// The code is captured by copy, so the returned condition does not depend on the caller's string.
// The comparison is exact, so a difference in case or a trailing blank makes another code.
rt::ConditionRoutine goodsCodeIs(const std::string& code) {
    return [code](const rt::Row& row) {
        const rt::Value v = row.get(kGoodsCode);
        const std::string* raw = v.rawText();
        return raw ? *raw == code : v.text() == code;
    };
}

GoodsStore::GoodsStore(rt::TableSession& session, std::string path, std::vector<std::string> stockFields,
                       std::string password)
    : session_(session), path_(std::move(path)), password_(std::move(password)), stockFields_(std::move(stockFields)) {}

GoodsRecord GoodsStore::read(const rt::Row& row) const {
    GoodsRecord r;
    r.category = row.text(kGoodsCategory);
    r.ratio = row.text(kGoodsRatio);
    r.code = row.text(kGoodsCode);
    r.name = row.text(kGoodsName);
    r.shortcut = row.text(kGoodsShortcut);
    r.upperLimit = row.integer(kGoodsUpper);
    r.lowerLimit = row.integer(kGoodsLower);
    r.flags = row.text(kGoodsFlags);
    const auto& managed = managedFieldNames();
    for (int i = 0; i < kManagedFieldCount; ++i) r.managed[i] = row.text(managed[i]);
    r.units = row.text(kGoodsUnits);
    r.header = row.text(kGoodsHeader);
    r.content = row.text(kGoodsContent);
    // A stock field the table lacks still adds an empty text, which keeps r.stock[j] paired with
    // stockFields_[j]. With three fields and the second missing, the third stays at index 2.
    for (const std::string& f : stockFields_) r.stock.push_back(row.has(f) ? row.text(f) : std::string());
    return r;
}

// The first matching record wins. An empty result means either that no goods has the code or that
// the table could not be used.
std::optional<GoodsRecord> GoodsStore::find(const std::string& code) {
    std::optional<GoodsRecord> found;
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return found;
    const auto match = goodsCodeIs(code);
    // countWhere serves here as a plain scan: the condition copies out what it needs and returns
    // false, so nothing is counted.
    session_.countWhere([&](const rt::Row& row) {
        if (!found && match(row)) found = read(row);
        return false;
    });
    return found;
}

std::optional<GoodsRecord> GoodsStore::at(int recordNumber) {
    std::optional<GoodsRecord> found;
    common::TableUse use(session_, path_, password_, error_);
    if (!use || recordNumber < 1) return found;
    session_.countWhere([&](const rt::Row& row) {
        if (row.recordNumber() == recordNumber) found = read(row);
        return false;
    });
    return found;
}

// Returns 0 both for an unknown code and for a table that cannot be used.
int GoodsStore::recordOf(const std::string& code) {
    int number = 0;
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return 0;
    const auto match = goodsCodeIs(code);
    session_.countWhere([&](const rt::Row& row) {
        if (number == 0 && match(row)) number = row.recordNumber();
        return false;
    });
    return number;
}

// Counts the other holders of a code: if records 3 and 7 both have it, exceptRecord 3 gives 1. A
// failure to use the table gives -1, so a caller must not read every nonzero result as a
// duplicate.
int GoodsStore::countCode(const std::string& code, int exceptRecord) {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return -1;
    const auto match = goodsCodeIs(code);
    return session_.countWhere(
        [&](const rt::Row& row) { return row.recordNumber() != exceptRecord && match(row); });
}

// The ratio is left out on purpose of this list: append adds it itself, while rewrite leaves the
// stored one as it is.
std::vector<std::pair<std::string, rt::Value>> GoodsStore::editorFields(const GoodsRecord& r) const {
    std::vector<std::pair<std::string, rt::Value>> v = {
        {kGoodsCategory, rt::Value(r.category)}, {kGoodsCode, rt::Value(r.code)},
        {kGoodsName, rt::Value(r.name)},         {kGoodsShortcut, rt::Value(r.shortcut)},
        {kGoodsUpper, rt::Value(r.upperLimit)},  {kGoodsLower, rt::Value(r.lowerLimit)},
        {kGoodsFlags, rt::Value(r.flags)},       {kGoodsUnits, rt::Value(r.units)},
        {kGoodsHeader, rt::Value(r.header)},     {kGoodsContent, rt::Value(r.content)},
    };
    const auto& managed = managedFieldNames();
    for (int i = 0; i < kManagedFieldCount && i < static_cast<int>(r.managed.size()); ++i)
        v.emplace_back(managed[i], rt::Value(r.managed[i]));
    // Stops at the shorter list. With six stock fields and four texts in the record, a rewrite
    // leaves the last two fields untouched, while an append starts them empty.
    for (size_t j = 0; j < stockFields_.size() && j < r.stock.size(); ++j)
        v.emplace_back(stockFields_[j], rt::Value(r.stock[j]));
    return v;
}

bool GoodsStore::append(const GoodsRecord& r) {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return false;
    auto named = editorFields(r);
    named.emplace_back(kGoodsRatio, rt::Value(r.ratio));
    // Values in the table's own field order; a field the record does not know starts empty.
    std::vector<rt::Value> values;
    for (const rt::FieldDef& f : session_.fields()) {
        rt::Value v;
        for (const auto& [name, value] : named)
            if (name == f.name) v = value;
        values.push_back(std::move(v));
    }
    if (session_.append(values)) return true;
    error_ = session_.lastError();
    return false;
}

bool GoodsStore::rewrite(int recordNumber, const GoodsRecord& r) {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return false;
    std::vector<std::pair<std::string, std::variant<rt::Value, rt::ValueRoutine>>> set;
    // Fields the table does not have are dropped here, so a table without some managed or stock
    // field can still be rewritten.
    for (auto& [name, value] : editorFields(r))
        if (session_.hasField(name)) set.emplace_back(name, std::move(value));
    const int n =
        session_.replaceWhere([recordNumber](const rt::Row& row) { return row.recordNumber() == recordNumber; }, set);
    if (n == 1) return true;
    // A negative count is a table error with its own text; zero means no record has that number.
    error_ = n < 0 ? session_.lastError() : "没有找到要修改的记录";
    return false;
}

// Returns how many records were deleted, 0 when none has the code, or -1 on failure. The table is
// packed only after a deletion.
int GoodsStore::remove(const std::string& code) {
    common::TableUse use(session_, path_, password_, error_);
    if (!use) return -1;
    const int n = session_.deleteWhere(goodsCodeIs(code));
    if (n < 0 || (n > 0 && !session_.pack())) {
        error_ = session_.lastError();
        return -1;
    }
    return n;
}

}  // namespace goods
