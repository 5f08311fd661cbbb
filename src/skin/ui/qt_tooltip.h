#pragma once
// The kit's tooltip shown with QToolTip: at the pointer, in the tooltip's colours when it has
// them, wrapped to at most the width asked for, and hidden at once when the tip is cleared.

#include "skin/core/tooltip.h"

class QLabel;

namespace skin {

class QtTooltipDisplay : public TooltipDisplay {
public:
    void show(TooltipForm form, const std::string& text, const TooltipLook& look) override;
    void hide() override;
};

// The label QToolTip shows now; null when none is shown.
QLabel* shownTooltipLabel();

}  // namespace skin
