#pragma once
// A plain window titled with a window's caption that says the window is not available yet; the
// commission statistics stand here until they are built.

#include <string>

class QWidget;

namespace commission {

inline constexpr const char* kWindowStandInText = "该功能尚未开放，敬请期待";

// Not modal, deleted when closed; returned so callers and tests can find it.
QWidget* showCommissionStandIn(const std::string& caption, QWidget* owner);

}  // namespace commission
