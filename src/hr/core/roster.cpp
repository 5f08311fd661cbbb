#include "hr/core/roster.h"

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace hr {
struct HandlerName {
    std::string name;
};
}  // namespace hr

template <>
struct common::RecordCodec<hr::HandlerName> {
    static const TableDef& table() { return hr::handlerTable(); }
    static hr::HandlerName read(const rt::Row& row) { return {row.text(hr::kStaffName)}; }
    static std::vector<rt::Value> values(const hr::HandlerName& r) { return {rt::Value(r.name)}; }
};

namespace hr {

std::vector<std::string> staffNames(rt::TableSession& session, const std::string& path, const std::string& password) {
    std::vector<std::string> names;
    if (!rt::exists(path)) return names;
    std::string error;
    common::TableUse use(session, path, password, error);
    if (!use) return names;
    session.countWhere([&](const rt::Row& row) {
        names.push_back(row.text(kStaffName));
        return false;
    });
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
                                      const std::string& password, const std::string& workTablePath) {
    std::vector<RosterEntry> out;
    if (!rt::exists(rosterPath)) return out;
    {
        std::string error;
        common::TableUse use(session, rosterPath, password, error);
        if (!use) return out;
        ensureFolderOf(workTablePath);
        if (session.sortTo(workTablePath, kStaffName) < 0) return out;
    }
    std::string error;
    common::TableUse use(session, workTablePath, password, error);
    if (!use) return out;
    session.countWhere([&](const rt::Row& row) {
        out.push_back({row.text(kStaffName), row.text(kEmployeeFileNumber)});
        return false;
    });
    return out;
}

}  // namespace hr
