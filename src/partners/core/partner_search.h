#pragma once
// The partner quick search: partners whose shortcut begins with the typed text.

#include <string>
#include <utility>
#include <vector>

namespace rt {
class TableSession;
}

namespace partners {

struct PartnerHit {
    std::string code, name;  // 单位编号, 单位名称
};

// The partners of the table whose 快捷方式 begins with prefix, byte for byte (letter case counts,
// whole characters only), in table order; none for an empty prefix or a missing table. A table
// that is there but cannot be read gives none, with *error set to what the user is told (as
// common::walkTableIfAny says it).
std::vector<PartnerHit> findPartnersByShortcut(rt::TableSession& session, const std::string& tablePath,
                                               const std::string& password, const std::string& prefix,
                                               std::string* error);

}  // namespace partners
