#include "skin/core/kit_state.h"

#include <utility>

#include "skin/core/caption_button_model.h"
#include "skin/core/picture_model.h"

namespace skin {

std::unique_ptr<CaptionButtonModel> KindFactory::makeCaptionButton() { return std::make_unique<CaptionButtonModel>(); }

std::unique_ptr<PictureModel> KindFactory::makeIcon() { return std::make_unique<PictureModel>(); }

void RecordingTooltip::record(FormHandle form, std::string call) {
    lastForm_ = form;
    lastCall_ = std::move(call);
}

void RecordingTooltip::attachTo(FormHandle form) { record(form, "attach"); }

void RecordingTooltip::removeTool(FormHandle form) { record(form, "remove"); }

void RecordingTooltip::setToolRect(FormHandle form) { record(form, "rect"); }

void RecordingTooltip::setTip(FormHandle form, const std::string& text) {
    tip_ = text;
    record(form, "tip " + text);
}

KitState& kitState() {
    static KitState state;
    return state;
}

KindFactory& kindFactory() {
    static KindFactory plain;
    KitState& s = kitState();
    return s.kinds ? *s.kinds : plain;
}

int skinnedFormCount() { return windowTable().count(); }

bool menuTakeoverOn() { return skinnedFormCount() > 0; }

}  // namespace skin
