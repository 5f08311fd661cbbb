#pragma once
// The window a launcher opens for a part of the program that is not built yet.

#include <string>

class QWidget;

namespace common {

inline constexpr const char* kStandInText = "该模块尚未开放，敬请期待";

// A plain window titled with the part's name that says it is not available yet; owned by owner
// when given. Returns it so callers and tests can find it.
QWidget* showStandInWindow(const std::string& title, QWidget* owner = nullptr);

}  // namespace common
