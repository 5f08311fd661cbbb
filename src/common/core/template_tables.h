#pragma once
// The template folder ys/ that first-run setup copies into the data root is written from the
// table definitions in code, so it can never drift from what the program reads. Every area adds
// its tables (and any other template files) to the registry; the build tool writes them.

#include <string>
#include <vector>

#include "runtime/data/table_database.h"

namespace common {

// An index file of a template table: "dwbh.enx" beside the table, on one field.
struct TemplateIndex {
    std::string file;
    std::string field;
};

struct TemplateTable {
    std::string path;                  // relative to the template folder, "spk\\flsz.edb"
    std::vector<rt::FieldDef> fields;  // in field order
    bool withPassword = true;          // protected with the table password like every data table
    std::vector<TemplateIndex> indexes = {};  // written beside the table, so a fresh copy opens with them
};

struct TemplateFile {
    std::string path;   // relative to the template folder
    std::string bytes;  // exact content
};

// Adds a table; a second registration of the same path (case-insensitively) with the same fields
// and indexes is ignored, so two areas may both name a shared template. Otherwise it is refused.
bool addTemplateTable(const TemplateTable& table);
bool addTemplateFile(const TemplateFile& file);
const std::vector<TemplateTable>& templateTables();
const std::vector<TemplateFile>& templateFiles();
void clearTemplatesForTests();

// Writes every registered table and file under folder. Stops at the first failure and says
// which file in *error.
bool writeTemplateFolder(const std::string& folder, const std::string& tablePassword, std::string* error);

}  // namespace common
