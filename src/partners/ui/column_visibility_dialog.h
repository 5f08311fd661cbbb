#pragma once
// The column visibility dialog: which columns of a partner grid are shown. A hidden column has the
// width 0 in the grid's width list, the list the window stores under its caption.

#include <QPointer>
#include <string>
#include <vector>

#include "runtime/ui/window.h"

class QCheckBox;

namespace rt {
class CheckedListBox;
class Grid;
}

namespace partners {

// Everything the dialog works on; it names no grid, file or default of its own.
struct ColumnVisibilityRequest {
    QPointer<QWidget> window;  // the grid's window, the dialog's owner
    QPointer<rt::Grid> grid;
    std::string settingsPath;   // the module's dycc.ini
    std::string section;        // the grid window's caption
    std::string key;            // "设置列宽"
    std::string defaultWidths;  // ","-joined, used without a stored entry and by 默认
    std::vector<std::string> reshowWidths;  // one per column, for a hidden column shown again
    int gridWidth = 0;
    int flag = 0;
};

// Opens the dialog modally over request.window; when it has closed, currentWidths holds the widths
// it handed back.
void openColumnVisibilityDialog(const ColumnVisibilityRequest& request, std::vector<std::string>& currentWidths);

class ColumnVisibilityWindow : public rt::Window {
    Q_OBJECT
public:
    ColumnVisibilityWindow(const ColumnVisibilityRequest& request, std::vector<std::string> currentWidths,
                           QWidget* parent = nullptr);
    const std::vector<std::string>& currentWidths() const { return currentWidths_; }

    void onSelectAllClicked();
    void onDefaultClicked();
    // Applies the checks to the grid and the current widths, stores them and closes.
    void saveColumnChoice();

private:
    int columnCount() const;

    ColumnVisibilityRequest request_;
    std::vector<std::string> currentWidths_;
    rt::CheckedListBox* lines_ = nullptr;
    QCheckBox* selectAll_ = nullptr;
    QCheckBox* defaults_ = nullptr;
};

}  // namespace partners
