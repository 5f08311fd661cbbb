#include "skin/core/kit_state.h"

#include "skin/core/caption_button_model.h"
#include "skin/core/picture_model.h"

namespace skin {

std::unique_ptr<CaptionButtonModel> KindFactory::makeCaptionButton() { return std::make_unique<CaptionButtonModel>(); }

std::unique_ptr<PictureModel> KindFactory::makeIcon() { return std::make_unique<PictureModel>(); }

void RecordingTooltip::attachTo(FormHandle form) {
    (void)form;
    log_.push_back("attach");
}

void RecordingTooltip::removeTool(FormHandle form) {
    (void)form;
    log_.push_back("remove");
}

void RecordingTooltip::setToolRect(FormHandle form) {
    (void)form;
    log_.push_back("rect");
}

void RecordingTooltip::setTip(FormHandle form, const std::string& text) {
    (void)form;
    tip_ = text;
    log_.push_back("tip " + text);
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
