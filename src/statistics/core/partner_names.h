#pragma once
// The partner names the statistics windows offer in their partner boxes: the 单位名称 of the
// customer or supplier table, read from the first record to the last.

#include <string>
#include <vector>

#include "runtime/data/table_database.h"

namespace statistics {

enum class NameRepeats { Keep, Drop };

// Every 单位名称 of the partner table at path, in table order; with Drop each name only at its
// first record. A missing table gives no name; so does one that is there but cannot be read, with
// *error set to what the user is told (as common::walkTableIfAny says it).
std::vector<std::string> partnerNames(rt::TableSession& session, const std::string& path, const std::string& password,
                                      NameRepeats repeats, std::string* error);

}  // namespace statistics
