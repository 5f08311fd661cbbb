/*
 * Keeps the supplier list: a category tree picks the suppliers shown in the grid, and a sliding
 * panel holds the form for one supplier and a search page. A category or a search hit is first
 * copied into a work table, from which refreshSupplierList loads the grid; a grid row then fills
 * the form, and adding or modifying writes the form to the store before the grid. Both trees set
 * currentCategoryPath_, the category a saved supplier is filed under. shownRow_, shownCredit_ and
 * the editor snapshot have to follow each change of the form.
 */
#include "partners/ui/supplier_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/core/table_store.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "partners/core/partner_accounts.h"
#include "partners/core/customer_rules.h"
#include "partners/core/partner_codes.h"
#include "partners/core/tables.h"
#include "partners/ui/partner_lists.h"
#include "partners/ui/partner_panel.h"
#include "partners/ui/supplier_category_window.h"
#include "partners/ui/tool_bar_row.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/tree.h"

namespace partners {

namespace {

// The list's first eight columns, as the table holds them.
std::vector<std::string> supplierListTexts(const SupplierRecord& r) {
    // Columns 0 to 7 in grid order; showCursorRow and the credit handling count on these
    // positions. The category lies in column 8 and is not part of this list.
    return {r.code, r.name, r.shortcut, r.contact, r.phone, r.lastBillNo, r.credit, r.address};
}

}  // namespace

SupplierWindow::SupplierWindow(std::shared_ptr<PartnersModule> module, QWidget* parent)
    : PartnerEditorWindow(parent, "打开其他供应商"), module_(std::move(module)) {
    setCaption(kSupplierWindowCaption);
    resize(900, 600);
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "供应工具条");
    toolbar_->addButton("新建");
    toolbar_->addSeparatorItem();
    for (const char* caption : {"打印", "打印设置", "查询", "分类"}) toolbar_->addButton(caption);
    categoryTree_ = rt::makeControl<rt::Tree>(this, "供应分类框", {0, 36, 180, 500});
    grid_ = new rt::Grid(this, "供应高级表");
    grid_->setEditable(false);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    timer_ = rt::makeControl<rt::Timer>(this, "时钟1");

    const PartnerPanelParts parts = buildPartnerPanel(this, "供应选择夹", 250);
    panel_ = parts.panel;
    closePanel_ = parts.closeButton;
    editorBar_ = parts.editorBar;
    QWidget* editor = parts.editor;
    const auto box = [editor](const char* name, const char* label, int x, int y, int w, int bytes) {
        return addLabelledBox(editor, name, label, x, y, w, 22, bytes);
    };
    codeBox_ = box("编号编辑框11", "*单位编号：", 4, 34, 112, kCustomerCodeWidth);
    nameBox_ = box("名称编辑框11", "*单位名称：", 4, 60, 200, kCustomerNameWidth);
    shortcutBox_ = box("快捷编辑框11", "快捷方式：", 4, 86, 112, kCustomerShortcutWidth);
    contactBox_ = box("人编辑框11", "联系人：", 4, 112, 112, 20);
    phoneBox_ = box("电话编辑框11", "联系电话：", 4, 138, 112, 30);
    creditBox_ = box("账款编辑框11", "挂账金额：", 4, 164, 112, kPartnerCreditWidth);
    addressBox_ = box("地址编辑框11", "单位地址：", 4, 190, 200, 80);
    rt::makeControl<QLabel>(editor, "", {300, 34, 80, 22}, "修改分类");
    editorTree_ = rt::makeControl<rt::Tree>(editor, "显示分类框", {300, 56, 280, 150});
    const PartnerSearchParts search = buildPartnerSearchPage(parts.search, "供应查询编辑框", "供应查询表", 160);
    searchBox_ = search.box;
    searchGrid_ = search.results;
    codeBox_->setToolTip("系统自动填列，不能修改");

    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onToolbar(i); });
    connect(editorBar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onEditorToolbar(i); });
    connect(closePanel_, &QPushButton::clicked, this, [this] { hidePartnerPanel(*panel_, *closePanel_); });
    // A selection moved with the keyboard changes nothing until it is clicked.
    connect(categoryTree_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) {
        if (cause != rt::Tree::ByKeyboard) showCategorySuppliers();
    });
    // A pick in the form's tree changes the category to save under, but not the suppliers listed.
    connect(editorTree_, &rt::Tree::selectionChangedBy, this, [this](int item, int cause) {
        if (cause != rt::Tree::ByKeyboard) currentCategoryPath_ = common::treeItemPath(*editorTree_, item);
    });
    watchListRows(*grid_);
    connect(grid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { showPanel(0); });
    // Keeps currentWidths_ in step with a dragged column and marks the change, which onDestroying
    // passes on when the widths are saved.
    connect(grid_, &rt::Grid::columnResized, this,
            [this](int col) { common::recordColumnWidth(*grid_, col, currentWidths_, widthsChanged_); });
    installNewFormOnFocus(nameBox_, codeBox_, *this, [this] { newSupplierForm(); });
    connectPartnerSearch(this, *module_, search, &PartnersModuleState::supplierTablePath,
                         [this] { showSearchedSupplier(); });

    // The list starts with its header only: a category or a search hit fills it.
    const PartnersModuleState& st = module_->state;
    copyAllPartners(*module_, st.supplierTablePath());
    setPartnerListHeader(module_->session, st.supplierTablePath(), st.partnersDbPassword, supplierTable(), *grid_);
    reloadCategoryTrees();
    // Needs the header set above, because the number of columns is read from the grid.
    std::tie(currentWidths_, defaultWidths_) = common::restoreColumnWidths(
        st.supplierSettingsPath(), kSupplierWindowCaption, common::kColumnWidthKey, kSupplierDefaultWidths,
        grid_->colCount());
    common::applyColumnWidths(*grid_, currentWidths_, defaultWidths_, false);
    onResized(width(), height());
    // Comes last, so whatever the setup put into the boxes does not count as typed.
    noteEditorAtRest();
}

std::vector<std::string> SupplierWindow::editorTexts() const {
    return panelBoxTexts({codeBox_, nameBox_, shortcutBox_, contactBox_, phoneBox_, creditBox_, addressBox_});
}

SupplierWindow::~SupplierWindow() = default;

void SupplierWindow::reloadCategoryTrees() {
    const PartnersModuleState& st = module_->state;
    // Both trees are loaded from the same table, so an item index means the same category in each;
    // showCategorySuppliers relies on that. A tree is cleared before the table is opened, so it
    // stays empty when the opening fails. The category editor calls this after a successful save.
    for (rt::Tree* tree : {categoryTree_, editorTree_}) {
        tree->clearItems();
        std::string error;
        common::TableUse use(module_->session, st.supplierCategoryTablePath(), st.partnersDbPassword, error);
        if (!use) continue;
        common::loadTreeFromTable(module_->session, *tree, st.supplierCategoryTablePath());
        for (int i = 0; i < tree->itemCount(); ++i) tree->expandItem(i);
    }
}

void SupplierWindow::showPanel(int page) { showPartnerPanel(*panel_, *closePanel_, page); }

void SupplierWindow::onToolbar(int index) {
    PartnersModuleState& st = module_->state;
    switch (static_cast<SupplierButton>(index)) {
    case SupplierButton::New:
        // A new form wipes the boxes, so typed input is asked about before and not after.
        if (common::unsavedInputMayGo(*this, "新建供应商")) newSupplierForm();
        break;
    case SupplierButton::Print:
        hidePartnerPanel(*panel_, *closePanel_);
        common::setupGridPrintPage(*grid_, kSupplierPrintTitle, st.supplierSettingsPath(), kSupplierWindowCaption);
        break;
    case SupplierButton::PrintSettings:
        // The panel is put away first, so it does not stay open over the list whose print settings
        // are being changed.
        hidePartnerPanel(*panel_, *closePanel_);
        common::openGridPrintSettings(st.supplierSettingsPath(), kSupplierWindowCaption, kSupplierPrintTitle,
                                      defaultWidths_, currentWidths_, *grid_, this);
        break;
    case SupplierButton::Query:
        showPanel(1);
        break;
    case SupplierButton::Categories: {
        hidePartnerPanel(*panel_, *closePanel_);
        auto* w = new SupplierCategoryWindow(*this);
        // The delete below relies on loadWindow returning only when the editor is finished. If
        // categories were saved there, the trees here have already been reloaded by then.
        w->loadWindow(this, true);
        delete w;
        break;
    }
    }
}

void SupplierWindow::newSupplierForm() {
    for (QLineEdit* b : {codeBox_, nameBox_, shortcutBox_, contactBox_, phoneBox_, creditBox_, addressBox_}) b->clear();
    shownCredit_.clear();
    // Without automatic codes the box stays empty and the user types the code.
    if (automaticPartnerCodes(module_->state))
        codeBox_->setText(QString::fromStdString(
            nextSupplierCode(*module_, module_->state.supplierTablePath(), kFirstSupplierCode)));
    nameBox_->setFocus();
    showPanel(0);
    shownRow_ = -1;
    // Taken after the code has been filled in, so a form showing just its suggested code does not
    // count as unsaved input.
    noteEditorAtRest();
}

void SupplierWindow::showCursorRow() {
    const int row = grid_->cursorRow();
    if (row < 1) return;
    // Column 5, the last bill number, has no box in the form and is left out, so the credit is 6
    // and the address 7.
    const std::pair<QLineEdit*, int> cells[] = {{codeBox_, 0},    {nameBox_, 1},   {shortcutBox_, 2}, {contactBox_, 3},
                                                {phoneBox_, 4},   {creditBox_, 6}, {addressBox_, 7}};
    for (const auto& [box, col] : cells) box->setText(QString::fromStdString(grid_->text(row, col)));
    // The credit is also kept apart from its box, so form() can pass on both the figure first
    // shown and the one now typed.
    shownCredit_ = grid_->text(row, 6);
    shownRow_ = row;
    noteEditorAtRest();
}

// Loads whatever the work table holds, so a caller must have copied its suppliers there first. The
// rows are replaced, so shownRow_ no longer points at anything.
void SupplierWindow::refreshSupplierList() {
    const PartnersModuleState& st = module_->state;
    shownRow_ = -1;
    loadListWhileBusy(module_->session, st.listWorkTablePath, st.partnersDbPassword, *grid_, currentWidths_, *timer_,
                      this, [this, &st] {
                          // Column visibility is applied in the callback, since the loading sets
                          // up the grid. The captured state belongs to the module, which this
                          // window keeps alive.
                          applyColumnVisibility(*grid_, st.supplierSettingsPath(), kSupplierWindowCaption,
                                                kSupplierShownFields);
                      });
}

void SupplierWindow::showCategorySuppliers() {
    const int item = categoryTree_->current();
    if (!mayLetEditorGo("打开其他分类")) {
        // The tree goes back to the category listed, so the list and the tree still agree. A
        // click is still selecting the item it hit: the tree is put back once it has done.
        if (item >= 0)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // This runs later from the event queue, when the trees may have been reloaded
                    // with fewer items.
                    if (listedCategory_ >= categoryTree_->itemCount()) return;
                    // Without the blocker, putting the selection back would start
                    // showCategorySuppliers again and ask the same question once more.
                    const QSignalBlocker block(categoryTree_);
                    categoryTree_->setCurrent(listedCategory_);
                },
                Qt::QueuedConnection);
        return;
    }
    // Recorded after the editor was let go, so it names the category really listed and a later
    // refusal can return to it.
    listedCategory_ = item;
    rt::WaitCursor wait;
    hidePartnerPanel(*panel_, *closePanel_);
    currentCategoryPath_ = common::treeItemPath(*categoryTree_, item);
    // The order matters: the path chooses the suppliers, the copy puts them into the work table,
    // and the refresh reads that table.
    copySuppliersOfCategory(*module_, currentCategoryPath_);
    refreshSupplierList();
    if (item >= 0 && item < editorTree_->itemCount()) {
        // The path is already set, so the form's tree follows along without running its own
        // handler.
        const QSignalBlocker block(editorTree_);
        editorTree_->setCurrent(item);
    }
}

SupplierForm SupplierWindow::form() const {
    auto text = [](const QLineEdit* b) { return b->text().toStdString(); };
    // The order is that of SupplierForm's fields. The last one is the credit as first shown, next
    // to the credit as typed.
    return {text(codeBox_),  text(nameBox_),   text(shortcutBox_), text(contactBox_),
            text(phoneBox_), text(creditBox_), text(addressBox_),  shownCredit_};
}

void SupplierWindow::addPartner() {
    PartnerWrite<SupplierRecord> w;
    {
        // The inner braces end the wait cursor before a result message can appear.
        rt::WaitCursor wait;
        w = partners::addSupplier(*module_, form(), currentCategoryPath_);
    }
    if (!common::showResult(w.result)) return;
    // The row shows the record that came back from the store and not the boxes as typed.
    const SupplierRecord& r = w.record;
    const int row = grid_->appendRow();
    grid_->setCursor(row, 0);
    setListRowTexts(*grid_, row, supplierListTexts(r), currentWidths_, true);
    // Runs after the supplier was added, so the next suggested code takes it into account. The
    // category path is kept, so several suppliers can be entered into one category in a row.
    newSupplierForm();
}

void SupplierWindow::modifyPartner() {
    const int row = grid_->cursorRow();
    if (row < 1) {
        rt::messageBox(kNoModifyTarget);
        return;
    }
    // The code and name in the grid tell which supplier is meant, while the form may already hold
    // new ones; reading the old pair from the boxes would miss a renamed supplier.
    const auto w = partners::modifySupplier(*module_, grid_->text(row, 0), grid_->text(row, 1), form(),
                                            currentCategoryPath_);
    if (!common::showResult(w.result)) {
        // A refusal can bring the credit now stored. It goes to the row, the box and shownCredit_
        // together, so the next try starts from that figure.
        if (w.storedCredit) showStoredCredit(*grid_, row, 6, *creditBox_, shownCredit_, *w.storedCredit);
        return;
    }
    const SupplierRecord& r = w.record;
    setListRowTexts(*grid_, row, supplierListTexts(r), currentWidths_, false);
    // The category may have changed through the form's tree, and it is not among the eight texts
    // set above.
    grid_->setText(row, 8, r.category);
    showStoredCredit(*grid_, row, 6, *creditBox_, shownCredit_, r.credit);
    noteEditorAtRest();
}

void SupplierWindow::deletePartner() {
    const int row = grid_->cursorRow();
    if (row < 1) {
        rt::messageBox(kNoDeleteTarget, "", rt::kIconInformation);
        return;
    }
    if (rt::messageBox(kSupplierDeleteQuestion, "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk) return;
    if (!common::showResult(partners::deleteSupplier(*module_, grid_->text(row, 0), grid_->text(row, 1)))) return;
    // The row goes only after the store has deleted the supplier, so a refusal leaves list and
    // form as they were.
    removeListRow(*grid_, row);
    for (QLineEdit* b : {codeBox_, nameBox_, shortcutBox_, contactBox_, phoneBox_, creditBox_, addressBox_}) b->clear();
    shownCredit_.clear();
    shownRow_ = -1;
    noteEditorAtRest();
}

void SupplierWindow::showSearchedSupplier() {
    const int row = searchGrid_->cursorRow();
    // The row is tested first, so a search without a hit does not ask about unsaved input.
    if (row < 1 || !mayLetEditorGo("打开其他供应商")) return;
    copyPickedPartner(*module_, module_->state.supplierTablePath(), searchGrid_->text(row, 0),
                      searchGrid_->text(row, 1));
    refreshSupplierList();
    // Two rows are the header and one supplier, so the hit is put straight into the form. With any
    // other count nothing is chosen for the user.
    if (grid_->rowCount() == 2) {
        grid_->setCursor(1, 0);
        showCursorRow();
    }
}

void SupplierWindow::onResized(int width, int height) {
    if (!grid_) return;
    const int barHeight = toolbar_->sizeHint().height();
    toolbar_->setGeometry(0, 0, width, barHeight);
    toolbar_->setIndent(toolBarIndent(*toolbar_, width, width - 360));
    // With a width of 900, a height of 600 and a bar of 30, the tree starts at 38 and is 562 high;
    // at its width of 180 the grid begins at 188 and is 704 wide, which leaves 8 pixels at the
    // right edge.
    const int top = barHeight + 8;
    categoryTree_->setGeometry(0, top, categoryTree_->width(), std::max(0, height - barHeight - 8));
    grid_->setGeometry(categoryTree_->width() + 8, top, std::max(0, width - 16 - categoryTree_->width()),
                       categoryTree_->height());
    placePartnerPanel(*panel_, *closePanel_, width, height);
    // The panel's place depends on the window size, so it is placed anew and put away. The
    // constructor's own call makes the window start with it hidden.
    hidePartnerPanel(*panel_, *closePanel_);
}

// While the timer is busy with a list load the close is refused outright, before any question
// about unsaved input.
bool SupplierWindow::queryClose() { return !timer_->busy() && common::unsavedInputMayGo(*this, "关闭"); }

void SupplierWindow::onDestroying() {
    common::saveColumnWidthsOnClose(module_->state.supplierSettingsPath(), kSupplierWindowCaption, currentWidths_,
                                    widthsChanged_);
}

}  // namespace partners
