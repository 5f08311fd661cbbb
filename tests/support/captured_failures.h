// Lets a test check the failures that the code under test reports through GoogleTest, without
// those failures failing the test itself.

#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Runs body with failures captured, and returns the failure messages it produced.
template <class Body>
std::vector<std::string> capturedFailures(Body body) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter capture(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i)
        out.push_back(results.GetTestPartResult(i).message());
    return out;
}

}  // namespace testsupport
