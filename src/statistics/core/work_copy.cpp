#include "statistics/core/work_copy.h"

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "statistics/core/collection.h"

#include <optional>

namespace statistics {

namespace {

std::vector<std::string> fieldNames(const common::TableDef& table) {
    std::vector<std::string> names;
    for (const rt::FieldDef& f : table.fields) names.push_back(f.name);
    return names;
}

void releaseWorkTable(rt::TableSession& session, const std::string& path) {
    if (session.isOpen(path)) session.close(path);
    if (!rt::isFolder(common::kWorkTableFolder)) rt::createFolder(common::kWorkTableFolder);
}

}  // namespace

WorkCopy copyIntoWorkTable(rt::TableSession& session, const std::string& sourcePath, const std::string& password,
                           const common::TableDef& workTable, const rt::ConditionRoutine& cond) {
    WorkCopy out;
    const std::string path = workTable.programPath();
    releaseWorkTable(session, path);
    std::string error;
    {
        std::optional<common::TableUse> source;
        if (rt::exists(sourcePath)) source.emplace(session, sourcePath, password, error);
        if (source && *source) {
            out.sourceOpened = true;
            out.ok = session.copyRecordsTo(path, cond, fieldNames(workTable)) >= 0;
            if (!out.ok) out.error = session.lastError();
        }
    }
    if (!out.sourceOpened) {
        out.ok = makeWorkTable(session, workTable, password);
        if (!out.ok) out.error = session.lastError();
    }
    return out;
}

}  // namespace statistics
