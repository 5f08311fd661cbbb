#pragma once
// The customer levels, edited as one grid and saved whole; saving pushes each level's discount to
// its customers.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

namespace rt {
class Grid;
class ToolBar;
}  // namespace rt

namespace partners {

struct PartnersModule;

inline constexpr const char* kLevelWindowCaption = "客户级别设置";
inline constexpr const char* kLevelPrintTitle = "客户级别设置表";
inline constexpr const char* kLevelDefaultWidths = "60,60,60,60,60,60,60,60,60,90,90";

// The buttons of 工具条1 by their event index; the separators between them take the odd indexes.
enum class LevelButton : int { Add = 0, Save = 2, Delete = 4, Print = 6, Settings = 8 };

class CustomerLevelWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit CustomerLevelWindow(PartnersModule& module, QWidget* parent = nullptr);
    // Stores changed column widths: the window is dropped after its modal run, without a close of
    // its own.
    ~CustomerLevelWindow() override;

    void onLevelToolbar(int index);
    void saveCustomerLevels();
    rt::Grid& grid() { return *grid_; }
    // The grid differs from the levels loaded or last saved.
    bool holdsUnsavedInput() const override;
    const std::vector<std::string>& currentWidths() const { return currentWidths_; }

protected:
    void onDestroying() override;
    bool queryClose() override;

private:
    void buildLevelGridHeader();
    void setLevelColumnKinds();
    void loadLevelRows();
    void onLevelGridCursorMoved(int col);
    void saveWidthsOnce();

    PartnersModule& module_;
    rt::ToolBar* toolbar_ = nullptr;
    rt::Grid* grid_ = nullptr;
    // The name each data row had when it came from the table ("" for rows added since), row 1 first.
    std::vector<std::string> loadedNames_;
    std::vector<std::vector<std::string>> rowsAtRest_;
    std::vector<std::string> currentWidths_, defaultWidths_;
    bool widthsChanged_ = false;
    bool widthsSaved_ = false;
};

}  // namespace partners
