#pragma once
// Where and in what order the kit's text drawing puts things, without drawing: the string-format
// codes, the vertically centred text box, the shadow or glow under the text, the accelerator key of
// a caption and the three samples that tell a dark background.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "skin/core/geometry.h"

namespace skin {

// The four codes drawTextInRect takes. alignment: 0 left, 1 centre, 2 right on the top line; 3, 4, 5
// the same centred vertically by the measured height. trimming: 0 none, 1 character, 2 word,
// 3 ellipsis character, 4 ellipsis word, 5 ellipsis path. hotkeyPrefix: 0 "&" is drawn, 1 the
// character after "&" is underlined, 2 "&" is hidden. flags: 0x1000 no wrapping.
struct StringFormatCodes {
    int alignment = 0;
    int trimming = 0;
    int hotkeyPrefix = 0;
    int flags = 0;
};

inline constexpr int kFormatNoWrap = 0x1000;

enum class HorizontalAlign { Left, Centre, Right };
enum class Elide { None, Right, Middle };
enum class Hotkey { Drawn, Underlined, Hidden };

struct FormatPlan {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    bool centreVertically = false;
    Elide elide = Elide::None;
    Hotkey hotkey = Hotkey::Drawn;
    bool wrap = true;
    bool operator==(const FormatPlan&) const = default;
};

FormatPlan planFormat(const StringFormatCodes& codes);

// The box the text goes into: for an alignment above 2 the measured height cut to a whole number,
// centred in the rectangle; else the rectangle itself.
RectF textBox(const RectF& rect, int alignment, float measuredHeight);

// Effects: 0 none, 1 shadow one pixel up and left, 2 one pixel down and right, 3 glow; any other
// value draws none.
enum class TextStepKind { Shadow, Glow, Text };

struct TextStep {
    TextStepKind kind = TextStepKind::Text;
    RectF rect;
    std::uint32_t colour = 0;  // ARGB: the brush of a shadow or the text, the pen of a glow
    bool operator==(const TextStep&) const = default;
};

// The draws of one text, effect first: effectColour is a Windows colour 0x00BBGGRR; when not given
// it is white under dark text and black under light text.
std::vector<TextStep> planTextDraw(const RectF& box, std::uint32_t textColour, int effect,
                                   std::optional<std::uint32_t> effectColour = std::nullopt);

// The key a caption registers: the Unicode value of the character after its first "&" (0 when the
// "&" ends the caption); nothing when it has no "&". The caption is UTF-8.
std::optional<char32_t> acceleratorKey(std::string_view caption);

// The window side of an accelerator: takes (control id, key; 0 removes the control's key) and
// answers 1 when it accepted it. An empty function stands for no window.
using AcceleratorSink = std::function<int(int controlId, char32_t key)>;

// Sends the caption's key to the window; false for no window, control id 0 or a caption without
// "&" (nothing is sent then, so a key registered earlier stays).
bool registerAccelerator(const AcceleratorSink& window, int controlId, std::string_view caption);

// The three points on the rectangle's middle row, at 20, 50 and 80 per cent of its width, each
// coordinate cut toward zero.
struct SamplePoint {
    int x = 0;
    int y = 0;
    bool operator==(const SamplePoint&) const = default;
};
std::array<SamplePoint, 3> backgroundSamples(const RectF& rect);

// Reads an ARGB pixel of the background; nothing for a point it cannot read, which counts as light.
using PixelReader = std::function<std::optional<std::uint32_t>(int x, int y)>;

// Dark only when all three samples are dark.
bool backgroundIsDark(const RectF& rect, const PixelReader& read);

}  // namespace skin
