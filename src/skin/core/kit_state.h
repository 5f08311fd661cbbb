#pragma once
// What the kit keeps once for all skinned forms, besides the window table and its timers: the
// tooltip, the makers of the two kinds a form makes itself, and the count of skinned forms that
// keeps the menu takeover on.

#include <memory>
#include <string>

#include "skin/core/tooltip.h"
#include "skin/core/window_table.h"

namespace skin {

class CaptionButtonModel;
class PictureModel;

// Makes the caption buttons and the caption icon of a form being set up. The core's own makers
// draw nothing; the ui's draw the glyph strip and pictures.
class KindFactory {
public:
    virtual ~KindFactory() = default;
    virtual std::unique_ptr<CaptionButtonModel> makeCaptionButton();
    virtual std::unique_ptr<PictureModel> makeIcon();
};

struct KitState {
    TooltipClass tooltip;
    KindFactory* kinds = nullptr;  // null: the core's makers
};

KitState& kitState();
KindFactory& kindFactory();

// The number of skinned forms open now; the kit takes over popup menus while it is above 0.
int skinnedFormCount();
bool menuTakeoverOn();

}  // namespace skin
