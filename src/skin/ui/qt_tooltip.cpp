#include "skin/ui/qt_tooltip.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QToolTip>

#include "skin/core/kit_state.h"

namespace skin {

QLabel* shownTooltipLabel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->objectName() == QLatin1String("qtooltip_label") && label->isVisible())
            return label;
    return nullptr;
}

void QtTooltipDisplay::show(TooltipForm, const std::string& text, int maxWidth) {
    const int autoPop = kitState().tooltip.look().autoPopDelay;
    QToolTip::showText(QCursor::pos(), QString::fromStdString(text), nullptr, QRect(), autoPop > 0 ? autoPop : -1);
    QLabel* label = shownTooltipLabel();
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
