#include "runtime/data/process_memory.h"

#include <malloc.h>

namespace rt {

void keepFreedMemory() {
    // Blocks up to the largest threshold glibc takes come from the heap, so a freed window buffer
    // or listing stays there for the next one instead of being unmapped; the heap is given back
    // only when far more than a few openings' worth lies free at its top.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace rt
