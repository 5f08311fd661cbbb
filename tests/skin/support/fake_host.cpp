/*
 * Records what a form asks of its host, so tests can check both the order and the arguments of the
 * calls. The drawing methods append a line to the shared log, and some also keep their arguments
 * in lists. Messages go the other way: send() looks up the attached form and runs its handler,
 * whose drawing then comes back to the recorder.
 */
#include "skin/support/fake_host.h"

#include "skin/core/window_messages.h"

namespace skin::testing {

FakeHost::FakeHost(WindowRect r, WindowRect s) : rect(r), screen(s) {}

// The form is registered under this object's address, so it has to be detached before the address
// goes away.
FakeHost::~FakeHost() { detachWindow(formHandle()); }

void FakeHost::drawBackground(SkinWindow& window) {
    (void)window;
    ++backgrounds;
    log.push_back("background");
}

// Nothing is decoded here; backgroundPicture() looks the stored bytes up in pictures and gives
// null for unknown ones.
void FakeHost::loadPicture(const std::string& bytes) {
    shownPicture = bytes;
    log.push_back("load " + bytes);
}

void FakeHost::drawIcon(int x, int y) { log.push_back("icon " + std::to_string(x) + "," + std::to_string(y)); }

void FakeHost::drawCaptionText(const RectF& rect, const std::string& text, std::uint32_t colour) {
    captions.push_back({rect, text, colour});
    log.push_back("caption " + text);
}

void FakeHost::setWindowRegion(const PixelRect& rect, int cornerSize) {
    regions.push_back({rect, cornerSize});
    log.push_back("region");
}

void FakeHost::drawShadow(const std::vector<ShadowRing>& rings) {
    shadow = rings;
    log.push_back("shadow");
}

void FakeHost::resizeBuffers(int width, int height) { log.push_back("buffers " + std::to_string(width) + "x" + std::to_string(height)); }

SkinWindow* FakeHost::attach(const AttachOptions& options, const KitImage* background) {
    return attachWindow(*this, options, background);
}

SkinWindow* FakeHost::window() const { return skinWindowOf(formHandle()); }

MessageResult FakeHost::send(int message, int wParam, int lParam) {
    SkinWindow* w = window();
    return w ? w->handleMessage(message, wParam, lParam) : MessageResult::passed();
}

void FakeHost::resizeTo(int width, int height) {
    // The new size is stored before the message goes out, so geometry() already answers with it
    // inside the handler.
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    send(WindowSizeMessage, 0, packPoint(width, height));
}

}  // namespace skin::testing
