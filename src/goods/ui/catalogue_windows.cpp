#include "goods/ui/catalogue_windows.h"

#include <QApplication>
#include <QPointer>

#include "goods/ui/goods_copy_window.h"
#include "goods/ui/goods_edit_window.h"
#include "goods/ui/goods_navigator_window.h"

namespace goods {

namespace {

// The editor runs over the navigator, which is the open navigator window.
GoodsNavigatorWindow* openNavigator() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* nav = qobject_cast<GoodsNavigatorWindow*>(w); nav && nav->isVisible()) return nav;
    return nullptr;
}

}  // namespace

void installCatalogueWindows() {
    GoodsEditWindow::importWindowSlot() = [](GoodsEditWindow* editor) {
        GoodsNavigatorWindow* navigator = openNavigator();
        GoodsModule& module = navigator ? navigator->module() : currentGoodsModule();
        QPointer<GoodsCopyWindow> w = new GoodsCopyWindow(module, editor, navigator, GoodsCopyWindow::kCopyMode);
        w->loadWindow(editor, true);
        delete w.data();
    };
}

}  // namespace goods
