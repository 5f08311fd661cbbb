#pragma once
// What the bill window reads at start-up: the shop settings file (lykt.ini, through the settings
// password), the bill folder's print settings file (dycc.ini), the panel-state file (cspz.ini),
// the commission scheme (tc.ini), and the lists built from the tables (warehouses, parties,
// sales regions, add-on settings, the labels of the party panel).

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "bills/core/bill_module_state.h"
#include "bills/core/entry/bill_lines.h"
#include "common/core/commission_scheme.h"

namespace bills {

// A key of the shop settings file, or fallback when the file or key is missing.
std::string shopSetting(const BillModule& module, const std::string& section, const std::string& key,
                        const std::string& fallback);

// <bill folder>\dycc.ini, the bill folder's print settings file.
std::string printSettingsPath(const BillModuleState& state);
// 立即打印 of [商品单据设置]: a bill prints right after it is saved or processed.
bool printBillAtOnce(const BillModuleState& state);

// The bill folder, the year letters and the kept and held table paths for a year text.
void setBillYear(BillModule& module, const std::string& yearText);

// Bill folder, price strategy and what it allows, direct stock-in, automatic numbering, fixed
// warehouse. The year letters follow setBillYear.
void loadBillSettings(BillModule& module);

// The operator's fixed warehouse (name, code) for a document type: [零售用户] for sales bills,
// [采购用户] for the others.
std::pair<std::string, std::string> fixedWarehouseFor(const BillModule& module, int type);

// The eight key codes of kind 1 (the bill window) or 2 (the goods detail window). Missing or
// unreadable items take the default codes 112 … 119 (F1 … F8).
std::array<int, 8> billHotkeyCodes(const BillModuleState& state, int kind);
// "快捷键：  单据类别/F1  客户名称/F2 …", the hotkey cell of the footer.
std::string billHotkeyCaption(const BillModuleState& state);

// The sales group's discount choices from [折扣]; other groups keep an empty list.
void loadDiscountList(BillModule& module);

// The currencies from [金额控制]; returns the text the currency box starts with.
std::string loadCurrencies(BillModule& module);

// The 0-based position of the group's default type in its type list ([默认形式]).
int defaultTypePosition(const BillModule& module);

// "1" shows the goods code column of the line grids, anything else the article number.
std::string numberDisplayMode(const BillModuleState& state);

FooterHintSettings footerHintSettings(const BillModuleState& state);
// The same switches from the dycc.ini of a bill folder (xsk or cgk).
FooterHintSettings footerHintSettingsIn(const std::string& billDocFolder);

// [收拉] 营业 of <run>\cspz.ini: the side panel of the bill window, shown unless it reads "0".
bool billSidePanelShown();
void setBillSidePanelShown(bool shown);

// The commission scheme of the commission folder, "" when missing.
common::CommissionScheme commissionScheme(const BillModule& module);

// Writes the default bill print layout into [商品单据设置] of dycc.ini unless 表格宽度 is set.
bool writeDefaultBillPrintLayoutKeys(const BillModule& module);

// ---- lists built from the tables -------------------------------------------------------------

// The warehouses of cksz.edb; false when the table does not exist (the caller warns), or when it
// is there but cannot be read, with *error (when given) saying so; else *error is cleared. With
// no record the list holds two empty rows.
bool loadWarehouses(BillModule& module, std::string* error = nullptr);
// 区域名称 of every sales region in table order; none, with *error set as loadWarehouses sets it,
// when the table is there but cannot be read.
void loadSalesRegions(BillModule& module, std::string* error = nullptr);
// (单位名称, 单位编号) of every customer (sales group) or supplier, in table order; none, with *error
// set (common::damagedTableMessage for a damaged table), when the table is there but cannot be read.
std::vector<std::pair<std::string, std::string>> partyList(BillModule& module, std::string* error = nullptr);
// 降低 of the first ratio row and the associated persons (sales group).
void loadAddOnSettings(BillModule& module);
// The labels of the party panel: 3 rows of 12 cells, field names followed by "：".
std::array<std::array<std::string, 12>, 3> customerPanelLabels(BillModule& module);

}  // namespace bills
