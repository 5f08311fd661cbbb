#pragma once
// The kit's one takeover of popup menus: which menus it holds and in what state, and the
// application's menu effects, which are off while any skinned form exists.
//
// A menu is subclassed once, when it is first made ready while a skinned form exists and it is not
// a form's system menu. Each time it opens while a skinned form exists it is taken over: its model
// is read and painted once into buffers that live until it closes. Each time it closes or goes its
// buffers go with it. A menu opened while no skinned form exists is shown plain.

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace skin {

using MenuHandle = const void*;

enum class MenuState {
    Gone,         // not held (never seen, or destroyed)
    Subclassed,   // the kit watches it; closed, or open in the plain look
    HandedBack,   // a form's system menu: left to its own look for good
    TakenOver,    // open in the kit's look, its buffers painted
};

// The application's own menu effects (never the desktop's settings).
class MenuEffects {
public:
    virtual ~MenuEffects() = default;
    virtual bool animateEnabled() const = 0;
    virtual bool fadeEnabled() const = 0;
    virtual void setAnimateEnabled(bool on) = 0;
    virtual void setFadeEnabled(bool on) = 0;
};

class MenuTakeover {
public:
    // The menu is being made ready. True when the kit is to watch it from now on: the takeover is
    // on, it is no system menu and it is not watched already (so no menu is subclassed twice).
    bool subclass(MenuHandle menu, bool systemMenu);
    // The menu opens. True when it is to be painted now: it is watched, closed, and a skinned form
    // exists. An open menu told again keeps its buffers.
    bool open(MenuHandle menu);
    // The menu closes: true when it had buffers, which go now.
    bool close(MenuHandle menu);
    // The menu is destroyed, open or not: true when it had buffers.
    bool destroy(MenuHandle menu);
    // The highlight moves to item (-1 none): true when a taken-over menu shows another item now.
    bool select(MenuHandle menu, int item);

    MenuState state(MenuHandle menu) const;
    // The item shown highlighted, -1 for none (and for a menu not taken over).
    int hotItem(MenuHandle menu) const;
    // Menus open in the kit's look now.
    int takenOverCount() const;

    // Skinned forms come and go: the first switches the effects off, keeping what they were, and
    // runs the started hook; the last one's close puts the effects back.
    void formOpened(int formsNow);
    void formClosed(int formsNow);
    // Run as the takeover goes on, for menus made ready while it was off.
    void setOnStarted(std::function<void()> started) { started_ = std::move(started); }
    void setEffects(MenuEffects* effects) { effects_ = effects; }
    MenuEffects* effects() const { return effects_; }

private:
    struct Entry {
        MenuState state = MenuState::Subclassed;
        int hotItem = -1;
    };
    struct SavedEffects {
        bool animate = false;
        bool fade = false;
    };
    void switchEffectsOff();
    void restoreEffects();

    std::map<MenuHandle, Entry> menus_;
    MenuEffects* effects_ = nullptr;
    std::optional<SavedEffects> saved_;
    std::function<void()> started_;
};

MenuTakeover& menuTakeover();

}  // namespace skin
