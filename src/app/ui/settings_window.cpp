/*
 * Builds a four-tab settings window, fills it from an ini file and the warehouse table, and writes
 * each tab back on its own save button. The constructor creates the controls, wires them and then
 * loads the values, ending with a snapshot of the control texts per group. Closing compares the
 * current texts with these snapshots, so a save renews the snapshot of what it wrote, and only
 * after the write succeeded. The round-off limit has a snapshot of its own because two tabs write
 * it.
 */
#include "app/ui/settings_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/password_source.h"
#include "common/core/ini_keys.h"
#include "common/ui/entry_refusal.h"
#include "common/core/text_items.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace app {

namespace {

constexpr const char* kSavedText = "完成";
constexpr const char* kSaveFailedText = "保存失败，设置未能全部写入";

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

}  // namespace

// The name is held without folder or extension; openGeneralSettings takes it from the main
// context's dataFolderName. The path is put together on each call, so it follows the current data
// root.
std::string SettingsContext::iniPath() const { return rt::dataRoot() + "\\" + settingsIniName + ".ini"; }

// The list may hold several ticks, but the lowest one wins: items 1 and 3 ticked give "1". A list
// without ticks is stored like one with item 0 ticked, so the next load ticks item 0.
std::string checkedItemIndex(const rt::CheckedListBox& list) {
    for (int i = 0; i < list.count(); ++i)
        if (list.checked(i)) return std::to_string(i);
    return "0";
}

// Keeps a reference to ctx, not a copy: reads and saves go through it as long as the window is
// open, and saving the documents tab changes its two title fields.
GeneralSettingsWindow::GeneralSettingsWindow(SettingsContext& ctx, QWidget* parent) : rt::Window(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("GeneralSettingsWindow"));
    setCaption("综合设置");
    resize(560, 420);

    auto* root = new QVBoxLayout(this);
    auto* tabs = rt::makeControl<rt::TabControl>(this, "settingsWindowTabs");
    root->addWidget(tabs);

    // Warehouses.
    auto* p1 = new QWidget;
    auto* g1 = new QGridLayout(p1);
    fixedSales_ = rt::makeControl<QCheckBox>(p1, "确定仓库选择框", {}, "销售时是否固定出货仓库");
    fixedSales_->setToolTip(QStringLiteral("本项选择，在零售窗口开单时，将不能任意选择出货仓库，本项选择后，必须在其后选择一个仓库名称，以便所有的零售单据从本仓库出货。"));
    salesName_ = rt::makeControl<rt::ComboBox>(p1, "仓库名称组合框");
    salesCode_ = rt::makeControl<rt::ComboBox>(p1, "仓库编号组合框");
    fixedPurchase_ = rt::makeControl<QCheckBox>(p1, "确定仓库选择框1", {}, "采购时是否固定入货仓库");
    purchaseName_ = rt::makeControl<rt::ComboBox>(p1, "仓库名称组合框1");
    purchaseCode_ = rt::makeControl<rt::ComboBox>(p1, "仓库编号组合框1");
    // Editable, so a box can show and save a name or code that the warehouse table does not list.
    for (auto* c : {salesName_, salesCode_, purchaseName_, purchaseCode_}) c->setEditable(true);
    g1->addWidget(fixedSales_, 0, 0, 1, 3);
    g1->addWidget(new QLabel(QStringLiteral("确定销售出货仓库名")), 1, 0);
    g1->addWidget(salesName_, 1, 1);
    g1->addWidget(salesCode_, 1, 2);
    g1->addWidget(fixedPurchase_, 2, 0, 1, 3);
    g1->addWidget(new QLabel(QStringLiteral("确定采购入库仓库名")), 3, 0);
    g1->addWidget(purchaseName_, 3, 1);
    g1->addWidget(purchaseCode_, 3, 2);
    auto* save1 = rt::makeControl<QPushButton>(p1, "零售设置按钮", {}, "保存设置");
    g1->addWidget(save1, 4, 2);
    g1->setRowStretch(5, 1);
    tabs->addPage("出货仓库设置", p1);

    // Documents.
    auto* p2 = new QWidget;
    auto* g2 = new QGridLayout(p2);
    directStock_ = rt::makeControl<QCheckBox>(p2, "直接入库选择框");
    warehouseBills_ = rt::makeControl<QCheckBox>(p2, "仓库开单选择框");
    roundOff_ = rt::makeControl<QLineEdit>(p2, "抹尾框");
    horizontal_ = rt::makeControl<QLineEdit>(p2, "横向编辑框");
    vertical_ = rt::makeControl<QLineEdit>(p2, "纵向编辑框");
    numbering_ = rt::makeControl<QCheckBox>(p2, "单据编号方式");
    g2->addWidget(new QLabel(QStringLiteral("采购是否可以直接入库")), 0, 0);
    g2->addWidget(directStock_, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("仓库是否可以直接开单")), 1, 0);
    g2->addWidget(warehouseBills_, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("赠送与抹尾限额")), 2, 0);
    g2->addWidget(roundOff_, 2, 1);
    g2->addWidget(new QLabel(QStringLiteral("元")), 2, 2);
    g2->addWidget(new QLabel(QStringLiteral("仓库表格横向参数命名")), 3, 0);
    g2->addWidget(horizontal_, 3, 1);
    g2->addWidget(new QLabel(QStringLiteral("仓库表格纵向参数命名")), 4, 0);
    g2->addWidget(vertical_, 4, 1);
    g2->addWidget(new QLabel(QStringLiteral("编号方式——>")), 5, 0);
    g2->addWidget(numbering_, 5, 1);
    static const char* const kListNames[] = {"选择列表框1", "选择列表框2", "选择列表框3"};
    static const char* const kListLabels[] = {"销售默认开单类型", "采购默认开单类型", "仓储默认开单类型"};
    // The file stores an item's position in these lists, not its text. Reordering or inserting
    // items changes what an already saved number means: "1" for sales is 商品批发 only while that
    // stays second. New items belong at the end.
    static const std::vector<std::vector<std::string>> kListItems = {
        {"商品零售", "商品批发", "商品订货", "商品退货"},
        {"商品采购", "采购订货", "只能补货"},
        {"商品入库", "入库退货", "商品调拨", "商品报损", "商品报溢"}};
    for (int i = 0; i < 3; ++i) {
        defaults_[i] = rt::makeControl<rt::CheckedListBox>(p2, kListNames[i]);
        for (const auto& item : kListItems[i]) defaults_[i]->add(item);
        g2->addWidget(new QLabel(QString::fromUtf8(kListLabels[i])), 6, i);
        g2->addWidget(defaults_[i], 7, i);
    }
    auto* save2 = rt::makeControl<QPushButton>(p2, "其他设置按钮", {}, "保存设置");
    g2->addWidget(save2, 8, 2);
    tabs->addPage("单据综合设置", p2);

    // Currencies.
    auto* p3 = new QWidget;
    auto* g3 = new QGridLayout(p3);
    currencies_ = rt::makeControl<rt::Grid>(p3, "货币表格");
    currencies_->setColCount(2);
    // The grid starts with the header alone; loading appends one row per currency, so currencies
    // begin at row 1.
    currencies_->setRowCount(1);
    currencies_->setFixedRows(1);
    currencies_->setText(0, 0, "货币名称");
    currencies_->setText(0, 1, "兑换比例");
    auto* addRow = rt::makeControl<QPushButton>(p3, "按钮9", {}, "添加行");
    auto* delRow = rt::makeControl<QPushButton>(p3, "按钮11", {}, "删除行");
    auto* save3 = rt::makeControl<QPushButton>(p3, "其他设置按钮1", {}, "保存设置");
    g3->addWidget(currencies_, 0, 0, 1, 3);
    g3->addWidget(addRow, 1, 0);
    g3->addWidget(delRow, 1, 1);
    g3->addWidget(save3, 1, 2);
    tabs->addPage("货币单位设置", p3);

    // Price strategy.
    auto* p4 = new QWidget;
    auto* g4 = new QVBoxLayout(p4);
    // The stored strategy number is the position here plus one, so the order has to stay as it is.
    static const char* const kPriceTexts[] = {"默认定价（标签价格+客户级别折扣+收银员权限控制）", "简单定价（标签价格）",
                                              "手工输入（自定单价+自定折扣）"};
    for (int i = 0; i < 3; ++i) {
        price_[i] = rt::makeControl<QRadioButton>(p4, ("单选框" + std::to_string(i + 1)).c_str(), {}, kPriceTexts[i]);
        g4->addWidget(price_[i]);
    }
    auto* save4 = rt::makeControl<QPushButton>(p4, "其他设置按钮2", {}, "保存设置");
    g4->addWidget(save4);
    g4->addStretch(1);
    tabs->addPage("销售价格模式", p4);

    auto* helpButton = rt::makeControl<QPushButton>(this, "图片框3", {}, "帮助");
    root->addWidget(helpButton, 0, Qt::AlignRight);

    // Drops the selection as well as the text, because the boxes are editable and the two can
    // differ.
    auto clearPair = [](rt::ComboBox* a, rt::ComboBox* b) {
        for (auto* c : {a, b}) {
            c->setCurrent(-1);
            c->setText("");
        }
    };
    // Uses clicked, not toggled: clicked comes only from the user, so setChecked while loading
    // does not empty the pair. Ticking and unticking both clear it, and the warehouse has to be
    // chosen again.
    connect(fixedSales_, &QCheckBox::clicked, this, [this, clearPair] { clearPair(salesName_, salesCode_); });
    connect(fixedPurchase_, &QCheckBox::clicked, this, [this, clearPair] { clearPair(purchaseName_, purchaseCode_); });
    // Name and code are matched by position alone, which works because loadWarehouseChoices fills
    // both lists in the same order. The link runs one way: choosing or typing a code leaves the
    // name as it was.
    connect(salesName_, &rt::ComboBox::chosen, this, [this](int i) { salesCode_->setCurrent(i); });
    connect(purchaseName_, &rt::ComboBox::chosen, this, [this](int i) { purchaseCode_->setCurrent(i); });
    auto yesNoCaption = [](QCheckBox* c) { c->setText(c->isChecked() ? QStringLiteral("可") : QStringLiteral("否")); };
    // Toggled also fires for setChecked, but only when the state really changes. A box that is
    // loaded as unticked emits nothing, which is why loading sets the captions itself as well.
    connect(directStock_, &QCheckBox::toggled, this, [this, yesNoCaption] { yesNoCaption(directStock_); });
    connect(warehouseBills_, &QCheckBox::toggled, this, [this, yesNoCaption] { yesNoCaption(warehouseBills_); });
    connect(numbering_, &QCheckBox::toggled, this, [this] {
        numbering_->setText(numbering_->isChecked() ? QStringLiteral("单据自动编号") : QStringLiteral("单据手工编号"));
    });
    connect(addRow, &QPushButton::clicked, this, [this] { currencies_->appendRow(); });
    connect(delRow, &QPushButton::clicked, this, [this] {
        const int r = currencies_->cursorRow();
        // The header row is not a currency; only data rows can go.
        if (r < 1 || r >= currencies_->rowCount()) return;
        currencies_->deleteRow(r);
        // The row below has moved up to index r, so repeated clicks delete downwards. After the
        // last row is deleted, r is past the end and the cursor is not set here.
        if (r < currencies_->rowCount()) currencies_->setCursor(r, 0);
    });
    connect(helpButton, &QPushButton::clicked, this, [] { rt::help("软件说明\\立店软件说明书.chm", "51"); });
    connect(save1, &QPushButton::clicked, this, [this] { saveWarehouseSettings(); });
    connect(save2, &QPushButton::clicked, this, [this] { saveDocumentSettings(); });
    connect(save3, &QPushButton::clicked, this, [this] { saveCurrencySettings(); });
    connect(save4, &QPushButton::clicked, this, [this] { savePriceStrategy(); });

    // Has to come last: loading writes to controls on every tab, and the snapshots taken at its
    // end read them all.
    onGeneralSettingsCreated();
}

std::string GeneralSettingsWindow::read(const std::string& section, const std::string& key,
                                        const std::string& fallback) {
    return common::readIniKey(ctx_.iniPath(), ctx_.settingsMainDbPassword, section, key, fallback);
}

// Fills all four lists in one pass so that index i means the same warehouse in each of them. An
// error is shown but does not stop the loading: whatever rows came back are still listed.
void GeneralSettingsWindow::loadWarehouseChoices() {
    for (auto* c : {salesName_, salesCode_, purchaseName_, purchaseCode_}) c->clearItems();
    std::string error;
    warehouses_ = listWarehouseChoices(ctx_.commDbPassword, &error);
    if (!error.empty()) rt::messageBox(error, "提示", rt::kIconError);
    for (const WarehouseChoice& w : warehouses_) {
        salesName_->add(w.name);
        purchaseName_->add(w.name);
        salesCode_->add(w.code);
        purchaseCode_->add(w.code);
    }
}

void GeneralSettingsWindow::onGeneralSettingsCreated() {
    // Goes first because the name lookups below search the list it fills.
    loadWarehouseChoices();
    // Only the exact text 是 ticks the box; any other stored value leaves it unticked. The yes/no
    // settings below follow the same rule, and the saves write 是 or 否 to match.
    fixedSales_->setChecked(read("零售用户", "是否固定仓库", "是") == "是");
    salesCode_->setText(read("零售用户", "仓库编号", "401"));
    // The code box must be filled before this line, since the name is worked out from its text
    // together with the warehouse list and the stored name.
    salesName_->setText(fixedWarehouseName(warehouses_, salesCode_->text(), read("零售用户", "仓库名称", "主仓库")));
    fixedPurchase_->setChecked(read("采购用户", "是否固定仓库", "是") == "是");
    purchaseCode_->setText(read("采购用户", "仓库编号", "401"));
    purchaseName_->setText(fixedWarehouseName(warehouses_, purchaseCode_->text(), read("采购用户", "仓库名称", "主仓库")));

    directStock_->setChecked(read("采购控制", "直接入库", "是") == "是");
    warehouseBills_->setChecked(read("仓库控制", "直接开单", "是") == "是");
    directStock_->setText(directStock_->isChecked() ? QStringLiteral("可") : QStringLiteral("否"));
    warehouseBills_->setText(warehouseBills_->isChecked() ? QStringLiteral("可") : QStringLiteral("否"));

    // Names and ratios are two parallel lists matched by position. With names "元|美元" and ratios
    // "1", the first row gets ratio 1 and the second an empty ratio cell. Ratios beyond the last
    // name are ignored.
    const auto names = common::splitItems(read("金额控制", "货币名称", "元"), "|");
    const auto ratios = common::splitItems(read("金额控制", "货币比例", "1"), "|");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int r = currencies_->appendRow();
        currencies_->setText(r, 0, names[i]);
        currencies_->setText(r, 1, i < ratios.size() ? ratios[i] : std::string());
    }

    // This key uses 真 and 假, unlike the 是 and 否 of the other check boxes.
    numbering_->setChecked(read("单据编号", "商品单据", "真") == "真");
    numbering_->setText(numbering_->isChecked() ? QStringLiteral("单据自动编号") : QStringLiteral("单据手工编号"));

    const std::string strategy = read("价格控制", "价格策略", "1");
    // Strategy "2" checks the second button. Text other than "1", "2" or "3" checks none, and
    // savePriceStrategy then writes nothing until the user picks one.
    for (int i = 0; i < 3; ++i) price_[i]->setChecked(strategy == std::to_string(i + 1));

    static const char* const kKeys[] = {"销售", "采购", "仓储"};
    // Item positions: without stored values, sales starts on 商品批发, purchase on 商品采购 and storage on
    // 商品入库.
    static const char* const kDefaults[] = {"1", "0", "0"};
    for (int i = 0; i < 3; ++i) {
        const int n = static_cast<int>(rt::textToNumber(read("默认形式", kKeys[i], kDefaults[i])));
        // A number outside the list ticks nothing: 7 in the four-item sales list is skipped, and a
        // later save stores "0" for it.
        if (n >= 0 && n < defaults_[i]->count()) defaults_[i]->setChecked(n, true);
    }

    roundOff_->setText(q(read("金额控制", "抹尾限额", "10000000")));
    // These two come from the context, not from a read of the file. The horizontal name belongs to
    // level 2 and the vertical to level 1; saveDocumentSettings uses the same pairing, and
    // changing one side alone would swap the titles.
    horizontal_->setText(q(ctx_.settingsLevel2TitleLayout));
    vertical_->setText(q(ctx_.settingsLevel1TitleLayout));
    // Taken once every control is filled; any earlier, and the loaded values themselves would
    // count as unsaved input.
    for (int g = 0; g < kGroups; ++g) noteAtRest(static_cast<Group>(g));
}

// Flattens the controls of one group into texts that can be compared with an earlier snapshot.
// Order and count only need to be the same from call to call. A control that is left out here can
// be changed without the close question noticing.
std::vector<std::string> GeneralSettingsWindow::groupTexts(Group group) const {
    const auto tick = [](const QAbstractButton* b) { return std::string(b->isChecked() ? "1" : "0"); };
    switch (group) {
    case kWarehouseGroup:
        return {tick(fixedSales_), salesName_->text(), salesCode_->text(), tick(fixedPurchase_), purchaseName_->text(),
                purchaseCode_->text()};
    case kDocumentGroup: {
        // The round-off box sits on this tab but is left to kRoundOffGroup, because the currency
        // save writes it too. Included here, it would still look unsaved after that save.
        std::vector<std::string> texts{tick(directStock_), tick(warehouseBills_), s(horizontal_->text()),
                                       s(vertical_->text()), tick(numbering_)};
        for (const rt::CheckedListBox* list : defaults_)
            for (int i = 0; i < list->count(); ++i) texts.push_back(list->checked(i) ? "1" : "0");
        return texts;
    }
    case kCurrencyGroup: {
        std::vector<std::string> texts;
        for (const auto& row : common::gridCellTexts(*currencies_, 1)) texts.insert(texts.end(), row.begin(), row.end());
        // The row count as last element makes grids of different length compare unequal, whatever
        // their cells hold.
        texts.push_back(std::to_string(currencies_->rowCount()));
        return texts;
    }
    case kPriceGroup: return {tick(price_[0]), tick(price_[1]), tick(price_[2])};
    case kRoundOffGroup: return {s(roundOff_->text())};
    // Serves as the number of groups and the loop limit, not as a group of its own.
    case kGroups: break;
    }
    return {};
}

void GeneralSettingsWindow::noteAtRest(Group group) { atRest_[group] = groupTexts(group); }

// Compares values rather than tracking edits, so a text changed and then typed back counts as
// unchanged.
bool GeneralSettingsWindow::holdsUnsavedInput() const {
    for (int g = 0; g < kGroups; ++g)
        if (groupTexts(static_cast<Group>(g)) != atRest_[g]) return true;
    return false;
}

bool GeneralSettingsWindow::queryClose() { return common::unsavedInputMayClose(*this); }

// The flags apply to the success message only; a failure is always shown with the error icon.
void GeneralSettingsWindow::report(bool ok, int flags) {
    if (ok) rt::messageBox(kSavedText, "提示", flags);
    else rt::messageBox(kSaveFailedText, "提示", rt::kIconError);
}

void GeneralSettingsWindow::saveWarehouseSettings() {
    // A name is required only where the fixed box is ticked. With the box off, an empty name and
    // code are accepted and written as they stand.
    if ((fixedSales_->isChecked() && salesName_->text().empty()) ||
        (fixedPurchase_->isChecked() && purchaseName_->text().empty())) {
        rt::messageBox("必须选择零售时出货仓库名称");
        return;
    }
    const auto yn = [](QCheckBox* c) { return std::string(c->isChecked() ? "是" : "否"); };
    const bool ok = writeSettingsGroup(ctx_.iniPath(), ctx_.settingsMainDbPassword,
                                       {{"零售用户", "是否固定仓库", yn(fixedSales_)},
                                        {"零售用户", "仓库名称", salesName_->text()},
                                        {"零售用户", "仓库编号", salesCode_->text()},
                                        {"采购用户", "是否固定仓库", yn(fixedPurchase_)},
                                        {"采购用户", "仓库名称", purchaseName_->text()},
                                        {"采购用户", "仓库编号", purchaseCode_->text()}});
    // After a failed write the old snapshot stays, so the tab still counts as unsaved and closing
    // asks about it.
    if (ok) noteAtRest(kWarehouseGroup);
    report(ok, rt::kIconQuestion);
}

// Called by both saves that write the limit, before either writes anything, so a refused amount
// leaves the file as it was.
bool GeneralSettingsWindow::roundOffLimitTaken() {
    // An empty box is not written: the file keeps the limit it had.
    if (auto refusal = common::amountRefusal("赠送与抹尾限额", s(roundOff_->text()), true)) {
        common::refuseEntry(*refusal, roundOff_);
        return false;
    }
    return true;
}

void GeneralSettingsWindow::saveDocumentSettings() {
    // All checks come before the single write below, so a refusal leaves every setting of this tab
    // unsaved, not just the refused one.
    if (!roundOffLimitTaken()) return;
    // The two names head the bill print's columns, whose titles are one "&" list.
    for (QLineEdit* box : {horizontal_, vertical_})
        if (auto refusal = parameterTitleRefusal(box == horizontal_, s(box->text()))) {
            common::refuseEntry(*refusal, box);
            return;
        }
    const auto yn = [](QCheckBox* c) { return std::string(c->isChecked() ? "是" : "否"); };
    const bool ok = writeSettingsGroup(ctx_.iniPath(), ctx_.settingsMainDbPassword,
                                       {{"采购控制", "直接入库", yn(directStock_)},
                                        {"仓库控制", "直接开单", yn(warehouseBills_)},
                                        {"标题控制", "横向", s(horizontal_->text())},
                                        {"标题控制", "纵向", s(vertical_->text())},
                                        {"金额控制", "抹尾限额", rt::plainNumberText(s(roundOff_->text()))},
                                        {"单据编号", "商品单据", numbering_->isChecked() ? "真" : "假"},
                                        {"默认形式", "销售", checkedItemIndex(*defaults_[0])},
                                        {"默认形式", "采购", checkedItemIndex(*defaults_[1])},
                                        {"默认形式", "仓储", checkedItemIndex(*defaults_[2])}});
    ctx_.settingsLevel2TitleLayout = s(horizontal_->text());
    ctx_.settingsLevel1TitleLayout = s(vertical_->text());
    if (ok) {
        noteAtRest(kDocumentGroup);
        // The limit was part of this write, so its snapshot is renewed along with the tab's own.
        noteAtRest(kRoundOffGroup);
    }
    report(ok, rt::kIconQuestion);
}

void GeneralSettingsWindow::saveCurrencySettings() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 1; r < currencies_->rowCount(); ++r) rows.emplace_back(currencies_->text(r, 0), currencies_->text(r, 1));
    if (auto refused = currencyRefusal(rows)) {
        // rows leaves out the header, so its index is one less than the grid row: a refusal for
        // rows[2] points to grid row 4 minus 1, that is row 3.
        common::refuseEntry(refused->message, *currencies_, 1 + refused->row, refused->column);
        return;
    }
    // The limit is edited on another tab but written here as well, so a bad amount there also
    // stops the currency save.
    if (!roundOffLimitTaken()) return;
    const auto [names, ratios] = currencyLists(rows);
    const bool ok = writeSettingsGroup(ctx_.iniPath(), ctx_.settingsMainDbPassword,
                                       {{"金额控制", "货币名称", names},
                                        {"金额控制", "货币比例", ratios},
                                        {"金额控制", "抹尾限额", rt::plainNumberText(s(roundOff_->text()))}});
    if (ok) {
        noteAtRest(kCurrencyGroup);
        noteAtRest(kRoundOffGroup);
    }
    report(ok, rt::kButtonsYesNo + rt::kIconQuestion);
}

void GeneralSettingsWindow::savePriceStrategy() {
    std::string value;
    // Stops at the first checked button; the third one gives "3". With none checked, the method
    // returns without writing or showing a message.
    for (int i = 0; i < 3 && value.empty(); ++i)
        if (price_[i]->isChecked()) value = std::to_string(i + 1);
    if (value.empty()) return;
    const bool ok = writeSettingsGroup(ctx_.iniPath(), ctx_.settingsMainDbPassword, {{"价格控制", "价格策略", value}});
    if (ok) noteAtRest(kPriceGroup);
    report(ok, rt::kIconQuestion);
}

void openGeneralSettings(MainContext& ctx, QWidget* owner) {
    SettingsContext sc;
    sc.commDbPassword = tablePassword(ctx);
    sc.settingsMainDbPassword = settingsPassword(ctx);
    sc.settingsIniName = ctx.dataFolderName;
    sc.settingsLevel1TitleLayout = ctx.level1TitleLayout;
    sc.settingsLevel2TitleLayout = ctx.level2TitleLayout;
    // The window refers to sc, which lives on this function's stack. The modal load keeps sc alive
    // while the window is in use; a non-modal load would leave the window with a dangling
    // reference.
    auto* w = new GeneralSettingsWindow(sc);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(owner, true);
}

}  // namespace app
