#pragma once
// Full paths of the operator tables; kept for the callers that include this header.

#include "app/core/tables.h"
