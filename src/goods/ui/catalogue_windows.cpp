/*
 * Stores, in the navigator's two slots, functions that open the category editor and the
 * re-categorise window for whichever navigator calls them.
 */
#include "goods/ui/catalogue_windows.h"

#include "goods/ui/category_editor_window.h"
#include "goods/ui/goods_navigator_window.h"
#include "goods/ui/recategorise_window.h"

namespace goods {

void installCatalogueWindows() {
    GoodsNavigatorWindow::categoryEditorSlot() = [](GoodsNavigatorWindow* nav) { openCategoryEditor(nav); };
    GoodsNavigatorWindow::recategoriseWindowSlot() = [](GoodsNavigatorWindow* nav) { openRecategoriseWindow(nav); };
}

}  // namespace goods
