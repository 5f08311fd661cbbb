#pragma once
// A test whose data folder is a fresh temporary folder, with the test clock put back after it.

#include <gtest/gtest.h>

#include <string>

#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace testsupport {

class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setDataRoot(dir.str()); }
    void TearDown() override {
        rt::setDataRoot("");
        rt::setClockForTests(nullptr);
    }
    // Writes bytes to a file under the folder, making its folders first.
    void put(const std::string& relative, const std::string& bytes = "x") {
        const std::string p = dir.file(relative);
        ASSERT_TRUE(rt::createFolder(p.substr(0, p.rfind('/'))));
        ASSERT_TRUE(rt::writeAll(p, bytes));
    }
    std::string at(const std::string& relative) const { return dir.file(relative); }
    TempDir dir;
};

}  // namespace testsupport
