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

bool saysDamaged(const std::string& layerError) {
    return layerError.find(kDamagedFile) != std::string::npos || layerError.find(kNoTableFile) != std::string::npos;
}

std::string unreadTableMessage(const std::string& path, const std::string& layerError) {
    return layerError.empty() || saysDamaged(layerError) ? damagedTableMessage(path) : layerError;
}

bool hasFieldsNamed(rt::TableSession& session, const std::vector<std::string>& names) {
    return hasFieldsNamed(session.fields(), names);
}

bool hasFieldsNamed(const std::vector<rt::FieldDef>& fields, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        bool found = false;
        for (const rt::FieldDef& f : fields) found = found || f.name == name;
        if (!found) return false;
    }
    return true;
}

namespace {

// walkTableIfAny over the rows `walk` hands out, of the table made current, as countWhere does.
bool walkIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
               const std::vector<std::string>& fields, const std::function<int(const rt::ConditionRoutine&)>& walk,
               const std::function<void(const rt::Row&)>& take, std::string* error, int* fieldCount) {
    if (error) error->clear();
    if (!rt::exists(path)) return true;
    std::string err;
    bool damaged = false;
    {
        TableUse use(session, path, password, err);
        damaged = use && !hasFieldsNamed(session, fields);
        if (use && fieldCount) *fieldCount = session.fieldCount();
        if (use && !damaged && walk([&](const rt::Row& row) {
                take(row);
                return false;
            }) < 0)
            err = session.lastError();
        if (!use && err.empty()) err = session.lastError();
    }
    if (!damaged && err.empty()) return true;
    if (error) *error = damaged ? damagedTableMessage(path) : unreadTableMessage(path, err);
    return false;
}

}  // namespace

bool walkTableIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                    const std::vector<std::string>& fields, const std::function<void(const rt::Row&)>& take,
                    std::string* error, int* fieldCount) {
    return walkIfAny(session, path, password, fields,
                     [&](const rt::ConditionRoutine& each) { return session.countWhere(each); }, take, error,
                     fieldCount);
}

bool walkFieldsIfAny(rt::TableSession& session, const std::string& path, const std::string& password,
                     const std::vector<std::string>& fields, const std::function<void(const rt::Row&)>& take,
                     std::string* error) {
    return walkIfAny(session, path, password, fields,
                     [&](const rt::ConditionRoutine& each) { return session.countWhereReading(fields, each); },
                     take, error, nullptr);
}

bool hasFieldsOf(rt::TableSession& session, const TableDef& def) {
    std::vector<std::string> names;
    for (const rt::FieldDef& f : def.fields) names.push_back(f.name);
    return hasFieldsNamed(session, names);
}

}  // namespace common
