#pragma once
// The notice a stock window shows while it is not open to users yet.

#include <string>

namespace stock {

void showNotYetOpen(const std::string& title);

}  // namespace stock
