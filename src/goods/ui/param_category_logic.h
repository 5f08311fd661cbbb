#pragma once
// Being replaced: the parameter category rules moved to goods/core/param_category_logic.h, the
// tree-control path to goods/ui/param_category_window.h. Kept until its last includer moves.

#include "goods/core/param_category_logic.h"
#include "goods/ui/param_category_window.h"
