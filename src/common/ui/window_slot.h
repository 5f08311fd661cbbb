#pragma once
// A slot through which an area opens a window that a later area provides. A slot starts empty;
// the application fills every one of them at start-up (app/ui/module_wiring.cpp), so a window
// test fills the slots it uses itself, with the real window or a recorder.
//
// Calling a slot nobody filled is a wiring fault, never a feature a user may meet: it is logged,
// shown with the slot's name, reported to the running test in test mode, and the call does
// nothing (a slot that returns a value gives the type's empty value).

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace common {

// The user-facing text for an unfilled slot.
std::string unfilledSlotMessage(const std::string& slotName);
// Logs the fault, reports it to the running test and shows the message.
void reportUnfilledSlot(const char* slotName);

template <class Signature>
class WindowSlot;

template <class R, class... Args>
class WindowSlot<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit WindowSlot(const char* name) : name_(name) {}

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, WindowSlot> && std::is_constructible_v<Function, F>)
    WindowSlot& operator=(F&& fn) {
        fn_ = Function(std::forward<F>(fn));
        return *this;
    }
    WindowSlot& operator=(std::nullptr_t) {
        fn_ = nullptr;
        return *this;
    }

    R operator()(Args... args) const {
        if (!fn_) {
            reportUnfilledSlot(name_);
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return fn_(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    const char* name() const { return name_; }

private:
    const char* name_;
    Function fn_;
};

}  // namespace common
