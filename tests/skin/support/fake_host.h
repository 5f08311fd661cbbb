#pragma once
// A form host for the kit's core tests: a form at a given place and size on a given screen that
// records what the kit asks of it (system moves, commands, menus, cursor, capture, focus) and
// draws into recording surfaces.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/form_host.h"
#include "skin/core/window_rules.h"
#include "skin/core/window_table.h"
#include "skin/support/recording_surfaces.h"

namespace skin::testing {

class FakeHost : public FormHost {
public:
    explicit FakeHost(WindowRect rect = {0, 0, 400, 300}, WindowRect screen = {0, 0, 1024, 768});
    ~FakeHost() override;

    const void* formHandle() const override { return this; }
    WindowRect geometry() const override { return zoomed ? screen : rect; }
    WindowRect availableGeometry() const override { return screen; }
    bool isZoomed() const override { return zoomed; }
    bool isIconic() const override { return iconic; }
    bool isActive() const override { return active; }
    bool hasMaximiseHint() const override { return maximiseHint; }
    bool hasMinimiseHint() const override { return minimiseHint; }
    bool controlKeyDown() const override { return control; }
    void takeFocus() override { ++focusTaken; }
    void captureMouse() override { captured = true; }
    void releaseMouse() override { captured = false; }
    void setCursor(int cursorId) override { cursor = cursorId; }
    void startSystemMove() override { ++moveRequests; }
    void startSystemResize(int zone) override { resizeRequests.push_back(zone); }
    void windowCommand(WindowCommand command) override { commands.push_back(command); }
    void popSystemMenu(int x, int y) override { menus.push_back({x, y}); }
    SkinSurfaces* surfaces() override { return &recording; }
    void drawBackground(SkinWindow& window) override;
    void loadPicture(const std::string& bytes) override;
    const KitImage* backgroundPicture() const override { return pictures.count(shownPicture) ? pictures.at(shownPicture) : nullptr; }
    std::string windowText() const override { return text; }
    void drawIcon(int x, int y) override;
    void drawCaptionText(const RectF& rect, const std::string& text, std::uint32_t colour) override;
    void setWindowRegion(const PixelRect& rect, int cornerSize) override;
    void drawShadow(const std::vector<ShadowRing>& rings) override;
    void resizeBuffers(int width, int height) override;
    void showAll() override { ++shows; }

    // Attaches the form with the options; the fake's own detach runs on destruction.
    SkinWindow* attach(const AttachOptions& options = {}, const KitImage* background = nullptr);
    SkinWindow* window() const;
    // Sends the message to the form's handler; a form not attached answers passed on.
    MessageResult send(int message, int wParam = 0, int lParam = 0);
    // Resizes the form as the platform would: the new size, then the size message.
    void resizeTo(int width, int height);

    WindowRect rect;
    WindowRect screen;
    bool zoomed = false;
    bool iconic = false;
    bool active = true;
    bool maximiseHint = false;
    bool minimiseHint = false;
    bool control = false;
    bool captured = false;
    int focusTaken = 0;
    int cursor = 0;
    int moveRequests = 0;
    std::vector<int> resizeRequests;  // the zones asked for
    int shows = 0;
    int backgrounds = 0;
    std::vector<WindowCommand> commands;
    struct Point {
        int x, y;
        bool operator==(const Point&) const = default;
    };
    std::vector<Point> menus;
    std::vector<std::string> log;
    RecordingSurfaces recording{&log};
    // The pictures the form can be given, by their bytes; other bytes do not decode.
    std::map<std::string, const KitImage*> pictures;
    std::string shownPicture;
    std::string text;  // the form's title
    struct Caption {
        RectF rect;
        std::string text;
        std::uint32_t colour = 0;
        bool operator==(const Caption&) const = default;
    };
    std::vector<Caption> captions;
    struct Region {
        PixelRect rect;
        int corner = 0;
        bool operator==(const Region&) const = default;
    };
    std::vector<Region> regions;
    std::vector<ShadowRing> shadow;
};

}  // namespace skin::testing
