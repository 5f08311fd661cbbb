#pragma once
// What a module is handed when the main window opens it: the copy of the main context it works
// on. Who is logged in and with which rights, where the data folders are, how the table and
// settings passwords are obtained, and the shared dialogs other modules lend it (which also know
// the window that owns the module's first window). A module keeps its copy; nothing in it points
// back into the main window's state except the dialogs, which outlive every module window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common {

class SharedDialogs;

// Who the shop's operators are and whether a typed password is an operator's login password. The
// application answers from its operator table; a module that must confirm a person asks here and
// never opens that table, nor sees a stored password.
class OperatorService {
public:
    virtual ~OperatorService() = default;
    // Every operator name, in table order and each group's list order, each name once.
    virtual std::vector<std::string> operatorNames() const = 0;
    virtual bool hasOperator(const std::string& name) const = 0;
    // True when password is the login password of the first operator of that name; false for a
    // name that is no operator.
    virtual bool checkPassword(const std::string& name, const std::string& password) const = 0;
};

struct ModuleContext {
    // Filled by login.
    std::string operatorName;
    std::string operatorGroup;  // the group's path in the group tree, "\"-joined
    std::string unitName;       // shop name printed on reports and receipts
    std::vector<std::string> rightNames;  // parallel to rightFlags, catalogue order
    std::vector<bool> rightFlags;

    // Data folders as program paths ("<run>\\spk"), no trailing "\".
    std::string goodsFolder, customerFolder, supplierFolder, accountingFolder, hrFolder, payrollFolder;
    std::string commissionFolder, salesDocFolder, purchaseDocFolder, financeDocFolder;
    std::string userDataFolder;  // "<run>\\lykt"
    // The template data that first-run setup builds the data folders from; the tools that rebuild
    // them (the template and blank databases) take it from here. "" means "<run>\\ys".
    std::string templateFolder;

    // Captions of the vertical and horizontal parameter in stock and bill grids.
    std::string level1TitleLayout = "一级参数";
    std::string level2TitleLayout = "二级参数";

    // Table-password source: four enciphered items and the key that opens them (item 2 is the
    // table password, item 1 the settings password). Passwords are deciphered when needed.
    std::vector<std::string> dbKeyPieces;
    std::string dbPieceKey;

    SharedDialogs* dialogs = nullptr;  // the dialogs modules lend each other; never null in the program
    // The operators; never null in the program, null in a test that needs none.
    std::shared_ptr<const OperatorService> operators;

    // The first entry of rightNames equal to name decides; a missing name is not granted.
    bool hasRight(const std::string& name) const;
    std::string tablePassword() const;     // item 2
    std::string settingsPassword() const;  // item 1
    // Item item1 (1-based) as stored, "" when absent.
    std::string piece(int item1) const;
};

// Enciphered items are stored as lower-case hex text.
std::string bytesToHex(const std::string& bytes);
std::optional<std::string> hexToBytes(const std::string& hex);

// Deciphers one enciphered item (hex text) with the key; "" when it cannot be deciphered.
std::string decipherPiece(const std::string& piece, const std::string& key);

}  // namespace common
