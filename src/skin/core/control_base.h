#pragma once
// The windowless control base: the window table and its forms, the item protocol, SkinItem, the
// control timers and the paint cycle over a form's surfaces.

#include "skin/core/control_timers.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/core/skin_item.h"
#include "skin/core/skin_surfaces.h"
#include "skin/core/window_table.h"
#include "skin/core/caption_button_model.h"
#include "skin/core/form_host.h"
#include "skin/core/kit_state.h"
#include "skin/core/picture_model.h"
#include "skin/core/window_messages.h"
#include "skin/core/scroll_bar_model.h"
#include "skin/core/tab_strip_model.h"
