#pragma once
// Everything of the kit that needs no pixels.

#include "skin/core/colour.h"
#include "skin/core/geometry.h"
#include "skin/core/timer_service.h"
#include "skin/core/control_base.h"
