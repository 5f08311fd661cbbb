#pragma once
// Operator groups and the rights catalogue. Each group record holds its operators, their password
// hashes and its rights as parallel "|" lists; the catalogue fixes which rights exist and in
// which order the lists hold them.

#include <optional>
#include <string>
#include <vector>

#include "app/core/tables.h"

namespace app {

// The code of the full catalogue, the only one the program uses.
inline constexpr int kFullCatalogueCode = 11;

struct RightsCatalogue {
    // Item lists of the modules in order, "*" between modules and "|" between items.
    std::string text;
    std::vector<std::string> headings;  // one per module, same order
};

// The catalogue for a code; every code gives the full catalogue, since no other is defined.
RightsCatalogue rightsCatalogue(int catalogueCode);

struct RightsList {
    std::vector<std::string> names;  // each heading followed by its items
    std::vector<std::string> flags;  // "1" granted, "0" not; headings always "0"
    std::string namesText() const;   // "|"-joined, as stored in 名称
    std::string flagsText() const;   // as stored in 权限
};

// The catalogue's names with every item granted (or none when grantAll is false).
RightsList buildRightsList(const RightsCatalogue& catalogue, bool grantAll);

// Rights as the main context keeps them: the flags become true where the item is "1".
std::vector<bool> rightFlagsOf(const std::vector<std::string>& flags);

// The first name equal to `name` byte for byte decides; a missing name is not granted.
bool hasRight(const std::vector<std::string>& rightNames, const std::vector<bool>& rightFlags,
              const std::string& name);

// Salted slow hash of an operator password, for 密码. "" only when the system is out of memory.
std::string hashOperatorPassword(const std::string& password);
// True when `password` is operator `index` (0-based) of the record.
bool checkOperatorPassword(const OperatorGroupRecord& record, size_t index, const std::string& password);

}  // namespace app
