#pragma once
// How the program's heap hands memory back to the system.

#include <cstddef>

namespace rt {

// Keeps the memory the program frees for its own next use instead of handing it back to the
// system at once. Opening a module, its windows and a long listing free several megabytes that
// the next opening asks for again; memory the system gives out afresh costs a page fault per
// page on first touch (many microseconds each on a virtual machine), so handing it back made
// every later opening pay for the same memory again. Called once at start, before any window.
void keepFreedMemory();

// Grows the heap by `bytes` at once and asks the system to back that span with large pages where
// it can, then frees it for the heap's next use (kept, as keepFreedMemory keeps freed memory).
// A start fills several window-sized pictures and buffers: on 4 KiB pages each megabyte costs 256
// faults on first touch, on a large page one. Nothing is touched here, so memory the program never
// uses is never taken; where the system has no large pages the advice is ignored. Call after
// keepFreedMemory, before any window. Returns false when the span could not be set aside.
bool growHeapInLargePages(std::size_t bytes);

}  // namespace rt
