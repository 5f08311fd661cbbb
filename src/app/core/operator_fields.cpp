/*
 * Builds the full operator table paths by prefixing the data root and a backslash.
 */
#include "app/core/operator_fields.h"

#include "runtime/data/paths.h"

namespace app {

std::string operatorTablePath() { return rt::dataRoot() + "\\" + kOperatorTablePath; }
std::string groupTreeTablePath() { return rt::dataRoot() + "\\" + kGroupTreeTablePath; }

}  // namespace app
