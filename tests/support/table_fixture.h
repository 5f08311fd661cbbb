// Table chores the area fixtures share: a table made empty and locked with the fixture's password,
// and a table or file read back whole so a case can compare what a rule wrote.

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"

namespace testsupport {

// One record: field name → text.
using FieldTexts = std::map<std::string, std::string>;

// Creates the table through s and sets its password; s closes it again.
inline void makeLockedTable(rt::TableSession& s, const std::string& path, const std::vector<rt::FieldDef>& fields,
                            const std::string& password) {
    ASSERT_TRUE(s.createTable(path, fields)) << s.lastError();
    ASSERT_TRUE(s.open(path, ""));
    ASSERT_TRUE(s.setPassword(password));
    s.close(path);
}

// The table's field names in order; empty when it cannot be opened.
inline std::vector<std::string> tableFieldNames(const std::string& path, const std::string& password) {
    rt::TableSession s;
    std::vector<std::string> names;
    if (!s.open(path, password)) return names;
    for (int i = 1; i <= s.fieldCount(); ++i) names.push_back(s.fieldName(i));
    return names;
}

// Every record of the table in table order; empty when it cannot be opened.
inline std::vector<FieldTexts> tableRecords(const std::string& path, const std::string& password) {
    rt::TableSession s;
    std::vector<FieldTexts> out;
    if (!s.open(path, password)) return out;
    for (bool more = s.first(); more && !s.isPastEnd(); more = s.next()) {
        FieldTexts f;
        for (int i = 1; i <= s.fieldCount(); ++i) f[s.fieldName(i)] = s.read(i).text();
        out.push_back(f);
    }
    return out;
}

// The file's bytes, to show that a refused or failed write left it as it was.
inline std::string fileBytes(const std::string& path) { return rt::readAll(path).value_or("<missing>"); }

// The ways another program can leave a table file that is still there but no longer its table.
enum class TableDamage { CutShort, HeaderZeroed, Emptied, RandomBytes, OtherFields };
inline constexpr TableDamage kEveryTableDamage[] = {TableDamage::CutShort, TableDamage::HeaderZeroed,
                                                    TableDamage::Emptied, TableDamage::RandomBytes,
                                                    TableDamage::OtherFields};

inline const char* tableDamageName(TableDamage d) {
    switch (d) {
    case TableDamage::CutShort: return "cut short";
    case TableDamage::HeaderZeroed: return "header zeroed";
    case TableDamage::Emptied: return "emptied";
    case TableDamage::RandomBytes: return "random bytes";
    case TableDamage::OtherFields: return "other fields";
    }
    return "";
}

// Damages the table file in place. OtherFields leaves a valid table, locked with the password,
// whose fields no reader of the file knows.
inline void damageTable(const std::string& path, TableDamage d, const std::string& password) {
    std::string bytes = rt::readAll(path).value_or("");
    ASSERT_GT(bytes.size(), 100u) << path;
    switch (d) {
    case TableDamage::CutShort: bytes.resize(bytes.size() / 2); break;
    case TableDamage::HeaderZeroed: std::fill(bytes.begin(), bytes.begin() + 100, '\0'); break;
    case TableDamage::Emptied: bytes.clear(); break;
    case TableDamage::RandomBytes: {
        unsigned x = 12345;  // the same bytes every run
        for (char& c : bytes) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 16);
        }
        break;
    }
    case TableDamage::OtherFields: {
        ASSERT_TRUE(rt::deleteFile(path));
        rt::TableSession s;
        makeLockedTable(s, path, {{"编号", rt::FieldKind::Text, 10}, {"数量", rt::FieldKind::Double, 0}}, password);
        return;
    }
    }
    ASSERT_TRUE(rt::writeAll(path, bytes)) << path;
}

// One damage of a table file for the scope of a case: the file is damaged when this is made and
// its bytes are put back when it goes, so the next case starts from the whole table.
class DamagedTableFile {
public:
    DamagedTableFile(std::string path, TableDamage damage, const std::string& password)
        : path_(std::move(path)), kept_(fileBytes(path_)) {
        damageTable(path_, damage, password);
        damaged_ = fileBytes(path_);
    }
    ~DamagedTableFile() {
        if (!rt::writeAll(path_, kept_)) ADD_FAILURE() << "cannot put back " << path_;
    }
    DamagedTableFile(const DamagedTableFile&) = delete;
    DamagedTableFile& operator=(const DamagedTableFile&) = delete;

    // True while the file still holds the damaged bytes: nothing was written to it.
    bool untouched() const { return fileBytes(path_) == damaged_; }

private:
    std::string path_, kept_, damaged_;
};

}  // namespace testsupport
