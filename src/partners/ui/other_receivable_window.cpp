/*
 * Runs the list of other receivables and the floating editor beside it. A row chosen in the grid
 * goes into the boxes through showCursorRow; form() carries the boxes to the add and modify
 * functions, and the record they return, not the typed text, is written back to the row. Once the
 * boxes match a row, a fresh form or a saved record, noteEditorAtRest is called, and the questions
 * about unsaved input depend on that.
 */
#include "partners/ui/other_receivable_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "partners/core/customer_rules.h"
#include "partners/core/partner_codes.h"
#include "partners/core/tables.h"
#include "partners/ui/partner_lists.h"
#include "partners/ui/partner_panel.h"
#include "partners/ui/tool_bar_row.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"

namespace partners {

namespace {

// The list's columns, as the table holds them.
std::vector<std::string> otherReceivableListTexts(const OtherReceivableRecord& r) {
    // Later code relies on these positions: showCursorRow reads the phone from column 2 and the
    // shortcut from column 3, and the credit is addressed as a plain 5.
    return {r.code, r.name, r.phone, r.shortcut, r.lastBillNo, r.credit};
}

}  // namespace

OtherReceivableWindow::OtherReceivableWindow(std::shared_ptr<PartnersModule> module, QWidget* parent)
    : PartnerEditorWindow(parent, "打开其他单位或个人"), module_(std::move(module)) {
    setCaption(kOtherReceivableCaption);
    resize(800, 600);
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "应收工具条");
    // Button indexes follow the order of these calls and must match OtherReceivableButton: the
    // separator takes index 1, so 查询 comes as 2.
    toolbar_->addButton("新建");
    toolbar_->addSeparatorItem();
    for (const char* caption : {"查询", "打印", "打印设置"}) toolbar_->addButton(caption);
    grid_ = new rt::Grid(this, "应收高级表");
    grid_->setEditable(false);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    timer_ = rt::makeControl<rt::Timer>(this, "时钟1");

    const PartnerPanelParts parts = buildPartnerPanel(this, "应收选择夹", 212);
    panel_ = parts.panel;
    closePanel_ = parts.closeButton;
    editorBar_ = parts.editorBar;
    QWidget* editor = parts.editor;
    const auto box = [editor](const char* name, const char* label, int x, int y, int w, int bytes) {
        return addLabelledBox(editor, name, label, x, y, w, 24, bytes);
    };
    codeBox_ = box("编号编辑框11", "*单位编号：", 4, 34, 112, kCustomerCodeWidth);
    nameBox_ = box("名称编辑框11", "*单位名称：", 4, 62, 280, kCustomerNameWidth);
    shortcutBox_ = box("快捷编辑框11", "快捷方式：", 4, 90, 112, kCustomerShortcutWidth);
    phoneBox_ = box("电话编辑框11", "联系电话：", 4, 118, 112, 30);
    creditBox_ = box("账款编辑框11", "挂账金额：", 4, 146, 112, kPartnerCreditWidth);
    // The pickers lie under their boxes; only their drop-down buttons show beside them.
    numberPicker_ = rt::makeControl<rt::ComboBox>(editor, "编号框", {84, 34, 128, 20});
    namePicker_ = rt::makeControl<rt::ComboBox>(editor, "姓名框", {84, 62, 296, 20});
    numberPicker_->lower();
    namePicker_->lower();
    codeBox_->setToolTip("系统自动填列，不能修改");
    const PartnerSearchParts search = buildPartnerSearchPage(parts.search, "应收查询编辑框", "应收查询表", 130);
    searchBox_ = search.box;
    searchGrid_ = search.results;

    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onToolbar(i); });
    connect(editorBar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onEditorToolbar(i); });
    connect(closePanel_, &QPushButton::clicked, this, [this] { hidePartnerPanel(*panel_, *closePanel_); });
    watchListRows(*grid_, [this] {
        panel_->show();
        closePanel_->show();
    });
    connect(grid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { showPanel(0); });
    connect(grid_, &rt::Grid::columnResized, this,
            [this](int col) { common::recordColumnWidth(*grid_, col, currentWidths_, widthsChanged_); });
    installNewFormOnFocus(nameBox_, codeBox_, *this, [this] { newOtherReceivableForm(); });
    // Filled anew at each opening in roster_ order, so the item index that chosen reports is also
    // the index into roster_.
    connect(namePicker_, &rt::ComboBox::dropDownAboutToOpen, this, [this] {
        namePicker_->clearItems();
        for (const auto& e : roster_) namePicker_->add(e.name);
    });
    connect(numberPicker_, &rt::ComboBox::dropDownAboutToOpen, this, [this] {
        numberPicker_->clearItems();
        for (const auto& e : roster_) numberPicker_->add(e.fileNumber);
    });
    connect(namePicker_, &rt::ComboBox::chosen, this, [this](int i) { pickRosterName(i); });
    connect(numberPicker_, &rt::ComboBox::chosen, this, [this](int i) { pickRosterNumber(i); });
    connectPartnerSearch(this, *module_, search, &PartnersModuleState::otherReceivableTablePath,
                         [this] { showQueryMatch(); });

    const PartnersModuleState& st = module_->state;
    copyAllPartners(*module_, st.otherReceivableTablePath());
    setPartnerListHeader(module_->session, st.otherReceivableTablePath(), st.partnersDbPassword,
                         otherReceivableTable(), *grid_);
    // These captions go in before the load, because loadTableIntoGrid starts each column's width
    // from the text in row 0.
    grid_->setText(0, 0, "编号");
    grid_->setText(0, 1, "单位或个人名");
    std::string unread;
    roster_ = rosterEntries(*module_, &unread);
    // The roster only offers names; a damaged one is said once, as the window opens.
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    reloadOtherReceivableList();
    // Saved widths win over the computed ones.
    std::tie(currentWidths_, defaultWidths_) =
        common::restoreColumnWidths(st.supplierSettingsPath(), kOtherReceivableCaption, common::kColumnWidthKey,
                                    kOtherReceivableDefaultWidths, grid_->colCount());
    common::applyColumnWidths(*grid_, currentWidths_, defaultWidths_, false);
    onResized(width(), height());
    // editorAtRest_ starts as an empty vector, which differs from five box texts; without this
    // call the untouched window would count as holding unsaved input.
    noteEditorAtRest();
}

// holdsUnsavedInput compares just these texts, so typing in a box left out here could be lost
// without a question.
std::vector<std::string> OtherReceivableWindow::editorTexts() const {
    return panelBoxTexts({codeBox_, nameBox_, shortcutBox_, phoneBox_, creditBox_});
}

OtherReceivableWindow::~OtherReceivableWindow() = default;

void OtherReceivableWindow::showPanel(int page) { showPartnerPanel(*panel_, *closePanel_, page); }

void OtherReceivableWindow::onToolbar(int index) {
    const PartnersModuleState& st = module_->state;
    switch (static_cast<OtherReceivableButton>(index)) {
    case OtherReceivableButton::New:
        if (common::unsavedInputMayGo(*this, "新建单位或个人")) newOtherReceivableForm();
        break;
    case OtherReceivableButton::Query:
        showPanel(1);
        break;
    case OtherReceivableButton::Print:
        hidePartnerPanel(*panel_, *closePanel_);
        common::setupGridPrintPage(*grid_, kOtherReceivablePrintTitle, st.supplierSettingsPath(),
                                   kOtherReceivableCaption);
        break;
    case OtherReceivableButton::PrintSettings:
        hidePartnerPanel(*panel_, *closePanel_);
        common::openGridPrintSettings(st.supplierSettingsPath(), kOtherReceivableCaption, kOtherReceivablePrintTitle,
                                      defaultWidths_, currentWidths_, *grid_, this);
        break;
    }
}

// With shownRow_ at -1 any list row counts as another row, so choosing the one shown before fills
// the boxes again.
void OtherReceivableWindow::clearBoxes() {
    for (QLineEdit* b : {codeBox_, nameBox_, shortcutBox_, phoneBox_, creditBox_}) b->clear();
    shownCredit_.clear();
    shownRow_ = -1;
    noteEditorAtRest();
}

void OtherReceivableWindow::newOtherReceivableForm() {
    clearBoxes();
    if (automaticPartnerCodes(module_->state))
        codeBox_->setText(QString::fromStdString(
            nextSupplierCode(*module_, module_->state.otherReceivableTablePath(), kFirstOtherReceivableCode)));
    nameBox_->setFocus();
    showPanel(0);
    // clearBoxes took its snapshot while the code box was empty; this second one keeps the
    // filled-in code from counting as typed input.
    noteEditorAtRest();
}

// The values go in by position, phone before shortcut, unlike the order in editorTexts.
// shownCredit_ travels along so that an edited amount can be told from one merely displayed.
OtherReceivableForm OtherReceivableWindow::form() const {
    return {codeBox_->text().toStdString(), nameBox_->text().toStdString(), phoneBox_->text().toStdString(),
            shortcutBox_->text().toStdString(), creditBox_->text().toStdString(), shownCredit_};
}

// The list is touched only after the write succeeds, so a refused entry stays in the boxes for
// correction.
void OtherReceivableWindow::addPartner() {
    PartnerWrite<OtherReceivableRecord> w;
    {
        rt::WaitCursor wait;
        w = partners::addOtherReceivable(*module_, form());
    }
    if (!common::showResult(w.result)) return;
    const OtherReceivableRecord& r = w.record;
    const int row = grid_->appendRow();
    {
        // Unblocked, cursorMoved would run the watchListRows handler and load the new row into the
        // editor before it has any texts.
        const QSignalBlocker block(grid_);
        grid_->setCursor(row, 0);
    }
    setListRowTexts(*grid_, row, otherReceivableListTexts(r), currentWidths_, true);
    newOtherReceivableForm();
}

void OtherReceivableWindow::modifyPartner() {
    const int row = grid_->cursorRow();
    if (row < 1) {
        rt::messageBox(kNoModifyTarget);
        return;
    }
    // The cells of the cursor row tell which record is meant, while form() brings the new values,
    // so a name edited in the box does not lose the record.
    const auto w = partners::modifyOtherReceivable(*module_, grid_->text(row, 0), grid_->text(row, 1), form());
    if (!w.result.ok) {
        common::showResult(w.result);
        // A refusal can bring the stored credit with it for the row and the box. noteEditorAtRest
        // is not called here, so other typed changes still count as unsaved.
        if (w.storedCredit) showStoredCredit(*grid_, row, 5, *creditBox_, shownCredit_, *w.storedCredit);
        return;
    }
    const OtherReceivableRecord& r = w.record;
    setListRowTexts(*grid_, row, otherReceivableListTexts(r), currentWidths_, false);
    showStoredCredit(*grid_, row, 5, *creditBox_, shownCredit_, r.credit);
    // Taken after showStoredCredit, which may rewrite the credit box; an earlier snapshot could
    // make that rewrite look like typing.
    noteEditorAtRest();
    common::showResult(w.result);
}

void OtherReceivableWindow::deletePartner() {
    const int row = grid_->cursorRow();
    if (row < 1) {
        rt::messageBox(kNoDeleteTarget, "", rt::kIconInformation);
        return;
    }
    if (rt::messageBox(kOtherReceivableDeleteQuestion, "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk)
        return;
    if (!common::showResult(partners::deleteOtherReceivable(*module_, grid_->text(row, 0), grid_->text(row, 1))))
        return;
    removeListRow(*grid_, row);
    // Rows below the removed one move up: after deleting row 3 the former row 4 is row 3. A
    // shownRow_ still at 3 would pass for that partner, so clearBoxes sets it to -1.
    clearBoxes();
}

void OtherReceivableWindow::showCursorRow() {
    const int row = grid_->cursorRow();
    if (row < 1) return;
    const std::pair<QLineEdit*, int> cells[] = {
        {codeBox_, 0}, {nameBox_, 1}, {phoneBox_, 2}, {shortcutBox_, 3}, {creditBox_, 5}};
    for (const auto& [box, col] : cells) box->setText(QString::fromStdString(grid_->text(row, col)));
    shownCredit_ = grid_->text(row, 5);
    shownRow_ = row;
    noteEditorAtRest();
}

void OtherReceivableWindow::reloadOtherReceivableList() {
    // A row number may mean another partner after the reload. The boxes keep their texts, so
    // asking about them is up to the caller, as in showQueryMatch.
    shownRow_ = -1;
    loadListWhileBusy(module_->session, module_->state.listWorkTablePath, module_->state.partnersDbPassword, *grid_,
                      currentWidths_, *timer_, this);
}

void OtherReceivableWindow::showQueryMatch() {
    const int row = searchGrid_->cursorRow();
    if (row < 1 || !mayLetEditorGo("打开其他单位或个人")) return;
    copyPickedPartner(*module_, module_->state.otherReceivableTablePath(), searchGrid_->text(row, 0),
                      searchGrid_->text(row, 1));
    reloadOtherReceivableList();
    // Two rows are the header and a single match, which is opened at once; with more matches, or
    // none, the user chooses from the list.
    if (grid_->rowCount() == 2) {
        // The direct call below fills the editor even if the cursor was already on row 1, and the
        // block keeps the cursorMoved handler from doing it a second time.
        const QSignalBlocker block(grid_);
        grid_->setCursor(1, 0);
        showCursorRow();
    }
}

// Both boxes are set from one entry, with the file number as the code, so name and code stay a
// pair. The snapshot is not renewed, so a pick counts as unsaved input.
void OtherReceivableWindow::pickRosterName(int index) {
    if (index < 0 || index >= static_cast<int>(roster_.size())) return;
    nameBox_->setText(QString::fromStdString(roster_[index].name));
    codeBox_->setText(QString::fromStdString(roster_[index].fileNumber));
}

void OtherReceivableWindow::pickRosterNumber(int index) {
    if (index < 0 || index >= static_cast<int>(roster_.size())) return;
    codeBox_->setText(QString::fromStdString(roster_[index].fileNumber));
    nameBox_->setText(QString::fromStdString(roster_[index].name));
}

void OtherReceivableWindow::onResized(int width, int height) {
    if (!grid_) return;
    const int barHeight = toolbar_->sizeHint().height();
    toolbar_->setGeometry(0, 0, width, barHeight);
    toolbar_->setIndent(toolBarIndent(*toolbar_, width, width - 280));
    const int top = barHeight + 8;
    // Margins of 8 on each side: a window 800 wide gives a grid of 784. Below 16 the difference
    // turns negative and std::max holds it at 0.
    grid_->setGeometry(8, top, std::max(0, width - 16), std::max(0, height - top - 8));
    placePartnerPanel(*panel_, *closePanel_, width, height);
    hidePartnerPanel(*panel_, *closePanel_);
}

bool OtherReceivableWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

void OtherReceivableWindow::onDestroying() {
    common::saveColumnWidthsOnClose(module_->state.supplierSettingsPath(), kOtherReceivableCaption, currentWidths_,
                                    widthsChanged_);
}

}  // namespace partners
