#pragma once
// How the program's heap takes memory from the system and gives it back.

#include <cstddef>

namespace app {

// Sets the heap up before the first window: freed memory is kept for the next block the program
// asks for instead of being handed back at once, and a span of it is set aside in large pages
// (growHeapInLargePages). A start fills several window-sized pictures and buffers, and a window
// frees and takes again many megabytes while it works; memory the system gives out afresh costs
// a fault per page on first touch, many microseconds each on a virtual machine. What the heap
// keeps goes back when the windows close (giveBackFreeMemory).
void setUpProcessMemory();

// Grows the heap by `bytes` at once and asks the system to back that span with large pages where
// it can, then frees it for the heap's next use: on 4 KiB pages each megabyte costs 256 faults on
// first touch, on a large page one. Nothing is touched here, so memory the program never uses is
// never taken; where the system has no large pages the advice is ignored. Call after the heap
// keeps freed memory, before any window. False when the span could not be set aside.
bool growHeapInLargePages(std::size_t bytes);

// Hands what lies free in the heap back to the system: what the windows closed since freed and
// the heap kept. True when any went back.
bool giveBackFreeMemory();

}  // namespace app
