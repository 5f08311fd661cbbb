/*
 * Reads names and file numbers out of staff tables and rewrites the handler list. All three
 * functions work through the caller's table session. Reading a list in table order is one walk;
 * reading it by name takes two steps, a sorted copy into a scratch table and then a walk of that
 * copy. Read failures leave an empty list plus an error text, never a partial list.
 */
#include "hr/core/roster.h"

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace hr {
struct HandlerName {
    std::string name;
};
}  // namespace hr

// The specialization must stand before TableStore<HandlerName> is first used below and outside hr,
// so the namespace is closed around it. read and values must agree on the single field of
// handlerTable().
template <>
struct common::RecordCodec<hr::HandlerName> {
    static const TableDef& table() { return hr::handlerTable(); }
    static hr::HandlerName read(const rt::Row& row) { return {row.text(hr::kStaffName)}; }
    static std::vector<rt::Value> values(const hr::HandlerName& r) { return {rt::Value(r.name)}; }
};

namespace hr {

std::vector<std::string> staffNames(rt::TableSession& session, const std::string& path, const std::string& password,
                                    std::string* error) {
    std::vector<std::string> names;
    // The walk may fail after some rows were already collected; those are dropped so that a caller
    // cannot take a part for the whole list.
    if (!common::walkTableIfAny(session, path, password, {kStaffName},
                                [&](const rt::Row& row) { names.push_back(row.text(kStaffName)); }, error))
        names.clear();
    return names;
}

bool saveHandlerNames(rt::TableSession& session, const std::string& path, const std::string& password,
                      const std::vector<std::string>& names, std::string* error) {
    std::vector<HandlerName> records;
    records.reserve(names.size());
    for (const auto& n : names) records.push_back({n});
    common::TableStore<HandlerName> store(session, path, password);
    const bool ok = store.replaceAll(records);
    if (!ok && error) *error = store.lastError();
    return ok;
}

std::vector<RosterEntry> rosterByName(rt::TableSession& session, const std::string& rosterPath,
                                      const std::string& password, const std::string& workTablePath,
                                      std::string* error) {
    std::vector<RosterEntry> out;
    if (error) error->clear();
    if (!rt::exists(rosterPath)) return out;
    std::string why;
    bool damaged = false;
    {
        // The inner braces end this use of the roster before the same session goes on to walk the
        // sorted copy.
        common::TableUse use(session, rosterPath, password, why);
        // Two cases count as damaged: the table opened but lacks one of the two fields, or it did
        // not open and no reason was given. If a reason was given, it stays in why.
        damaged = use ? !common::hasFieldsNamed(session, {kStaffName, kEmployeeFileNumber}) : why.empty();
        if (use && !damaged) {
            ensureFolderOf(workTablePath);
            if (session.sortTo(workTablePath, kStaffName) < 0) why = session.lastError();
        }
    }
    // A roster there but unreadable is no roster without people.
    if (damaged || !why.empty()) {
        if (error) *error = damaged || common::saysDamaged(why) ? common::damagedTableMessage(rosterPath) : why;
        return out;
    }
    if (!common::walkTableIfAny(session, workTablePath, password, {kStaffName, kEmployeeFileNumber},
                                [&](const rt::Row& row) {
                                    out.push_back({row.text(kStaffName), row.text(kEmployeeFileNumber)});
                                },
                                error))
        out.clear();
    return out;
}

}  // namespace hr
