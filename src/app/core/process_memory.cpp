#include "app/core/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace app {

namespace {

// What a start takes from the heap up to its first windows, with room to spare: the main window's
// and the login's pictures and buffers, the fonts, the sample data's copies.
constexpr std::size_t kStartHeapBytes = 24 * 1024 * 1024;

}  // namespace

void setUpProcessMemory() {
    // Blocks up to the largest threshold the C library takes come from the heap, so a freed
    // window buffer or listing stays there for the next one instead of being unmapped; and the
    // heap's free top is not handed back as each block goes, only when the windows close.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    growHeapInLargePages(kStartHeapBytes);
}

bool growHeapInLargePages(std::size_t bytes) {
    constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
    if (bytes < 2 * kLargePage) return false;
    void* block = std::malloc(bytes);
    if (!block) return false;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kLargePage - 1);
    // Advice only: a system without transparent large pages refuses it and nothing changes.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    std::free(block);
    return true;
}

bool giveBackFreeMemory() { return malloc_trim(0) == 1; }

}  // namespace app
