#pragma once
// A skinned form for tests, set up the way a form sets itself up: its caption-button stubs first
// (kind caption button, right to left from the close button) and then, when asked, the caption
// icon stub (kind picture), so the program's controls follow them. The form runs its control
// timers on a manual clock and draws on the surfaces it is given (a recording fake by default).
// Closing the fixture removes the form from the kit's table and takes the clock away.

#include <memory>
#include <string>
#include <vector>

#include "skin/core/item_protocol.h"
#include "skin/core/timer_service.h"
#include "skin/core/window_table.h"
#include "skin/support/recording_surfaces.h"
#include "skin/support/spy_item.h"

namespace skin::testing {

struct FormSetup {
    int width = 400;
    int height = 300;
    int captionButtons = 3;
    bool captionIcon = true;
    int fadeEnabled = 0;
    SkinSurfaces* surfaces = nullptr;  // null: a RecordingSurfaces writing into log
};

// A form with no stubs at all.
inline constexpr FormSetup kBareForm{.captionButtons = 0, .captionIcon = false};

// The lines of the log that start with prefix, in order.
std::vector<std::string> linesOf(const std::vector<std::string>& log, const std::string& prefix);

class FormFixture {
public:
    explicit FormFixture(const FormSetup& setup = {});
    ~FormFixture();
    FormFixture(const FormFixture&) = delete;
    FormFixture& operator=(const FormFixture&) = delete;

    FormHandle handle() const { return this; }
    int index() const;
    SkinWindow& window() const;
    // The clock the kit's timers run on (the first open form's).
    ManualClock& clock();
    std::vector<std::string>& log() { return log_; }
    RecordingSurfaces* recording() { return recording_.get(); }

    // A spy added on top, visible and a tab stop unless told otherwise.
    SpyItem& addSpy(const std::string& name, const RectF& rect, int visible = 1, int tabStop = 1,
                    int kind = KindStyledButton);
    // The stubs' count: caption buttons plus the icon.
    int stubCount() const { return static_cast<int>(stubs_.size()); }
    // The log without the stubs' lines.
    void clearLog() { log_.clear(); }

private:
    ManualClock clock_;
    TimerService* previousTimers_ = nullptr;
    std::vector<std::string> log_;
    std::unique_ptr<RecordingSurfaces> recording_;
    std::vector<std::unique_ptr<SpyItem>> stubs_;
    std::vector<std::unique_ptr<SpyItem>> spies_;
    SkinWindow* window_ = nullptr;
};

}  // namespace skin::testing
