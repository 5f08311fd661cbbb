/*
 * Keeps two process-wide lists, template tables and plain files, and writes both out under a
 * folder on request. Registration has to come before writeTemplateFolder, which writes what the
 * lists hold at that moment: tables first, then files, each in the order added.
 */
#include "common/core/template_tables.h"

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace common {

namespace {

// The list is built on the first call, so code that registers during static initialization finds
// it ready whatever order the source files are initialized in.
std::vector<TemplateTable>& tableList() {
    static std::vector<TemplateTable> list;
    return list;
}

std::vector<TemplateFile>& fileList() {
    static std::vector<TemplateFile> list;
    return list;
}

// Compares position by position, so the same fields in another order count as different.
bool sameFields(const std::vector<rt::FieldDef>& a, const std::vector<rt::FieldDef>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].kind != b[i].kind || a[i].width != b[i].width) return false;
    return true;
}

bool sameIndexes(const std::vector<TemplateIndex>& a, const std::vector<TemplateIndex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!rt::asciiEqualNoCase(a[i].file, b[i].file) || a[i].field != b[i].field) return false;
    return true;
}

}  // namespace

bool addTemplateTable(const TemplateTable& table) {
    if (table.path.empty() || table.fields.empty()) return false;
    for (const auto& t : tableList())
        if (rt::asciiEqualNoCase(t.path, table.path))
            return sameFields(t.fields, table.fields) && sameIndexes(t.indexes, table.indexes);
    tableList().push_back(table);
    return true;
}

bool addTemplateFile(const TemplateFile& file) {
    if (file.path.empty()) return false;
    // A path already listed is accepted again only with identical bytes, and is not added twice.
    for (const auto& f : fileList())
        if (rt::asciiEqualNoCase(f.path, file.path)) return f.bytes == file.bytes;
    fileList().push_back(file);
    return true;
}

// Hands out the live list, not a copy: a later registration may move its elements and invalidate
// references into it.
const std::vector<TemplateTable>& templateTables() { return tableList(); }
const std::vector<TemplateFile>& templateFiles() { return fileList(); }

void clearTemplatesForTests() {
    tableList().clear();
    fileList().clear();
}

bool writeTemplateFolder(const std::string& folder, const std::string& tablePassword, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (!rt::createFolder(folder)) return fail("cannot create " + folder);
    rt::TableSession session;
    for (const auto& t : tableList()) {
        const std::string path = folder + "\\" + t.path;
        const std::string sub = rt::folderOf(path);
        if (!sub.empty() && !rt::createFolder(sub)) return fail("cannot create " + sub);
        if (!session.createTable(path, t.fields)) return fail(path + ": " + session.lastError());
        // A table needing neither an index nor a password is finished once created and is not
        // opened.
        if (!t.indexes.empty() || (t.withPassword && !tablePassword.empty())) {
            // The new table has no password yet, so it opens with an empty one; the password is
            // set last, after the indexes.
            bool ok = session.open(path, "");
            for (const TemplateIndex& ix : t.indexes) {
                // Puts the index beside its table: for "spk\\flsz.edb", the index "dwbh.enx" goes
                // into the spk subfolder.
                const std::string enx = sub.empty() ? ix.file : sub + "\\" + ix.file;
                ok = ok && session.createIndex(enx, ix.field);
            }
            if (ok && t.withPassword && !tablePassword.empty()) ok = session.setPassword(tablePassword);
            if (!ok) {
                // Takes the error text before closeAll, which could replace it.
                const std::string why = session.lastError();
                session.closeAll();
                return fail(path + ": " + why);
            }
            session.close(path);
        }
    }
    for (const auto& f : fileList()) {
        const std::string path = folder + "\\" + f.path;
        const std::string sub = rt::folderOf(path);
        if (!sub.empty() && !rt::createFolder(sub)) return fail("cannot create " + sub);
        if (!rt::writeAll(path, f.bytes)) return fail("cannot write " + path);
    }
    return true;
}

}  // namespace common
