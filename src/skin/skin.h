#pragma once
// The drawn-control kit, the one header its users include: the kit facade of common and the kit's
// own tests. The kit knows no shop; it stands on the runtime only. Its rules without pixels are in
// skin/core (no Qt), its painting on Qt Gui in skin/ui.

#include "skin/core/kit_core.h"
#include "skin/ui/buffers.h"
#include "skin/ui/fonts.h"
#include "skin/ui/image_class.h"
#include "skin/ui/kit.h"
#include "skin/ui/primitives.h"
#include "skin/ui/qt_timer_service.h"
#include "skin/ui/text_draw.h"
#include "skin/ui/qimage_surfaces.h"
#include "skin/ui/form_adaptor.h"
#include "skin/ui/window_paint.h"
#include "skin/ui/kinds/caption_button_item.h"
#include "skin/ui/kinds/picture_item.h"
#include "skin/ui/kinds/check_box_item.h"
#include "skin/ui/kinds/round_item.h"
#include "skin/ui/kinds/image_button_item.h"
#include "skin/ui/kinds/styled_button_item.h"
#include "skin/ui/kinds/text_button_item.h"
#include "skin/core/menu_takeover.h"
#include "skin/ui/menu_paint.h"
#include "skin/ui/skin_style.h"
#include "skin/ui/qt_tooltip.h"
#include "skin/ui/kinds/scroll_bar_item.h"
#include "skin/ui/kinds/tab_control_item.h"
