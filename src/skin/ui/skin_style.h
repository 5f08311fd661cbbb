#pragma once
// The kit's takeover of popup menus on Qt. Qt's own QMenu stays the menu, with its loop, keys,
// submenus and mnemonics; the kit only lays its items out and draws it.
//
// SkinStyle is a proxy over the style the application already uses, so every other widget looks
// as before. Its polish of a QMenu, while a skinned form exists and the menu is no form's system
// menu, makes the menu translucent and puts the kit's one menu filter on it. On each opening the
// filter reads the menu's model from its actions and their geometry and paints it once; on paint
// it shows the normal half with the active action's rectangle copied from the highlighted half, so
// moving the highlight copies pixels and draws nothing. The buffers go when the menu closes or goes.

#include <QProxyStyle>
#include <vector>

#include "skin/core/menu_model.h"
#include "skin/ui/menu_paint.h"

class QAction;
class QMenu;

namespace skin {

class SkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes the base style over, as QProxyStyle does.
    explicit SkinStyle(QStyle* base);

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Puts the kit's style over the application's own, once; later calls do nothing. Needs a
// QApplication; without one it does nothing.
void installSkinStyle();

// The menu's model as Qt laid it out: its size and, for each visible action, the text (label and
// shortcut joined by a tab), the state and the rectangle; the icon serves as the check bitmap.
// actions, when given, receives the action of each item.
MenuModel buildMenuModel(const QMenu& menu, std::vector<QAction*>* actions = nullptr);

// The kit watches the menu: it is drawn in the kit's look whenever it opens while a skinned form
// exists.
bool menuWatched(const QMenu* menu);
// The buffers of a menu open in the kit's look now; null for any other.
const MenuBuffers* menuBuffers(const QMenu* menu);
// How many menus have been painted so far, each opening once.
int menuPaintCount();

}  // namespace skin
