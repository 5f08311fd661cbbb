#pragma once
// The statistics area's public core: the module context the statistics windows work on, the work
// tables under lsk\, the collection of the kept bill lines of a period and the goods statistics
// table built from them. No Qt.

#include "statistics/core/collection.h"
#include "statistics/core/goods_statistics_state.h"
#include "statistics/core/goods_table.h"
#include "statistics/core/statistics_context.h"
#include "statistics/core/tables.h"
