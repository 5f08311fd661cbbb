#pragma once
// The seed of a randomised test. It is fixed, so every run draws the same numbers, and an
// environment variable (SHOPDESK_TEST_SEED unless the test names its own) replaces it to repeat or
// vary a run. A test shows it with seedTrace in a SCOPED_TRACE, so every failure prints it.

#include <cstdlib>
#include <string>

namespace testsupport {

inline unsigned testSeed(unsigned fixed, const char* variable = "SHOPDESK_TEST_SEED") {
    const char* text = std::getenv(variable);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fixed;
}

inline std::string seedTrace(unsigned seed, const char* variable = "SHOPDESK_TEST_SEED") {
    return "seed " + std::to_string(seed) + " (" + variable + "=" + std::to_string(seed) + " repeats it)";
}

}  // namespace testsupport
