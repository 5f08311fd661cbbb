#pragma once
// First-run setup as the main window's creation runs it (the setup itself is in the core).

#include <string>

#include "app/core/first_run.h"

namespace app {

// Runs setup when the data root needs it and shows "初始化数据失败：" with the reason when it
// fails; the caller should then not go on to the login. True when no setup was needed or it
// succeeded.
bool runFirstRunSetupIfNeeded(const MainContext& ctx, std::string* error = nullptr);

}  // namespace app
