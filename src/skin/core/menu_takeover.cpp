/*
 * Keeps a state per menu handle and switches the application's menu effects with the number of
 * skinned forms. A menu enters through subclass, then moves between Subclassed and TakenOver with
 * open and close until destroy drops its entry. The bool results tell the caller when to watch a
 * menu, paint it or release its buffers, since none are held here.
 */
#include "skin/core/menu_takeover.h"

#include "skin/core/kit_state.h"

namespace skin {

bool MenuTakeover::subclass(MenuHandle menu, bool systemMenu) {
    // Handed-back menus are found here too, so one stays handed back until destroy erases its
    // entry.
    if (!menu || menus_.count(menu)) return false;
    if (!menuTakeoverOn()) return false;
    menus_[menu].state = systemMenu ? MenuState::HandedBack : MenuState::Subclassed;
    return !systemMenu;
}

bool MenuTakeover::open(MenuHandle menu) {
    auto it = menus_.find(menu);
    // Requiring Subclassed turns away both a menu already open and a handed-back one.
    if (it == menus_.end() || it->second.state != MenuState::Subclassed || !menuTakeoverOn()) return false;
    it->second.state = MenuState::TakenOver;
    it->second.hotItem = -1;
    return true;
}

bool MenuTakeover::close(MenuHandle menu) {
    auto it = menus_.find(menu);
    if (it == menus_.end() || it->second.state != MenuState::TakenOver) return false;
    it->second.state = MenuState::Subclassed;
    it->second.hotItem = -1;
    return true;
}

bool MenuTakeover::destroy(MenuHandle menu) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return false;
    // Read before the erase, which invalidates the iterator. After a close this is false, as the
    // buffers went then.
    const bool hadBuffers = it->second.state == MenuState::TakenOver;
    menus_.erase(it);
    return hadBuffers;
}

bool MenuTakeover::select(MenuHandle menu, int item) {
    auto it = menus_.find(menu);
    if (it == menus_.end() || it->second.state != MenuState::TakenOver) return false;
    if (item < -1) item = -1;
    // An unchanged highlight answers false; values below -1 were folded into -1 above, so they
    // compare equal to no highlight.
    if (it->second.hotItem == item) return false;
    it->second.hotItem = item;
    return true;
}

MenuState MenuTakeover::state(MenuHandle menu) const {
    auto it = menus_.find(menu);
    return it == menus_.end() ? MenuState::Gone : it->second.state;
}

int MenuTakeover::hotItem(MenuHandle menu) const {
    auto it = menus_.find(menu);
    return it == menus_.end() || it->second.state != MenuState::TakenOver ? -1 : it->second.hotItem;
}

int MenuTakeover::takenOverCount() const {
    int n = 0;
    for (const auto& [menu, entry] : menus_)
        if (entry.state == MenuState::TakenOver) ++n;
    return n;
}

void MenuTakeover::formOpened(int formsNow) {
    if (formsNow < 1) return;
    // Tried at each opening, so effects set after the first form are still switched off by a later
    // one.
    switchEffectsOff();
    if (formsNow == 1 && started_) started_();
}

void MenuTakeover::formClosed(int formsNow) {
    if (formsNow <= 0) restoreEffects();
}

void MenuTakeover::switchEffectsOff() {
    // With values already saved, a second pass would record the switched-off state as the one to
    // restore.
    if (!effects_ || saved_) return;
    saved_ = SavedEffects{effects_->animateEnabled(), effects_->fadeEnabled()};
    effects_->setFadeEnabled(false);
    effects_->setAnimateEnabled(false);
}

void MenuTakeover::restoreEffects() {
    if (!saved_) return;
    const SavedEffects was = *saved_;
    // Emptied so that the next form to open saves the settings afresh.
    saved_.reset();
    if (!effects_) return;
    // Fade first: turning fade on turns animation on with it, which the second call then settles.
    effects_->setFadeEnabled(was.fade);
    effects_->setAnimateEnabled(was.animate);
}

MenuTakeover& menuTakeover() {
    static MenuTakeover takeover;
    return takeover;
}

}  // namespace skin
