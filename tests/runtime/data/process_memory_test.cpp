#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/data/process_memory.h"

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

// Each case runs in a child process started afresh: the heap's settings are the whole process's.
TEST(ProcessMemory, HeapGrownInLargePagesIsKeptForTheNextBlocks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string mode = largePageMode();
    if (mode.empty() || mode == "never") GTEST_SKIP() << "this system has no transparent large pages";
    if (kSanitizedHeap) GTEST_SKIP() << "the address sanitizer's heap is its own";
    EXPECT_EXIT(
        {
            rt::keepFreedMemory();
            if (!rt::growHeapInLargePages(24 * kMiB)) std::_Exit(1);
            const std::size_t arena = mallinfo2().arena;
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
                rt::keepFreedMemory();
                if (rt::growHeapInLargePages(c.bytes)) std::_Exit(1);
                // The heap still serves blocks as before.
                void* block = std::malloc(64 * 1024);
                std::_Exit(block ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
