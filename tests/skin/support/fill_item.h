#pragma once
// A control kind for pixel tests and benchmarks: paints its whole rectangle in one colour into the
// composition through the paint cycle, and fades a new look in from level 0 on its timer the
// standard way.

#include <QColor>

#include "skin/core/skin_item.h"

namespace skin::testing {

class FillItem : public SkinItem {
public:
    explicit FillItem(QColor colour) : colour_(colour) {}

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    // The new look; shown by the next paint.
    void setColour(QColor colour) { colour_ = colour; }
    int fadeLevel = 0;
    int paints = 0;

private:
    QColor colour_;
};

}  // namespace skin::testing
