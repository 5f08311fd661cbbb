#pragma once
// The program's manual, one HTML page per topic (rt::help), shared by the main window and every
// module that sets help topics.

namespace common {

inline constexpr const char* kManualFile = "软件说明\\立店软件说明书.chm";

}  // namespace common
