#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/process_memory.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Whether the address sanitizer serves this process's heap (GCC and Clang say so differently).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif
#else
constexpr bool kSanitizedHeap = false;
#endif

// What the system does with large pages: "always", "madvise" or "never" ("" when it cannot say).
std::string largePageMode() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(in, line);
    const auto open = line.find('['), close = line.find(']');
    return open == std::string::npos || close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

// Whether the mapping holding `address` may be backed by large pages, from /proc/self/smaps.
bool largePagesAllowedAt(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0) return line.find('1') != std::string::npos;
    }
    return false;
}

// What the process holds resident, from /proc/self/statm.
std::size_t residentBytes() {
    std::ifstream in("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    in >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Each case runs in a child process started afresh: the heap's settings are the whole process's.
TEST(ProcessMemory, TheStartsHeapIsGrownInLargePagesAndKeptForTheNextBlocks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string mode = largePageMode();
    if (mode.empty() || mode == "never") GTEST_SKIP() << "this system has no transparent large pages";
    if (kSanitizedHeap) GTEST_SKIP() << "the address sanitizer's heap is its own";
    EXPECT_EXIT(
        {
            app::setUpProcessMemory();
            const std::size_t arena = mallinfo2().arena;
            if (arena < 24 * kMiB) std::_Exit(1);
            // A window's buffers taken afterwards come out of the span without growing the heap,
            // from memory the system may back with large pages.
            void* buffer = std::malloc(8 * kMiB);
            void* another = std::malloc(8 * kMiB);
            if (!buffer || !another) std::_Exit(2);
            if (mallinfo2().arena != arena) std::_Exit(3);
            const auto middle = static_cast<const char*>(buffer) + 4 * kMiB;
            if (!largePagesAllowedAt(middle)) std::_Exit(4);
            std::free(buffer);
            std::free(another);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// What a window frees stays in the heap for the next one, until it is given back: then the
// process holds no more than before the window took it.
TEST(ProcessMemory, WhatTheHeapKeepsGoesBackWhenGivenBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (kSanitizedHeap) GTEST_SKIP() << "the address sanitizer's heap is its own";
    EXPECT_EXIT(
        {
            app::setUpProcessMemory();
            const std::size_t before = residentBytes();
            // A window's rows and buffers, of many sizes, touched, then freed with the window.
            std::vector<char*> blocks;
            for (std::size_t i = 0; i < 2000; ++i) {
                const std::size_t bytes = (i % 7 == 0 ? 512 : 24) * 1024 + i;
                char* b = static_cast<char*>(std::malloc(bytes));
                if (!b) std::_Exit(1);
                std::memset(b, 1, bytes);
                blocks.push_back(b);
            }
            // One block stays, high in the heap, as one that outlives the window would.
            void* outliving = std::malloc(1024);
            std::memset(outliving, 1, 1024);
            const std::size_t busiest = residentBytes();
            if (busiest < before + 64 * kMiB) std::_Exit(2);
            for (char* b : blocks) std::free(b);
            if (residentBytes() < busiest - 8 * kMiB) std::_Exit(3);  // kept for the next window
            app::giveBackFreeMemory();
            if (residentBytes() > before + 8 * kMiB) std::_Exit(4);
            std::free(outliving);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProcessMemory, GrowingRefusesWhatCannotHoldALargePage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::size_t bytes;
        const char* what;
    };
    for (const Case& c : {Case{0, "nothing"}, Case{1, "a byte"},
                          Case{3 * kMiB, "less than two large pages"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                app::setUpProcessMemory();
                if (app::growHeapInLargePages(c.bytes)) std::_Exit(1);
                // The heap still serves blocks as before.
                void* block = std::malloc(64 * 1024);
                std::_Exit(block ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
