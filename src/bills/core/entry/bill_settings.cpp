/*
 * Turns ini files and database tables into the settings and pick lists the bill window works with.
 * The loaders fill module.state, and other functions here read it back. loadBillSettings has to
 * come first: it picks the bill folder from which setBillYear builds the table paths and
 * printSettingsPath the path of the print settings. fixedWarehouseFor takes its names from the
 * list loadWarehouses fills. A missing shop setting falls back to a built-in text, while a table
 * that is missing or cannot be read leaves the lists built from it empty.
 */
#include "bills/core/entry/bill_settings.h"

#include "bills/core/entry/document_types.h"
#include "bills/core/tables.h"
#include "common/core/ini_keys.h"
#include "common/core/text_items.h"
#include "common/core/year_letters.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "printing/printing.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

// The three lists run in step: item i of the codes, the names and the commands belongs to the same
// key. The code and caption functions index the defaults without a bounds check, so a list that is
// shortened or reordered needs the same change in the others.
constexpr const char* kDefaultHotkeyCodes = "112/113/114/115/116/117/118/119";
constexpr const char* kDefaultHotkeyNames = "F1/F2/F3/F4/F5/F6/F7/F8";
constexpr const char* kHotkeyCommands = "单据类别/客户名称/对应仓库/提成员工/业务附加/商品明细/结账/打印";

std::string sectionOfFixedWarehouse(int type) { return isSalesType(type) ? "零售用户" : "采购用户"; }

// Lies under the data root and not in a bill folder, so the panel state is shared by all bill
// groups.
std::string panelStatePath() { return rt::dataRoot() + "\\cspz.ini"; }

}  // namespace

// The settings file is opened with billMainDbPassword, whereas the tables read further down take
// billDbPassword.
std::string shopSetting(const BillModule& module, const std::string& section, const std::string& key,
                        const std::string& fallback) {
    return common::readIniKey(module.context.shopSettingsPath(), module.context.billMainDbPassword, section, key,
                              fallback);
}

// Valid only once loadBillSettings has set billDocFolder; before that the path has no folder in
// front.
std::string printSettingsPath(const BillModuleState& state) { return state.billDocFolder + "\\dycc.ini"; }

// Needs billDocFolder, so it runs after loadBillSettings and again whenever the year changes. The
// kept-bill paths carry the year letters; the held table has one path per folder whatever the
// year.
void setBillYear(BillModule& module, const std::string& yearText) {
    BillModuleState& s = module.state;
    s.billYearLetters = common::yearToLetters(yearText);
    s.keptHeaderTable = keptHeaderPath(s.billDocFolder, s.billYearLetters);
    s.keptLineTable = keptLinePath(s.billDocFolder, s.billYearLetters);
    s.heldBillTablePath = s.billDocFolder + "\\" + kHeldBillFile;
}

void loadBillSettings(BillModule& module) {
    BillModuleState& s = module.state;
    const BillModuleContext& c = module.context;
    // Every group but Sales lands in the purchase folder, so the warehouse group shares its tables
    // and its dycc.ini with purchases.
    s.billDocFolder = c.billGroup == BillGroup::Sales ? c.billSalesFolder : c.billPurchaseFolder;
    s.heldBillTablePath = s.billDocFolder + "\\" + kHeldBillFile;

    // Strategy "1" locks the price and leaves the discount to the operator's right, "3" opens
    // both, and any other text, such as "2" or an empty one, locks both. A missing key counts as
    // "1".
    s.priceStrategy = shopSetting(module, "价格控制", "价格策略", "1");
    if (s.priceStrategy == "1") {
        s.priceEditable = false;
        s.discountEditable = c.canChangeDiscount;
    } else if (s.priceStrategy == "3") {
        s.priceEditable = s.discountEditable = true;
    } else {
        s.priceEditable = s.discountEditable = false;
    }
    // Only the purchases group can lose direct stock-in. For the other groups the first test
    // already decides and the setting is not read.
    s.directStockInAllowed =
        !(c.billGroup == BillGroup::Purchases && shopSetting(module, "采购控制", "直接入库", "是") != "是");
    // Compared with the exact text: a missing key means automatic numbering, any text other than 真
    // means numbering by hand.
    s.autoBillNumber = shopSetting(module, "单据编号", "商品单据", "真") == "真";
    // The warehouse group's own types 8 and 9 take the purchase operator's warehouse, so its
    // fixed-warehouse switch is read from the same section.
    const std::string section = c.billGroup == BillGroup::Sales ? "零售用户" : "采购用户";
    s.fixedWarehouse = shopSetting(module, section, "是否固定仓库", "是") == "是";
}

// Goes by the document type, not by the group of the window. The code is compared as text with the
// form loadWarehouses stored, so that list has to be loaded first; with an empty list the name
// always comes from the settings.
std::pair<std::string, std::string> fixedWarehouseFor(const BillModule& module, int type) {
    const std::string section = sectionOfFixedWarehouse(type);
    const std::string code = shopSetting(module, section, "仓库编号", "401");
    // Stock is taken from the warehouse of the code, so the bill shows that warehouse's own name;
    // the name in the settings only stands in for a code no warehouse carries.
    for (const auto& [listed, name] : module.state.billWarehouses)
        if (listed == code && !name.empty()) return {name, code};
    return {shopSetting(module, section, "仓库名称", "主仓库"), code};
}

// Always gives eight usable codes, since each position is checked on its own. If the file holds
// just the two items 65 and 300, the result starts 65, 113, 114: 300 is out of range and the third
// item is missing, so both take their defaults. Any kind other than 2 reads the keys of the bill
// window.
std::array<int, 8> billHotkeyCodes(const BillModuleState& state, int kind) {
    const printing::HotkeySection keys = printing::PrintSettingsFile(printSettingsPath(state)).hotkeys();
    const auto items = (kind == 2 ? keys.detailKeyCodes() : keys.billKeyCodes()).items();
    const auto defaults = common::splitItems(kDefaultHotkeyCodes, "/");
    std::array<int, 8> codes{};
    for (int i = 0; i < 8; ++i) {
        const std::string& item = i < static_cast<int>(items.size()) ? items[i] : defaults[i];
        const double code = rt::textToNumber(item);
        codes[i] = code > 0 && code < 256 ? static_cast<int>(code) : static_cast<int>(rt::textToNumber(defaults[i]));
    }
    return codes;
}

// The names are a setting of their own and are not derived from the codes, so a key whose code
// changes needs its name changed too. A name is shown as stored, even an empty one; only missing
// positions take the default.
std::string billHotkeyCaption(const BillModuleState& state) {
    const auto names = printing::PrintSettingsFile(printSettingsPath(state)).hotkeys().billKeyNames().items();
    const auto commands = common::splitItems(kHotkeyCommands, "/");
    const auto defaults = common::splitItems(kDefaultHotkeyNames, "/");
    std::string caption = "快捷键：";
    for (std::size_t i = 0; i < commands.size(); ++i)
        caption += "  " + commands[i] + "/" + (i < names.size() ? names[i] : defaults[i]);
    return caption;
}

void loadDiscountList(BillModule& module) {
    BillModuleState& s = module.state;
    if (module.context.billGroup != BillGroup::Sales) return;
    const printing::DiscountSection discounts = printing::PrintSettingsFile(printSettingsPath(s)).discounts();
    const auto names = discounts.names().items();
    const auto factors = discounts.factors().items();
    // Leaves before the clear below, so an empty setting keeps the list as it was. A single empty
    // item is treated as no names at all.
    if (names.empty() || (names.size() == 1 && names[0].empty())) return;
    s.discountTable.clear();
    // A name without its factor would give the bill an empty discount; such names are left out.
    for (std::size_t i = 0; i < names.size() && i < factors.size(); ++i) s.discountTable.emplace_back(names[i], factors[i]);
}

// Names and ratios are paired by position. The names 元|美元 with the ratios 1|7 give two currencies
// and return 元. The ratio is compared as text, so "1.0" does not count as par; of several at par
// the last is returned, and with none the result is empty.
std::string loadCurrencies(BillModule& module) {
    BillModuleState& s = module.state;
    const std::string nameText = shopSetting(module, "金额控制", "货币名称", "元");
    const std::string ratioText = shopSetting(module, "金额控制", "货币比例", "1");
    s.billCurrencies.clear();
    // An emptied setting is caught here, so that it reaches the 元 fallback below whatever
    // splitItems makes of an empty text.
    const auto names = nameText.empty() ? std::vector<std::string>{} : common::splitItems(nameText, "|");
    const auto ratios = common::splitItems(ratioText, "|");
    if (names.empty()) {
        s.billCurrencies.emplace_back("元", "1");
        return "元";
    }
    std::string current;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A name without its ratio counts at par.
        const std::string ratio = i < ratios.size() ? ratios[i] : "1";
        s.billCurrencies.emplace_back(names[i], ratio);
        if (ratio == "1") current = names[i];
    }
    return current;
}

// Without a setting, Sales starts at its second type and the other groups at their first. The
// position is not checked against the type list, so the caller has to do that before indexing with
// it.
int defaultTypePosition(const BillModule& module) {
    const BillGroup g = module.context.billGroup;
    const std::string key = g == BillGroup::Sales ? "销售" : g == BillGroup::Purchases ? "采购" : "仓储";
    const std::string text = shopSetting(module, "默认形式", key, g == BillGroup::Sales ? "1" : "0");
    return static_cast<int>(rt::textToNumber(text));
}

std::string numberDisplayMode(const BillModuleState& state) {
    return printing::PrintSettingsFile(printSettingsPath(state)).display().numberDisplay().text();
}

bool printBillAtOnce(const BillModuleState& state) {
    // The group only changes the column defaults, which this key does not have.
    return printing::PrintSettingsFile(printSettingsPath(state))
        .billLayout(printing::BillPrintGroup::sales)
        .printAtOnce()
        .isOn();
}

FooterHintSettings footerHintSettings(const BillModuleState& state) { return footerHintSettingsIn(state.billDocFolder); }

FooterHintSettings footerHintSettingsIn(const std::string& billDocFolder) {
    FooterHintSettings f;
    // The group only changes the column defaults, which the footer does not read.
    const printing::BillLayoutSection layout =
        printing::PrintSettingsFile::inFolder(billDocFolder).billLayout(printing::BillPrintGroup::sales);
    f.title = layout.messageTitle().text();
    f.lastNumber = layout.showLastNumber().isOn();
    f.lastBalance = layout.showLastBalance().isOn();
    f.newBalance = layout.showNewBalance().isOn();
    return f;
}

// Only the text "1" shows the panel. A missing key reads as "1", and any other text hides it.
bool billSidePanelShown() { return rt::IniFile::read(panelStatePath(), "收拉", "营业", "1") == "1"; }

void setBillSidePanelShown(bool shown) { rt::IniFile::write(panelStatePath(), "收拉", "营业", shown ? "1" : "0"); }

common::CommissionScheme commissionScheme(const BillModule& module) {
    return common::readCommissionScheme(module.context.billCommissionFolder);
}

bool writeDefaultBillPrintLayoutKeys(const BillModule& module) {
    const printing::BillPrintGroup group = printing::billPrintGroup(module.context.group());
    const printing::BillLayoutSection layout =
        printing::PrintSettingsFile(printSettingsPath(module.state)).billLayout(group);
    using L = printing::BillLayoutSection;
    // The column widths stand for the whole layout: once they hold a text, none of the six keys is
    // touched, which protects a layout the user has set up.
    if (layout.columnWidths().isSet() && !layout.columnWidths().text().empty()) return true;
    const std::string& level1 = module.context.billLevel1TitleLayout;
    const std::string& level2 = module.context.billLevel2TitleLayout;
    const std::pair<printing::SettingKey, std::string> keys[] = {
        {layout.headerGap(), "8"},
        {layout.footerGap(), "16"},
        {layout.columnWidths(), L::seedColumnWidths(group)},
        {layout.amountColumn(), L::seedAmountColumn(group)},
        {layout.columnNumbers(), L::seedColumnNumbers(group)},
        {layout.columnTitles(level1, level2), L::seedColumnTitles(group, level1, level2)},
    };
    bool ok = true;
    // The write stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, the first failed key would keep the rest from being written.
    for (const auto& [key, value] : keys) ok = key.write(value) && ok;
    return ok;
}

// A false result has two meanings: with *error empty the table does not exist, with a text in it
// the table could not be read. The list is cleared first, so neither case leaves old warehouses
// behind.
bool loadWarehouses(BillModule& module, std::string* error) {
    BillModuleState& s = module.state;
    s.billWarehouses.clear();
    if (error) error->clear();
    const std::string path = goods::warehouseTable().pathIn(module.context.billGoodsFolder);
    if (!rt::exists(path)) return false;
    std::string unread;
    const auto warehouses =
        common::recordsIfAny<goods::WarehouseRecord>(module.session, path, module.context.billDbPassword, &unread);
    if (!unread.empty()) {
        if (error) *error = unread;
        return false;
    }
    for (const auto& w : warehouses) s.billWarehouses.emplace_back(rt::numberText(w.code), w.name);
    // An empty table still counts as success. The two blank rows can never be picked by
    // fixedWarehouseFor, which passes over entries without a name.
    if (s.billWarehouses.empty()) s.billWarehouses.assign(2, {"", ""});
    return true;
}

void loadSalesRegions(BillModule& module, std::string* error) {
    BillModuleState& s = module.state;
    s.salesRegionNames.clear();
    // The regions' order gives each its ratio in a commission list: part of it would be wrong.
    for (const auto& r : common::recordsIfAny<partners::SalesRegionRecord>(
             module.session, partners::salesRegionTable().pathIn(module.context.billCustomerFolder),
             module.context.billDbPassword, error))
        s.salesRegionNames.push_back(r.name);
}

std::vector<std::pair<std::string, std::string>> partyList(BillModule& module, std::string* error) {
    std::vector<std::pair<std::string, std::string>> parties;
    const bool sales = module.context.billGroup == BillGroup::Sales;
    const std::string path = sales ? partners::customerTable().pathIn(module.context.billCustomerFolder)
                                   : partners::supplierTable().pathIn(module.context.billSupplierFolder);
    // Rows are added while the table is being walked, so a read that breaks off halfway has
    // already filled part of the list. Clearing it keeps a partial list from passing for the full
    // one.
    if (!common::walkTableIfAny(module.session, path, module.context.billDbPassword,
                                {partners::kCustomerName, partners::kCustomerCode},
                                [&](const rt::Row& row) {
                                    parties.emplace_back(row.text(partners::kCustomerName),
                                                         row.text(partners::kCustomerCode));
                                },
                                error))
        parties.clear();
    return parties;
}

// Each TableUse sits in its own block, so the first table is let go before the same session turns
// to the second. The error text stays local: a table that cannot be opened simply leaves its
// setting empty.
void loadAddOnSettings(BillModule& module) {
    BillModuleState& s = module.state;
    const std::string& folder = module.context.billCommissionFolder;
    const std::string& pw = module.context.billDbPassword;
    s.addOnReduction.clear();
    s.addOnLinks.clear();
    std::string error;
    const std::string ratioPath = addOnRatioTable().pathIn(folder);
    if (rt::exists(ratioPath)) {
        common::TableUse use(module.session, ratioPath, pw, error);
        bool first = true;
        // countWhere serves as a plain walk over the rows. The callback does its work on the side
        // and returns false, so no row is counted; the flag lets only the first row set the
        // reduction.
        if (use)
            module.session.countWhere([&](const rt::Row& row) {
                if (first) s.addOnReduction = row.text(kAddOnReduction);
                first = false;
                return false;
            });
    }
    const std::string linkPath = addOnLinkTable().pathIn(folder);
    if (rt::exists(linkPath)) {
        common::TableUse use(module.session, linkPath, pw, error);
        if (use)
            module.session.countWhere([&](const rt::Row& row) {
                // These two fields are taken by position and not by name, so a change to the
                // column order of the link table would mix them up.
                s.addOnLinks.emplace_back(row.get(1).text(), row.get(2).text());
                return false;
            });
    }
}

// Labels go into the even columns and the odd ones stay empty. Columns 0 to 8 take customer fields
// in the first two rows and level fields in the third; column 10 takes level fields in each row.
std::array<std::array<std::string, 12>, 3> customerPanelLabels(BillModule& module) {
    std::array<std::array<std::string, 12>, 3> labels;
    // Reads only the field definitions, no records. A table that is missing or cannot be opened
    // gives no names, and the labels taken from it then come out empty.
    const auto fieldNamesOf = [&](const std::string& path) {
        std::vector<std::string> names;
        if (!rt::exists(path)) return names;
        std::string error;
        common::TableUse use(module.session, path, module.context.billDbPassword, error);
        if (!use) return names;
        for (const rt::FieldDef& f : module.session.fields()) names.push_back(f.name);
        return names;
    };
    const auto customer = fieldNamesOf(partners::customerTable().pathIn(module.context.billCustomerFolder));
    const auto level = fieldNamesOf(partners::customerLevelTable().pathIn(module.context.billCustomerFolder));
    // Positions count from 1. One beyond the last field gives an empty label, so a table with
    // fewer fields is never read past its end.
    const auto name = [](const std::vector<std::string>& names, int pos1) {
        return pos1 <= static_cast<int>(names.size()) ? names[pos1 - 1] + "：" : std::string();
    };
    const int row0[] = {1, 4, 5, 6, 8};
    for (int i = 0; i < 5; ++i) labels[0][2 * i] = name(customer, row0[i]);
    // Fields 13 and 14 are left out; those from 15 on follow as far as the row has room. With 15
    // fields the row takes 9, 10, 11, 12 and 15 in columns 0 to 8, col ends at 10, and the cash
    // label then replaces field 15 in column 8.
    std::vector<int> row1 = {9, 10, 11, 12};
    for (int pos = 15; pos <= static_cast<int>(customer.size()); ++pos) row1.push_back(pos);
    int col = 0;
    for (int pos : row1) {
        if (col > 10) break;
        labels[1][col] = name(customer, pos);
        col += 2;
    }
    // The last position of the row shows what the points balance is worth in cash.
    if (col > 0) labels[1][col - 2] = "可抵现金：";
    for (int i = 0; i < 5; ++i) labels[2][2 * i] = name(level, 2 + i);
    labels[0][10] = name(level, 9);
    labels[1][10] = name(level, 10);
    labels[2][10] = name(level, 11);
    return labels;
}

}  // namespace bills
