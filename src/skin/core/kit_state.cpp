/*
 * Holds the kit's shared state in function-local statics, built on first use, and derives the menu
 * takeover switch from the window table's count.
 */
#include "skin/core/kit_state.h"

#include <utility>

#include "skin/core/caption_button_model.h"
#include "skin/core/picture_model.h"

namespace skin {

std::unique_ptr<CaptionButtonModel> KindFactory::makeCaptionButton() { return std::make_unique<CaptionButtonModel>(); }

std::unique_ptr<PictureModel> KindFactory::makeIcon() { return std::make_unique<PictureModel>(); }

KitState& kitState() {
    static KitState state;
    return state;
}

KindFactory& kindFactory() {
    static KindFactory plain;
    KitState& s = kitState();
    // Looked up on every call, so a change of kinds counts from the next call.
    return s.kinds ? *s.kinds : plain;
}

int skinnedFormCount() { return windowTable().count(); }

bool menuTakeoverOn() { return skinnedFormCount() > 0; }

}  // namespace skin
