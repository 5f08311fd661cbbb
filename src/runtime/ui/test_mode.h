#pragma once
// Test mode: the program runs under the offscreen platform with scripted dialogs, modal hooks
// and recorded launches, so nothing ever waits for a person.

#include <functional>
#include <string>

namespace rt {

// On when SHOPDESK_TEST_MODE=1 is in the environment (the shared test main sets it), or after
// setTestMode(true).
bool testMode();
void setTestMode(bool on);

// Where test-mode faults go: an unscripted dialog, a modal window nobody drives, leftover
// expectations. The test support routes this into the running test; without a reporter the
// message goes to the Qt warning log.
using TestFailureReporter = std::function<void(const std::string& message)>;
void setTestFailureReporter(TestFailureReporter reporter);
void reportTestFailure(const std::string& message);

}  // namespace rt
