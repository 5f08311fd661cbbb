#pragma once
// Full paths of the operator tables as the core windows hand them around.

#include <string>

#include "app/core/tables.h"

namespace app {

// "<run>\\lykt\\pswd.edb"
std::string operatorTablePath();
// "<run>\\lykt\\ztfl.edb": the operator-group tree.
std::string groupTreeTablePath();

}  // namespace app
