#pragma once
// The report print layout window ("立店软件打印专用", captioned by its caller): how a report
// printout of a grid prints, kept in a section of a print settings file that the report engine
// (printGridReport) reads. Not modal: the caller's window stays usable while it is open.

#include <QPointer>
#include <string>
#include <vector>

#include "common/core/print_layout.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace rt {
class CheckedListBox;
class ComboBox;
class Grid;
}  // namespace rt

namespace common {

struct PrintOnlySettingsRequest {
    QWidget* window = nullptr;
    rt::Grid* grid = nullptr;
    std::string settingsFile;
    std::string caption;
    std::string reportName;  // kept, not used
    std::string section;
    std::string title, paper, orientation, rows, font, fontSize;  // defaults of the section's keys
    std::string rowHeight;   // kept, not used
    std::string printedFields;  // default 打印字段 ("1"/"0" per column joined by ","), may be empty
    bool hideUnprintedOnClose = false;
    int captionRow = 0;      // the grid row whose cells name the columns
    bool titleLocked = false;
};

inline constexpr const char* kPrintLayoutFormTitle = "立店软件打印专用";

class PrintLayoutWindow : public rt::Window, public UnsavedInput {
    Q_OBJECT
public:
    PrintLayoutWindow(PrintOnlySettingsRequest request, QWidget* parent = nullptr);

    // Checks and writes the section; closes the window when it was written.
    bool saveLayout();
    // A box, choice, tick or printed column differs from what the window opened with.
    bool holdsUnsavedInput() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool queryClose() override;

private:
    void build();
    void load();
    void selectAllClicked();
    void defaultFieldsClicked();
    void hideUnprintedColumns();
    PrintLayoutEntry entry() const;
    PrintLayoutDefaults defaults() const;
    std::vector<std::string> shownSettings() const;

    PrintOnlySettingsRequest request_;
    QLineEdit *titleBox_ = nullptr, *rowsBox_ = nullptr, *titleFontBox_ = nullptr, *bodyFontBox_ = nullptr,
              *rowHeightBox_ = nullptr, *topBox_ = nullptr, *bottomBox_ = nullptr, *leftBox_ = nullptr,
              *rightBox_ = nullptr;
    rt::ComboBox *paperBox_ = nullptr, *orientationBox_ = nullptr;
    QRadioButton* lineStyles_[4] = {};
    QCheckBox *numberedBox_ = nullptr, *previewBox_ = nullptr, *selectAllBox_ = nullptr, *defaultBox_ = nullptr;
    rt::CheckedListBox* fieldList_ = nullptr;
    QPointer<rt::Grid> grid_;
    bool hidden_ = false;  // the unprinted columns have been hidden once
    std::vector<std::string> atRest_;  // shownSettings() as loaded
};

// The same window opened from the goods statistics, with a context of its own.
class StatisticsPrintLayoutWindow : public PrintLayoutWindow {
    Q_OBJECT
public:
    using PrintLayoutWindow::PrintLayoutWindow;
};

// Opens PrintLayoutWindow for the request, not modal, and returns it (titled with the request's
// caption) so a caller or a test can find it.
QWidget* openPrintOnlySettings(const PrintOnlySettingsRequest& request);
// The goods statistics' opener: StatisticsPrintLayoutWindow, the same way.
QWidget* openStatisticsPrintOnlySettings(const PrintOnlySettingsRequest& request);

}  // namespace common
