#pragma once
// The stock area's public windows; only window code and the application include it. Stock editing
// and bundles run inside the goods module, on the module each goods opening hands them; the goods
// windows reach them through the slots this area fills. The area's core offers other areas
// nothing, so it has no core header.

namespace stock {

// Puts the stock navigator, the level-1 sheet, the bundle window and the single-goods sheet into
// the goods area's stock-window slots, and routes detail imports to the stock window that asked.
// Called once when the application connects its modules.
void installStockWindows();

}  // namespace stock
