#pragma once
// What the kit keeps once for all skinned forms, besides the window table and its timers: the
// tooltip (recording what it is told until the kit draws its own), the makers of the two kinds a
// form makes itself, and the count of skinned forms that keeps the menu takeover on.

#include <memory>
#include <string>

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

// The kit's one tooltip, as a record of what it was last told. It is told something on every move,
// size and hover change for as long as the program runs, so it keeps the last call only.
class RecordingTooltip {
public:
    void attachTo(FormHandle form);
    void removeTool(FormHandle form);
    void setToolRect(FormHandle form);
    void setTip(FormHandle form, const std::string& text);
    // The last call: "attach", "remove", "rect" or "tip " and its text; "" before any.
    const std::string& lastCall() const { return lastCall_; }
    // The form the last call named, null before any.
    FormHandle lastForm() const { return lastForm_; }
    // The tip now set on the form, "" for none.
    std::string tip() const { return tip_; }

private:
    void record(FormHandle form, std::string call);
    std::string lastCall_;
    FormHandle lastForm_ = nullptr;
    std::string tip_;
};

struct KitState {
    RecordingTooltip tooltip;
    KindFactory* kinds = nullptr;  // null: the core's makers
};

KitState& kitState();
KindFactory& kindFactory();

// The number of skinned forms open now; the kit takes over popup menus while it is above 0.
int skinnedFormCount();
bool menuTakeoverOn();

}  // namespace skin
