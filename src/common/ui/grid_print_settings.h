#pragma once
// Printing a list grid through the grid's own printing with the page settings of a section of its
// module's dycc.ini, and the "打印设置" window in which the user edits them and scales the grid's
// column widths. Every module's list windows use this one window.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt { class Grid; }

namespace common {

// Gives the grid the section's title, title font and seven margins (defaults where the section
// has none) and prints it to the program's print sink. False when the print failed.
bool setupGridPrintPage(rt::Grid& grid, const std::string& title, const std::string& iniPath,
                        const std::string& section);
// The first half of setupGridPrintPage: the settings without the print.
void applyGridPrintPage(rt::Grid& grid, const std::string& title, const std::string& iniPath,
                        const std::string& section);

// Runs the settings window modally over owner (the grid's window when null). When the user
// restored the default widths in it, currentWidths becomes a copy of defaultWidths; otherwise it
// stays as it was, even when the window scaled the grid (only the file keeps scaled widths).
void openGridPrintSettings(const std::string& iniPath, const std::string& section, const std::string& title,
                           const std::vector<std::string>& defaultWidths, std::vector<std::string>& currentWidths,
                           rt::Grid& grid, QWidget* owner = nullptr);

inline constexpr const char* kGridPrintSettingsCaption = "打印设置";

class GridPrintSettingsWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    GridPrintSettingsWindow(std::string iniPath, std::string section, std::string title,
                            std::vector<std::string> defaultWidths, std::vector<std::string> currentWidths,
                            rt::Grid& grid, QWidget* parent = nullptr);

    void loadGridPrintSettings();
    void restoreDefaultMargins();
    void restoreDefaultColumnWidths();
    void chooseTitleFont();
    void scaleColumnWidths();
    // Writes 标题二项, 设置列宽 and 边距文本 in one replacement of the file. False when a margin is
    // no whole number of 0 or more or 缩放列宽 holds no percentage above -100 ("填写有误：" and
    // its label; nothing written) or the write failed ("保存失败"); the window stays open either way.
    bool savePrintSection();
    void exitPrintSettings();

    // Raised by 恢复列宽默认值 in this opening only: each opening makes a window of its own, so a
    // restore of an earlier opening never hands the defaults back again.
    bool columnWidthsRestored() const { return restored_; }
    const std::vector<std::string>& workingWidths() const { return working_; }
    // A margin, the title, its font, the scale or the widths differ from the opening or last save.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    std::vector<std::string> shownSettings() const;
    std::vector<std::string> atRest_;
    // The widths and hidden columns that 缩放列宽 starts from: the grid as the window found it,
    // or as the default widths left it. Scaling from them, not from the previous scaling, keeps
    // a typed percentage meaning the same whatever was typed before it.
    void takeScaleBase();

    std::string iniPath_, section_, title_;
    std::vector<std::string> defaults_, working_, scaleBase_;
    std::vector<bool> hidden_;
    rt::Grid& grid_;
    bool restored_ = false;
    QLineEdit* margins_[7] = {};
    QLineEdit *titleBox_ = nullptr, *fontBox_ = nullptr, *scaleBox_ = nullptr;
};

}  // namespace common
