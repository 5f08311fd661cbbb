#pragma once
// What a skinned form's window object asks of the form it draws: its place and state on screen,
// the keyboard focus, the mouse, system moves and window commands, its system menu and its
// buffers. The ui's FormAdaptor is the real host; the kit's tests use a recording one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "skin/core/geometry.h"

namespace skin {

class KitImage;
class SkinSurfaces;
class SkinWindow;
struct PixelRect;
struct ShadowRing;
struct WindowRect;

// What a caption button or the system menu asks the form to do. Every command is carried out
// later, from the event loop, as a posted window message would be.
enum class WindowCommand { Close, Maximise, Restore, Minimise };

class FormHost {
public:
    virtual ~FormHost() = default;

    virtual const void* formHandle() const = 0;
    // The form's rectangle on screen, and the screen's available area.
    virtual WindowRect geometry() const = 0;
    virtual WindowRect availableGeometry() const = 0;
    virtual bool isZoomed() const = 0;
    virtual bool isIconic() const = 0;
    // The form is the active window.
    virtual bool isActive() const = 0;
    // The form's own window buttons, for the caption mask when none is given.
    virtual bool hasMaximiseHint() const = 0;
    virtual bool hasMinimiseHint() const = 0;
    virtual bool controlKeyDown() const = 0;

    virtual void takeFocus() = 0;
    virtual void captureMouse() = 0;
    virtual void releaseMouse() = 0;
    virtual void setCursor(int cursorId) = 0;
    // The user drags the form while the left button is held.
    virtual void startSystemMove() = 0;
    // The user sizes the form by an edge or corner (the edge band's zone) while the left button
    // is held.
    virtual void startSystemResize(int zone) = 0;
    virtual void windowCommand(WindowCommand command) = 0;
    // Pops the form's system menu at a screen point.
    virtual void popSystemMenu(int x, int y) = 0;

    // The form's buffers, and drawing its background (colour, picture, faded edges; for a layered
    // form the rounded fill) into the background buffer; resizing them to a new size; showing the
    // whole window surface.
    virtual SkinSurfaces* surfaces() = 0;
    virtual void drawBackground(SkinWindow& window) = 0;
    // The background picture: new bytes replace it (bytes that do not decode leave none); null
    // while there is none.
    virtual void loadPicture(const std::string& bytes) = 0;
    virtual const KitImage* backgroundPicture() const = 0;
    // The form's title, whole.
    virtual std::string windowText() const = 0;
    // The form's icon, 16 x 16 at the point of the background buffer; nothing without one.
    virtual void drawIcon(int x, int y) = 0;
    // The caption text into the composition: one line, left, centred in the rectangle's height,
    // an ellipsis when it does not fit, with a soft halo; colour 0xAARRGGBB.
    virtual void drawCaptionText(const RectF& rect, const std::string& text, std::uint32_t colour) = 0;
    // An ordinary form's region: the rectangle with corners rounded by the corner size.
    virtual void setWindowRegion(const PixelRect& rect, int cornerSize) = 0;
    // A layered form's shadow outlines into the composition.
    virtual void drawShadow(const std::vector<ShadowRing>& rings) = 0;
    virtual void resizeBuffers(int width, int height) = 0;
    virtual void showAll() = 0;
};

// The optional values of an attach, with their defaults.
struct AttachOptions {
    std::optional<std::uint32_t> colour{};// 0x00BBGGRR; sampled from the picture when not given
    std::optional<int> captionMask{};     // 1 | 2 | 4 plus the form's maximise and minimise when not given
    int layerAlpha = -1;
    int stretchBackground = 0;
    int cornerValue = 5;
    int animateItems = 1;
    int sizingDisabled = 0;
    int dragDisabled = 0;
    int edgeGradient = 1;
};

}  // namespace skin
