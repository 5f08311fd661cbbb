#pragma once

namespace app {

// The version the caption carries after the edition title.
inline constexpr const char* kProgramVersion = "3.47.0.0";

}  // namespace app
