#include "runtime/ui/test_mode.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace rt {
namespace {
std::optional<bool> g_testMode;
// A function-local object, so a reporter installed during another file's static start-up is not
// wiped out by this file's own initialisation running later.
TestFailureReporter& reporter() {
    static TestFailureReporter r;
    return r;
}
}  // namespace

bool testMode() {
    if (!g_testMode)
        g_testMode = qEnvironmentVariable("SHOPDESK_TEST_MODE") == QLatin1String("1");
    return *g_testMode;
}

void setTestMode(bool on) { g_testMode = on; }

void setTestFailureReporter(TestFailureReporter fn) { reporter() = std::move(fn); }

void reportTestFailure(const std::string& message) {
    if (const auto& fn = reporter())
        fn(message);
    else
        qWarning("test failure: %s", message.c_str());
}

}  // namespace rt
