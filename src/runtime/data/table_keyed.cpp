// TableSession::highestWhereEqual: the largest value of a number field within a run of records
// that share whole-number keys, answered from a compound SQLite index instead of a walk.

#include <cmath>

#include "runtime/data/table_internal.h"

namespace rt {

using namespace detail;

namespace {

bool isNumberKind(FieldKind k) {
    return k == FieldKind::Int32 || k == FieldKind::Double || k == FieldKind::Single;
}

// The index's SQL name says which columns it covers, so two callers asking for the same keys
// share one index and different keys never collide with the named (".enx") indexes.
std::string keyedIndexName(const std::vector<int>& columns) {
    std::string name = "kx";
    for (int c : columns) name += "_" + std::to_string(c);
    return quoteId(name);
}

}  // namespace

Extreme TableSession::highestWhereEqual(const std::vector<std::pair<std::string, long long>>& keys,
                                        const std::string& field) {
    Call c(*s_, "按键求最大值");
    OpenTable* t = c.table();
    Extreme out;
    if (!t) return out;
    std::vector<int> columns;
    for (const auto& [name, value] : keys) {
        (void)value;
        const int i = t->meta.find(name);
        if (i < 0 || !isNumberKind(t->meta.fields[i].kind)) {
            c.fail(t, i < 0 ? "字段“" + name + "”不存在" : "字段“" + name + "”不是数值字段");
            return out;
        }
        columns.push_back(i);
    }
    const int target = t->meta.find(field);
    if (target < 0 || !isNumberKind(t->meta.fields[target].kind)) {
        c.fail(t, target < 0 ? "字段“" + field + "”不存在" : "字段“" + field + "”不是数值字段");
        return out;
    }
    columns.push_back(target);

    // The deleted mark sits between the keys and the field, so that "live records with these keys"
    // is one equality prefix and the largest field value is the last entry of that run.
    std::string why;
    const std::string name = keyedIndexName(columns);
    const std::string bare = name.substr(1, name.size() - 2);
    sqlite3_stmt* has = t->conn->prepare(
        "SELECT 1 FROM " + quoteId(t->schema) + ".sqlite_master WHERE type='index' AND name=?", why);
    if (!has) {
        c.fail(t, why);
        return out;
    }
    bool present = false;
    {
        StmtUse use(has);
        sqlite3_bind_text(has, 1, bare.data(), static_cast<int>(bare.size()), SQLITE_STATIC);
        present = sqlite3_step(has) == SQLITE_ROW;
    }
    std::string keyList, where;
    for (size_t k = 0; k + 1 < columns.size(); ++k) {
        keyList += columnName(columns[k]) + ",";
        where += columnName(columns[k]) + "=? AND ";
    }
    if (!present) {
        if (Registry::instance().inTx(t->key) && !t->inTransaction()) {
            c.fail(t, "文件正在另一事务中使用");
            return out;
        }
        if (!t->conn->exec("CREATE INDEX IF NOT EXISTS " + quoteId(t->schema) + "." + name + " ON \"data\"(" + keyList +
                               "\"__del\"," + columnName(target) + ")",
                           why)) {
            c.fail(t, why);
            return out;
        }
    }
    sqlite3_stmt* st = t->conn->prepare("SELECT max(" + columnName(target) + ") FROM " + t->table() + " INDEXED BY " +
                                            name + " WHERE " + where + "\"__del\"=0",
                                        why);
    if (!st) {
        c.fail(t, why);
        return out;
    }
    StmtUse use(st);
    for (size_t k = 0; k < keys.size(); ++k) sqlite3_bind_int64(st, static_cast<int>(k) + 1, keys[k].second);
    if (sqlite3_step(st) != SQLITE_ROW) {
        c.fail(t, t->conn->errorText());
        return out;
    }
    if (sqlite3_column_type(st, 0) != SQLITE_NULL) {
        out.value = sqlite3_column_double(st, 0);
        out.found = true;
    }
    return out;
}

}  // namespace rt
