#pragma once
// FinanceDocPrintSettingsWindow ("打印设置"): how cash receipt and payment documents print, kept in
// [财务单据设置] of the program folder's dycc.ini. The financial document window runs it modally.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QCheckBox;
class QLineEdit;

namespace rt {
class ComboBox;
}

namespace printing {

inline constexpr const char* kFinanceDocPrintSettingsCaption = "打印设置";

class FinanceDocPrintSettingsWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit FinanceDocPrintSettingsWindow(std::string settingsPath, QWidget* parent = nullptr);

    // Checks and writes the section; closes the window when it was written.
    bool saveSettings();
    // A box, choice or the tick differs from what the window opened with.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    void load();
    std::vector<std::string> shownSettings() const;
    std::vector<std::string> atRest_;

    std::string path_;
    rt::ComboBox *paperBox_ = nullptr, *orientationBox_ = nullptr;
    QLineEdit *titleFontBox_ = nullptr, *tableFontBox_ = nullptr, *rowsBox_ = nullptr, *copiesBox_ = nullptr,
              *rowHeightBox_ = nullptr, *topBox_ = nullptr, *bottomBox_ = nullptr, *leftBox_ = nullptr,
              *rightBox_ = nullptr;
    QCheckBox* printAtOnceBox_ = nullptr;
};

// Runs the window modally over owner on the program folder's dycc.ini.
void runFinanceDocPrintSettings(QWidget* owner);

}  // namespace printing
