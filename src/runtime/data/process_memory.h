#pragma once
// How the program's heap hands memory back to the system.

namespace rt {

// Keeps the memory the program frees for its own next use instead of handing it back to the
// system at once. Opening a module, its windows and a long listing free several megabytes that
// the next opening asks for again; memory the system gives out afresh costs a page fault per
// page on first touch (many microseconds each on a virtual machine), so handing it back made
// every later opening pay for the same memory again. Called once at start, before any window.
void keepFreedMemory();

}  // namespace rt
