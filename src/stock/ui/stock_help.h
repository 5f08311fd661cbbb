#pragma once
// The help the stock windows open on F1: the stock manual in the program folder, at its stock topic.

namespace stock {

inline constexpr const char* kStockHelpFile = "软件说明\\仓库说明.hlp";
inline constexpr int kStockHelpTopic = 2;

}  // namespace stock
