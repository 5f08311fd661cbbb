/*
 * Measures a tool bar's visible buttons by their size hints and the style's metrics, and from that
 * width works out how far the row can be indented and still fit.
 */
#include "partners/ui/tool_bar_row.h"

#include <QAction>
#include <QStyle>

#include <algorithm>

#include "runtime/ui/controls.h"

namespace partners {

namespace {
// Room for the rounding of text widths between the bar's layout and its buttons' hints.
constexpr int kSlack = 8;
}  // namespace

int toolButtonsWidth(const rt::ToolBar& bar) {
    const QStyle* style = bar.style();
    const int spacing = style->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, &bar);
    const int margin = style->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, &bar) +
                       style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &bar);
    int width = 2 * margin + kSlack, shown = 0;
    for (int i = 0; i < bar.itemCount(); ++i) {
        QAction* a = bar.actionAt(i);
        QWidget* button = a && a->isVisible() ? bar.widgetForAction(a) : nullptr;
        // A hidden action, or one without a widget, adds neither width nor spacing.
        if (!button) continue;
        width += button->sizeHint().width();
        ++shown;
    }
    return width + std::max(0, shown - 1) * spacing;
}

int toolBarIndent(const rt::ToolBar& bar, int barWidth, int wanted, int least) {
    // With a bar of 500 and buttons taking 420, a wanted 120 becomes 80; a least of 100 would win
    // over that fit.
    return std::max({0, least, std::min(wanted, barWidth - toolButtonsWidth(bar))});
}

}  // namespace partners
