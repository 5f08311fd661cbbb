#include "skin/ui/qt_tooltip.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPalette>
#include <QToolTip>

namespace skin {

namespace {

QColor fromColorRef(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// QToolTip reuses its label from one tip to the next, so a tip without colours puts the label's
// own palette back rather than keeping the last tip's.
void applyColours(QLabel& label, const TooltipLook& look) {
    QPalette palette = QToolTip::palette();
    if (look.textColour) {
        palette.setColor(QPalette::ToolTipText, fromColorRef(*look.textColour));
        palette.setColor(QPalette::WindowText, fromColorRef(*look.textColour));
        const QColor back = fromColorRef(look.backgroundColour.value_or(0));
        palette.setColor(QPalette::ToolTipBase, back);
        palette.setColor(QPalette::Window, back);
    }
    label.setPalette(palette);
}

}  // namespace

QLabel* shownTooltipLabel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->objectName() == QLatin1String("qtooltip_label") && label->isVisible())
            return label;
    return nullptr;
}

void QtTooltipDisplay::show(TooltipForm, const std::string& text, const TooltipLook& look) {
    const int autoPop = look.autoPopDelay;
    QToolTip::showText(QCursor::pos(), QString::fromStdString(text), nullptr, QRect(), autoPop > 0 ? autoPop : -1);
    QLabel* label = shownTooltipLabel();
    if (label) applyColours(*label, look);
    const int maxWidth = look.maxWidth;
    if (label && maxWidth > 0 && label->width() > maxWidth) {
        label->setWordWrap(true);
        label->setMaximumWidth(maxWidth);
        label->resize(maxWidth, label->heightForWidth(maxWidth));
    }
}

void QtTooltipDisplay::hide() {
    // Hidden now rather than after QToolTip's fade-out delay: the next tip makes a new label.
    if (QLabel* label = shownTooltipLabel()) label->hide();
}

}  // namespace skin
