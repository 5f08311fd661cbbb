#pragma once
// The three dispatchers behind the main window's tiles. Each checks the right that guards the
// item against the logged-in operator and then calls a launcher (launchers.h) or pops a menu.
// A missing right gives "你没有操作权限" and nothing opens.

#include <functional>
#include <string>

#include "app/core/main_context.h"
#include "app/core/module_items.h"

class QWidget;

namespace app {

inline constexpr const char* kNoRightMessage = "你没有操作权限";

// What a dispatcher needs of the main window besides the context.
struct DispatchTarget {
    MainContext& ctx;
    QWidget* mainWindow = nullptr;
    // Pops up one of the menus 财务凭证, 财务帐薄, 财务报表, 仓库库存编辑 at the mouse.
    std::function<void(const std::string& menuName)> popupMenu;
    // Shows the commission items in the function tiles (panel tile 3).
    std::function<void()> showCommissionItems;
};

// The right that guards a function tile (module 1..8, item 1..4); "" for the business module (its
// groups are checked by openDocumentGroup) and for the items that have no tile.
std::string moduleItemRight(int module, int item);

// module: kBusinessModule … kCommissionModule; item: the function tile 1..4.
void openModuleItem(DispatchTarget& t, int module, int item);
// group: a DocumentGroup code 1..4.
void openDocumentGroup(DispatchTarget& t, int group);
// tile: a PanelTile code 1..7.
void openSettingsItem(DispatchTarget& t, int tile);

}  // namespace app
