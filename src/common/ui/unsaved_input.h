#pragma once
// The question every window that can hold typed input answers: does it hold input not saved yet?
//
// Closing such a window by hand asks nothing in most windows, so a close the person did not ask
// for (the lock closes every open window) asks this of each window first and lets the person
// keep them open. A window answers for itself: only it knows what counts as saved, posted or held.

namespace common {

class UnsavedInput {
public:
    // True while the window shows input that closing it would lose: typed, picked or changed and
    // not yet saved (or, for a bill, not yet settled or held).
    virtual bool holdsUnsavedInput() const = 0;

protected:
    ~UnsavedInput() = default;
};

}  // namespace common
