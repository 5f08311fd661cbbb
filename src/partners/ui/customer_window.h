#pragma once
// The customer list: every customer in a grid, a reserved code for the next new one, the editor
// for a new or the selected customer, delete with the detail account, print, the quick query, the
// column display dialog, and the windows of regions, levels, the points rule and the cards.

#include <memory>
#include <string>
#include <vector>

#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class Grid;
class Timer;
class ToolBar;
}  // namespace rt

namespace partners {

struct PartnersModule;

inline constexpr const char* kCustomerWindowCaption = "公司客户设置";
inline constexpr const char* kCustomerPrintTitle = "公司客户信息表";
inline constexpr const char* kCustomerDefaultWidths = "75,207,70,71,85,0,187,0,0,95,55,67,0,60,30";
inline constexpr const char* kCustomerReshowWidths = "60,203,45,67,85,65,186,59,67,91,55,66,69,68,33";
inline constexpr const char* kCustomerGridSection = "客户高级表";
inline constexpr const char* kCustomerShownFields = "1,1,1,1,1,0,1,0,0,1,1,1,0,1,1";
inline constexpr const char* kNoRight = "你没有操作权限";

// The buttons of the two toolbars, by index.
enum class CustomerButton : int { New = 0, Modify = 1, Delete = 2, Print = 3, PrintSettings = 4, Query = 5, Columns = 6 };
enum class CustomerSetupButton : int { Regions = 0, Levels = 1, Points = 2, Cards = 3 };

class CustomerWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CustomerWindow(std::shared_ptr<PartnersModule> module, QWidget* parent = nullptr);
    ~CustomerWindow() override;

    enum class EditorMode { Add, Modify };

    // Refills the list from a table with the structure of khsz.edb, behind the busy window; a
    // request while a load runs is ignored.
    void loadCustomerList(const std::string& tablePath);
    // Narrows the list to the customer coded code and named name (the quick query's pick).
    void showPickedCustomer(const std::string& code, const std::string& name);
    void deleteCustomer();

    void onCustomerToolbar(int index);
    void onSetupToolbar(int index);

    PartnersModule& module() { return *module_; }
    const std::shared_ptr<PartnersModule>& sharedModule() const { return module_; }
    rt::Grid& grid() { return *grid_; }
    rt::Timer& loadGuard() { return *timer_; }
    EditorMode editorMode() const { return mode_; }
    std::string reservedCode() const;
    std::vector<std::string>& currentWidths() { return currentWidths_; }
    const std::vector<std::string>& defaultWidths() const { return defaultWidths_; }
    bool widthsChanged() const { return widthsChanged_; }

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;

private:
    void buildHeader();
    void openEditor(EditorMode mode);
    void restoreWidths();
    void saveWidths();

    std::shared_ptr<PartnersModule> module_;
    rt::Grid* grid_ = nullptr;
    rt::ToolBar* customerBar_ = nullptr;
    rt::ToolBar* setupBar_ = nullptr;
    rt::Timer* timer_ = nullptr;
    QLineEdit* reservedBox_ = nullptr;
    EditorMode mode_ = EditorMode::Add;
    std::vector<std::string> currentWidths_, defaultWidths_;
    bool widthsChanged_ = false;
};

}  // namespace partners
