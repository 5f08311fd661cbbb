#pragma once
// What every accounting window works on: the folder of the current accounting unit, who works in
// it, how its tables are opened, and the rights mode of the caller. The application fills it when
// it opens the accounting module; the windows read it. The host window is reached through the
// shared dialogs (common::ownerWindow in the windows), so this stays plain data.

#include <string>

namespace common {
class SharedDialogs;
}

namespace accounting {

// Rights modes: 0 keeps the preset accounts protected and the import closed; 1 lets a caller
// with full rights change everything.
inline constexpr int kRightsProtected = 0;
inline constexpr int kRightsFull = 1;

struct AccountingContext {
    std::string acctDbKeyBytes;  // enciphered table password
    std::string acctDbKey;       // its key
    std::string acctFolder;      // the unit's folder as a program path, "<run>\hsk"
    std::string acctOperator;
    std::string acctUnitName;    // printed after "核算单位："
    common::SharedDialogs* acctHostDialogs = nullptr;  // the host window's dialogs
    std::string acctUnitListFolder;  // name of the user-data folder holding hsdw.edb, "lykt"
    std::string acctDbPasswordText;  // the settings password
    std::string voucherStorePath;    // acctFolder + "\pz.edb"
    int acctRightsMode = kRightsProtected;

    // The table password, deciphered at each call.
    std::string tablePassword() const;
    // A file of the unit's folder.
    std::string unitFile(const std::string& file) const { return acctFolder + "\\" + file; }
};

// The work-table folder of the run directory, "<run>\lsk", and a file in it.
std::string workFolder();
std::string workFile(const std::string& file);
// The file's name (the last part of a program path) under another folder.
std::string leafIn(const std::string& folder, const std::string& path);

}  // namespace accounting
