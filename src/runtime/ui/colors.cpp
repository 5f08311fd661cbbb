/*
 * Converts Windows colour integers to QColor and back, with an invalid QColor standing for the
 * control's default in both directions.
 */
#include "runtime/ui/colors.h"

namespace rt {

QColor toQColor(int bgr) {
    if (isDefaultColor(bgr))
        return QColor();
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QColor toQColor(int bgr, const QColor& fallback) {
    return isDefaultColor(bgr) ? fallback : toQColor(bgr);
}

int fromQColor(const QColor& color) {
    if (!color.isValid())
        return kDefaultColor;
    // Alpha is dropped, as the integer has no room for it.
    return rgb(color.red(), color.green(), color.blue());
}

}  // namespace rt
