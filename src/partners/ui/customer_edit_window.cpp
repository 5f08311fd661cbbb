/*
 * Edits one customer in a grid form beside the list window, with the values of the customer's
 * level in a second grid. Texts flow from the customer table into the form, from the form through
 * formValues into the add or modify rule, and from the record that rule returns into the list row.
 * The list's cursor row decides which customer is loaded or modified. A snapshot of the form's
 * texts tells unsaved input apart, so each load, clear or successful write must end by taking a
 * new one.
 */
#include "partners/ui/customer_edit_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/show_result.h"
#include "partners/core/partner_codes.h"
#include "partners/core/tables.h"
#include "partners/ui/customer_window.h"
#include "partners/ui/partner_lists.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace partners {

namespace {

constexpr int kFormRows = 7;
constexpr int kLabelBack = 0xF0F0F0;
constexpr int kLevelCreditRow = kLevelCreditField - 1;
constexpr int kLevelDiscountRow = kLevelDiscountField - 1;

// Fields the form only shows: other windows keep them (bill posting, the cards).
bool isReadOnlyField(int field1) { return field1 == 5 || field1 == 6 || field1 == 8 || field1 == 9 || field1 == 13; }

constexpr int kCodeField = 1, kNameField = 2, kContactField = 3, kLevelField = 4, kAddressField = 7;
constexpr int kPhoneField = 10, kRegionField = 11, kCreditField = 12, kPasswordField = 13, kShortcutField = 14;

}  // namespace

// Maps a 1-based field to its value cell: fields 1 to 7 fill column 1, fields 8 to 14 column 3,
// each with its caption one column to the left. Field 4 gives (3, 1), field 11 gives (3, 3). Field
// 15 would fall on row 7, outside the form.
std::pair<int, int> CustomerEditWindow::cellOf(int field1) {
    return field1 <= kFormRows ? std::pair{field1 - 1, 1} : std::pair{field1 - 8, 3};
}

CustomerEditWindow::CustomerEditWindow(CustomerWindow& list, QWidget* parent) : rt::Window(parent), list_(list) {
    setCaption(kCustomerEditCaption);
    resize(760, 330);
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "工具条1", {0, 0, 760, 28});
    toolbar_->addButton("前一个");
    toolbar_->addButton("后一个");
    toolbar_->addSeparatorItem();
    toolbar_->addButton("新增");
    toolbar_->addButton("保存");
    toolbar_->addButton("修改");
    form_ = new rt::Grid(this, "上表格");
    form_->setGeometry(8, 36, 520, 230);
    levelGrid_ = new rt::Grid(this, "右表格");
    levelGrid_->setGeometry(536, 36, 216, 286);
    levelGrid_->setEditable(false);
    autoBox_ = rt::makeControl<QCheckBox>(this, "编号方式选择框", {0, 0, 60, 20}, "方式");
    codeBox_ = rt::makeControl<QLineEdit>(this, "编号编辑框", {8, 290, 120, 22});
    shortcutButton_ = rt::makeControl<QPushButton>(this, "按钮1", {0, 0, 60, 24}, "生成");

    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onToolbar(i); });
    connect(shortcutButton_, &QPushButton::clicked, this, [this] { makeShortcut(); });
    connect(autoBox_, &QCheckBox::clicked, this, [this](bool on) { setAutomatic(on, true); });
    connect(form_, &rt::Grid::cursorMoved, this, [this](int row, int col) { onFormCursor(row, col); });
    connect(form_, &rt::Grid::editStarting, this, [this](int row, int col, bool*) { prepareDropDown(row, col); });
    connect(form_, &rt::Grid::editEnded, this, [this](int row, int col) {
        if (std::pair{row, col} == cellOf(kLevelField)) {
            clearLevelValues();
            showLevelValues();
        }
    });

    PartnersModule& m = list_.module();
    // The choice was just read from the module state, so it isn't stored again.
    setAutomatic(automaticPartnerCodes(m.state), false);

    form_->setFixedRows(0);
    form_->setRowCount(kFormRows);
    form_->setColCount(4);
    levelGrid_->setFixedRows(0);
    levelGrid_->setColCount(2);
    const auto& levelFields = customerLevelTable().fields;
    levelGrid_->setRowCount(static_cast<int>(levelFields.size()));
    for (size_t i = 0; i < levelFields.size(); ++i) levelGrid_->setText(static_cast<int>(i), 0, levelFields[i].name);
    std::string levelError, regionError;
    // The names are read once, and the drop-downs use these copies for as long as the window
    // lives.
    levelNames_ = levelNames(m, &levelError);
    regionNames_ = regionNames(m, &regionError);
    for (const std::string& error : {levelError, regionError})
        if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    const auto& fields = customerTable().fields;
    // Stops before the last field: 折扣, the fifteenth, has no cell in the form.
    for (int j = 1; j < static_cast<int>(fields.size()); ++j) {
        const auto [row, col] = cellOf(j);
        form_->setText(row, col - 1, fields[j - 1].name);
    }
    for (int col : {0, 2}) {
        form_->setBold({0, col, kFormRows, 1}, true);
        form_->setBackColor({0, col, kFormRows, 1}, kLabelBack);
        form_->setReadOnly({0, col, kFormRows, 1}, true);
    }
    for (int j = 1; j < static_cast<int>(fields.size()); ++j)
        if (isReadOnlyField(j)) {
            const auto [row, col] = cellOf(j);
            form_->setReadOnly({row, col, 1, 1}, true);
        }
    for (int field : {kLevelField, kRegionField}) {
        const auto [row, col] = cellOf(field);
        form_->setCellKind({row, col, 1, 1}, rt::CellKind::DropDown);
    }

    if (list_.editorMode() == CustomerWindow::EditorMode::Add) {
        setCell(kCodeField, list_.reservedCode());
    } else if (list_.grid().cursorRow() >= 1) {
        loadCurrentCustomer();
        clearLevelValues();
        showLevelValues();
    }
    onResized(width(), height());
    // Taken last, so that a loaded customer or the reserved code doesn't count as input of the
    // user.
    noteFormAtRest();
}

std::vector<std::string> CustomerEditWindow::formTexts() const {
    std::vector<std::string> texts;
    for (const auto& row : common::gridCellTexts(*form_, 0)) texts.insert(texts.end(), row.begin(), row.end());
    return texts;
}

void CustomerEditWindow::noteFormAtRest() { formAtRest_ = formTexts(); }

// Compares texts, not edits: typing a value back to what it was makes the form count as unchanged
// again.
bool CustomerEditWindow::holdsUnsavedInput() const { return formTexts() != formAtRest_; }

bool CustomerEditWindow::queryClose() { return common::unsavedInputMayClose(*this); }

// The open cell editor is committed first, since text still in it isn't in the grid yet and the
// comparison would miss it.
bool CustomerEditWindow::mayLoadAnother() {
    return rt::commitCellEdits(this) && common::unsavedInputMayGo(*this, "打开其他客户");
}

std::string CustomerEditWindow::cell(int field1) const {
    const auto [row, col] = cellOf(field1);
    return form_->text(row, col);
}

void CustomerEditWindow::setCell(int field1, const std::string& text) {
    const auto [row, col] = cellOf(field1);
    form_->setText(row, col, text);
}

// The columns take 99 % of the form: a width of 520 gives 78, 208, 78 and 150. The check box and
// the button are children of the window, not of the form, so the form's position is added. 0.55 is
// the sum of the first two shares, which puts the check box at the right end of the code cell; the
// button goes to the bottom right corner.
void CustomerEditWindow::onResized(int, int) {
    if (!form_) return;
    const int w = form_->width();
    const double shares[] = {0.15, 0.40, 0.15, 0.29};
    for (int c = 0; c < 4; ++c) form_->setColumnWidth(c, static_cast<int>(w * shares[c]));
    const QRect g = form_->geometry();
    autoBox_->move(g.left() + static_cast<int>(w * 0.55) - autoBox_->width() - 4, g.top() + 2);
    shortcutButton_->move(g.left() + w - shortcutButton_->width() - 8, g.top() + form_->height() - shortcutButton_->height() - 12);
    const int lw = levelGrid_->width();
    levelGrid_->setColumnWidth(0, static_cast<int>(lw * 0.47));
    levelGrid_->setColumnWidth(1, static_cast<int>(lw * 0.47));
}

// Automatic numbering locks the code cell and the code box, manual numbering opens them. store is
// true only for a click of the user.
void CustomerEditWindow::setAutomatic(bool on, bool store) {
    autoBox_->setChecked(on);
    autoBox_->setText(on ? "自动" : "手动");
    codeBox_->setReadOnly(on);
    if (store) setAutomaticPartnerCodes(list_.module().state, on);
    const auto [row, col] = cellOf(kCodeField);
    if (form_) form_->setReadOnly({row, col, 1, 1}, on);
}

void CustomerEditWindow::onFormCursor(int row, int col) {
    if (row < 0 || col < 0) return;
    prepareDropDown(row, col);
}

// The item list is set for the grid as a whole, not per cell, so it is exchanged when the cursor
// or an edit reaches the level or the region cell.
void CustomerEditWindow::prepareDropDown(int row, int col) {
    if (std::pair{row, col} == cellOf(kLevelField)) form_->setDropDownItems(levelNames_);
    else if (std::pair{row, col} == cellOf(kRegionField)) form_->setDropDownItems(regionNames_);
}

void CustomerEditWindow::loadCurrentCustomer() {
    // The customer comes from the table, not from the list row: a narrowed listing leaves cells
    // of hidden columns empty.
    rt::Grid& g = list_.grid();
    const int row = g.cursorRow();
    if (row < 1) return;
    const std::optional<CustomerRecord> c = findCustomer(list_.module(), g.text(row, 0), g.text(row, 1));
    if (!c) return;
    const std::vector<std::string> texts = customerRowTexts(*c);
    for (int j = 1; j <= 14 && j <= static_cast<int>(texts.size()); ++j) setCell(j, texts[j - 1]);
    // Must follow the loop, which writes this cell too. The mask shows that a password is set
    // without showing it; an empty cell means there is none.
    setCell(kPasswordField, c->cardPassword.empty() ? std::string() : std::string(kHiddenPassword));
}

void CustomerEditWindow::clearForm() {
    for (int j = 1; j <= 14; ++j) setCell(j, "");
}

void CustomerEditWindow::clearLevelValues() {
    for (int r = 0; r < levelGrid_->rowCount(); ++r) levelGrid_->setText(r, 1, "");
}

// An unknown or empty level returns without touching the grid, which is why callers run
// clearLevelValues first; otherwise the previous level's values would stay. The codec gives the
// values in field order, matching the captions the constructor wrote from the table definition.
void CustomerEditWindow::showLevelValues() {
    const std::optional<CustomerLevelRecord> level = findLevel(list_.module(), cell(kLevelField));
    if (!level) return;
    const auto values = common::RecordCodec<CustomerLevelRecord>::values(*level);
    for (size_t i = 0; i < values.size() && static_cast<int>(i) < levelGrid_->rowCount(); ++i)
        levelGrid_->setText(static_cast<int>(i), 1, values[i].text());
}

// Replaces a shortcut already typed; an empty name leaves it alone.
void CustomerEditWindow::makeShortcut() {
    const std::string name = cell(kNameField);
    if (!name.empty()) setCell(kShortcutField, shortcutFromName(name));
}

// Leaves out the fields the form only shows, so the password mask in cell 13 never reaches the
// write.
CustomerForm CustomerEditWindow::formValues() const {
    CustomerForm f;
    f.code = cell(kCodeField);
    f.name = cell(kNameField);
    f.contact = cell(kContactField);
    f.level = cell(kLevelField);
    f.address = cell(kAddressField);
    f.phone = cell(kPhoneField);
    f.region = cell(kRegionField);
    f.credit = cell(kCreditField);
    f.shortcut = cell(kShortcutField);
    return f;
}

void CustomerEditWindow::copyIntoListRow(int row, const CustomerRecord& customer, bool newRow) {
    setListRowTexts(list_.grid(), row, customerRowTexts(customer), list_.currentWidths(), newRow);
}

// A failed add returns before the snapshot, so the input still counts as unsaved. After a
// successful one the list's cursor moves to the new row, and a following 修改 therefore applies to
// this customer. The partners:: prefix is needed because the member of the same name hides the
// free function.
void CustomerEditWindow::addCustomer() {
    const CustomerWrite w = partners::addCustomer(list_.module(), formValues());
    if (!common::showResult(w.result)) return;
    noteFormAtRest();
    rt::Grid& g = list_.grid();
    const int row = g.appendRow();
    g.setCursor(row, 1);
    copyIntoListRow(row, w.record, true);
}

// The customer is found by the code and name in the list row, not by those in the form, so both
// can themselves be changed. The row is then refilled from the returned record, and the next
// change finds the customer under its new code and name.
void CustomerEditWindow::modifyCustomer() {
    rt::Grid& g = list_.grid();
    const int row = g.cursorRow();
    if (row < 1) return;
    const CustomerWrite w = partners::modifyCustomer(list_.module(), g.text(row, 0), g.text(row, 1), formValues());
    if (w.result.ok) {
        noteFormAtRest();
        copyIntoListRow(row, w.record, false);
    }
    common::showResult(w.result);
}

// The toolbar's index is cast straight to CustomerEditButton, so the enum has to match the buttons
// as the constructor adds them.
void CustomerEditWindow::onToolbar(int index) {
    rt::Grid& g = list_.grid();
    switch (static_cast<CustomerEditButton>(index)) {
    case CustomerEditButton::Previous: {
        const int row = g.cursorRow();
        if (g.rowCount() < 2 || row < 1) return;
        if (row == 1) {
            rt::messageBox("到顶了");
            return;
        }
        // Asked before the list's cursor moves; on a refusal the list and the form still show the
        // same customer.
        if (!mayLoadAnother()) return;
        g.setCursor(row - 1, 0);
        loadCurrentCustomer();
        clearLevelValues();
        showLevelValues();
        noteFormAtRest();
        return;
    }
    case CustomerEditButton::Next: {
        const int row = g.cursorRow();
        if (row < 1 || g.rowCount() < 2) return;
        const auto [r, c] = cellOf(kCodeField);
        form_->setCursor(r, c);
        // Row 0 holds no customer, so with a row count of 4 the customers are rows 1 to 3 and row
        // 3 is the end.
        if (row == g.rowCount() - 1) {
            rt::messageBox("到底了");
            return;
        }
        if (!mayLoadAnother()) return;
        g.setCursor(row + 1, 0);
        loadCurrentCustomer();
        clearLevelValues();
        showLevelValues();
        noteFormAtRest();
        return;
    }
    case CustomerEditButton::NewCustomer:
        if (!rt::commitCellEdits(this) || !common::unsavedInputMayGo(*this, "新增客户")) return;
        clearLevelValues();
        clearForm();
        form_->setFocus();
        // An automatic code can't be typed over, so the cursor goes straight to the name; with
        // manual codes it starts at the code.
        if (autoBox_->isChecked()) {
            setCell(kCodeField, nextCustomerCode(list_.module()));
            const auto [r, c] = cellOf(kNameField);
            form_->setCursor(r, c);
        } else {
            const auto [r, c] = cellOf(kCodeField);
            form_->setCursor(r, c);
        }
        // The proposed code belongs to the snapshot, so leaving an untouched new form raises no
        // question about unsaved input.
        noteFormAtRest();
        return;
    // 保存 adds a customer even when the form shows a loaded one; changing that one goes through 修改.
    case CustomerEditButton::Save:
        addCustomer();
        return;
    case CustomerEditButton::Modify:
        if (rt::messageBox(kReplaceQuestion, "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk) return;
        // The right is read from the module state at each click, and without it nothing is
        // written.
        if (!list_.module().state.partnersSubRights.levels) {
            rt::messageBox(kNoRight);
            return;
        }
        modifyCustomer();
        return;
    }
}

}  // namespace partners
