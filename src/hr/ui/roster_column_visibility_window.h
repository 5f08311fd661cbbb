#pragma once
// RosterColumnVisibilityWindow (表格列显示与否设置): one tick per roster column, ticked by the widths
// saved in the settings file; 保存设置 hides the unticked columns, shows the ticked hidden ones at
// their default width and writes the list back at once.

#include <string>
#include <vector>

#include "runtime/ui/window.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace rt {
class CheckedListBox;
class Grid;
}

namespace hr {

class RosterColumnVisibilityWindow : public rt::Window {
    Q_OBJECT
public:
    RosterColumnVisibilityWindow(rt::Grid& grid, std::string iniPath, std::string section, std::string key,
                                 std::string defaultWidthText, std::vector<std::string> defaultWidths,
                                 std::vector<std::string> currentWidths, QWidget* parent = nullptr);

    const std::vector<std::string>& currentWidths() const { return current_; }
    rt::CheckedListBox& columnList() { return *list_; }

    void selectAllClicked();
    void defaultClicked();
    // False when the settings file could not be written (the grid is set all the same).
    bool saveSettings();

private:
    rt::Grid& grid_;
    std::string iniPath_, section_, key_, defaultWidthText_;
    std::vector<std::string> defaults_, current_;
    QGroupBox* box_ = nullptr;
    rt::CheckedListBox* list_ = nullptr;
    QCheckBox *all_ = nullptr, *byDefault_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace hr
