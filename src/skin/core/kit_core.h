#pragma once
// Everything of the kit that needs no pixels.

#include "skin/core/colour.h"
#include "skin/core/font_rules.h"
#include "skin/core/geometry.h"
#include "skin/core/image.h"
#include "skin/core/text_layout.h"
#include "skin/core/timer_service.h"
#include "skin/core/control_base.h"
#include "skin/core/check_models.h"
#include "skin/core/button_rules.h"
