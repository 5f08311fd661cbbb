#pragma once
// The supplier list: the suppliers of a category picked in the tree at the left, a floating panel
// with the editor (add, modify, delete with the detail account) and the quick search, printing,
// and the category editor.

#include <memory>
#include <string>
#include <vector>

#include "partners/core/partner_accounts.h"
#include "partners/ui/partner_editor_window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class Grid;
class TabControl;
class Timer;
class ToolBar;
class Tree;
}  // namespace rt

namespace partners {

struct PartnersModule;

inline constexpr const char* kSupplierWindowCaption = "供应商设置";
inline constexpr const char* kSupplierPrintTitle = "供应商信息表";
inline constexpr const char* kSupplierDefaultWidths = "67,210,97,67,112,93,76,186";
inline constexpr const char* kSupplierShownFields = "1,1,1,1,1,1,1,1,0";

enum class SupplierButton : int { New = 0, Print = 2, PrintSettings = 3, Query = 4, Categories = 5 };

class SupplierWindow : public PartnerEditorWindow {
    Q_OBJECT
public:
    explicit SupplierWindow(std::shared_ptr<PartnersModule> module, QWidget* parent = nullptr);
    ~SupplierWindow() override;

    void onToolbar(int index);
    void newSupplierForm();
    void refreshSupplierList();
    void showCategorySuppliers();
    void showSearchedSupplier();
    // Reloads both category trees from gyfl.edb (empty trees for an empty table).
    void reloadCategoryTrees();

    PartnersModule& module() { return *module_; }
    rt::Grid& grid() { return *grid_; }
    rt::Tree& categoryTree() { return *categoryTree_; }
    rt::Tree& editorTree() { return *editorTree_; }
    rt::TabControl& panel() { return *panel_; }
    const std::string& currentCategoryPath() const { return currentCategoryPath_; }

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;
    bool queryClose() override;
    void addPartner() override;
    void modifyPartner() override;
    void deletePartner() override;
    void showCursorRow() override;
    std::vector<std::string> editorTexts() const override;

private:
    void showPanel(int page);
    SupplierForm form() const;

    std::shared_ptr<PartnersModule> module_;
    rt::ToolBar* toolbar_ = nullptr;
    rt::ToolBar* editorBar_ = nullptr;
    rt::Tree* categoryTree_ = nullptr;
    rt::Tree* editorTree_ = nullptr;
    rt::Grid* grid_ = nullptr;
    rt::Grid* searchGrid_ = nullptr;
    rt::TabControl* panel_ = nullptr;
    rt::Timer* timer_ = nullptr;
    QPushButton* closePanel_ = nullptr;
    QLineEdit *codeBox_ = nullptr, *nameBox_ = nullptr, *shortcutBox_ = nullptr, *contactBox_ = nullptr,
              *phoneBox_ = nullptr, *creditBox_ = nullptr, *addressBox_ = nullptr, *searchBox_ = nullptr;
    std::string currentCategoryPath_;
    // The item of the category tree whose suppliers the list shows; -1 before one was picked.
    int listedCategory_ = -1;
    // The 挂账金额 the panel showed for the partner it holds: a modify writes the box only when it
    // differs, since postings move the balance while the panel is open.
    std::string shownCredit_;
    std::vector<std::string> currentWidths_, defaultWidths_;
    bool widthsChanged_ = false;
};

}  // namespace partners
