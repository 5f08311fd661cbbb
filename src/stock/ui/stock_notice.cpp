/*
 * Tells the user in a message box that a function is not open.
 */
#include "stock/ui/stock_notice.h"

#include "runtime/ui/dialogs.h"

namespace stock {

void showNotYetOpen(const std::string& title) {
    rt::messageBox("该功能尚未开放：" + title, "提示", rt::kIconInformation);
}

}  // namespace stock
