/*
 * Works out text drawing as plain values and leaves the painting to the caller. Numeric format
 * codes become a plan, a rectangle becomes the box for the text, and that box becomes an ordered
 * list of draw steps. Separately, a caption yields its accelerator key, which goes to a window
 * callback, and three background pixels read through another callback decide whether a background
 * is dark. The functions share no state, so each can be called by itself.
 */
#include "skin/core/text_layout.h"

#include "skin/core/colour.h"

namespace skin {

// Alignments 3 to 5 fold onto 0 to 2 for the horizontal part, so 4 gives centre plus vertical
// centring. A code outside the listed ones falls back to left, no eliding or a drawn "&".
FormatPlan planFormat(const StringFormatCodes& codes) {
    FormatPlan plan;
    const int h = codes.alignment > 2 ? codes.alignment - 3 : codes.alignment;
    plan.horizontal = h == 1 ? HorizontalAlign::Centre : h == 2 ? HorizontalAlign::Right : HorizontalAlign::Left;
    plan.centreVertically = codes.alignment > 2;
    plan.elide = (codes.trimming == 3 || codes.trimming == 4) ? Elide::Right
                 : codes.trimming == 5                          ? Elide::Middle
                                                                : Elide::None;
    plan.hotkey = codes.hotkeyPrefix == 1   ? Hotkey::Underlined
                  : codes.hotkeyPrefix == 2 ? Hotkey::Hidden
                                            : Hotkey::Drawn;
    plan.wrap = (codes.flags & kFormatNoWrap) == 0;
    return plan;
}

RectF textBox(const RectF& rect, int alignment, float measuredHeight) {
    RectF box = rect;
    if (alignment > 2) {
        const int h = truncToInt(measuredHeight);
        // With top 10, height 30 and a measured 15.6, h is 15 and the top becomes 17.5. Text
        // taller than the rectangle gives a negative difference, so the box starts above it.
        box.top = static_cast<float>(static_cast<double>(rect.top) + (static_cast<double>(rect.height) - h) / 2.0);
        box.height = static_cast<float>(h);
    }
    return box;
}

std::vector<TextStep> planTextDraw(const RectF& box, std::uint32_t textColour, int effect,
                                   std::optional<std::uint32_t> effectColour) {
    std::vector<TextStep> steps;
    RectF textRect = box;
    const std::uint32_t under = effectColour ? *effectColour : (isDarkColour(textColour) ? 0xFFFFFFu : 0u);
    switch (effect) {
        case 1:
            steps.push_back({TextStepKind::Shadow, offsetRect(box, -1, -1), argb(under, 150)});
            break;
        case 2:
            steps.push_back({TextStepKind::Shadow, offsetRect(box, 1, 1), argb(under, 150)});
            break;
        case 3:
            steps.push_back({TextStepKind::Glow, box, argb(under, 120)});
            // Only the text moves; the glow step already holds the unshifted box.
            textRect = offsetRect(box, 0.5f, 0.3f);
            break;
        default:
            break;
    }
    // The text goes last so that it is painted over its effect.
    steps.push_back({TextStepKind::Text, textRect, textColour});
    return steps;
}

namespace {

// One UTF-8 character from the front of text; a byte that starts no valid sequence stands for itself.
char32_t firstCharacter(std::string_view text) {
    // Needs a non-empty text; acceleratorKey returns before the call when nothing follows the "&".
    const auto b0 = static_cast<unsigned char>(text[0]);
    int extra = 0;
    char32_t value = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        extra = 3;
        value = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        extra = 2;
        value = b0 & 0x0F;
    } else if (b0 >= 0xC0) {
        extra = 1;
        value = b0 & 0x1F;
    } else {
        return b0;
    }
    if (text.size() <= static_cast<std::size_t>(extra)) return b0;
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return b0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
        value = (value << 6) | (b & 0x3F);
    }
    return value;
}

}  // namespace

std::optional<char32_t> acceleratorKey(std::string_view caption) {
    const std::size_t amp = caption.find('&');
    if (amp == std::string_view::npos) return std::nullopt;
    if (amp + 1 >= caption.size()) return char32_t{0};
    return firstCharacter(caption.substr(amp + 1));
}

bool registerAccelerator(const AcceleratorSink& window, int controlId, std::string_view caption) {
    if (!window || controlId == 0) return false;
    const std::optional<char32_t> key = acceleratorKey(caption);
    // This tests for absence, not for zero: a caption ending in "&" still sends key 0.
    if (!key) return false;
    return window(controlId, *key) == 1;
}

std::array<SamplePoint, 3> backgroundSamples(const RectF& rect) {
    const double l = rect.left, w = rect.width;
    const int y = truncToInt(static_cast<double>(rect.top) + static_cast<double>(rect.height) / 2.0);
    return {SamplePoint{truncToInt(l + w * 0.2), y}, SamplePoint{truncToInt(l + w * 0.5), y},
            SamplePoint{truncToInt(l + w * 0.8), y}};
}

bool backgroundIsDark(const RectF& rect, const PixelReader& read) {
    int dark = 0;
    for (const SamplePoint& p : backgroundSamples(rect)) {
        // Without a reader every sample is empty, so the answer is false.
        const std::optional<std::uint32_t> pixel = read ? read(p.x, p.y) : std::nullopt;
        if (pixel && isDarkColour(*pixel)) ++dark;
    }
    return dark > 2;
}

}  // namespace skin
