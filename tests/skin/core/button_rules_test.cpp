// The plain rules of the label and button kinds: the look tables as the colours they paint, the
// look each message picks, the filter over a stream of mouse messages, the image button's layout,
// the text button's defaults and caption rules, the caption font asked for and the caption's
// accelerator on the form.
#include <gtest/gtest.h>

#include <string>

#include "skin/core/button_rules.h"
#include "skin/core/item_protocol.h"
#include "skin/support/form_fixture.h"

namespace skin {
namespace {

using testing::FormFixture;

// The top byte of each colour is its opacity, so 0x14 is 20 and 0x78 is 120. The Normal row has
// opacity 0 throughout and so paints nothing visible, while FramedNormal shows the same black and
// white at low opacity.
TEST(ButtonLooks, EveryImageButtonRowPaintsItsArgbColoursAndStartsItsFade) {
    struct Case {
        ImageButtonRow row;
        LookColours colours;
        // The level the fade begins at. Disabled starts highest at 204, hover and press at 153 and
        // the two resting rows at 51, so a resting look has the longest way to 255.
        int fadeStart;
    } cases[] = {
        {ImageButtonRow::Disabled, {0x14000000, 0x32FFFFFF, 0x64ECECEC, 0x64ECECEC}, 204},
        {ImageButtonRow::FramedNormal, {0x50000000, 0x78FFFFFF, 0x50FFFFFF, 0x14FFFFFF}, 51},
        {ImageButtonRow::Normal, {0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}, 51},
        {ImageButtonRow::Hover, {0x50000000, 0x78FFFFFF, 0x64FFFFFF, 0x0AFFFFFF}, 153},
        {ImageButtonRow::Pressed, {0x50000000, 0x50FFFFFF, 0x0AFFFFFF, 0x78FFFFFF}, 153},
    };
    for (const Case& c : cases) {
        // The row number is printed on failure, as the enumerator itself has no text form.
        EXPECT_EQ(lookColours(imageButtonLook(c.row)), c.colours) << static_cast<int>(c.row);
        EXPECT_EQ(imageButtonFadeStart(c.row), c.fadeStart) << static_cast<int>(c.row);
    }
}

TEST(ButtonLooks, TheFiveStyledLooksPaintTheirArgbColours) {
    struct Case {
        // Points at the shared look object, so the table names the very objects that
        // styledButtonChoice hands out and that the next test compares by address.
        const StyledButtonLook* look;
        LookColours colours;
    } cases[] = {
        {&disabledLook, {0x32000000, 0x64FFFFFF, 0x64ECECEC, 0x64ECECEC}},
        {&focusedLook, {0x6E0060C0, 0x64FFFFFF, 0xDCECECEC, 0x829ED3EB}},
        {&normalLook, {0x50000000, 0x64FFFFFF, 0xDCECECEC, 0x1EECECEC}},
        {&hoverLook, {0xAA0060C0, 0x82FFFFFF, 0xDCECECEC, 0xAA9ED3EB}},
        {&pressedLook, {0x50000000, 0xC8FFFFFF, 0x32ECECEC, 0xFAECECEC}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookColours(*c.look), c.colours);
}

// Both choices follow the same order: disabled wins over any message, then the message decides,
// and what is left (alternate for one kind, focus for the other) counts for a plain paint alone.
TEST(ButtonLooks, EachMessagePicksItsLook) {
    struct ImageCase {
        int message;
        // alternate turns Normal into FramedNormal on a paint, but a mouse move gives Hover with
        // it set, and a disabled control ignores it.
        bool disabled, alternate;
        ImageButtonRow row;
    } imageCases[] = {
        {ItemPaintMessage, false, false, ImageButtonRow::Normal},
        {ItemPaintMessage, false, true, ImageButtonRow::FramedNormal},
        {ItemMouseMoveMessage, false, true, ImageButtonRow::Hover},
        {ItemLeftDownMessage, false, false, ImageButtonRow::Pressed},
        {ItemLeftUpMessage, false, false, ImageButtonRow::Pressed},
        {ItemPaintMessage, true, true, ImageButtonRow::Disabled},
        {ItemMouseMoveMessage, true, false, ImageButtonRow::Disabled},
    };
    for (const ImageCase& c : imageCases)
        EXPECT_EQ(imageButtonRow(c.message, c.disabled, c.alternate), c.row) << c.message << " " << c.disabled;

    // 0xD2 is 210. This is the caller's text colour, which an enabled button gives back unchanged.
    const std::uint32_t black210 = 0xD2000000;
    struct StyledCase {
        int message;
        // Focus shows in the paint case. A focused button under the mouse gets the hover look and
        // a pressed one the pressed look.
        bool disabled, focused;
        const StyledButtonLook* look;
        // The disabled case replaces the colour passed in with black at 0x8C, that is 140, so a
        // caller's own colour is lost while the control is disabled.
        std::uint32_t text;
        int fade;
        // The caption shifts for press and release alike: the release still draws the pressed
        // look, and the way back comes with a later message.
        bool shifted;
    } styledCases[] = {
        {ItemPaintMessage, false, false, &normalLook, black210, 204, false},
        {ItemPaintMessage, false, true, &focusedLook, black210, 204, false},
        {ItemMouseMoveMessage, false, true, &hoverLook, black210, 153, false},
        {ItemLeftDownMessage, false, false, &pressedLook, black210, 204, true},
        {ItemLeftUpMessage, false, true, &pressedLook, black210, 204, true},
        {ItemPaintMessage, true, true, &disabledLook, 0x8C000000, 204, false},
    };
    for (const StyledCase& c : styledCases) {
        const StyledButtonChoice got = styledButtonChoice(c.message, c.disabled, c.focused, black210);
        // Compares addresses: a copy with equal colours would fail.
        EXPECT_EQ(got.look, c.look) << c.message;
        EXPECT_EQ(got.textColour, c.text) << c.message;
        EXPECT_EQ(got.fadeStart, c.fade) << c.message;
        EXPECT_EQ(got.shifted, c.shifted) << c.message;
    }
}

// Four outcomes to keep apart: a paint goes through in every case listed; a mouse message equal to
// the last one is dropped; a disabled control drops mouse messages presented on their own; and a
// move is dropped while the control is pressed.
TEST(ButtonLooks, TheFilterDropsRepeatsDisabledMouseAndMovesOverThePressedControl) {
    struct Case {
        // last is the message handled before, with 0 for none. It is what makes the result depend
        // on the stream and not on the message alone.
        int message, last;
        bool disabled;
        // PresentInside lets the move through to a disabled control, where PresentSelf has the
        // press dropped.
        int present;
        // Needed because a move after a press is no repeat: without this flag it would pass and
        // replace the pressed look by the hover look while the button is held.
        bool pressed;
        bool dropped;
    } cases[] = {
        {ItemMouseMoveMessage, 0, false, PresentSelf, false, false},
        {ItemMouseMoveMessage, ItemMouseMoveMessage, false, PresentSelf, false, true},   // a second move
        {ItemLeftDownMessage, ItemLeftDownMessage, false, PresentSelf, false, true},     // a second press
        {ItemLeftUpMessage, ItemLeftDownMessage, false, PresentSelf, true, false},       // the release
        {ItemMouseMoveMessage, ItemLeftDownMessage, false, PresentSelf, true, true},     // held down
        {ItemLeftDownMessage, ItemMouseMoveMessage, true, PresentSelf, false, true},     // disabled
        {ItemMouseMoveMessage, 0, true, PresentInside, false, false},
        {ItemPaintMessage, ItemPaintMessage, true, PresentSelf, true, false},            // paints always
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropsLookMessage(c.message, c.last, c.disabled, c.present, c.pressed), c.dropped)
            << c.message << " after " << c.last;
}

// The rectangle is inset by 4 and then shared with a gap of 2. For the vertical tile,
// 100,200,94,80 becomes 104,204,86,72; the picture takes 40 of the height, so the caption starts
// at 204+40+2=246 and keeps 72-42=30. For the toolbar, 72 wide, a picture of 20 leaves 72-22=50
// for the caption.
TEST(ButtonLayout, PictureAndCaptionShareTheInsetRectangle) {
    struct Case {
        const char* name;
        RectF bounds;
        bool hasImage, vertical;
        // One of the two sizes counts in each direction: a vertical layout uses the picture's
        // height and gives it the full inner width (60 becomes 72), a horizontal one uses its
        // width and gives it the full inner height (30 becomes 32).
        int imageWidth, imageHeight;
        // Without a picture the image rectangle is the whole button, fractions included, while the
        // caption is inset from whole numbers: 16.7 is cut to 16 and gives 20, and 40.99 is cut to
        // 40 and gives 32.
        RectF image, text;
    } cases[] = {
        {"vertical tile", {100, 200, 94, 80}, true, true, 86, 40, {104, 204, 86, 40}, {104, 246, 86, 30}},
        {"vertical module tile", {0, 0, 80, 92}, true, true, 60, 48, {4, 4, 72, 48}, {4, 54, 72, 34}},
        {"horizontal toolbar", {96, 70, 80, 40}, true, false, 20, 30, {100, 74, 20, 32}, {122, 74, 50, 32}},
        {"horizontal at the origin", {0, 0, 80, 40}, true, false, 24, 24, {4, 4, 24, 32}, {30, 4, 46, 32}},
        {"no picture", {0, 300, 100, 58}, false, false, 0, 0, {0, 300, 100, 58}, {4, 304, 92, 50}},
        {"no picture, vertical", {16, 70, 80, 40}, false, true, 0, 0, {16, 70, 80, 40}, {20, 74, 72, 32}},
        {"fractions cut toward zero", {16.7f, 70.9f, 80.5f, 40.99f}, false, false, 0, 0,
         {16.7f, 70.9f, 80.5f, 40.99f}, {20, 74, 72, 32}},
    };
    // Each case is laid out twice, released and pressed, so the shift is checked against the
    // table's own numbers.
    for (const Case& c : cases) {
        const ImageButtonLayout normal =
            imageButtonLayout(c.bounds, c.hasImage, c.vertical, c.imageWidth, c.imageHeight, false);
        EXPECT_EQ(normal.frame, c.bounds) << c.name;
        EXPECT_EQ(normal.image, c.image) << c.name;
        EXPECT_EQ(normal.text, c.text) << c.name;
        // Pressed, picture and caption move a pixel right and down; the outlines stay.
        const ImageButtonLayout pressed =
            imageButtonLayout(c.bounds, c.hasImage, c.vertical, c.imageWidth, c.imageHeight, true);
        EXPECT_EQ(pressed.frame, c.bounds) << c.name;
        EXPECT_EQ(pressed.image, offsetRect(c.image, 1, 1)) << c.name;
        EXPECT_EQ(pressed.text, offsetRect(c.text, 1, 1)) << c.name;
    }
}

TEST(TextButtonRules, DefaultsGradientMarkCaptionBoxAndLineBreaks) {
    // Black at 0xE6, which is 230.
    EXPECT_EQ(textButtonDefaultColour(), 0xE6000000u);
    // -1 would be opaque white as ARGB; it stands for transparent black.
    EXPECT_EQ(gradientColourOf(kTransparentMark), 0x00000000u);
    // Any colour but the mark comes back untouched.
    EXPECT_EQ(gradientColourOf(0x80FF0000u), 0x80FF0000u);
    // The caption box is inset by 2 on each side: 10+2=12 and 100-4=96.
    EXPECT_EQ(textButtonTextRect({10, 20, 100, 30}), (RectF{12, 22, 96, 26}));
    // The pair of carriage return and line feed shrinks to one line feed. A carriage return on its
    // own stays, also as the last character, where there is no next one to look at.
    struct Case {
        const char* caption;
        const char* lines;
    } cases[] = {
        {"\r\n选择仓库", "\n选择仓库"},
        {"a\r\nb\r\nc", "a\nb\nc"},
        {"a\rb\nc", "a\rb\nc"},
        {"ends\r", "ends\r"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textButtonLines(c.caption), c.lines) << c.caption;
}

// Just the top byte of the current colour survives: 0xC8123456 on dark becomes 0xC8FFFFFF, so a
// hue set earlier is lost. Fully transparent text stays transparent.
TEST(TextButtonRules, AutomaticColourIsWhiteOnDarkBlackOnLightKeepingAlpha) {
    struct Case {
        std::uint32_t current;
        bool dark;
        std::uint32_t chosen;
    } cases[] = {
        {0xE6000000, true, 0xE6FFFFFF},
        {0xE6FFFFFF, false, 0xE6000000},
        {0xC8123456, true, 0xC8FFFFFF},
        {0xFF000000, true, 0xFEFFFFFF},  // made by argb, whose 255 is 254
        {0x00FFFFFF, false, 0x00000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoTextColourFor(c.current, c.dark), c.chosen) << std::hex << c.current;
}

TEST(ControlFont, DefaultFontUnlessAFaceSizeOrStyleIsGiven) {
    const std::string sys = "SystemFace";
    // With nothing given there is no choice at all, which tells the caller to stay with the
    // default font.
    EXPECT_FALSE(controlFontChoice({}, {}, {}, sys));
    // The optionals tell "not given" from "given but empty or zero". One given value is enough to
    // ask for a font, and the others are then filled in with the system face, size 12 and style 0.
    struct Case {
        std::optional<std::string> face;
        std::optional<float> size;
        std::optional<int> style;
        ControlFontChoice choice;
    } cases[] = {
        {std::string("宋体"), {}, {}, {"宋体", 12.0f, 0}},
        {{}, 24.0f, {}, {sys, 24.0f, 0}},
        {{}, {}, 1, {sys, 12.0f, 1}},
        {std::string("Arial"), 16.0f, 5, {"Arial", 16.0f, 5}},
        {std::string(""), {}, {}, {"", 12.0f, 0}},  // an empty face given still asks for a font
    };
    for (const Case& c : cases)
        EXPECT_EQ(controlFontChoice(c.face, c.size, c.style, sys), c.choice) << c.choice.face << c.choice.size;
}

TEST(CaptionAccelerator, TheCaptionsKeyReachesTheFormAndACaptionWithoutOneKeepsIt) {
    FormFixture form(testing::kBareForm);
    testing::SpyItem& a = form.addSpy("a", {0, 0, 10, 10});
    // Finds a control's key by its id in the form's list, or gives -1 when it has none, a value no
    // key code takes.
    const auto keyOf = [&form](int id) {
        for (const AcceleratorEntry& e : form.window().accelerators)
            if (e.controlId == id)
                return e.keyCode;
        return -1;
    };
    EXPECT_TRUE(registerCaptionAccelerator(a, "&Save"));
    EXPECT_EQ(keyOf(a.id()), 'S');
    // false reports that nothing was registered. The earlier key is kept, so changing a caption to
    // one without an ampersand does not free the letter.
    EXPECT_FALSE(registerCaptionAccelerator(a, "Close"));
    EXPECT_EQ(keyOf(a.id()), 'S');
    // The key may stand anywhere in the caption, also behind multibyte characters. K replaces S in
    // the control's entry instead of adding a second one, hence the size of 1.
    EXPECT_TRUE(registerCaptionAccelerator(a, "保存(&K)"));
    EXPECT_EQ(keyOf(a.id()), 'K');
    EXPECT_EQ(form.window().accelerators.size(), 1u);

    // A control that is on no form has no list to register in, so even a caption with a key gives
    // false.
    testing::SpyItem loose("loose");
    EXPECT_FALSE(registerCaptionAccelerator(loose, "&Go"));
}

}  // namespace
}  // namespace skin
