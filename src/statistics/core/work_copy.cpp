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

WorkCopy copyPassingIntoWorkTable(rt::TableSession& session, const std::string& sourcePath,
                                  const std::string& password, const common::TableDef& workTable,
                                  const std::vector<std::vector<rt::StoredTest>>& reads,
                                  const rt::ConditionRoutine& after) {
    WorkCopy out;
    const std::string path = workTable.programPath();
    releaseWorkTable(session, path);
    const std::vector<std::string> fields = fieldNames(workTable);
    // Every read is done before the work table is written: a source read through the session
    // becomes its current table.
    std::vector<std::vector<rt::Value>> rows;
    out.sourceOpened = rt::exists(sourcePath);
    for (const std::vector<rt::StoredTest>& tests : reads) {
        if (!out.sourceOpened) break;
        out.sourceOpened = common::walkPassingIfAny(session, sourcePath, password, tests, fields, [&](const rt::Row& row) {
            if (after && !after(row)) return;
            std::vector<rt::Value> values;
            values.reserve(fields.size());
            for (int i = 1; i <= static_cast<int>(fields.size()); ++i) values.push_back(row.get(i));
            rows.push_back(std::move(values));
        }, nullptr);
    }
    if (!out.sourceOpened) rows.clear();
    out.ok = makeWorkTable(session, workTable, password);
    if (out.ok && !rows.empty()) {
        std::string error;
        common::TableUse use(session, path, password, error);
        out.ok = bool(use);
        if (out.ok) {
            rt::TableBatch batch = session.batch();
            for (const auto& values : rows)
                if (!(out.ok = session.append(values))) break;
            out.ok = out.ok && batch.commit();
        }
        if (!out.ok) out.error = error.empty() ? session.lastError() : error;
    }
    if (!out.ok && out.error.empty()) out.error = session.lastError();
    return out;
}

}  // namespace statistics
