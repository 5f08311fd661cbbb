#pragma once
// The print settings file dycc.ini that a module keeps in one of its data folders: how bills,
// receipts, the shop header, the approval box, financial documents and grid reports print, and a
// few display settings of the bill and goods detail windows.
//
// Every key has one accessor here, carrying its section, its name and the default its reader
// passes. Nothing is cached: each call opens the file by full path, so a value saved by a
// settings window is seen by the next print anywhere. Values are stored as text; readers that
// compare or convert one do so with its surrounding blanks removed (trimmed(), isOn(), number()).
//
// A few keys have two readers that pass different defaults (the print code and the settings
// window that shows the key); the section accessors take the reader so that each gets its own.

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace printing {

inline constexpr const char* kPrintSettingsFileName = "dycc.ini";

// folder + "\dycc.ini"; the folder is given without a trailing separator.
std::string printSettingsPath(const std::string& folder);

// Who reads a key whose default differs between its readers.
enum class SettingsReader { printing, settingsWindow };

// Bill groups keep separate files (xsk for sales, cgk for purchases and the warehouse); a few
// layout defaults differ between the sales group and the others.
enum class BillPrintGroup { sales, other };
// Group 1 is the sales group; 2 and 3 (purchases, warehouse) share the other layout.
BillPrintGroup billPrintGroup(int billGroup);

// A font value "name,size" (size in points, e.g. "黑体,18").
struct FontSpec {
    std::string name;
    double size = 0;
};
// "宋体,10" gives 宋体 at 10; a value without "," is a name with size 0; blanks around either part
// are removed, and a size that is no number counts 0.
FontSpec parseFont(const std::string& text);
std::string fontText(const FontSpec& font);

// One key of one section of one file, with its reader's default.
class SettingKey {
public:
    SettingKey(std::string path, std::string section, std::string key, std::string fallback);

    const std::string& path() const { return path_; }
    const std::string& section() const { return section_; }
    const std::string& key() const { return key_; }
    const std::string& fallback() const { return fallback_; }

    // The stored value as it stands (blanks kept), or the default when the file, section or key
    // is missing. "key=" reads as "".
    std::string text() const;
    // text() with surrounding blanks removed.
    std::string trimmed() const;
    // True when the key exists in the file (an empty value counts).
    bool isSet() const;
    // Writes the value (creating file, section and key as needed); false when refused or failed.
    bool write(const std::string& value) const;

private:
    std::string path_, section_, key_, fallback_;
};

// An integer (or decimal) key.
class NumberKey : public SettingKey {
public:
    using SettingKey::SettingKey;
    // The trimmed value as a number; a text that is no number gives 0.
    double number() const;
    // number() truncated towards zero.
    int integer() const;
    // True when the trimmed value is a number (so "abc" or "" can be told from "0").
    bool isNumber() const;
    // Stores the number as it reads: full-width digits and signs typed by an input method are
    // kept as their ASCII ("１２０" as "120"), so every reader of the file and every print sees
    // the same number; every other character, blanks included, stays as it is.
    bool write(const std::string& value) const;
};

// A two-word flag ("是"/"否", "真"/"假", "a"/"b" or "1"/"2"), fixed per key.
class FlagKey : public SettingKey {
public:
    FlagKey(std::string path, std::string section, std::string key, std::string fallback, std::string on,
            std::string off);
    // True when the trimmed value is the key's "on" word.
    bool isOn() const;
    // Stores the key's "on" or "off" word.
    bool setOn(bool on) const;
    const std::string& onWord() const { return on_; }
    const std::string& offWord() const { return off_; }

private:
    std::string on_, off_;
};

class FontKey : public SettingKey {
public:
    using SettingKey::SettingKey;
    FontSpec font() const;
    bool setFont(const FontSpec& font) const;
};

// A list joined by a separator fixed per key.
class ListKey : public SettingKey {
public:
    ListKey(std::string path, std::string section, std::string key, std::string fallback, std::string separator);
    // The items as stored (blanks kept); the empty text gives one empty item.
    std::vector<std::string> items() const;
    // Joined with the separator; when the last item is empty a blank is appended so that the
    // stored list keeps its count. False, with nothing written, when an item holds what the key
    // refuses (its separator among them).
    bool setItems(const std::vector<std::string>& items) const;
    const std::string& separator() const { return separator_; }

private:
    std::string separator_;
};

// ---- [商品单据设置]: the bill print layout and the settlement message ----------------------
class BillLayoutSection {
public:
    static constexpr const char* kSection = "商品单据设置";
    BillLayoutSection(std::string path, BillPrintGroup group, SettingsReader reader);

    NumberKey headerGap() const;        // 表眉留空 "8": blanks after header cells 1 to 3
    NumberKey footerGap() const;        // 表脚留空 "16": blanks after each footer cell
    ListKey columnWidths() const;       // 表格宽度: 11 page-width shares joined by "&"
    ListKey columnNumbers() const;      // 表格列号 "-1&1&2&3&4&5&6&7&8&-1"
    // 表格列标题: "序&商品名称&" + level-1 title + "&" + level-2 title + "&数量&单位&单价&折扣&金额&备注"
    ListKey columnTitles(const std::string& level1Title, const std::string& level2Title) const;
    NumberKey amountColumn() const;     // 表格金额列号 "9": 1-based; " -1" when 金额 is not printed
    ListKey paper() const;              // 纸张 "2&2": paper code & list position
    // The paper code of 纸张: its first item as a number, or 2 when it has not exactly two items.
    int paperCode() const;
    NumberKey orientation() const;      // 方向 "0": 0 portrait, 1 landscape
    FontKey titleFont() const;          // 标题字体 "黑体,18"
    FontKey tableFont() const;          // 表格字体 "宋体,10"
    FontKey reconcileFont() const;      // 对账字体 "宋体,9"
    FlagKey reconcileLines() const;     // 对账信息 "是"
    SettingKey messageTitle() const;    // 信息标题 ""
    SettingKey messageEnd() const;      // 信息结尾 ""
    FlagKey showLastNumber() const;     // 上次单号 "是"
    FlagKey showLastBalance() const;    // 上次余额 "是"
    FlagKey showNewBalance() const;     // 本次余额 "是"
    // 立即打印 "否": on ("是") prints a bill right after it is saved; the bill print previews
    // exactly when the trimmed value is "否".
    FlagKey printAtOnce() const;
    NumberKey rowHeight() const;        // 行高 "60"
    NumberKey rowsPerPage() const;      // 行数 "6"
    NumberKey copies() const;           // 份数 "1"
    NumberKey topMargin() const;        // 上 "100"
    NumberKey bottomMargin() const;     // 下 "100"
    NumberKey leftMargin() const;       // 左 "120"
    NumberKey rightMargin() const;      // 右 "120"
    SettingKey pagingMode() const;      // 分页方式 "2": "1" continuous, "2" paged, "3" whole bill

    // The values the default layout writer seeds when 表格宽度 is missing.
    static std::string seedColumnWidths(BillPrintGroup group);
    static std::string seedColumnNumbers(BillPrintGroup group);
    static std::string seedAmountColumn(BillPrintGroup group);
    static std::string seedColumnTitles(BillPrintGroup group, const std::string& level1Title,
                                        const std::string& level2Title);

private:
    std::string path_;
    BillPrintGroup group_;
    SettingsReader reader_;
};

// ---- [小票]: the receipt --------------------------------------------------------------------
class ReceiptSection {
public:
    static constexpr const char* kSection = "小票";
    static constexpr const char* kDefaultTitle = "购物小票";
    ReceiptSection(std::string path, SettingsReader reader);

    SettingKey title() const;           // 标题: empty = no title line
    NumberKey paper() const;            // 纸张 "2" / window "0": A4, A5, 12cm帐单, 自定义
    NumberKey paperWidth() const;       // 宽度 "2100" (0.1 mm, for 自定义)
    NumberKey paperHeight() const;      // 高度 "2970" / window "2900"
    NumberKey topMargin() const;        // 上 "50"
    NumberKey bottomMargin() const;     // 下 "50"
    NumberKey leftMargin() const;       // 左 "50"
    NumberKey rightMargin() const;      // 右 "50"
    NumberKey orientation() const;      // 方向 "1": 0 landscape, 1 portrait
    SettingKey footer1() const;         // 页脚1 "" / window "欢迎光临"
    SettingKey footer2() const;         // 页脚2 "" / window "谢谢惠顾"
    // The item lines, "真" print (default "真").
    FlagKey dateLine() const;           // 日期
    FlagKey customerNameLine() const;   // 客户姓名
    FlagKey customerLevelLine() const;  // 客户级别
    FlagKey discountRatioLine() const;  // 折扣比例
    FlagKey discountAmountLine() const; // 折扣金额
    FlagKey cashLine() const;           // 现收金额
    FlagKey creditLine() const;         // 挂账金额
    FlagKey giftLine() const;           // 赠送金额
    FlagKey cardLine() const;           // 卡抵金额
    FlagKey pointsLine() const;         // 分抵金额
    FlagKey remarkLine() const;         // 备注 "" / window "真"
    FlagKey amountDueLine() const;      // 应收金额 "真"
    NumberKey copies() const;           // 分数 "1": above 1 ends the receipt with a page break
    NumberKey receiptCopiesShown() const;  // 小票分数 "1" (settings window)
    NumberKey reportCopiesShown() const;   // 报表分数 "" (settings window)

private:
    FlagKey item(const char* key, const char* fallback) const;
    std::string path_;
    SettingsReader reader_;
};

// ---- [用户信息]: the shop header of printed sales bills ----------------------------------------
class ShopHeaderSection {
public:
    static constexpr const char* kSection = "用户信息";
    static constexpr int kItemCount = 10;
    explicit ShopHeaderSection(std::string path);
    ListKey flags() const;  // 用户有: 10 of "a" print / "b" not, joined by "|"
    ListKey texts() const;  // 用户名: font, then 9 texts (last the slogan), joined by "|"

private:
    std::string path_;
};
// Labels of the ten items of 用户名 (font first), used in "填写有误：" messages.
extern const std::array<const char*, ShopHeaderSection::kItemCount> kShopHeaderLabels;

// ---- [审核栏]: the approval cell of the printed bill ------------------------------------------
class ApprovalSection {
public:
    static constexpr const char* kSection = "审核栏";
    ApprovalSection(std::string path, SettingsReader reader);
    SettingKey label() const;   // 名称 "" / window "审核"
    NumberKey item() const;     // 编号 "" / window "-1": 0-based item shown, empty or -1 none

private:
    std::string path_;
    SettingsReader reader_;
};

// ---- [商品单据快捷]: hotkeys of the bill and goods detail windows ------------------------------
class HotkeySection {
public:
    static constexpr const char* kSection = "商品单据快捷";
    explicit HotkeySection(std::string path);
    ListKey billKeyNames() const;     // 物流名 "F1/…/F8"
    ListKey billKeyCodes() const;     // 物流数 "112/…/119"
    ListKey detailKeyNames() const;   // 明细名 "F1/…/F8"
    ListKey detailKeyCodes() const;   // 明细数 "112/…/119"

private:
    std::string path_;
};

// ---- [折扣]: the sales bill window's discount list -------------------------------------------
class DiscountSection {
public:
    static constexpr const char* kSection = "折扣";
    explicit DiscountSection(std::string path);
    ListKey names() const;    // 名称, joined by "&"
    ListKey factors() const;  // 折扣, joined by "&"

private:
    std::string path_;
};

// ---- display sections of the bill and goods detail windows ----------------------------------
class DisplaySections {
public:
    explicit DisplaySections(std::string path);
    SettingKey numberDisplay() const;    // [编号显示方式] 编号显示 "1": "1" goods code, "2" article number
    SettingKey barcodeDisplay() const;   // [明细条码方式] 条码显示 "2": "1" shows the shortcut box
    SettingKey detailDisplay() const;    // [明细详情方式] 详情显示 "1": "1" shows the description box
    SettingKey pictureShape() const;     // [详情图片方式] 图形 "1": "1" square, "2" oblong
    SettingKey pictureDetail() const;    // [详情图片方式] 详情 "1": "1" picture only, "2" everything

private:
    std::string path_;
};

// ---- [财务单据设置], in the program folder's file ---------------------------------------------
class FinanceDocSection {
public:
    static constexpr const char* kSection = "财务单据设置";
    explicit FinanceDocSection(std::string path);
    SettingKey paper() const;        // 纸张 "2": the paper code, at most four characters
    // The paper code: the first four characters of 纸张, blanks trimmed, as a number.
    int paperCode() const;
    NumberKey orientation() const;   // 方向 "0"
    FontKey titleFont() const;       // 标题字体 "黑体,14"
    FontKey tableFont() const;       // 表格字体 "宋体,11"
    NumberKey rowHeight() const;     // 行高 "80"
    NumberKey rowsPerPage() const;   // 行数 "9" (shown and stored, not used by the print)
    NumberKey copies() const;        // 份数 "1"
    NumberKey topMargin() const;     // 上 "100"
    NumberKey bottomMargin() const;  // 下 "120"
    NumberKey leftMargin() const;    // 左 "120"
    NumberKey rightMargin() const;   // 右 "120"
    FlagKey printAtOnce() const;     // 立即打印 "否"

private:
    std::string path_;
};

// ---- page setup of a report printout (a section the caller names) --------------------------
// Keys whose default is the caller's take it as an argument. The key names and the engine's own
// defaults are the report engine's (common/core/grid_report_layout.h), which reads them there.
class ReportPrintSection {
public:
    ReportPrintSection(std::string path, std::string section);
    FlagKey preview(const std::string& fallback) const;     // 预览 "真" preview / "假" print
    SettingKey title() const;                               // 标题: empty = the caller's title
    FontKey titleFont() const;                              // 字体: empty = 黑体 14
    FontKey bodyFont() const;                               // 字体大小 (a font): empty = "宋体,11"
    // 纸型 "1" to "8" or "1086"; paperCode() reads a stored 9 as 1086.
    NumberKey paper(const std::string& fallback) const;
    int paperCode(const std::string& fallback) const;
    NumberKey orientation(const std::string& fallback) const;  // 打印方向 "0"/"1"
    NumberKey rowsPerPage() const;                          // 行数: empty = not set
    NumberKey rowHeight(const std::string& fallback = "60") const;  // 行高
    NumberKey lineStyle(const std::string& fallback) const;  // 线型 "1" to "4"
    FlagKey numbered() const;                               // 是否序号 "假"
    ListKey printedFields(const std::string& fallback) const;  // 打印字段 "1"/"0" joined by ","
    NumberKey topMargin() const;                            // 上 "200"
    NumberKey bottomMargin() const;                         // 下 "120"
    NumberKey leftMargin() const;                           // 左 "200"
    NumberKey rightMargin() const;                          // 右 "100"
    FlagKey saved() const;                                  // 保存配置, written "真" on save
    FlagKey selectAll() const;                              // 全选 "假"

private:
    std::string path_, section_;
};

// ---- page setup of a grid printout (a section the caller names) ----------------------------
// Read for printing by common/core/grid_print_page.h, whose key names these are.
class GridPrintSection {
public:
    GridPrintSection(std::string path, std::string section);
    ListKey margins() const;                                // 边距文本 "80,30,80,20,60,60,30"
    ListKey titleItems(const std::string& title) const;     // 标题二项: title + ",黑体,24"
    ListKey columnWidths(const std::string& gridWidths) const;  // 设置列宽: the grid's own widths

private:
    std::string path_, section_;
};

// The keys one save of a settings page writes, gathered and then written to the file in one
// replacement: either every key is stored or the file stays as it was, so a failed save never
// leaves half a page behind. Every key must name the same file.
class SettingsWrite {
public:
    SettingsWrite& set(const SettingKey& key, const std::string& value);
    // A number key's value as NumberKey::write stores it.
    SettingsWrite& set(const NumberKey& key, const std::string& value);
    SettingsWrite& setOn(const FlagKey& key, bool on) { return set(key, on ? key.onWord() : key.offWord()); }
    SettingsWrite& setFont(const FontKey& key, const FontSpec& font) { return set(key, fontText(font)); }
    // Joined as ListKey::setItems joins them.
    SettingsWrite& setItems(const ListKey& key, const std::vector<std::string>& items);

    bool empty() const { return keys_.empty(); }
    // Writes every key gathered, in order. False (and nothing written) when there is none, when
    // the keys name different files, when a key refuses its value (an item given to setItems
    // included), or when the file refuses the write.
    bool commit() const;
    // Why the last commit wrote nothing when a key refused its value: the key's words
    // ("填写有误：单位名称不能含制表符"); empty otherwise.
    const std::string& refusal() const { return refusal_; }

private:
    std::string path_;
    bool mixedFiles_ = false;
    mutable std::string refusal_;
    std::vector<std::array<std::string, 3>> keys_;  // section, key, value
};

// One module folder's dycc.ini (or any file of the same shape the caller names).
class PrintSettingsFile {
public:
    explicit PrintSettingsFile(std::string path) : path_(std::move(path)) {}
    static PrintSettingsFile inFolder(const std::string& folder) { return PrintSettingsFile(printSettingsPath(folder)); }

    const std::string& path() const { return path_; }

    BillLayoutSection billLayout(BillPrintGroup group, SettingsReader reader = SettingsReader::printing) const {
        return {path_, group, reader};
    }
    ReceiptSection receipt(SettingsReader reader = SettingsReader::printing) const { return {path_, reader}; }
    ShopHeaderSection shopHeader() const { return ShopHeaderSection(path_); }
    ApprovalSection approval(SettingsReader reader = SettingsReader::printing) const { return {path_, reader}; }
    HotkeySection hotkeys() const { return HotkeySection(path_); }
    DiscountSection discounts() const { return DiscountSection(path_); }
    DisplaySections display() const { return DisplaySections(path_); }
    FinanceDocSection financeDoc() const { return FinanceDocSection(path_); }
    ReportPrintSection reportPrint(const std::string& section) const { return {path_, section}; }
    GridPrintSection gridPrint(const std::string& section) const { return {path_, section}; }

private:
    std::string path_;
};

}  // namespace printing
