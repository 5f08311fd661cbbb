#pragma once
// The save rules of the bill print settings window: each page's values, checked and written to
// the bill group's print settings file in one replacement. A value that would break a stored
// list or a printout is refused before anything is written ("填写有误：" and the box's label);
// a failed write says "保存失败" and never a success text.

#include <array>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "printing/core/print_settings_file.h"

namespace printing {

// What the bill module hands the window: its documents folder (whose dycc.ini is meant), its
// group (1 sales) and the two parameter titles; the staff picker also takes the password, the
// roster folder and the open flag.
struct BillPrintSettingsContext {
    std::string billDocFolder;
    int billGroup = 1;
    std::string billLevel1TitleLayout;
    std::string billLevel2TitleLayout;
    std::string billDbPassword;
    std::string billHrFolder;
    int billOpenFlag = 1;
};

inline constexpr int kPrintColumnCount = 11;
inline constexpr int kAmountColumn = 9;  // 金额, counted from 0
// The items of 选择列表框1; the second reads "条码" when 编号显示 is not "1".
extern const std::array<const char*, kPrintColumnCount> kPrintColumnItems;
inline constexpr const char* kColumnRecheckDefaults = "0.05&0.19&0.19&0.11&0.12&0.08&0.07&0.1&0.06&0.11&0.08";
inline constexpr const char* kColumnDefaultButtonWidths = "0.05&0&0.19&0.11&0.12&0.08&0.07&0.1&0.06&0.11&0.09";

// A remembered width counts as printed when it is above 1e-7 in absolute value.
bool widthIsPrinted(const std::string& width);
// `columnWidthMemory` at opening: 表格宽度 with the group's window default, fitted to 11 items.
std::vector<std::string> openingColumnWidths(const BillLayoutSection& layout);
// The 0-based list position of the stored 纸张 (its second item when it has exactly two), else 2.
int storedPaperPosition(const BillLayoutSection& layout);

// ---- 单据内容 --------------------------------------------------------------------------------
struct BillContentPage {
    std::string headerGap, footerGap;
    std::array<bool, kPrintColumnCount> ticked{};
    std::array<std::string, kPrintColumnCount> widths;  // the rows of 高级表格2
};
// The first ticked column whose width is no share of 0 or more ("填写有误：" and the column's item).
std::optional<common::ListEntryRefusal> columnWidthRefusal(const BillContentPage& page);
common::RuleResult saveBillContent(const PrintSettingsFile& file, const BillPrintSettingsContext& ctx,
                                   const BillContentPage& page);

// ---- 打印页面 and 对账信息 (one save) ---------------------------------------------------------
struct PrintPageValues {
    std::string titleFont, tableFont, reconcileFont;
    std::string rowHeight, rowsPerPage, copies;
    std::string paperLine;  // the chosen line of the paper list
    int paperPosition = -1;
    std::string orientation;  // the text of 方向组合框
    std::string top, bottom, left, right;
    bool reconcileLines = true, lastNumber = true, lastBalance = true, newBalance = true, printAtOnce = false;
    std::string messageTitle;
    std::string pagingMode;  // "1", "2", "3" or "" when no paging radio is ticked
};
common::RuleResult savePrintPage(const PrintSettingsFile& file, const BillPrintSettingsContext& ctx,
                                 const PrintPageValues& page);

// ---- 用户信息 ----------------------------------------------------------------------------------
struct ShopHeaderPage {
    std::array<bool, ShopHeaderSection::kItemCount> flags{};
    std::array<std::string, ShopHeaderSection::kItemCount> texts;
};
// The page as the window shows it: a 用户名 list of other than ten items is made ten and one "b"
// goes to the end of the flag list read with it.
ShopHeaderPage loadShopHeader(const PrintSettingsFile& file);
common::RuleResult saveShopHeader(const PrintSettingsFile& file, const ShopHeaderPage& page);

// ---- 小票打印 ----------------------------------------------------------------------------------
extern const std::array<const char*, 11> kReceiptItems;
struct ReceiptPage {
    std::string title, width, height, top, bottom, left, right, footer1, footer2;
    int orientation = 1, paper = 0;
    std::array<bool, 11> items{};
};
common::RuleResult saveReceipt(const PrintSettingsFile& file, const ReceiptPage& page);

// ---- 快捷方式 ----------------------------------------------------------------------------------
struct HotkeyPage {
    std::array<std::string, 8> billNames, billCodes, detailNames, detailCodes;
};
HotkeyPage loadHotkeys(const PrintSettingsFile& file);
// Refuses two slots of one window with the same code ("同一个窗口快捷键不能相同").
common::RuleResult saveHotkeys(const PrintSettingsFile& file, const HotkeyPage& page);
// Writes the four keys with F1 … F8 and returns the page that now stands in the file.
common::RuleResult restoreDefaultHotkeys(const PrintSettingsFile& file, HotkeyPage& page);

// ---- 常用折扣表 --------------------------------------------------------------------------------
struct DiscountRow {
    std::string name, factor;
};
// Nothing written and nothing to show when there is no row; "保存完成！" when saved.
common::RuleResult saveDiscounts(const PrintSettingsFile& file, const std::vector<DiscountRow>& rows);

// ---- 显示布局 and 其他 ---------------------------------------------------------------------------
struct DisplayPage {
    bool showGoodsCode = true, showShortcutBox = false, showDescriptionBox = true, squarePicture = true,
         pictureOnly = true;
};
DisplayPage loadDisplay(const PrintSettingsFile& file);
common::RuleResult saveDisplay(const PrintSettingsFile& file, const DisplayPage& page);
extern const std::array<const char*, 6> kApprovalItems;
// 编号显示, 条码显示 and 详情显示 as the display save writes them, then [审核栏] 名称 and 编号
// (the 0-based position chosen, -1 when none).
common::RuleResult saveOther(const PrintSettingsFile& file, const DisplayPage& display, const std::string& label,
                             int item);

// ---- the key table of the hotkey boxes ----------------------------------------------------
// The name a key box shows for a virtual-key code: the table's name, else the character with
// that code ("A" for 65).
std::string keyNameForCode(int code);
// The 46 pairs of the table, in its order.
const std::vector<std::pair<std::string, int>>& keyNameTable();

}  // namespace printing
