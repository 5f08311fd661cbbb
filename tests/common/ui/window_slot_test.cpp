#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui/window_slot.h"
#include "runtime/ui/dialogs.h"
#include "support/captured_failures.h"

namespace {

bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// A slot nobody filled is a wiring fault: the running test fails, the user is shown which slot
// it is, and the call does nothing.
TEST(WindowSlot, AnUnfilledSlotFailsTheTestAndNamesItself) {
    common::WindowSlot<int(int)> slot{"demo::slots().open"};
    EXPECT_FALSE(slot);
    int result = -1;
    std::vector<std::string> shown;
    const std::vector<std::string> failures = testsupport::capturedFailures([&] {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "demo::slots().open");
        result = slot(7);
        shown = script.shownTexts();
    });
    EXPECT_TRUE(mentions(failures, "demo::slots().open")) << ::testing::PrintToString(failures);
    EXPECT_EQ(shown, std::vector<std::string>{common::unfilledSlotMessage("demo::slots().open")});
    EXPECT_EQ(result, 0);
}

TEST(WindowSlot, AFilledSlotRunsWhatFilledItUntilItIsEmptiedAgain) {
    common::WindowSlot<void(int, std::string&)> slot{"demo::slots().append"};
    std::string out;
    slot = [](int n, std::string& text) { text += std::to_string(n); };
    ASSERT_TRUE(slot);
    slot(4, out);
    slot(2, out);
    EXPECT_EQ(out, "42");
    // A copy of the table keeps what was in it (tests save and restore tables this way).
    const common::WindowSlot<void(int, std::string&)> kept = slot;
    slot = nullptr;
    EXPECT_FALSE(slot);
    kept(1, out);
    EXPECT_EQ(out, "421");
    EXPECT_STREQ(kept.name(), "demo::slots().append");
}

}  // namespace
