#pragma once
// PayrollWindow (立店工资管理): the payroll module's main window. The month's salary sheet of the
// account set chosen in 帐套列表, for the year in 年框 and the month in 月份列表, is a SalarySheet
// value that the window lays onto its grid 工资表; every edit goes into the value, which totals and
// saves itself. The drawn buttons run the sheet commands and open the set editor, the statistics,
// the column fill and the payslips; the labels along the bottom show the month and the totals.

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/kit_facade.h"
#include "common/ui/unsaved_input.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/salary_sheet.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QGroupBox;
class QLineEdit;

namespace rt {
class Grid;
class ListBox;
}

namespace payroll {

inline constexpr const char* kPayrollCaption = "立店工资管理";
inline constexpr const char* kRepeatedName = "姓名重复，还要继续添加吗？";

class AccountSetWindow;

class PayrollWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    // The drawn buttons, by their position.
    enum Command { kFill = 1, kImport, kPrintSheet, kPayslips, kSave, kAddRow, kDeleteRow, kClearData };
    enum Tool { kAccountSets = 1, kStatistics, kPrintSettings };

    explicit PayrollWindow(PayrollContext ctx, QWidget* parent = nullptr);
    ~PayrollWindow() override;

    const PayrollContext& context() const { return ctx_; }
    rt::Grid& sheetGrid() { return *grid_; }
    rt::ListBox& setList() { return *sets_; }
    rt::ListBox& monthList() { return *months_; }
    QLineEdit& yearBox() { return *year_; }
    common::KitSurface& kit() { return *kit_; }

    // The sheet shown, and whether one is (none after the set list was read again).
    const SalarySheet& sheet() const { return sheet_; }
    bool hasSheet() const { return hasSheet_; }
    // Writes the changed sheet back into the window: the grid and the labels.
    void sheetReplaced(const SalarySheet& sheet);
    // The sheet changed since it was loaded or saved.
    bool holdsUnsavedInput() const override;

    // Reads the set list again from gzzt.edb; the sheet is gone until a set is chosen.
    void loadAccountSetList();
    // The set, year and month as the window shows them.
    std::string currentSetName() const;
    int currentMonth() const;  // 1 … 12, 0 without one
    // Loads the set's sheet of a year and month (the window's own, or another for an import).
    void loadSalarySheet(const std::string& year, const std::string& month);
    void chooseSet(int index);
    void chooseMonth(int index);

    void runPayrollCommand(int command);
    void runTool(int tool);
    // 添加行 of the employee filter: asks before a repeated name; false when declined.
    bool addEmployeeRow(const std::string& name);
    void deleteSheetRow();
    void printSalarySheet();

    // The texts of the status labels.
    std::string labelText(const std::string& objectName) const;

protected:
    void onResized(int width, int height) override;

private:
    void layoutPayrollWindow();
    void dropSheet();  // no sheet: an empty grid that nothing saves
    void showSheet();
    void showRow(int row);
    void showLabels();
    void sheetEdited(int row, int col);
    void saveSheet();
    void openPrintSettings();
    void openColumnFill();
    void openStatistics();
    void dispatchClick(int id, common::KitKind kind);

    PayrollContext ctx_;
    rt::TableSession session_;
    SalarySheet sheet_;
    bool hasSheet_ = false;
    // The rows of the sheet as it was loaded or last saved.
    std::vector<std::vector<std::string>> rowsAtRest_;
    std::vector<int> setEarnCounts_;
    common::KitSurface* kit_ = nullptr;
    QGroupBox *setGroup_ = nullptr, *timeGroup_ = nullptr;
    rt::ListBox *sets_ = nullptr, *months_ = nullptr;
    QLineEdit* year_ = nullptr;
    rt::Grid* grid_ = nullptr;
    int headerPicture_ = 0;
    std::vector<int> toolButtons_, commandButtons_;
    std::vector<int> labels_;
    int captionLabel_ = 0, headCountLabel_ = 0, earningsLabel_ = 0, deductionsLabel_ = 0, netPayLabel_ = 0;
    QPointer<AccountSetWindow> accountSets_;
};


}  // namespace payroll
