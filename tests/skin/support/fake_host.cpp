#include "skin/support/fake_host.h"

#include "skin/core/window_messages.h"

namespace skin::testing {

FakeHost::FakeHost(WindowRect r, WindowRect s) : rect(r), screen(s) {}

FakeHost::~FakeHost() { detachWindow(formHandle()); }

void FakeHost::drawBackground(SkinWindow& window) {
    (void)window;
    ++backgrounds;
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
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    send(WindowSizeMessage, 0, packPoint(width, height));
}

}  // namespace skin::testing
