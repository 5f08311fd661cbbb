// Until the demonstration-data generator exists, the template database stays as it came in and
// the user is told so; nothing reports the load as complete.
#include "maintenance/ui/cleanup_window.h"

#include "runtime/ui/dialogs.h"

namespace maintenance {

inline constexpr const char* kDemoDataStandIn =
    "演示数据生成功能尚未开放：已换入模板数据库，可用“清理库恢复”换回原有数据";

bool seedDemoData(const common::ModuleContext&) {
    rt::messageBox(kDemoDataStandIn, "", rt::kIconInformation);
    return false;
}

}  // namespace maintenance
