/*
 * Derives the table password and the work-folder paths from the context and the data root.
 */
#include "accounting/core/accounting_context.h"

#include "common/core/module_context.h"
#include "common/core/table_def.h"
#include "runtime/data/paths.h"

namespace accounting {

std::string AccountingContext::tablePassword() const { return common::decipherPiece(acctDbKeyBytes, acctDbKey); }

std::string workFolder() { return rt::dataRoot() + "\\" + common::kWorkTableFolder; }
std::string workFile(const std::string& file) { return workFolder() + "\\" + file; }

// "hsk\bbbj.ini" under "lsk\kmbf" gives "lsk\kmbf\bbbj.ini"; equal names from different folders
// land on one path.
std::string leafIn(const std::string& folder, const std::string& path) {
    return folder + "\\" + rt::fileNameOf(path);
}

}  // namespace accounting
