/*
 * Fills a scratch table from a source table, either by one condition over the source or by a list
 * of planned reads. Both ways first release the old work table, then copy, and fall back to making
 * an empty table when the source cannot be opened. The result keeps an unreadable source apart
 * from a failed copy: the first can still end with ok set.
 */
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

// Closes the work table if the session still has it open, because the caller is about to make it
// anew, and sees to it that its folder exists.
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
            // The copy takes its records from the session's current table, so the source has to be
            // opened just before. A count of 0 is a success; only a negative one is a failure.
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
                                  const std::vector<WorkRead>& reads, const rt::ConditionRoutine& after) {
    WorkCopy out;
    const std::string path = workTable.programPath();
    releaseWorkTable(session, path);
    const std::vector<std::string> fields = fieldNames(workTable);
    // The checked reads are done first, which also tells whether the source can be read at all:
    // a source read through the session becomes its current table.
    std::vector<std::vector<rt::Value>> rows;
    std::vector<rt::PassingPart> parts;
    out.sourceOpened = rt::exists(sourcePath);
    for (const WorkRead& read : reads) {
        if (!out.sourceOpened) break;
        if (!read.checked) {
            // Unchecked reads are only gathered here and run later in one statement, so their
            // records come before the checked ones whatever the order in reads.
            parts.push_back({sourcePath, read.tests});
            continue;
        }
        out.sourceOpened = common::walkPassingIfAny(session, sourcePath, password, read.tests, fields, [&](const rt::Row& row) {
            // Without an after routine, a checked read takes each record it finds.
            if (after && !after(row)) return;
            std::vector<rt::Value> values;
            values.reserve(fields.size());
            // Row columns count from 1 and follow fields, so values ends up in the work table's
            // own column order, as the append below needs.
            for (int i = 1; i <= static_cast<int>(fields.size()); ++i) values.push_back(row.get(i));
            rows.push_back(std::move(values));
        }, nullptr);
    }
    // Equal sizes mean that no read was checked: with three reads and two parts, the one checked
    // read has already shown whether the source opens.
    if (out.sourceOpened && !parts.empty() && reads.size() == parts.size()) {
        // Nothing read through the session yet: whether the source opens is asked first, so that
        // one that cannot be read leaves an empty work table rather than a failed copy.
        std::string error;
        common::TableUse use(session, sourcePath, password, error);
        out.sourceOpened = bool(use);
    }
    if (!out.sourceOpened) {
        // A later read can fail after earlier ones found records; dropping both lists keeps a
        // partial result out of the work table.
        rows.clear();
        parts.clear();
    }
    if (!parts.empty()) {
        out.ok = session.buildFromPassing(path, workTable.fields, rt::FileLayout::Standard, password, parts) >= 0;
    } else {
        out.ok = makeWorkTable(session, workTable, password);
    }
    if (out.ok && !rows.empty()) {
        std::string error;
        common::TableUse use(session, path, password, error);
        out.ok = bool(use);
        if (out.ok) {
            rt::TableBatch batch = session.batch();
            // The first failed append ends the loop, and the commit below then does not run.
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
