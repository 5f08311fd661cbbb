/*
 * Shows the salary sheet of one account set and month, lets it be edited and saves it. sheet_
 * holds the data and the grid only displays it: a typed cell is checked, stored in sheet_ and
 * drawn again from there, and the other commands change sheet_ and then call showSheet().
 * hasSheet_ tells whether a sheet is loaded, and editing, saving and the row commands refuse to
 * work without one. rowsAtRest_ holds the texts as last loaded or saved, and comparing with it
 * reveals unsaved input. Windows that stay open beside this one reach it through guarded
 * callbacks.
 */
#include "payroll/ui/payroll_window.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "common/core/kit_layout.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/kit_items.h"
#include "common/ui/show_result.h"
#include "payroll/core/salary_save.h"
#include "payroll/core/sheet_edit.h"
#include "payroll/payroll_windows.h"
#include "payroll/ui/account_set_window.h"
#include "payroll/ui/employee_filter_window.h"
#include "payroll/ui/salary_import_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace payroll {

namespace {

// Captions and icons are matched by index, and the position counted from 1 is the number runTool
// receives, so both arrays and its cases must keep the same order.
constexpr const char* kToolCaptions[] = {"帐套管理", "工资统计", "打印设置"};
constexpr const char* kToolIcons[] = {"zt", "tj", "dy"};
// The position counted from 1 is the command number passed to runPayrollCommand. The first five
// buttons stand on the left, the last three on the right.
constexpr const char* kCommandCaptions[] = {"自动填数", "工资导入", "打印表格", "打印工资条",
                                            "保存",     "添加行",   "删除行",   "清空数据"};
constexpr const char* kMonthNames[] = {"一月", "二月", "三月", "四月",   "五月",   "六月",
                                       "七月", "八月", "九月", "十月", "十一月", "十二月"};
constexpr int kRed = 255;       // 0xBBGGRR
constexpr int kCentre = 5;      // keypad position: centred both ways
constexpr int kGridTop = 146;

// The status labels: (objectName, text, x, width); the value labels start empty.
struct LabelPlace {
    const char* name;
    const char* text;
    int x, w;
};
// Fixed captions sit at even indexes and their values at odd ones. The constructor picks the value
// labels by index 1, 3, 5, 7 and 9, so an entry inserted in the middle would redirect the later
// values.
constexpr LabelPlace kLabels[] = {
    {"payrollLabels1", "所属时间：", 16, 70},  {"sheetCaptionLabel", "", 86, 128},
    {"payrollLabels3", "工资人数：", 214, 70}, {"headCountLabel", "", 284, 70},
    {"payrollLabels5", "应发金额：", 354, 70}, {"earningsLabel", "", 424, 70},
    {"payrollLabels7", "应扣金额：", 494, 70}, {"deductionsLabel", "", 564, 70},
    {"payrollLabels9", "实发金额：", 634, 70}, {"netPayLabel", "", 704, 70},
};

// The print settings take the column widths as text, one entry per column.
std::vector<std::string> widthTexts(const rt::Grid& g) {
    std::vector<std::string> out;
    for (int c = 0; c < g.colCount(); ++c) out.push_back(std::to_string(g.columnWidth(c)));
    return out;
}

}  // namespace

PayrollWindow::PayrollWindow(PayrollContext ctx, QWidget* parent) : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("PayrollWindow");
    setCaption(kPayrollCaption);
    resize(800, 600);
    const int W = width();
    const std::string picture = common::kitPictureBytes(common::secondBackgroundPicturePath(rt::dataRoot()));

    kit_ = new common::KitSurface(this);
    kit_->attach(picture, common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise);
    kit_->setClickCallback([this](int id, int, common::KitKind kind) { dispatchClick(id, kind); });
    headerPicture_ = kit_->createPicture("payrollHeaderPicture", {0, 32, W, 100}, picture);
    for (int i = 1; i <= 3; ++i)
        toolButtons_.push_back(kit_->createImageButton(
            "payrollToolButtons" + std::to_string(i), kToolCaptions[i - 1], {32 + 94 * (i - 1), 32, 94, 80},
            common::kitPictureBytes(std::string("skin\\gz\\") + kToolIcons[i - 1] + ".png"), true, common::whiteKitText(14)));

    setGroup_ = rt::makeControl<QGroupBox>(this, "分组框2", {0, kGridTop, 144, 224}, "选择工资帐套");
    sets_ = rt::makeControl<rt::ListBox>(setGroup_, "帐套列表", {8, 24, 128, 192});
    // The top position given here is provisional; layoutPayrollWindow() sets this group at the
    // lower end of the grid.
    timeGroup_ = rt::makeControl<QGroupBox>(this, "分组框3", {0, 0, 144, 312}, "选择工资时间");
    rt::makeControl<QLabel>(timeGroup_, "标签1", {4, 26, 42, 20}, "年度：");
    year_ = rt::makeControl<QLineEdit>(timeGroup_, "年框", {46, 24, 48, 22});
    rt::makeControl<QLabel>(timeGroup_, "标签2", {98, 26, 20, 20}, "年");
    months_ = rt::makeControl<rt::ListBox>(timeGroup_, "月份列表", {8, 56, 112, 252});
    for (const char* m : kMonthNames) months_->add(m);

    grid_ = new rt::Grid(this, "工资表");
    grid_->setFixedRows(kHeadingRows);
    grid_->setFixedCols(0);
    grid_->setRowCount(2);

    // Buttons 1 to 5 run from x = 16 in steps of 88, so the fifth starts at 368. Buttons 6 to 8
    // are placed from the right edge: at a width of 800 they start at 386, 466 and 546.
    // layoutPayrollWindow() repeats the second formula, so both must change together.
    for (int i = 1; i <= 8; ++i) {
        const common::ItemRect r = i <= 5 ? common::ItemRect{16 + 88 * (i - 1), 126, 88, 20}
                                          : common::ItemRect{W - 144 - 270 + 80 * (i - 6), 126, 80, 20};
        // Dark captions on the buttons' light faces.
        commandButtons_.push_back(kit_->createStyledButton("payrollButtons" + std::to_string(i), kCommandCaptions[i - 1],
                                                           r, common::KitText{{0x000000, 254}, 12, "", false, 3}));
    }
    for (const LabelPlace& l : kLabels) {
        // The ids are stored in the order of kLabels, which labelText() and the index picks below
        // rely on.
        const int id = kit_->createTextButton(l.name, l.text, {l.x, height() - 28, l.w, 28}, common::whiteKitText(12));
        labels_.push_back(id);
    }
    captionLabel_ = labels_[1];
    headCountLabel_ = labels_[3];
    earningsLabel_ = labels_[5];
    deductionsLabel_ = labels_[7];
    netPayLabel_ = labels_[9];

    connect(sets_, &rt::ListBox::chosen, this, [this](int i) { chooseSet(i); });
    connect(months_, &rt::ListBox::chosen, this, [this](int i) { chooseMonth(i); });
    connect(grid_, &rt::Grid::cellEdited, this, [this](int row, int col) { sheetEdited(row, col); });

    const QDate today = QDate::currentDate();
    // Year and month must be filled in before a set is chosen, because chooseSet() reads both to
    // find the sheet.
    year_->setText(QString::number(today.year()));
    months_->setCurrent(today.month() - 1);
    kit_->setCaption(captionLabel_, sheetCaption(year_->text().toStdString(), today.month()));
    loadAccountSetList();
    // Opens on the last set in the list. With no sets the load is skipped, which would otherwise
    // greet the user with the message that no set is chosen.
    if (sets_->count() > 0) {
        sets_->setCurrent(sets_->count() - 1);
        chooseSet(sets_->count() - 1);
    }
    layoutPayrollWindow();
}

PayrollWindow::~PayrollWindow() {
    // The account set window reloads the list through a callback into this window, so the callback
    // is cut before this window goes.
    if (accountSets_) accountSets_->dropReload();
}

std::string PayrollWindow::currentSetName() const {
    return sets_->current() >= 0 ? sets_->itemText(sets_->current()) : std::string();
}

// Rows 0 to 11 become months 1 to 12, so 三月 at row 2 gives 3; 0 means that no month is
// highlighted.
int PayrollWindow::currentMonth() const { return months_->current() >= 0 ? months_->current() + 1 : 0; }

// Finds the label by its name in kLabels and returns the caption it shows now; an unknown name
// gives an empty string.
std::string PayrollWindow::labelText(const std::string& objectName) const {
    for (size_t i = 0; i < labels_.size(); ++i)
        if (objectName == kLabels[i].name) return kit_->caption(labels_[i]);
    return {};
}

void PayrollWindow::loadAccountSetList() {
    sets_->clear();
    setEarnCounts_.clear();
    PayrollSetStore store(session_, ctx_.setsPath(), ctx_.tablePassword);
    const auto all = store.list();
    // A failed read is reported and leaves the list empty, as it was cleared beforehand.
    if (!all) {
        rt::messageBox(store.lastError(), "", rt::kIconError);
    } else {
        for (const PayrollSetRecord& s : *all) {
            sets_->add(s.name);
            setEarnCounts_.push_back(static_cast<int>(s.earnings.size()));
        }
    }
    // The refilled list no longer vouches for the set that the sheet came from, so the sheet is
    // dropped after a good read as well as a failed one.
    dropSheet();
}

namespace {

// Takes a copy of all cell texts, headings and totals included, to compare the sheet with later.
std::vector<std::vector<std::string>> sheetRows(const SalarySheet& sheet) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < sheet.rowCount(); ++r) rows.push_back(sheet.rowTexts(r));
    return rows;
}

}  // namespace

// Compares contents instead of keeping a changed flag, so a value typed over and then restored
// does not count as unsaved.
bool PayrollWindow::holdsUnsavedInput() const { return hasSheet_ && sheetRows(sheet_) != rowsAtRest_; }

// Clears the data, the comparison copy and the grid together. With hasSheet_ false an edit, a save
// or a new row cannot reach the emptied sheet.
void PayrollWindow::dropSheet() {
    hasSheet_ = false;
    sheet_ = SalarySheet{};
    rowsAtRest_.clear();
    grid_->unmergeAll();
    grid_->clear();
    grid_->setRowCount(2);
}

// The index is not needed: the load reads the highlighted set from the list itself.
void PayrollWindow::chooseSet(int) {
    grid_->unmergeAll();
    loadSalarySheet(year_->text().toStdString(), std::to_string(currentMonth()));
}

void PayrollWindow::chooseMonth(int) { loadSalarySheet(year_->text().toStdString(), std::to_string(currentMonth())); }

void PayrollWindow::loadSalarySheet(const std::string& year, const std::string& month) {
    // Whatever was shown belongs to another set or month: a failed load leaves no sheet that a
    // save could store under this one.
    if (sets_->current() < 0) {
        dropSheet();
        rt::messageBox(kNoSetForSheetMessage);
        return;
    }
    SheetLoad load = payroll::loadSalarySheet(session_, ctx_, currentSetName(), year, month);
    // showResult reports the failure; sheet_ is replaced only after this check has passed.
    if (!common::showResult(load.result)) {
        dropSheet();
        return;
    }
    sheet_ = std::move(load.sheet);
    hasSheet_ = true;
    // The comparison copy is taken from the sheet just loaded, so it starts out with nothing
    // unsaved.
    rowsAtRest_ = sheetRows(sheet_);
    showSheet();
}

// Leaves rowsAtRest_ alone, so a replaced sheet that differs from the last load or save counts as
// unsaved.
void PayrollWindow::sheetReplaced(const SalarySheet& sheet) {
    sheet_ = sheet;
    hasSheet_ = true;
    showSheet();
}

// Rebuilds the whole grid from sheet_. Column 0 holds the names, then come E earnings, M - E
// deductions and the net pay at M + 1. With M = 5 and E = 3 the earnings heading spans columns 1
// to 3, the deductions heading columns 4 and 5, and net pay is column 6.
void PayrollWindow::showSheet() {
    const int rows = sheet_.rowCount(), cols = sheet_.columnCount();
    const int M = sheet_.itemCount(), E = sheet_.earningCount;
    grid_->unmergeAll();
    grid_->clear();
    grid_->setRowCount(2);
    grid_->setColCount(cols);
    grid_->setRowCount(rows);
    grid_->merge({0, 0, 2, 1});
    grid_->merge({0, M + 1, 2, 1});
    // A set may have no earnings or no deductions; the checks keep a merge of zero columns from
    // being asked for.
    if (E >= 1) grid_->merge({0, 1, 1, E});
    if (M - E >= 1) grid_->merge({0, E + 1, 1, M - E});
    for (int c = 1; c < cols; ++c) grid_->setColumnKind(c, rt::CellKind::Numeric, 2);
    grid_->setColumnKind(0, rt::CellKind::Text);
    for (int r = 0; r < rows; ++r) showRow(r);
    grid_->setBold({0, 0, 2, cols}, true);
    grid_->setAlignment({0, 0, 2, cols}, kCentre);
    grid_->setBold({rows - 1, 0, 1, cols}, true);
    // The red cells are the name heading, the label of the totals row and the net pay heading.
    for (const rt::GridRange& red : {rt::GridRange{0, 0, 1, 1}, rt::GridRange{rows - 1, 0, 1, 1},
                                     rt::GridRange{0, M + 1, 1, 1}}) {
        grid_->setForeColor(red, kRed);
        grid_->setAlignment(red, kCentre);
    }
    // The totals row and every row's net pay are worked out, never typed.
    grid_->setReadOnly({rows - 1, 0, 1, cols}, true);
    // Two heading rows and the totals make 3, so only a larger sheet has employee rows to protect.
    // With 10 rows the range covers the last column of rows 2 to 9.
    if (rows > 3) grid_->setReadOnly({2, cols - 1, rows - 2, 1}, true);
    showLabels();
}

void PayrollWindow::showRow(int row) { grid_->setRowTexts(row, sheet_.rowTexts(row)); }

// The caption follows the year and month now chosen in the window, while the figures come from
// sheet_.
void PayrollWindow::showLabels() {
    const SheetLabels l = sheetLabels(sheet_, year_->text().toStdString(), currentMonth());
    kit_->setCaption(captionLabel_, l.caption);
    kit_->setCaption(headCountLabel_, l.headCount);
    kit_->setCaption(earningsLabel_, l.earnings);
    kit_->setCaption(deductionsLabel_, l.deductions);
    kit_->setCaption(netPayLabel_, l.netPay);
}

// The grid already holds the typed text when this runs. It is checked first with a message on
// refusal, then offered to the sheet, whose refusal is silent; either way the row is redrawn from
// sheet_, which removes the typed text.
void PayrollWindow::sheetEdited(int row, int col) {
    if (!hasSheet_) return;
    // A heading or a worked-out cell takes no typing, and a refused text is not kept: the grid
    // shows the sheet's text again.
    const std::string typed = grid_->text(row, col);
    if (!common::showResult(checkSheetEdit(sheet_, col, typed))) {
        showRow(row);
        return;
    }
    if (!sheet_.setCellText(row, col, typed)) {
        showRow(row);
        return;
    }
    // Must run before the redraw. Only the edited row and the last row, the totals, are drawn
    // again, so a change that reached other rows would need showSheet().
    sheetChanged(sheet_, row);
    showRow(row);
    showRow(sheet_.lastRow());
    showLabels();
}

void PayrollWindow::dispatchClick(int id, common::KitKind kind) {
    rt::WaitCursor busy;
    if (kind == common::KitKind::ImageButton) {
        // Position 0 means the clicked item is not in this list, so ids of other kit items do
        // nothing.
        if (const int i = common::kitItemPosition(toolButtons_, id)) runTool(i);
    } else if (kind == common::KitKind::StyledButton) {
        if (const int i = common::kitItemPosition(commandButtons_, id)) runPayrollCommand(i);
    }
}

void PayrollWindow::runTool(int tool) {
    switch (tool) {
    case kAccountSets: {
        // Only one account set window is open at a time; a second click brings the open one to the
        // front.
        if (accountSets_) {
            accountSets_->raise();
            return;
        }
        // The account set window is not modal and may call back late; the guarded pointer turns
        // the call into nothing once this window is gone.
        QPointer<PayrollWindow> self(this);
        accountSets_ = openAccountSetWindow(ctx_, [self] {
            if (self) self->loadAccountSetList();
        }, this);
        return;
    }
    case kStatistics: return openStatistics();
    case kPrintSettings: return openPrintSettings();
    default: return;
    }
}

void PayrollWindow::runPayrollCommand(int command) {
    switch (command) {
    case kFill: return openColumnFill();
    case kImport: {
        // This window is modal and lives on the stack, so its callback can capture this: it is
        // gone again before the case returns.
        SalaryImportWindow w([this](const std::string& year, const std::string& month) { loadSalarySheet(year, month); },
                             this);
        w.loadWindow(this, true);
        return;
    }
    case kPrintSheet: return printSalarySheet();
    case kPayslips:
        openPayslipWindow(*grid_, this);
        return;
    case kSave: return saveSheet();
    case kAddRow: {
        // A row belongs to a set's sheet; without one there is nothing to add it to.
        if (!hasSheet_) {
            rt::messageBox(kNoSetForSheetMessage);
            return;
        }
        // The result of addEmployeeRow decides whether the filter closes: true closes it, false
        // keeps it open for another choice.
        SheetEmployeeFilterWindow w(ctx_, [this](const std::string& name) { return addEmployeeRow(name); }, this);
        w.loadWindow(this, true);
        return;
    }
    case kDeleteRow: return deleteSheetRow();
    case kClearData:
        if (!hasSheet_) return;
        // Only sheet_ is changed. The comparison copy stays, so a sheet whose texts were altered
        // by the clearing counts as unsaved until it is saved.
        clearSheetData(sheet_);
        showSheet();
        return;
    default: return;
    }
}

// Returns true only when a row was added. A name already in the sheet needs the user's consent,
// and the loop stops at the first match, so a name held twice is asked about once.
bool PayrollWindow::addEmployeeRow(const std::string& name) {
    if (!hasSheet_) return false;
    for (const std::string& held : sheet_.names)
        if (held == name) {
            if (rt::messageBox(kRepeatedName, "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk) return false;
            break;
        }
    // The qualifier is needed: without it the name would find this method, which hides the free
    // function.
    payroll::addEmployeeRow(sheet_, name);
    showSheet();
    return true;
}

void PayrollWindow::deleteSheetRow() {
    const int row = grid_->cursorRow();
    if (!hasSheet_) {
        rt::messageBox(kNoRowToDeleteMessage, "", rt::kIconInformation);
        return;
    }
    // A row that may not be deleted is refused before the question, so the user is not asked to
    // confirm something that cannot happen. The deletion itself may still fail, and then the grid
    // is left as it is.
    if (!common::showResult(deleteRowRefusal(sheet_, row))) return;
    if (rt::messageBox(deleteRowQuestion(sheet_, row), "", rt::kButtonsYesNo | rt::kIconQuestion) != rt::kYes) return;
    if (!common::showResult(payroll::deleteSheetRow(sheet_, row))) return;
    showSheet();
}

void PayrollWindow::saveSheet() {
    if (!hasSheet_) {
        rt::messageBox(kNoSetForSheetMessage);
        return;
    }
    // Year and month are read once, before the question, so the sheet is stored under the same
    // month the user was asked about.
    const std::string year = year_->text().toStdString();
    const int month = currentMonth();
    if (rt::messageBox(saveQuestion(year, month), kSaveQuestionTitle, rt::kButtonsOkCancel | rt::kIconQuestion) !=
        rt::kOk)
        return;
    // The comparison copy moves on only after a successful save; after a failed one the changes
    // still count as unsaved.
    if (common::showResult(saveSalarySheet(ctx_, {currentSetName(), year, month}, sheet_))) rowsAtRest_ = sheetRows(sheet_);
}

void PayrollWindow::openColumnFill() {
    // The fill is not modal: it asks the window for the sheet at every fill, and a window closed
    // meanwhile lends nothing.
    QPointer<PayrollWindow> self(this);
    SalarySheetHost host;
    // Lends a pointer into this window's own sheet, or null when none is loaded. It holds only
    // while the window lives, so it must be asked for again at each use and not kept.
    host.sheet = [self]() -> SalarySheet* { return self && self->hasSheet_ ? &self->sheet_ : nullptr; };
    host.sheetChanged = [self](int column) {
        if (!self) return;
        // The cursor row is read before showSheet(), which clears and rebuilds the grid.
        // Afterwards the cursor returns to that row in the filled column, or to the first row
        // below the headings if it stood in them.
        const int row = self->grid_->cursorRow();
        self->showSheet();
        self->grid_->setCursor(row >= kHeadingRows ? row : kHeadingRows, column);
    };
    // The column under the cursor is the one to fill; the opener checks it and makes no window if
    // it is refused.
    openSalaryAutoFillWindow(ctx_, std::move(host), grid_->cursorCol(), this);
}

void PayrollWindow::openStatistics() {
    // The editor takes its own copy of the context, so it does not depend on this window while the
    // statistics window stays open.
    const PayrollContext ctx = ctx_;
    EmployeeListEditor edit = [ctx](QWidget* owner, std::vector<std::string>& names, std::vector<std::string>& codes) {
        std::vector<EmployeePick> selection;
        // The code list may be shorter than the name list, as it is before the first edit; missing
        // codes are passed as empty text.
        for (size_t i = 0; i < names.size(); ++i) selection.push_back({names[i], i < codes.size() ? codes[i] : ""});
        names.clear();
        codes.clear();
        // The lists can be cleared first because selection holds its own copies. Closing the
        // filter without 确定 returns that selection, so the same names come back.
        for (const EmployeePick& p : pickEmployees(ctx, selection, owner)) {
            names.push_back(p.name);
            codes.push_back(p.code);
        }
    };
    openPayrollStatisticsWindow(ctx_, sets_->items(), std::move(edit), this);
}

void PayrollWindow::printSalarySheet() {
    // Uses the same settings file and section as openPrintSettings(), so the choices made there
    // apply to this print.
    common::setupGridPrintPage(*grid_, kit_->caption(captionLabel_), ctx_.settingsPath(), kSheetPrintSection);
}

void PayrollWindow::openPrintSettings() {
    std::vector<std::string> widths = widthTexts(*grid_);
    common::openGridPrintSettings(ctx_.settingsPath(), kSheetPrintSection, kit_->caption(captionLabel_), widths,
                                  widths, *grid_, this);
}

void PayrollWindow::onResized(int, int) { layoutPayrollWindow(); }

void PayrollWindow::layoutPayrollWindow() {
    // The constructor calls resize() before it makes the grid, so a layout asked for that early
    // has nothing to place yet.
    if (!grid_) return;
    const int W = width(), H = height();
    const int CW = W, CH = H;
    const int G = timeGroup_->width();
    // At 800 by 600 the side groups are 144 wide, so the grid is 800 - 36 - 144 = 620 wide and
    // ends at 636. The groups start at 640 and end at 784, which leaves 16 on the right as on the
    // left.
    const int gridW = std::max(60, CW - 36 - G);
    // At a height of 600 this is 600 - 146 - 30 = 424. The lower limit, 312 + 40 = 352, keeps room
    // for the time group with the set group above it, even if the window is lower than that.
    const int gridH = std::max(timeGroup_->height() + 40, CH - kGridTop - 30);
    grid_->setGeometry(16, kGridTop, gridW, gridH);
    // The lower edge of the time group lines up with that of the grid: at 600 it starts at 146 +
    // 424 - 312 = 258. The set group above fills what is left less a gap of 4, here 108.
    timeGroup_->move(gridW + 20, kGridTop + gridH - timeGroup_->height());
    setGroup_->setGeometry(gridW + 20, kGridTop, G, std::max(40, gridH - timeGroup_->height() - 4));
    sets_->setGeometry(8, 24, 128, std::max(20, setGroup_->height() - 24 - 4));
    months_->setGeometry(8, 56, 112, std::max(20, timeGroup_->height() - 56 - 4));
    // The labels keep their horizontal places and only follow the bottom edge.
    for (int id : labels_) {
        const common::ItemRect r = kit_->rect(id);
        kit_->move(id, {r.x, H - 28, r.w, r.h});
    }
    // Indexes 5 to 7 are the three buttons on the right, which follow the window's width; the
    // first five stay where the constructor put them.
    for (size_t i = 5; i < commandButtons_.size(); ++i) {
        const common::ItemRect r = kit_->rect(commandButtons_[i]);
        kit_->move(commandButtons_[i], {W - G - 270 + 80 * static_cast<int>(i - 5), r.y, r.w, r.h});
    }
    // Only the width follows the window, so the header picture always reaches the right edge.
    const common::ItemRect p = kit_->rect(headerPicture_);
    kit_->move(headerPicture_, {p.x, p.y, W, p.h});
}

}  // namespace payroll
