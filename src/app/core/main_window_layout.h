#pragma once
// Where the main window's drawn items go and which of them show. Kept free of widgets so the
// arithmetic (float, then truncated toward zero) can be checked for any window size.

#include <array>
#include <string>
#include <vector>

#include "app/core/module_items.h"
#include "common/core/kit_layout.h"

namespace app {

using common::ItemRect;

inline constexpr int kModuleCount = 7;
inline constexpr int kFunctionTileCount = 4;
inline constexpr int kPanelTileCount = 7;
inline constexpr int kServiceButtonCount = 5;

// Navigation tables; index 0 is module/tile 1.
extern const std::array<std::string, kModuleCount> kModuleCaptions;
extern const std::array<std::string, kModuleCount> kModuleIconNames;
extern const std::array<std::string, kModuleCount> kModuleItemLists;
extern const std::array<std::string, kPanelTileCount> kPanelTileCaptions;
extern const std::array<std::string, kServiceButtonCount> kPanelButtonCaptions;
extern const std::array<std::string, kFunctionTileCount> kFunctionIconNames;
extern const std::array<std::string, kFunctionTileCount> kCommissionItemCaptions;

// Truncates toward zero, so a negative half pixel becomes 0 rather than -1.
int truncCoord(double v);

// Positions after a size change; w and h are the window's outer size.
ItemRect moduleTitleRect(int w, int h);
ItemRect moduleTileRect(int w, int i);               // i = 1..7
ItemRect functionTileRect(int w, int h, int i);      // i = 1..4
ItemRect panelTileRect(int w, int h, int i);         // i = 1..7
ItemRect serviceButtonRect(int w, int h, int i, int n = kServiceButtonCount);
ItemRect statusLabelRect(int w, int h);
ItemRect sloganLabelRect(int w, int h);
ItemRect loginLabelRect(int w, int h);

// Positions at creation, before the first re-layout (function tiles are 94 wide there and the
// panel tiles wait at 110,110 until the layout places them).
ItemRect createdFunctionTileRect(int w, int h, int i);
ItemRect createdPanelTileRect();

// Panel tiles 1..3 serve every module but statistics, which shows the four queries 4..7.
std::array<bool, kPanelTileCount> panelTileVisibility(int currentModule);

// What the four function tiles show for a module (1..7): captions untrimmed, a tile shown only
// when its caption is not blank, and the icon file skin\<name><module>.png of each tile.
struct FunctionTileState {
    std::array<std::string, kFunctionTileCount> captions;
    std::array<bool, kFunctionTileCount> visible{};
    std::array<std::string, kFunctionTileCount> iconFiles;
};
FunctionTileState functionTilesForModule(int module);

// Splits an item list at the full-width comma.
std::vector<std::string> splitItemCaptions(const std::string& list);

// The login label after a login.
std::string loginLabelText(const std::string& group, const std::string& name);

// The background picture skin\bk\<name>.jpg (under the data root) that [底图路径] 记录 names.
// The setting is a file name only: one holding a path separator, a drive colon or "..", which
// would read a picture from outside the skin folder, gives the default picture 2.
std::string backgroundPicturePath(const std::string& setting);

}  // namespace app
