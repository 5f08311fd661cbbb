#include "runtime/data/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace rt {

void keepFreedMemory() {
    // Blocks up to the largest threshold glibc takes come from the heap, so a freed window buffer
    // or listing stays there for the next one instead of being unmapped; the heap is given back
    // only when far more than a few openings' worth lies free at its top.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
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

}  // namespace rt
