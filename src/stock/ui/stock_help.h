#pragma once
// The help the stock windows open on F1: the stock manual in the program folder, at its stock topic.

#include <QKeyEvent>

#include "runtime/ui/app_runtime.h"

namespace stock {

inline constexpr const char* kStockHelpFile = "软件说明\\仓库说明.hlp";
inline constexpr int kStockHelpTopic = 2;

// Opens the stock help for F1; false for any other key, which the window handles itself.
inline bool openStockHelpOnF1(const QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) return false;
    rt::help(kStockHelpFile, kStockHelpTopic);
    return true;
}

}  // namespace stock
