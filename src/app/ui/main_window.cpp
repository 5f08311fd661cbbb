/*
 * Draws the main window, runs the start-up sequence and turns clicks into calls on the module
 * launchers. The constructor builds only the menus; the drawn items follow in the start-up step,
 * which repairs leftover data, prepares the table password, calls the backup launcher, does the
 * first-run setup and logs an operator in, strictly in that order. Afterwards the current module
 * number is the shared state: it decides which function a tile opens and which panel tiles show.
 * Menus, service buttons and close requests pass to the routines declared with the launchers.
 */
#include "app/ui/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <cstdlib>

#include "app/core/app_version.h"
#include "common/core/kit_layout.h"
#include "app/ui/first_run.h"
#include "app/ui/launchers.h"
#include "app/ui/login_window.h"
#include "app/ui/main_window_entry.h"
#include "app/ui/module_dispatch.h"
#include "app/core/password_source.h"
#include "common/core/guarded_replace.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/single_instance.h"

namespace app {

namespace {

constexpr unsigned kWhite = 0xFFFFFF, kBlack = 0x000000;
// The manual's first page, which the help button opens.
constexpr const char* kMainHelpStartTopic = "1";

std::string skinIniPath() { return rt::dataRoot() + "\\skin\\bl.ini"; }
// A picture that cannot be read gives an empty string, so a missing file does not stop the window
// from being built.
std::string backgroundBytes(const std::string& setting) {
    return rt::readAll(rt::dataRoot() + "\\" + backgroundPicturePath(setting)).value_or("");
}

}  // namespace

// kit_ is not created here, so the drawn items do not exist until onMainWindowCreated() has called
// createDrawnItems().
MainWindow::MainWindow(MainContext& ctx, QWidget* parent) : rt::Window(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("MainWindow"));
    setCaption("立店服装鞋帽全面管理");
    setGeometry(50, 50, 800, 600);
    // Stays hidden; it serves only to open the website address from onServiceButton().
    link_ = rt::makeControl<rt::HyperlinkBox>(this, "超级链接框1");
    link_->hide();
    buildMenus();
}

// The window is deleted on close, so closing it is what lets another copy of the program start.
MainWindow::~MainWindow() { rt::releaseSingleInstance(); }

// Tile icons ship with the program; a data folder given on the command line may not carry them.
std::string MainWindow::iconBytes(const std::string& relative) const {
    // The data folder wins, so an icon placed there replaces the one beside the program.
    if (auto b = rt::readAll(rt::dataRoot() + "\\" + relative)) return *b;
    // The relative paths use backslashes while Qt's application path uses forward slashes:
    // "skin\a.png" becomes "skin/a.png".
    std::string native = relative;
    for (char& c : native)
        if (c == '\\') c = '/';
    if (auto b = rt::readAll(QCoreApplication::applicationDirPath().toStdString() + "/" + native)) return *b;
    return {};
}

// Runs once; a second call would otherwise create a second surface with a second set of items.
void MainWindow::createDrawnItems() {
    if (kit_) return;
    kit_ = new common::KitSurface(this);
    kit_->setResizeCallback([this](int w, int h) { layoutMainWindow(w, h); });
    kit_->setClickCallback([this](int id, int, common::KitKind kind) { onMainNavigationEvent(id, kind); });

    // Picture "2" is used until the caption's background button has stored another choice.
    const std::string bg = rt::IniFile::read(skinIniPath(), "底图路径", "记录", "2");
    kit_->attach(backgroundBytes(bg), {.colour = 0, .captionMask = common::kCaptionAll, .stretchBackground = 1, .cornerValue = 5});

    const int w = width(), h = height();
    const FunctionTileState first = functionTilesForModule(1);
    // One loop creates four kinds of item. Function tiles and service buttons stop at their own
    // counts, which must not exceed kModuleCount, or the surplus items would never be created.
    for (int i = 1; i <= kModuleCount; ++i) {
        moduleTiles_[i - 1] = kit_->createImageButton(
            "mainModuleTiles" + std::to_string(i), kModuleCaptions[i - 1], moduleTileRect(w, i),
            iconBytes("skin\\" + kModuleIconNames[i - 1] + ".png"), true, {{kWhite, 200}, 16, "", false, 4});
        panelTiles_[i - 1] = kit_->createImageButton("mainPanelTiles" + std::to_string(i), kPanelTileCaptions[i - 1],
                                                     createdPanelTileRect(), "", false,
                                                     {{kWhite, 250}, 16, "", true, 1});
        if (i <= kFunctionTileCount)
            functionTiles_[i - 1] = kit_->createImageButton(
                "mainFunctionTiles" + std::to_string(i), first.captions[i - 1], createdFunctionTileRect(w, h, i),
                iconBytes("skin\\" + kFunctionIconNames[i - 1] + "1.png"), true, {{kWhite, 200}, 16, "", false, 4});
        if (i <= kServiceButtonCount)
            serviceButtons_[i - 1] = kit_->createStyledButton("mainPanelButtons" + std::to_string(i),
                                                              kPanelButtonCaptions[i - 1], serviceButtonRect(w, h, i),
                                                              {{kWhite, 255}, 14, "", false, 4});
    }
    moduleTitle_ = kit_->createTextButton("mainModuleTitle", "营业", moduleTitleRect(w, h),
                                          {{kWhite, 200}, 26, "宋体", true, 1});
    sloganLabel_ = kit_->createTextButton("mainSloganLabel", kSloganText, sloganLabelRect(w, h),
                                          {{kBlack, 200}, 12, "", false, 1});
    loginLabel_ = kit_->createTextButton("mainLoginLabel", "尚未登录", loginLabelRect(w, h),
                                         {{kBlack, 200}, 12, "", false, 1});
    statusLabel_ = kit_->createTextButton("mainStatusLabel", "", statusLabelRect(w, h),
                                          {{kWhite, 255}, 18, "", false, 1});
    kit_->raise(loginLabel_);
}

// Returns false when the first-run setup or the login ends the start; showMainWindow() then
// destroys the window. The steps depend on each other, so keep their order.
bool MainWindow::onMainWindowCreated() {
    // Before anything reads the data or backs it up, and only now that no other copy of the
    // program runs: a job that replaces several files (a restore, an import, a data cleanup, a
    // roster design save, a warehouse change, a chart import) killed halfway goes back whole from
    // the copies it kept, and what a killed writer left aside goes.
    for (const std::string& notice : common::putBackUnfinishedJobs()) rt::messageBox(notice, "", rt::kIconWarning);
    maintenance::removeUnfinishedJobLeftovers();
    rt::removeStrayTempFiles(rt::nativePath(rt::dataRoot()));
    createDrawnItems();
    // The window shows behind the login; lay the tiles out now rather than leave them piled up.
    // Hiding tile 1 makes the panel rule pick module 1's set.
    kit_->setVisible(panelTiles_[0], false);
    layoutMainWindow(width(), height());
    // Must come before makeLoginContext(), which takes the login table's password from the second
    // key piece. Pieces that are already filled in are kept.
    if (ctx_.dbKeyPieces.empty()) prepareTablePasswordSource(ctx_);

    // Called ahead of the first-run setup and the login. It also replaces the caption set in the
    // constructor with the edition title and version.
    launchers().backupAtStartup(moduleContext(ctx_, this), ctx_.editionTitle + kProgramVersion);

    if (!runFirstRunSetupIfNeeded(ctx_)) return false;
    readTitleLayout(ctx_);

    LoginContext login = makeLoginContext(ctx_, this);
    // Tells the login window not to show its host, which is already visible.
    login.loginAtStartUp = 1;
    launchers().runLoginWindow(login);
    // The default exit handler has ended the program before this point; the test matters when a
    // replaced handler or launcher slot returns.
    if (login.exitRequested) return false;
    // Name, group and rights are taken over together, so the rights in force belong to the
    // operator named in the label.
    ctx_.operatorName = login.loginName;
    ctx_.operatorGroup = login.loginGroup;
    ctx_.rightNames = login.loginRightNames;
    ctx_.rightFlags = login.loginRightFlags;
    fillDataFolders(ctx_);
    kit_->setCaption(loginLabel_, loginLabelText(ctx_.operatorGroup, ctx_.operatorName));

    currentModule_ = kBusinessModule;
    kit_->setVisible(panelTiles_[0], false);
    rt::visualStyles(true);
    maximise();
    // Lays out once more with the maximised size before the start-up step reports success.
    layoutMainWindow(width(), height());
    return true;
}

// Also serves as the resize callback. The panel tiles are moved whether they are visible or not,
// so a later switch of the set needs no new layout.
void MainWindow::layoutMainWindow(int w, int h) {
    if (!kit_) return;
    kit_->move(moduleTitle_, moduleTitleRect(w, h));
    for (int i = 1; i <= kModuleCount; ++i) kit_->move(moduleTiles_[i - 1], moduleTileRect(w, i));
    for (int i = 1; i <= kFunctionTileCount; ++i) kit_->move(functionTiles_[i - 1], functionTileRect(w, h, i));
    for (int i = 1; i <= kPanelTileCount; ++i) kit_->move(panelTiles_[i - 1], panelTileRect(w, h, i));
    // The colour is worked out from white on each pass, not from the current colour, so a caption
    // that turned dark can become light again at another size.
    for (int i = 1; i <= kServiceButtonCount; ++i) {
        const int id = serviceButtons_[i - 1];
        // The move comes first because the backdrop is then read at the button's new position.
        kit_->move(id, serviceButtonRect(w, h, i));
        // The buttons keep their distance from the window's foot while the picture stretches with
        // the window, so what lies behind their captions changes with its size: light captions
        // turn dark where they would not read.
        if (const auto behind = kit_->captionBackdrop(id))
            kit_->setTextColour(id, {common::legibleCaptionColour(kWhite, *behind), 255});
    }
    kit_->move(statusLabel_, statusLabelRect(w, h));
    kit_->move(sloganLabel_, sloganLabelRect(w, h));
    kit_->move(loginLabel_, loginLabelRect(w, h));
    applyPanelTileRule();
}

// Two modules whose rules agree on tile 1 count as showing the same set, and nothing is switched.
// Code that hides tile 1 by hand uses this to force the whole set to be applied again.
void MainWindow::applyPanelTileRule() {
    const auto v = panelTileVisibility(currentModule_);
    // Tile 1 tells which set is showing; switch only when it disagrees with the rule.
    if (kit_->visible(panelTiles_[0]) == v[0]) return;
    for (int i = 0; i < kPanelTileCount; ++i) kit_->setVisible(panelTiles_[i], v[i]);
}

// Takes a module number from 1 to kModuleCount; i - 1 indexes the captions without a check.
void MainWindow::selectModule(int i) {
    kit_->setCaption(moduleTitle_, kModuleCaptions[i - 1]);
    const FunctionTileState st = functionTilesForModule(i);
    for (int j = 0; j < kFunctionTileCount; ++j) {
        // Caption and picture are set only for tiles the module uses; a hidden tile keeps its old
        // ones until a module shows it again.
        if (st.visible[j]) {
            kit_->setVisible(functionTiles_[j], true);
            kit_->setCaption(functionTiles_[j], st.captions[j]);
            kit_->setImage(functionTiles_[j], iconBytes(st.iconFiles[j]));
        } else {
            kit_->setVisible(functionTiles_[j], false);
        }
    }
    // Set before the rule runs, because applyPanelTileRule() reads it.
    currentModule_ = i;
    applyPanelTileRule();
}

// Reuses the function tiles for the commission items: all of them are shown with new captions,
// while the pictures stay those of the module selected before. Changing currentModule_ is what
// sends the next tile click to the commission items.
void MainWindow::showCommissionItems() {
    // Index 2 is the caption of panel tile 3, so the title matches that tile.
    kit_->setCaption(moduleTitle_, kPanelTileCaptions[2]);
    for (int j = 0; j < kFunctionTileCount; ++j) {
        kit_->setCaption(functionTiles_[j], kCommissionItemCaptions[j]);
        kit_->setVisible(functionTiles_[j], true);
    }
    currentModule_ = kCommissionModule;
    applyPanelTileRule();
}

void MainWindow::onMainNavigationEvent(int id, common::KitKind kind) {
    // Bundles the context, the window and two callbacks, so the dispatch routines can open a menu
    // or show the commission items without access to this class's private members.
    DispatchTarget t{ctx_, this, [this](const std::string& m) { popupMenu(m); }, [this] { showCommissionItems(); }};
    if (kind == common::KitKind::StyledButton) {
        for (int n = 1; n <= kServiceButtonCount; ++n)
            if (serviceButtons_[n - 1] == id) {
                onServiceButton(n);
                return;
            }
        return;
    }
    if (kind == common::KitKind::ImageButton) {
        // The ids are searched in one pass over the three tile arrays, with i as the shared
        // 1-based position.
        for (int i = 1; i <= kModuleCount; ++i) {
            if (moduleTiles_[i - 1] == id) {
                selectModule(i);
                return;
            }
            if (i <= kFunctionTileCount && functionTiles_[i - 1] == id) {
                // The same tile opens different things in different modules: a click on tile 2
                // asks for item 2 of whichever module is current.
                openModuleItem(t, currentModule_, i);
                return;
            }
            if (panelTiles_[i - 1] == id) {
                openSettingsItem(t, i);
                return;
            }
        }
        return;
    }
    if (kind == common::KitKind::CaptionButton) {
        switch (kit_->captionButtonFlag(id)) {
        case common::kCaptionBackground: {
            const std::string n = std::to_string(rt::randomInt(1, 5));
            // The folder is made before the write so that the ini file has a place to go. Storing
            // the number lets createDrawnItems() load the same picture at the next start.
            rt::createFolder(rt::dataRoot() + "\\skin");
            rt::IniFile::write(skinIniPath(), "底图路径", "记录", n);
            kit_->paint(backgroundBytes(n));
            break;
        }
        case common::kCaptionAbout:
            launchers().showAbout(ctx_.editionTitle);
            break;
        case common::kCaptionMenu:
            popupMenu("工具帮助");
            break;
        default:
            break;
        }
    }
}

// A number without a matching service button does nothing.
void MainWindow::onServiceButton(int n) {
    switch (static_cast<ServiceButton>(n)) {
    case ServiceButton::Website:
        kit_->setCaption(statusLabel_, contacts_.website);
        // With no address on record the status text still changes, but nothing is opened.
        if (!contacts_.address.empty()) {
            link_->setAddress(contacts_.address);
            link_->open();
        }
        break;
    case ServiceButton::Telephone:
        kit_->setCaption(statusLabel_, contacts_.telephone);
        break;
    case ServiceButton::Messenger:
        kit_->setCaption(statusLabel_, contacts_.messenger);
        break;
    case ServiceButton::Help:
        launchers().openHelpWindow(moduleContext(ctx_, this), kMainHelpStartTopic);
        break;
    case ServiceButton::Lock:
        relogin();
        break;
    }
}

// The drawn label belongs to this window, so lockAndRelogin() gets a callback for it and needs to
// know nothing of the kit surface.
void MainWindow::relogin() {
    lockAndRelogin(ctx_, this, [this](const std::string& label) { kit_->setCaption(loginLabel_, label); });
}

void MainWindow::buildMenus() {
    for (const char* name : {"财务凭证", "财务帐薄", "财务报表", "仓库库存编辑", "工具帮助"}) {
        auto* m = rt::makeControl<QMenu>(this, name, {}, name);
        const auto entries = menuEntries(name);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto* a = rt::makeControl<QAction>(m, entries[i].c_str(), {}, entries[i].c_str());
            m->addAction(a);
            // The name and the entry number are captured by value, because the action fires long
            // after this loop has ended.
            const std::string menuName = name;
            // Entries count from 1 as runMenuEntry() expects, so the item at index 0 is entry 1.
            const int entry = static_cast<int>(i) + 1;
            connect(a, &QAction::triggered, this,
                    [this, menuName, entry] { runMenuEntry(ctx_, this, menuName, entry, [this] { relogin(); }); });
        }
        menus_[name] = m;
    }
}

// Gives nullptr for a name that buildMenus() did not create; popupMenu() then shows nothing.
QMenu* MainWindow::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void MainWindow::popupMenu(const std::string& name) {
    // popup, not exec: the menu must never hold the caller in a loop of its own.
    if (QMenu* m = menu(name)) m->popup(QCursor::pos());
}

// The close goes ahead only on true; confirmMainWindowClose() asks the questions and closes the
// module windows first.
bool MainWindow::queryClose() { return confirmMainWindowClose(ctx_, this); }

void showMainWindow(MainContext& ctx) {
    // Tested before the window exists, because onMainWindowCreated() repairs and removes leftover
    // files on the assumption that no other copy is working on them.
    if (!rt::singleInstance(ctx.editionTitle)) {
        rt::messageBox("系统正在运行！不能重复启动");
        // The first copy keeps running; this one ends here with a failure code.
        std::exit(1);
    }
    auto* w = new MainWindow(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Shown before the start-up sequence, so the window is already on screen behind the login.
    w->show();
    if (!w->onMainWindowCreated()) {
        w->destroyWindow();
        // Lets the instance go at once after an abandoned start, without relying on when the
        // window object is deleted.
        rt::releaseSingleInstance();
    }
}

}  // namespace app
