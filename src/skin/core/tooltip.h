#pragma once
// The kit's one tooltip. Each skinned form has its own tip state: the text of the control the
// pointer is over and, while the show delay runs, when that text is to show. The delay runs on the
// kit's timer service; the showing itself is a display the ui puts in (QToolTip), so the rules run
// on the manual clock with a recording display.
//
// Title, icon, colours and delays are kept as plain values that the display is handed with each
// tip it shows.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace skin {

using TooltipForm = const void*;

inline constexpr int kTooltipInitialDelay = 500;  // ms from entering a control to its tip
inline constexpr int kTooltipMaxWidth = 1024;
// A tip's text is held as ANSI text of at most this many bytes (GBK); a longer one is cut on a
// character boundary.
inline constexpr int kTooltipMaxTextBytes = 259;

struct TooltipLook {
    std::string title;                            // "" for none
    std::uint32_t icon = 0;                       // 0 none, 1 information, 2 warning, 3 error
    std::optional<std::uint32_t> textColour;      // 0x00BBGGRR; the display's own when not given
    std::optional<std::uint32_t> backgroundColour;
    int initialDelay = kTooltipInitialDelay;
    int autoPopDelay = 0;                         // 0: the display's own
    int maxWidth = kTooltipMaxWidth;
};

class TooltipDisplay {
public:
    virtual ~TooltipDisplay() = default;
    // Shows text (UTF-8) at the pointer in the look's colours (the display's own where the look
    // has none), wrapped to at most look.maxWidth pixels, for look.autoPopDelay ms (0: its own).
    virtual void show(TooltipForm form, const std::string& text, const TooltipLook& look) = 0;
    virtual void hide() = 0;
};

// The text a tip holds: text cut to kTooltipMaxTextBytes GBK bytes.
std::string tooltipText(const std::string& text);

class TooltipClass {
public:
    // A form is skinned: it gets its tip state, with no text.
    void attachTo(TooltipForm form);
    // The form moved, was resized or the pointer came in: it is the form recorded last.
    void setToolRect(TooltipForm form);
    // The form goes: its tip state goes with it, whichever form was recorded last.
    void removeTool(TooltipForm form);
    // The tip of the control the pointer entered, or "" when it left one or is over none: a shown
    // tip hides, and a text shows after the initial delay. Answers 1 when there was nothing to do
    // (no text, no title and none set before), else 0.
    int setTip(TooltipForm form, const std::string& text, const std::string& title = "");
    // Changes the text without hiding the tip or restarting the delay; a shown tip shows the new text.
    int updateTip(TooltipForm form, const std::string& text, const std::string& title = "");

    void setInitialDelay(int ms) { look_.initialDelay = ms; }
    void setAutoPopDelay(int ms) { look_.autoPopDelay = ms; }
    void setTitle(const std::string& title, std::uint32_t icon = 0);
    // The background is black when only the text colour is given; nothing changes without one.
    void setColours(std::optional<std::uint32_t> textColour, std::optional<std::uint32_t> backgroundColour = {});
    const TooltipLook& look() const { return look_; }

    // The form's tip text, "" for none or a form without tip state.
    std::string tip(TooltipForm form) const;
    // When the form's tip is to show, on the timer service's clock; nothing unless it waits.
    std::optional<std::int64_t> pendingShowAt(TooltipForm form) const;
    bool hasForm(TooltipForm form) const { return forms_.count(form) > 0; }
    // The form whose tip is shown now, null for none.
    TooltipForm shownForm() const { return shown_; }

    // The last call: "attach", "remove", "rect" or "tip " and its text; "" before any.
    const std::string& lastCall() const { return lastCall_; }
    // The form the last call named, null before any.
    TooltipForm lastForm() const { return lastForm_; }

    void setDisplay(TooltipDisplay* display) { display_ = display; }

private:
    struct FormTip {
        std::string text;
        std::optional<std::int64_t> showAt;
    };
    void record(TooltipForm form, std::string call);
    void hideShown();
    void cancelPending(TooltipForm form, FormTip& entry);
    void showNow(TooltipForm form);

    std::map<TooltipForm, FormTip> forms_;
    TooltipLook look_;
    TooltipForm shown_ = nullptr;
    TooltipDisplay* display_ = nullptr;
    std::string lastCall_;
    TooltipForm lastForm_ = nullptr;
};

}  // namespace skin
