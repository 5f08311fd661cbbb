#pragma once
// The drawn-control kit, the one header its users include: the kit facade of common and the kit's
// own tests. The kit knows no shop; it stands on the runtime only.

#include "skin/core/kit_core.h"
#include "skin/ui/qimage_surfaces.h"
