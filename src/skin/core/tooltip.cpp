/*
 * Keeps a tip text for each form and decides when the one display shows or hides it. setTip hides
 * what is shown, stores the cut text and starts a timer; when that fires, showNow hands the stored
 * text and the look to the display. updateTip changes the text in place and leaves a running timer
 * alone. The look is shared by the forms, so a title passed for one form also goes with a tip
 * still waiting on another.
 */
#include "skin/core/tooltip.h"

#include <utility>

#include "runtime/data/text_helpers.h"
#include "skin/core/timer_service.h"
#include "skin/core/window_table.h"

namespace skin {

namespace {

constexpr int kTooltipShowTimer = 1;

}  // namespace

std::string tooltipText(const std::string& text) {
    if (static_cast<int>(text.size()) <= kTooltipMaxTextBytes) return text;  // UTF-8 is never shorter than GBK
    return rt::gbkLength(text) <= kTooltipMaxTextBytes ? text : rt::gbkLeft(text, kTooltipMaxTextBytes);
}

void TooltipClass::record(TooltipForm form, std::string call) {
    lastForm_ = form;
    lastCall_ = std::move(call);
}

void TooltipClass::attachTo(TooltipForm form) {
    // Attaching a form twice keeps the text it already has, since try_emplace leaves an existing
    // entry alone.
    forms_.try_emplace(form);
    record(form, "attach");
}

void TooltipClass::setToolRect(TooltipForm form) { record(form, "rect"); }

void TooltipClass::removeTool(TooltipForm form) {
    record(form, "remove");
    auto it = forms_.find(form);
    if (it == forms_.end()) return;
    // This has to come before the erase, because cancelPending writes into the entry.
    cancelPending(form, it->second);
    if (shown_ == form) hideShown();
    forms_.erase(it);
}

void TooltipClass::hideShown() {
    if (!shown_) return;
    shown_ = nullptr;
    if (display_) display_->hide();
}

void TooltipClass::cancelPending(TooltipForm form, FormTip& entry) {
    entry.showAt.reset();
    if (TimerService* timers = windowTable().timers()) timers->kill({form, this, kTooltipShowTimer});
}

void TooltipClass::showNow(TooltipForm form) {
    auto it = forms_.find(form);
    // The text is read when the delay ends, not when it began, so a change made by updateTip in
    // between is what shows.
    if (it == forms_.end() || it->second.text.empty()) return;
    it->second.showAt.reset();
    shown_ = form;
    if (display_) display_->show(form, it->second.text, look_);
}

int TooltipClass::setTip(TooltipForm form, const std::string& fullText, const std::string& title) {
    // Tested before forms_[form] below can create an entry, so a call with nothing to do leaves no
    // state and no record behind.
    if (fullText.empty() && title.empty() && tip(form).empty()) return 1;
    const std::string text = tooltipText(fullText);
    FormTip& entry = forms_[form];
    record(form, "tip " + text);
    // Hides the tip of whichever form is shown, not only this form's.
    hideShown();
    cancelPending(form, entry);
    look_.title = title;
    entry.text = text;
    if (text.empty()) return 0;
    TimerService* timers = windowTable().timers();
    if (!timers) {
        showNow(form);
        return 0;
    }
    // With the clock at 2000 and the default delay of 500, the tip is due at 2500.
    entry.showAt = timers->now() + look_.initialDelay;
    timers->start(
        {form, this, kTooltipShowTimer},
        [this, form] {
            if (TimerService* t = windowTable().timers()) t->kill({form, this, kTooltipShowTimer});
            showNow(form);
        },
        look_.initialDelay);
    return 0;
}

int TooltipClass::updateTip(TooltipForm form, const std::string& fullText, const std::string& title) {
    if (fullText.empty() && title.empty() && tip(form).empty()) return 1;
    const std::string text = tooltipText(fullText);
    FormTip& entry = forms_[form];
    look_.title = title;
    entry.text = text;
    // A tip that is still waiting needs nothing more here: its timer will pick up the new text.
    if (shown_ == form) {
        if (text.empty())
            hideShown();
        else if (display_)
            display_->show(form, text, look_);
    }
    return 0;
}

void TooltipClass::setTitle(const std::string& title, std::uint32_t icon) {
    look_.title = title;
    look_.icon = icon;
}

void TooltipClass::setColours(std::optional<std::uint32_t> textColour, std::optional<std::uint32_t> backgroundColour) {
    if (!textColour) return;
    look_.textColour = textColour;
    look_.backgroundColour = backgroundColour.value_or(0);
}

std::string TooltipClass::tip(TooltipForm form) const {
    auto it = forms_.find(form);
    return it == forms_.end() ? std::string() : it->second.text;
}

std::optional<std::int64_t> TooltipClass::pendingShowAt(TooltipForm form) const {
    auto it = forms_.find(form);
    return it == forms_.end() ? std::nullopt : it->second.showAt;
}

}  // namespace skin
