/*
 * Reads tables that may be missing and turns a failed read into the text a user sees. The walks
 * run through the caller's session by way of walkOpenedIfAny, which checks the needed fields
 * before any row is handed over; walkPassingIfAny first tries a separate rt::TableReading and
 * falls back to the session. A missing file is a success without rows, while a file that is there
 * but unreadable gives false and a message. Rows may have reached the callback before a read
 * fails, so a caller must drop what it gathered when it gets false.
 */
#include "common/core/table_store.h"

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace common {

namespace {
constexpr const char* kDamagedFile = "文件已损坏";
constexpr const char* kNoTableFile = "不是表文件";
}  // namespace

// The table layer's own words for a damaged file it cannot open, so the user reads the same text
// for the same file whichever check found it.
std::string damagedTableMessage(const std::string& path) {
    return "打开表（" + rt::nativePath(path) + "）失败：" + kDamagedFile;
}

// Searches for the phrases anywhere in the text, since the layer's message also carries other
// words such as the path. It works only as long as the layer words these two errors exactly like
// the constants.
bool saysDamaged(const std::string& layerError) {
    return layerError.find(kDamagedFile) != std::string::npos || layerError.find(kNoTableFile) != std::string::npos;
}

std::string unreadTableMessage(const std::string& path, const std::string& layerError) {
    return layerError.empty() || saysDamaged(layerError) ? damagedTableMessage(path) : layerError;
}

bool hasFieldsNamed(rt::TableSession& session, const std::vector<std::string>& names) {
    return hasFieldsNamed(session.fields(), names);
}

// Names must match exactly, letter case included, and their order does not matter. An empty list
// of names gives true.
bool hasFieldsNamed(const std::vector<rt::FieldDef>& fields, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        bool found = false;
        for (const rt::FieldDef& f : fields) found = found || f.name == name;
        if (!found) return false;
    }
    return true;
}

namespace {

// Opens a table that may be missing and, when it has every named field, hands its session to
// `walk`, which gives the count of records it read or -1; the errors as walkTableIfAny tells them.
bool walkOpenedIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                     const std::vector<std::string>& fields, const std::function<int()>& walk, std::string* error,
                     int* fieldCount) {
    if (error) error->clear();
    // Leaves before the session is touched, so *fieldCount keeps whatever the caller put there.
    if (!rt::exists(path)) return true;
    std::string err;
    bool damaged = false;
    {
        // The inner block ends the TableUse, closing a table it opened, before the result is
        // judged. The session's error is therefore copied into err inside the block.
        TableUse use(session, path, password, err);
        damaged = use && !hasFieldsNamed(session, fields);
        if (use && fieldCount) *fieldCount = session.fieldCount();
        if (use && !damaged && walk() < 0) err = session.lastError();
        if (!use && err.empty()) err = session.lastError();
    }
    if (!damaged && err.empty()) return true;
    // A table lacking a field opened without an error, so err is empty here and the damaged flag
    // picks the message.
    if (error) *error = damaged ? damagedTableMessage(path) : unreadTableMessage(path, err);
    return false;
}

}  // namespace

bool walkTableIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                    const std::vector<std::string>& fields, const std::function<void(const rt::Row&)>& take,
                    std::string* error, int* fieldCount) {
    return walkOpenedIfAny(session, path, password, fields, [&] {
        // The callback returns false so that no record counts as a match; only a negative result
        // matters to walkOpenedIfAny, as a failure.
        return session.countWhere([&](const rt::Row& row) {
            take(row);
            return false;
        });
    }, error, fieldCount);
}

int readPassingApart(rt::TableSession& session, const std::string& path, const std::string& password,
                     const std::vector<rt::StoredTest>& tests, const std::vector<std::string>& fields,
                     const std::vector<std::string>& named, const std::function<void(const rt::Row&)>& take,
                     std::string& error, rt::WalkOrder order) {
    if (session.isInTransaction(path) || session.isOpen(path)) return 0;
    rt::TableReading reading(path, password);
    // A walk naming a field the file lacks fails before it hands a record.
    if (!reading.ok() || (!named.empty() && !hasFieldsNamed(reading.fields(), named))) return 0;
    // Once a row has reached take, a second read through the session would hand it over again. A
    // walk that fails after three rows therefore gives -1, and one that fails before the first
    // gives 0, which lets the caller start over.
    bool handed = false;
    if (reading.walk(tests, [&](const rt::Row& row) {
            handed = true;
            take(row);
        }, fields, order))
        return 1;
    if (!handed) return 0;
    error = reading.error();
    return -1;
}

bool walkPassingIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                      const std::vector<rt::StoredTest>& tests, const std::vector<std::string>& fields,
                      const std::function<void(const rt::Row&)>& take, std::string* error, rt::WalkOrder order,
                      const std::vector<std::string>& named) {
    if (error) error->clear();
    // A file that is not there cannot be read apart either; the session's read finds it missing.
    std::string apartError;
    if (const int apart = readPassingApart(session, path, password, tests, fields, named, take, apartError, order)) {
        if (apart < 0 && error) *error = apartError;
        return apart > 0;
    }
    // The session's read must find the tested fields too, not just those handed out. Fields {A},
    // named {B} and a test on C make the list A, B, C; a name listed twice is merely looked up
    // twice.
    std::vector<std::string> needed = fields;
    needed.insert(needed.end(), named.begin(), named.end());
    for (const rt::StoredTest& t : tests) needed.push_back(t.field);
    return walkOpenedIfAny(session, path, password, needed, [&] {
        return session.countPassing(tests, fields, [&](const rt::Row& row) {
            take(row);
            return false;
        });
    }, error, nullptr);
}

bool walkFieldsIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                     const std::vector<std::string>& fields, const std::function<void(const rt::Row&)>& take,
                     std::string* error) {
    return walkOpenedIfAny(session, path, password, fields, [&] {
        return session.countWhereReading(fields, [&](const rt::Row& row) {
            take(row);
            return false;
        });
    }, error, nullptr);
}

// Compares names alone: a field of another kind or width still passes, and so does a table with
// extra fields.
bool hasFieldsOf(rt::TableSession& session, const TableDef& def) {
    std::vector<std::string> names;
    for (const rt::FieldDef& f : def.fields) names.push_back(f.name);
    return hasFieldsNamed(session, names);
}

}  // namespace common
