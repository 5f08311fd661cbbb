#pragma once
// The main window: drawn module, function and panel tiles, service buttons and labels, their
// layout after every size change, and the dispatch of their clicks.

#include <array>
#include <map>
#include <string>

#include "common/ui/kit_facade.h"
#include "app/core/main_context.h"
#include "app/core/main_window_layout.h"
#include "runtime/ui/window.h"

class QMenu;

namespace rt {
class HyperlinkBox;
}

namespace app {

// Contact texts of the service buttons and the web address 官网 opens.
struct ServiceContacts {
    std::string website = "官方网站：请向软件供应商索取";
    std::string telephone = "联系电话：请向软件供应商索取";
    std::string messenger = "QQ：请向软件供应商索取";
    std::string address;  // "" opens nothing
};

class MainWindow : public rt::Window {
    Q_OBJECT
public:
    explicit MainWindow(MainContext& ctx, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Creation after the single-instance check: a job killed halfway put back (and said so) and
    // stray temporary files removed, drawn items, start-up backup and caption,
    // first-run setup, title captions, login, login label, maximised. False when first-run setup
    // failed (already reported) and the program should end.
    bool onMainWindowCreated();
    // The part of creation that draws the items, for tests that skip the login.
    void createDrawnItems();

    void layoutMainWindow(int w, int h);
    void applyPanelTileRule();
    void onMainNavigationEvent(int controlId, common::KitKind kind);
    void onServiceButton(int n);
    void selectModule(int module);
    void showCommissionItems();
    void popupMenu(const std::string& menuName);
    void relogin();

    common::KitSurface* surface() const { return kit_; }
    int currentModule() const { return currentModule_; }
    int moduleTileId(int i) const { return moduleTiles_[i - 1]; }
    int functionTileId(int i) const { return functionTiles_[i - 1]; }
    int panelTileId(int i) const { return panelTiles_[i - 1]; }
    int serviceButtonId(int i) const { return serviceButtons_[i - 1]; }
    int moduleTitleId() const { return moduleTitle_; }
    int loginLabelId() const { return loginLabel_; }
    int statusLabelId() const { return statusLabel_; }
    int sloganLabelId() const { return sloganLabel_; }
    QMenu* menu(const std::string& name) const;
    void setServiceContacts(ServiceContacts c) { contacts_ = std::move(c); }
    MainContext& context() { return ctx_; }

protected:
    bool queryClose() override;

private:
    std::string iconBytes(const std::string& relative) const;
    void buildMenus();

    MainContext& ctx_;
    common::KitSurface* kit_ = nullptr;
    std::array<int, kModuleCount> moduleTiles_{};
    std::array<int, kFunctionTileCount> functionTiles_{};
    std::array<int, kPanelTileCount> panelTiles_{};
    std::array<int, kServiceButtonCount> serviceButtons_{};
    int moduleTitle_ = 0, sloganLabel_ = 0, loginLabel_ = 0, statusLabel_ = 0;
    int currentModule_ = kBusinessModule;
    std::map<std::string, QMenu*> menus_;
    rt::HyperlinkBox* link_ = nullptr;
    ServiceContacts contacts_;
};

// The slogan along the bottom edge.
inline constexpr const char* kSloganText = "店铺全盘交给电脑  老板可以世界环游\r\n商业批零全面管理软件";

}  // namespace app
