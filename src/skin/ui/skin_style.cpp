/*
 * Ties the menu takeover's state to Qt's menus. Polishing a QMenu registers it with the takeover
 * and puts one shared event filter on it; from then on the style answers Qt's layout questions for
 * that menu with the kit's sizes. On Show the filter turns the laid-out actions into a model and
 * paints its buffers, on Paint it copies from them, and on Hide or destruction it lets them go.
 * The same takeover state decides in both the style and the filter, so layout and picture stay in
 * step.
 */
#include "skin/ui/skin_style.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>
#include <map>
#include <memory>

#include "skin/core/menu_takeover.h"
#include "skin/ui/form_adaptor.h"
#include "skin/ui/image_class.h"
#include "skin/ui/kit.h"

namespace skin {

namespace {

// The address is used as an identity only, so a QObject is enough, even one whose QMenu part is
// already destroyed.
MenuHandle handleOf(const QObject* menu) { return menu; }

// Qt's own switches for this application only; the desktop's settings stay as they are.
// A menu effect's own setting. Qt answers false for every effect while the general switch is off,
// so reading it then and writing it back later would lose the setting for good.
bool ownEffectSetting(Qt::UIEffect effect) {
    if (QApplication::isEffectEnabled(Qt::UI_General)) return QApplication::isEffectEnabled(effect);
    // The general switch is on only for the one read between these two calls, and is put back off
    // before returning.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    const bool on = QApplication::isEffectEnabled(effect);
    QApplication::setEffectEnabled(Qt::UI_General, false);
    return on;
}

class QtMenuEffects : public MenuEffects {
public:
    bool animateEnabled() const override { return ownEffectSetting(Qt::UI_AnimateMenu); }
    bool fadeEnabled() const override { return ownEffectSetting(Qt::UI_FadeMenu); }
    void setAnimateEnabled(bool on) override { QApplication::setEffectEnabled(Qt::UI_AnimateMenu, on); }
    void setFadeEnabled(bool on) override { QApplication::setEffectEnabled(Qt::UI_FadeMenu, on); }
};

// The one filter on every watched menu.
class MenuFilter : public QObject {
public:
    void watch(QMenu* menu) {
        menu->installEventFilter(this);
        forgetOnDestroy(menu);
    }
    // Also used without the filter, for a menu handed back at polish: its takeover state must
    // still end with it, or a later menu at the same address would be taken for it.
    void forgetOnDestroy(QMenu* menu) {
        connect(menu, &QObject::destroyed, this, [this](QObject* gone) {
            menuTakeover().destroy(handleOf(gone));
            open_.erase(gone);
        });
    }
    // The pointer leads into the map's entry, so it is good only until the menu hides or is
    // destroyed; callers should not keep it.
    const MenuBuffers* buffers(const QObject* menu) const {
        auto it = open_.find(menu);
        return it == open_.end() ? nullptr : &it->second.buffers;
    }
    int paints = 0;

protected:
    // Only the paint of a menu with buffers is consumed. Show and Hide go on to the menu, which
    // still has its own work to do for them.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        switch (event->type()) {
        case QEvent::Show:
            // The filter runs before the menu handles Show and before its first paint, so the
            // buffers are ready when Paint arrives.
            if (menuTakeover().open(handleOf(menu))) takeOver(*menu);
            return false;
        case QEvent::Hide:
            if (menuTakeover().close(handleOf(menu))) open_.erase(menu);
            return false;
        case QEvent::Paint: {
            auto it = open_.find(menu);
            // Without an entry the takeover did not claim this opening, and the menu draws itself.
            if (it == open_.end()) return false;
            present(*menu, it->second, static_cast<QPaintEvent*>(event)->region());
            return true;
        }
        default:
            return false;
        }
    }

private:
    // The two lists run in step with the model's items, so one index finds an item's action and
    // rectangle. An action deleted while the menu is open turns its QPointer null and keeps its
    // place, so later indices do not shift.
    struct OpenMenu {
        MenuBuffers buffers;
        std::vector<QPointer<QAction>> actions;  // the action of each item
        std::vector<QRect> rects;
    };

    void takeOver(QMenu& menu) {
        std::vector<QAction*> actions;
        const MenuModel model = buildMenuModel(menu, &actions);
        // An entry left from an earlier opening is reused, so both lists below are replaced rather
        // than added to.
        OpenMenu& open = open_[&menu];
        // The same font that polish gives the menu, so the text is painted in the size its
        // rectangles were laid out for.
        const QFont font = kit().defaultFont.value_or(menu.font());
        open.buffers = paintMenu(model, font);
        ++paints;
        open.actions.assign(actions.begin(), actions.end());
        open.rects.clear();
        for (const MenuItem& item : model.items)
            open.rects.emplace_back(static_cast<int>(item.rect.left), static_cast<int>(item.rect.top),
                                    static_cast<int>(item.rect.width), static_cast<int>(item.rect.height));
    }

    // The highlight follows the menu's active action by two copies out of the double buffer.
    void present(QMenu& menu, OpenMenu& open, const QRegion& region) {
        // Stays -1 when no action is active or the active one is not among the items, such as a
        // widget action; the rectangle passed on is then empty. With the second item active it is
        // 1 and rects[1] is used.
        int active = -1;
        for (std::size_t i = 0; i < open.actions.size(); ++i)
            if (open.actions[i] && open.actions[i] == menu.activeAction()) active = static_cast<int>(i);
        // The shown image changes only when select answers true; other repaints copy it as it
        // stands.
        if (menuTakeover().select(handleOf(&menu), active))
            showMenuItem(open.buffers, active < 0 ? QRect() : open.rects[static_cast<std::size_t>(active)]);
        QPainter p(&menu);
        p.setClipRegion(region);
        // Source replaces the window's pixels, alpha included, where the default mode would blend
        // the picture with what is already there.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, open.buffers.shown);
    }

    std::map<const QObject*, OpenMenu> open_;
};

MenuFilter& menuFilter() {
    static MenuFilter* filter = new MenuFilter;  // lives as long as the menus it serves
    return *filter;
}

// Qt may ask a style without naming a widget; null answers false, and so the base style decides.
bool watchedMenu(const QWidget* widget) {
    return widget && qobject_cast<const QMenu*>(widget) &&
           menuTakeover().state(handleOf(widget)) != MenuState::Gone &&
           menuTakeover().state(handleOf(widget)) != MenuState::HandedBack;
}

}  // namespace

SkinStyle::SkinStyle(QStyle* base) : QProxyStyle(base) {}

void SkinStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    auto* menu = qobject_cast<QMenu*>(widget);
    if (!menu) return;
    const bool systemMenu = menu->property(FormAdaptor::kSystemMenuName).toBool();
    // Read before subclass can change it. Gone before and HandedBack after means this very call
    // handed the menu back, so a repeated polish does not connect to destroyed again.
    const MenuState before = menuTakeover().state(handleOf(menu));
    const bool watch = menuTakeover().subclass(handleOf(menu), systemMenu);
    if (watch) {
        menu->setAttribute(Qt::WA_TranslucentBackground, true);
        // Laid out in the font it is drawn in.
        if (kit().defaultFont) menu->setFont(*kit().defaultFont);
        menuFilter().watch(menu);
    } else if (before == MenuState::Gone && menuTakeover().state(handleOf(menu)) == MenuState::HandedBack) {
        menuFilter().forgetOnDestroy(menu);
    }
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    // The base style is not asked for these items: Qt's measured text goes into the kit's own size
    // rule, and the geometry read back later by buildMenuModel follows from it.
    if (type == CT_MenuItem && watchedMenu(widget)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            MenuItemContents contents;
            contents.separator = item->menuItemType == QStyleOptionMenuItem::Separator;
            contents.labelWidth = size.width();
            contents.textHeight = size.height();
            // A tab parts the label from the shortcut, as in the text buildMenuModel puts
            // together.
            contents.hasShortcut = item->text.contains(QLatin1Char('\t'));
            const MenuItemSize s = menuItemSize(contents);
            return {s.width, s.height};
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (watchedMenu(widget)) {
        switch (metric) {
        case PM_MenuPanelWidth: return kMenuFrameWidth;
        case PM_MenuHMargin: return 0;
        case PM_MenuVMargin: return kMenuVerticalMargin;
        default: break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int SkinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    // The kit's picture is the menu's whole look: no mask cuts it.
    if (hint == SH_Menu_Mask && watchedMenu(widget)) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void installSkinStyle() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Static, so the pointer given to the takeover stays good after this function returns.
    static QtMenuEffects effects;
    menuTakeover().setEffects(&effects);
    // A menu is made ready when it is first shown, or when the window it belongs to is: the main
    // window's menus are, before its kit surface exists. Each menu opened while a skinned form
    // exists is the kit's, so those made ready meanwhile are taken on as the takeover starts.
    menuTakeover().setOnStarted([] {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* menu = qobject_cast<QMenu*>(w);
            // A menu not yet polished will reach polish by itself, and any state but Gone means
            // the takeover has already dealt with it. Visible menus are left out, as their Show
            // has passed.
            if (menu && menu->testAttribute(Qt::WA_WState_Polished) && !menu->isVisible() &&
                menuTakeover().state(handleOf(menu)) == MenuState::Gone)
                menu->style()->polish(menu);
        }
    });
    // Keeps a second call from stacking one proxy on another.
    if (qobject_cast<SkinStyle*>(QApplication::style())) return;
    // The new proxy takes ownership of the style used so far and forwards to it.
    QApplication::setStyle(new SkinStyle(QApplication::style()));
}

// The menu must be laid out already, since sizes and rectangles are read from it in its own
// coordinates. Skipped actions enter neither the items nor the actions list, which keeps the
// indices of both equal when the caller passes an empty list.
MenuModel buildMenuModel(const QMenu& menu, std::vector<QAction*>* actions) {
    MenuModel model;
    model.width = menu.width();
    model.height = menu.height();
    for (QAction* a : menu.actions()) {
        const QRect r = menu.actionGeometry(a);
        // A widget action draws itself over the menu.
        if (!a->isVisible() || r.isEmpty() || qobject_cast<QWidgetAction*>(a)) continue;
        MenuItem item;
        if (!a->isSeparator()) {
            QString text = a->text();
            // A tab already in the text wins over the action's own shortcut. Otherwise Save with
            // Ctrl+S becomes Save, a tab, Ctrl+S.
            if (!text.contains(QLatin1Char('\t')) && !a->shortcut().isEmpty())
                text += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::NativeText);
            item.text = text.toStdString();
        }
        item.grayed = !a->isEnabled();
        item.checked = a->isCheckable() && a->isChecked();
        item.isDefault = menu.defaultAction() == a;
        item.submenu = a->menu() != nullptr;
        if (!a->icon().isNull() && a->isIconVisibleInMenu()) {
            auto bitmap = std::make_shared<ImageClass>();
            // An icon that fails to load leaves the item without a bitmap.
            if (bitmap->loadFromImage(a->icon().pixmap(QSize(16, 16)).toImage())) item.checkBitmap = bitmap;
        }
        item.rect = {static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.width()),
                     static_cast<float>(r.height())};
        model.items.push_back(std::move(item));
        if (actions) actions->push_back(a);
    }
    return model;
}

bool menuWatched(const QMenu* menu) { return watchedMenu(menu); }

const MenuBuffers* menuBuffers(const QMenu* menu) { return menuFilter().buffers(menu); }

int menuPaintCount() { return menuFilter().paints; }

}  // namespace skin
