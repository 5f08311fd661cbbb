#pragma once
// The plain rules of the kit's label and button kinds (text button, image button, styled button):
// their look tables, the image button's layout, the filter that keeps a stream of mouse messages
// from repainting a button more than once, the text button's defaults and caption rules, and the
// font a control asks for. The kinds themselves draw on Qt in skin/ui/kinds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skin/core/geometry.h"

namespace skin {

class SkinItem;
class SkinWindow;

// ---- Looks -----------------------------------------------------------------------------------

// The four ARGB colours one look paints with: the outer outline, the inner outline and the
// vertical fill from top to bottom.
struct LookColours {
    std::uint32_t outer = 0;
    std::uint32_t inner = 0;
    std::uint32_t fillTop = 0;
    std::uint32_t fillBottom = 0;
    bool operator==(const LookColours&) const = default;
};

// One row of the image button's look table. Colours are 0x00BBGGRR, each with its alpha.
struct ImageButtonLook {
    std::uint32_t outerColour;
    int outerAlpha;
    std::uint32_t innerColour;
    int innerAlpha;
    std::uint32_t gradientColour;
    int topAlpha;
    int bottomAlpha;
};

enum class ImageButtonRow { Disabled = 0, FramedNormal = 1, Normal = 2, Hover = 3, Pressed = 4 };

// The normal row is fully transparent: a tile at rest shows only its picture and caption.
inline constexpr std::array<ImageButtonLook, 5> imageButtonLooks{{
    {0x000000, 20, 0xFFFFFF, 50, 0xECECEC, 100, 100},  // disabled
    {0x000000, 80, 0xFFFFFF, 120, 0xFFFFFF, 80, 20},   // framed normal
    {0x000000, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0},        // normal
    {0x000000, 80, 0xFFFFFF, 120, 0xFFFFFF, 100, 10},  // hover
    {0x000000, 80, 0xFFFFFF, 80, 0xFFFFFF, 10, 120},   // pressed
}};

const ImageButtonLook& imageButtonLook(ImageButtonRow row);
LookColours lookColours(const ImageButtonLook& look);
// The level a paint of the row starts its fade at: the further the look is from the one before,
// the lower it starts.
int imageButtonFadeStart(ImageButtonRow row);
// The row a paint message draws: disabled whatever the message, else by message (15 normal or
// framed normal, 512 hover, 513 and 514 pressed).
ImageButtonRow imageButtonRow(int message, bool disabled, bool alternateColours);

// One look of the styled button; its fill always starts at light grey at the top.
struct StyledButtonLook {
    std::uint32_t frameColour;
    int frameAlpha;
    std::uint32_t innerColour;
    int innerAlpha;
    std::uint32_t fillEndColour;
    int fillStartAlpha;
    int fillEndAlpha;
};

inline constexpr std::uint32_t kStyledFillStartColour = 0xECECEC;

inline constexpr StyledButtonLook disabledLook{0x000000, 50, 0xFFFFFF, 100, 0xECECEC, 100, 100};
inline constexpr StyledButtonLook focusedLook{0xC06000, 110, 0xFFFFFF, 100, 0xEBD39E, 220, 130};
inline constexpr StyledButtonLook normalLook{0x000000, 80, 0xFFFFFF, 100, 0xECECEC, 220, 30};
inline constexpr StyledButtonLook hoverLook{0xC06000, 170, 0xFFFFFF, 130, 0xEBD39E, 220, 170};
inline constexpr StyledButtonLook pressedLook{0x000000, 80, 0xFFFFFF, 200, 0xECECEC, 50, 250};

LookColours lookColours(const StyledButtonLook& look);

// What a styled button draws for a message: the look, the caption colour (ARGB), the fade start
// and whether the caption moves a pixel right and down.
struct StyledButtonChoice {
    const StyledButtonLook* look = &normalLook;
    std::uint32_t textColour = 0;
    int fadeStart = 0;
    bool shifted = false;
};
StyledButtonChoice styledButtonChoice(int message, bool disabled, bool focused, std::uint32_t textColour);

// The caption colour of a disabled styled button.
std::uint32_t styledDisabledTextColour();

// ---- The mouse-message filter ------------------------------------------------------------------

// True when a look message is to be ignored: a mouse message (512, 513, 514) to a disabled control
// that would show itself, a repeat of the message last drawn, or a move over the control the form
// holds pressed. A paint message (15) is never dropped.
bool dropsLookMessage(int message, int lastMessage, bool disabled, int present, bool isPressedControl);

// ---- Image-button layout -----------------------------------------------------------------------

struct ImageButtonLayout {
    RectF frame;
    RectF image;
    RectF text;
    bool operator==(const ImageButtonLayout&) const = default;
};

// The outlines cover the control's rectangle; picture and caption share its whole pixels inset by
// 4, the picture above (vertical) or left of the caption at the size measured when the control
// was made. A control without a picture gives the caption the whole inset. Pressed moves picture
// and caption a pixel right and down, not the outlines.
ImageButtonLayout imageButtonLayout(const RectF& bounds, bool hasImage, bool vertical, int imageWidth,
                                    int imageHeight, bool pressed);

// ---- Text button -------------------------------------------------------------------------------

inline constexpr int kTextButtonTextAlpha = 230;
inline constexpr int kTextButtonAlignment = 3;  // left, centred vertically
inline constexpr int kNoGradient = -1;
// A gradient colour of -1 stands for fully transparent black, not for opaque white.
inline constexpr std::uint32_t kTransparentMark = 0xFFFFFFFFu;

std::uint32_t textButtonDefaultColour();
std::uint32_t gradientColourOf(std::uint32_t colour);
// The caption's box: the rectangle inset by 2 on every side.
RectF textButtonTextRect(const RectF& bounds);
// A text button's caption takes "\r\n" as one line break.
std::string textButtonLines(std::string_view caption);

// White on a dark background, black on a light one, keeping the colour's alpha.
std::uint32_t autoTextColourFor(std::uint32_t current, bool darkBackground);

// ---- Fonts, captions and fades shared by the kinds -----------------------------------------------

// The font a control asks for: nothing (the kit's default font) when none of face, size and style
// is given; else the face given or the system face, the size in pixels (12) and the style (0).
struct ControlFontChoice {
    std::string face;
    float size = 12.0f;
    int style = 0;
    bool operator==(const ControlFontChoice&) const = default;
};
std::optional<ControlFontChoice> controlFontChoice(const std::optional<std::string>& face,
                                                   std::optional<float> size, std::optional<int> style,
                                                   const std::string& systemFace);

// Registers the caption's "&" key with the control's form; false (and nothing sent) for a caption
// without "&" or a control not on a form, so the key of an earlier caption stays.
bool registerCaptionAccelerator(const SkinItem& control, std::string_view caption);

// Dark when the three samples of the rectangle on the form's background are all dark.
bool windowBackgroundIsDark(int windowIndex, const RectF& rect);

// What a fading button makes of an item message: a tick steps its fade, leaving the form stops
// it; Draw when the message asks for a look now (one the filter lets through), Leave when the
// control is to let go of what it holds.
enum class LookStep { None, Leave, Draw };
LookStep lookButtonStep(SkinItem& control, const SkinWindow& window, int message, int windowIndex, int itemIndex,
                        int present, int lastMessage, int& fadeAlpha);


}  // namespace skin
