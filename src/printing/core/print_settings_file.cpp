/*
 * Gives each print setting a typed key that carries its path, section, key name and fallback, plus
 * the on and off words of a flag or the separator of a list. The section classes build these keys
 * on demand and hold no values, so a read goes to the ini layer each time. A single key can be
 * written directly, while SettingsWrite gathers several for one file and commits them in one call.
 * Some fallbacks depend on the reader or the bill group given when a section is built. During
 * static initialisation the text rules for names, titles, fonts and some lists are declared to the
 * ini layer.
 */
#include "printing/core/print_settings_file.h"

#include <cmath>
#include <limits>

#include "common/core/grid_print_page.h"
#include "common/core/grid_report_layout.h"
#include "common/core/setting_texts.h"
#include "common/core/text_items.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"

namespace printing {

namespace {

// No stored value can hold a line break, so this fallback tells a missing key from any value.
constexpr const char* kMissing = "\n";

bool isNumberText(const std::string& text) { return rt::isPlainNumber(text); }

// Cuts toward zero and clamps, because casting a double that does not fit an int is undefined
// behaviour. 2.9 gives 2, -2.9 gives -2, 1e12 gives the largest int, and NaN or an infinity gives
// 0.
int truncated(double x) {
    if (!std::isfinite(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

// Chooses between two fallbacks for one key; a reader other than printing gets the window text.
// This matters only while the key is missing, since a stored value is the same for both readers.
const char* pick(SettingsReader reader, const char* printing, const char* window) {
    return reader == SettingsReader::printing ? printing : window;
}

// Names and codes are matched by position, F1 with 112 up to F8 with 119, so a change to one list
// needs the same change in the other.
constexpr const char* kFileEightKeyNames = "F1/F2/F3/F4/F5/F6/F7/F8";
constexpr const char* kFileEightKeyCodes = "112/113/114/115/116/117/118/119";

}  // namespace

// The folder is expected without a trailing backslash, since one is added here.
std::string printSettingsPath(const std::string& folder) { return folder + "\\" + kPrintSettingsFileName; }

// Only 1 means sales; any other number, 0 and negatives included, falls into the other group.
BillPrintGroup billPrintGroup(int billGroup) { return billGroup == 1 ? BillPrintGroup::sales : BillPrintGroup::other; }

// Splits at the first comma: "黑体,18" gives the name 黑体 and the size 18. Without a comma, substr(0,
// npos) takes the whole text as the name and the size keeps the default of FontSpec.
FontSpec parseFont(const std::string& text) {
    FontSpec font;
    const size_t comma = text.find(',');
    font.name = common::trimSpaces(text.substr(0, comma));
    if (comma != std::string::npos) font.size = rt::textToNumber(common::trimSpaces(text.substr(comma + 1)));
    return font;
}

// Reverses parseFont as long as the name holds no comma. A name "A,B" with size 10 would be stored
// as "A,B,10" and come back with the name "A".
std::string fontText(const FontSpec& font) { return font.name + "," + rt::numberText(font.size); }

// ---- keys ----------------------------------------------------------------------------------

SettingKey::SettingKey(std::string path, std::string section, std::string key, std::string fallback)
    : path_(std::move(path)), section_(std::move(section)), key_(std::move(key)), fallback_(std::move(fallback)) {}

// Nothing is kept in the key object, so two calls with a write between them can give different
// texts.
std::string SettingKey::text() const { return rt::IniFile::read(path_, section_, key_, fallback_); }

std::string SettingKey::trimmed() const { return common::trimSpaces(text()); }

// Asks with kMissing instead of the key's own fallback, so a stored value that happens to equal
// the fallback still counts as set.
bool SettingKey::isSet() const { return rt::IniFile::read(path_, section_, key_, kMissing) != kMissing; }

// Writes this one key and stores the text as given. Values that must change together belong in a
// SettingsWrite instead.
bool SettingKey::write(const std::string& value) const { return rt::IniFile::write(path_, section_, key_, value); }

double NumberKey::number() const { return rt::textToNumber(trimmed()); }

// Follows the rules of truncated, so "2.9" reads as 2 and a number too large for an int becomes
// the largest int.
int NumberKey::integer() const { return truncated(number()); }

// Tests the text as stored, whereas number() trims it first, so how surrounding blanks are judged
// is left to isPlainNumber.
bool NumberKey::isNumber() const { return isNumberText(text()); }

// SettingsWrite::set applies the same conversion for number keys, so a value is stored in the same
// form by either route.
bool NumberKey::write(const std::string& value) const { return SettingKey::write(rt::asciiNumberChars(value)); }

FlagKey::FlagKey(std::string path, std::string section, std::string key, std::string fallback, std::string on,
                 std::string off)
    : SettingKey(std::move(path), std::move(section), std::move(key), std::move(fallback)),
      on_(std::move(on)),
      off_(std::move(off)) {}

// Only the on word, after trimming, counts as on. With "是" as that word, "否", an empty text and
// even "真" all read as off, so a key must be built with the words its section really stores.
bool FlagKey::isOn() const { return trimmed() == on_; }

bool FlagKey::setOn(bool on) const { return SettingKey::write(on ? on_ : off_); }

FontSpec FontKey::font() const { return parseFont(text()); }

bool FontKey::setFont(const FontSpec& font) const { return SettingKey::write(fontText(font)); }

ListKey::ListKey(std::string path, std::string section, std::string key, std::string fallback, std::string separator)
    : SettingKey(std::move(path), std::move(section), std::move(key), std::move(fallback)),
      separator_(std::move(separator)) {}

// The number of items is not checked here; a caller that needs a fixed count tests it, as
// BillLayoutSection::paperCode does.
std::vector<std::string> ListKey::items() const { return common::splitItems(text(), separator_); }

// False can mean a refused item or a failed write, and the refusal text is not passed on. Use
// SettingsWrite::setItems where the reason has to be kept.
bool ListKey::setItems(const std::vector<std::string>& items) const {
    // An item holding the separator would come back as two: refused before it is joined.
    if (common::settingItemsRefusal(path(), section(), key(), items)) return false;
    return SettingKey::write(common::joinItems(items, separator_));
}

// The first key fixes the file of the batch. A later key with another path only raises
// mixedFiles_, and commit then writes nothing at all, because the batch goes out as one write to
// one path. Keys for files A, A and B therefore leave both files as they were. The caller learns
// of it from commit, since set itself returns the object for chaining.
SettingsWrite& SettingsWrite::set(const SettingKey& key, const std::string& value) {
    if (keys_.empty())
        path_ = key.path();
    else if (key.path() != path_)
        mixedFiles_ = true;
    keys_.push_back({key.section(), key.key(), value});
    return *this;
}

SettingsWrite& SettingsWrite::set(const NumberKey& key, const std::string& value) {
    // The cast selects the SettingKey overload; without it this overload would call itself without
    // end.
    return set(static_cast<const SettingKey&>(key), rt::asciiNumberChars(value));
}

// Only the first refusal is kept, so the message names the first bad list of a chain. The joined
// value is queued even then, but commit stops on refusal_ before it writes anything.
SettingsWrite& SettingsWrite::setItems(const ListKey& key, const std::vector<std::string>& items) {
    if (refusal_.empty())
        if (auto refused = common::settingItemsRefusal(key.path(), key.section(), key.key(), items)) refusal_ = *refused;
    return set(key, common::joinItems(items, key.separator()));
}

// A refusal, an empty batch and mixed files each return false before the ini layer is called. An
// empty batch is thus no success, and a caller with nothing to save has to handle that case
// itself.
bool SettingsWrite::commit() const {
    if (!refusal_.empty()) return false;
    if (keys_.empty() || mixedFiles_) return false;
    std::vector<rt::IniKey> keys;
    keys.reserve(keys_.size());
    // Each queued entry is section, key and value, in the order IniKey is initialised.
    for (const auto& k : keys_) keys.push_back({k[0], k[1], k[2]});
    const bool written = rt::IniFile::writeKeys(path_, keys);
    // Storing the refusal makes it lasting: once this text is not empty, a second commit of the
    // same object returns false at its first check. After a failure that leaves it empty, commit
    // can be tried again.
    if (!written) refusal_ = rt::IniFile::lastRefusal();
    return written;
}

// ---- [商品单据设置] ------------------------------------------------------------------------

namespace {
// Eleven shares, one for each print column. The two sales lists differ only in the third share,
// 0.19 for printing and 0.15 for the window.
constexpr const char* kSalesPrintWidths = "0.05&0&0.19&0.11&0.12&0.08&0.07&0.1&0.06&0.11&0.08";
constexpr const char* kSalesWindowWidths = "0.05&0&0.15&0.11&0.12&0.08&0.07&0.1&0.06&0.11&0.08";
// Here the second and the ninth share are 0, while the sales lists have 0 only in the second.
constexpr const char* kOtherWidths = "0.05&0&0.25&0.12&0.12&0.08&0.07&0.1&0&0.12&0.08";
// These numbers line up by position with the titles of seedColumnTitles: ten for sales, with -1
// under 序 and 备注, 7 under 折扣 and 8 under 金额. The other group has no 折扣 title, so its list leaves
// out 7 and has nine entries. A title added or removed needs the same step here.
constexpr const char* kSalesColumnNumbers = "-1&1&2&3&4&5&6&7&8&-1";
constexpr const char* kOtherColumnNumbers = "-1&1&2&3&4&5&6&8&-1";
}  // namespace

BillLayoutSection::BillLayoutSection(std::string path, BillPrintGroup group, SettingsReader reader)
    : path_(std::move(path)), group_(group), reader_(reader) {}

NumberKey BillLayoutSection::headerGap() const { return {path_, kSection, "表眉留空", "8"}; }
NumberKey BillLayoutSection::footerGap() const { return {path_, kSection, "表脚留空", "16"}; }

// The reader matters only for the sales group; the other group has one fallback for printing and
// window alike. Group and reader change just the fallback, never the key that is read.
ListKey BillLayoutSection::columnWidths() const {
    const char* fallback = group_ == BillPrintGroup::other ? kOtherWidths
                           : reader_ == SettingsReader::printing ? kSalesPrintWidths
                                                                 : kSalesWindowWidths;
    return {path_, kSection, "表格宽度", fallback, "&"};
}

// Here, in columnTitles and in amountColumn the fallback is the sales one whatever the group; the
// lists made for a group come from the seed functions below.
ListKey BillLayoutSection::columnNumbers() const { return {path_, kSection, "表格列号", kSalesColumnNumbers, "&"}; }

ListKey BillLayoutSection::columnTitles(const std::string& level1Title, const std::string& level2Title) const {
    return {path_, kSection, "表格列标题", seedColumnTitles(BillPrintGroup::sales, level1Title, level2Title), "&"};
}

NumberKey BillLayoutSection::amountColumn() const { return {path_, kSection, "表格金额列号", "9"}; }

// The first item is the paper code and the second the position in the window's paper list, so both
// have to be written together.
ListKey BillLayoutSection::paper() const { return {path_, kSection, "纸张", "2&2", "&"}; }

// Exactly two items are needed: "5&4" gives 5, while "5" alone or "5&4&1" gives 2.
int BillLayoutSection::paperCode() const {
    const auto items = paper().items();
    if (items.size() != 2) return 2;
    return truncated(rt::textToNumber(common::trimSpaces(items[0])));
}

NumberKey BillLayoutSection::orientation() const { return {path_, kSection, "方向", "0"}; }
FontKey BillLayoutSection::titleFont() const { return {path_, kSection, "标题字体", "黑体,18"}; }
FontKey BillLayoutSection::tableFont() const { return {path_, kSection, "表格字体", "宋体,10"}; }
FontKey BillLayoutSection::reconcileFont() const { return {path_, kSection, "对账字体", "宋体,9"}; }
// The flags of this section are stored as "是" and "否", those of the receipt and report sections as
// "真" and "假". Mixing the pairs would make a stored "on" read as off.
FlagKey BillLayoutSection::reconcileLines() const { return {path_, kSection, "对账信息", "是", "是", "否"}; }
SettingKey BillLayoutSection::messageTitle() const { return {path_, kSection, "信息标题", ""}; }
SettingKey BillLayoutSection::messageEnd() const { return {path_, kSection, "信息结尾", ""}; }
FlagKey BillLayoutSection::showLastNumber() const { return {path_, kSection, "上次单号", "是", "是", "否"}; }
FlagKey BillLayoutSection::showLastBalance() const { return {path_, kSection, "上次余额", "是", "是", "否"}; }
FlagKey BillLayoutSection::showNewBalance() const { return {path_, kSection, "本次余额", "是", "是", "否"}; }
FlagKey BillLayoutSection::printAtOnce() const { return {path_, kSection, "立即打印", "否", "是", "否"}; }
NumberKey BillLayoutSection::rowHeight() const { return {path_, kSection, "行高", "60"}; }
NumberKey BillLayoutSection::rowsPerPage() const { return {path_, kSection, "行数", "6"}; }
NumberKey BillLayoutSection::copies() const { return {path_, kSection, "份数", "1"}; }
NumberKey BillLayoutSection::topMargin() const { return {path_, kSection, "上", "100"}; }
NumberKey BillLayoutSection::bottomMargin() const { return {path_, kSection, "下", "100"}; }
NumberKey BillLayoutSection::leftMargin() const { return {path_, kSection, "左", "120"}; }
NumberKey BillLayoutSection::rightMargin() const { return {path_, kSection, "右", "120"}; }
SettingKey BillLayoutSection::pagingMode() const { return {path_, kSection, "分页方式", "2"}; }

// For sales this is the printing list, not the window one; no reader is asked for here.
std::string BillLayoutSection::seedColumnWidths(BillPrintGroup group) {
    return group == BillPrintGroup::sales ? kSalesPrintWidths : kOtherWidths;
}

std::string BillLayoutSection::seedColumnNumbers(BillPrintGroup group) {
    return group == BillPrintGroup::sales ? kSalesColumnNumbers : kOtherColumnNumbers;
}

// The place of 金额 among the seed titles, counted from 1: ninth for sales, eighth for the other
// group, which has no 折扣 before it.
std::string BillLayoutSection::seedAmountColumn(BillPrintGroup group) { return group == BillPrintGroup::sales ? "9" : "8"; }

// The two level titles are joined in as they are, so they must not hold "&": a title "A&B" would
// add one item and push 金额 away from the place seedAmountColumn gives.
std::string BillLayoutSection::seedColumnTitles(BillPrintGroup group, const std::string& level1Title,
                                                const std::string& level2Title) {
    const std::string head = "序&商品名称&" + level1Title + "&" + level2Title + "&数量&单位&单价&";
    return head + (group == BillPrintGroup::sales ? "折扣&金额&备注" : "金额&备注");
}

// ---- [小票] --------------------------------------------------------------------------------

ReceiptSection::ReceiptSection(std::string path, SettingsReader reader) : path_(std::move(path)), reader_(reader) {}

SettingKey ReceiptSection::title() const { return {path_, kSection, "标题", kDefaultTitle}; }
// With nothing stored, printing takes "2" here and 2970 as the height, while the window takes "0"
// and 2900. Once the keys are stored, both readers get the same values.
NumberKey ReceiptSection::paper() const { return {path_, kSection, "纸张", pick(reader_, "2", "0")}; }
NumberKey ReceiptSection::paperWidth() const { return {path_, kSection, "宽度", "2100"}; }
NumberKey ReceiptSection::paperHeight() const { return {path_, kSection, "高度", pick(reader_, "2970", "2900")}; }
NumberKey ReceiptSection::topMargin() const { return {path_, kSection, "上", "50"}; }
NumberKey ReceiptSection::bottomMargin() const { return {path_, kSection, "下", "50"}; }
NumberKey ReceiptSection::leftMargin() const { return {path_, kSection, "左", "50"}; }
NumberKey ReceiptSection::rightMargin() const { return {path_, kSection, "右", "50"}; }
NumberKey ReceiptSection::orientation() const { return {path_, kSection, "方向", "1"}; }
// The window offers a greeting for each footer, but the printing reader gets an empty text until a
// footer has been stored.
SettingKey ReceiptSection::footer1() const { return {path_, kSection, "页脚1", pick(reader_, "", "欢迎光临")}; }
SettingKey ReceiptSection::footer2() const { return {path_, kSection, "页脚2", pick(reader_, "", "谢谢惠顾")}; }

// Fixes the words "真" and "假" for all receipt lines, so an accessor names only its key and its
// fallback.
FlagKey ReceiptSection::item(const char* key, const char* fallback) const {
    return {path_, kSection, key, fallback, "真", "假"};
}

FlagKey ReceiptSection::dateLine() const { return item("日期", "真"); }
FlagKey ReceiptSection::customerNameLine() const { return item("客户姓名", "真"); }
FlagKey ReceiptSection::customerLevelLine() const { return item("客户级别", "真"); }
FlagKey ReceiptSection::discountRatioLine() const { return item("折扣比例", "真"); }
FlagKey ReceiptSection::discountAmountLine() const { return item("折扣金额", "真"); }
FlagKey ReceiptSection::cashLine() const { return item("现收金额", "真"); }
FlagKey ReceiptSection::creditLine() const { return item("挂账金额", "真"); }
FlagKey ReceiptSection::giftLine() const { return item("赠送金额", "真"); }
FlagKey ReceiptSection::cardLine() const { return item("卡抵金额", "真"); }
FlagKey ReceiptSection::pointsLine() const { return item("分抵金额", "真"); }
// The empty fallback does not match "真", so a missing key means off for printing and on for the
// window. The other receipt lines are on for both.
FlagKey ReceiptSection::remarkLine() const { return item("备注", pick(reader_, "", "真")); }
FlagKey ReceiptSection::amountDueLine() const { return item("应收金额", "真"); }
// The three copy counts are separate keys, so storing one leaves the others as they are. Renaming
// a key would leave values already stored under the old name unread.
NumberKey ReceiptSection::copies() const { return {path_, kSection, "分数", "1"}; }
NumberKey ReceiptSection::receiptCopiesShown() const { return {path_, kSection, "小票分数", "1"}; }
NumberKey ReceiptSection::reportCopiesShown() const { return {path_, kSection, "报表分数", ""}; }

// ---- [用户信息] ----------------------------------------------------------------------------

const std::array<const char*, ShopHeaderSection::kItemCount> kShopHeaderLabels = {
    "字体", "单位名称", "单位地址", "单位网址", "联系电话", "联系手机", "传真号码", "联系邮箱", "联系MSN/QQ", "宣传语"};

ShopHeaderSection::ShopHeaderSection(std::string path) : path_(std::move(path)) {}

// Ten marks, one for each entry of kShopHeaderLabels and for the text at the same position in
// texts().
ListKey ShopHeaderSection::flags() const { return {path_, kSection, "用户有", "a|a|a|a|a|a|a|a|a|a", "|"}; }

// The ten items follow the order of kShopHeaderLabels. The first is a font text such as "宋体,11"
// with a comma of its own, so a comma could not separate this list.
ListKey ShopHeaderSection::texts() const {
    // Neutral sample texts until the shop enters its own; the slogan is the shop's greeting.
    return {path_, kSection, "用户名",
            "宋体,11|示例商店  |示例路1号  |www.example.com  |010-12345678|13800000000  |010-12345679  |"
            "shop@example.com  |10000  |欢迎光临，谢谢惠顾",
            "|"};
}

// ---- [审核栏] ------------------------------------------------------------------------------

ApprovalSection::ApprovalSection(std::string path, SettingsReader reader) : path_(std::move(path)), reader_(reader) {}

SettingKey ApprovalSection::label() const { return {path_, kSection, "名称", pick(reader_, "", "审核")}; }
// For the window a missing key reads as -1, the value for no item chosen; the printing reader gets
// an empty text instead.
NumberKey ApprovalSection::item() const { return {path_, kSection, "编号", pick(reader_, "", "-1")}; }

// ---- [商品单据快捷] ------------------------------------------------------------------------

HotkeySection::HotkeySection(std::string path) : path_(std::move(path)) {}

// Names and codes are two keys matched by position, so a save has to write both in one batch;
// otherwise a name could stand beside the code of another key. The bill and detail lists start
// from the same eight keys because a code must be unique only within one window.
ListKey HotkeySection::billKeyNames() const { return {path_, kSection, "物流名", kFileEightKeyNames, "/"}; }
ListKey HotkeySection::billKeyCodes() const { return {path_, kSection, "物流数", kFileEightKeyCodes, "/"}; }
ListKey HotkeySection::detailKeyNames() const { return {path_, kSection, "明细名", kFileEightKeyNames, "/"}; }
ListKey HotkeySection::detailKeyCodes() const { return {path_, kSection, "明细数", kFileEightKeyCodes, "/"}; }

// ---- [折扣] --------------------------------------------------------------------------------

DiscountSection::DiscountSection(std::string path) : path_(std::move(path)) {}

// The eleven names pair by position with the factors below. The end is not in falling order: 五折
// with 0.5 comes before 五五折 with 0.55, so sorting just one of the lists would give names the wrong
// factor.
ListKey DiscountSection::names() const {
    return {path_, kSection, "名称", "九九折&九五折&九折&八五折&八折&七五折&七折&六五折&六折&五折&五五折", "&"};
}

ListKey DiscountSection::factors() const {
    return {path_, kSection, "折扣", "0.99&0.95&0.9&0.85&0.8&0.75&0.7&0.65&0.6&0.5&0.55", "&"};
}

// ---- display sections ----------------------------------------------------------------------

DisplaySections::DisplaySections(std::string path) : path_(std::move(path)) {}

// These three keys each have a section of their own, while the two picture keys share one, so the
// section name is spelled out per key.
SettingKey DisplaySections::numberDisplay() const { return {path_, "编号显示方式", "编号显示", "1"}; }
SettingKey DisplaySections::barcodeDisplay() const { return {path_, "明细条码方式", "条码显示", "2"}; }
SettingKey DisplaySections::detailDisplay() const { return {path_, "明细详情方式", "详情显示", "1"}; }
SettingKey DisplaySections::pictureShape() const { return {path_, "详情图片方式", "图形", "1"}; }
SettingKey DisplaySections::pictureDetail() const { return {path_, "详情图片方式", "详情", "1"}; }

// ---- [财务单据设置] ------------------------------------------------------------------------

FinanceDocSection::FinanceDocSection(std::string path) : path_(std::move(path)) {}

// A plain text key, so the code is stored without number conversion. It is also a single value
// here, not the pair of code and position that the bill layout keeps.
SettingKey FinanceDocSection::paper() const { return {path_, kSection, "纸张", "2"}; }

// Looks at the first four characters only, so a bare code and a whole line of the paper list both
// work: "2" gives 2, a line starting with "10  " gives 10, and "1086" gives 1086.
int FinanceDocSection::paperCode() const {
    return truncated(rt::textToNumber(common::trimSpaces(common::textMiddle(paper().text(), 1, 4))));
}

NumberKey FinanceDocSection::orientation() const { return {path_, kSection, "方向", "0"}; }
FontKey FinanceDocSection::titleFont() const { return {path_, kSection, "标题字体", "黑体,14"}; }
FontKey FinanceDocSection::tableFont() const { return {path_, kSection, "表格字体", "宋体,11"}; }
NumberKey FinanceDocSection::rowHeight() const { return {path_, kSection, "行高", "80"}; }
NumberKey FinanceDocSection::rowsPerPage() const { return {path_, kSection, "行数", "9"}; }
NumberKey FinanceDocSection::copies() const { return {path_, kSection, "份数", "1"}; }
NumberKey FinanceDocSection::topMargin() const { return {path_, kSection, "上", "100"}; }
NumberKey FinanceDocSection::bottomMargin() const { return {path_, kSection, "下", "120"}; }
NumberKey FinanceDocSection::leftMargin() const { return {path_, kSection, "左", "120"}; }
NumberKey FinanceDocSection::rightMargin() const { return {path_, kSection, "右", "120"}; }
FlagKey FinanceDocSection::printAtOnce() const { return {path_, kSection, "立即打印", "否", "是", "否"}; }

// ---- report print page setup ---------------------------------------------------------------

ReportPrintSection::ReportPrintSection(std::string path, std::string section)
    : path_(std::move(path)), section_(std::move(section)) {}

// The section name and several fallbacks come from the caller, so one class can serve reports with
// different defaults. A fallback given here has to be "真" or another text that is meant as off.
FlagKey ReportPrintSection::preview(const std::string& fallback) const {
    return {path_, section_, common::kReportPreviewKey, fallback, "真", "假"};
}
SettingKey ReportPrintSection::title() const { return {path_, section_, common::kReportTitleKey, ""}; }
// With nothing stored, font() returns an empty name and the default size of FontSpec, so a caller
// has to supply its own font in that case.
FontKey ReportPrintSection::titleFont() const { return {path_, section_, common::kReportTitleFontKey, ""}; }
FontKey ReportPrintSection::bodyFont() const { return {path_, section_, common::kReportBodyFontKey, ""}; }
NumberKey ReportPrintSection::paper(const std::string& fallback) const {
    return {path_, section_, common::kReportPaperKey, fallback};
}

// The stored number is not used as the paper code directly, as in the bill and finance sections,
// but passed through reportPaperCode first.
int ReportPrintSection::paperCode(const std::string& fallback) const {
    return common::reportPaperCode(paper(fallback).integer());
}

NumberKey ReportPrintSection::orientation(const std::string& fallback) const {
    return {path_, section_, common::kReportOrientationKey, fallback};
}
NumberKey ReportPrintSection::rowsPerPage() const { return {path_, section_, common::kReportRowsPerPageKey, ""}; }
NumberKey ReportPrintSection::rowHeight(const std::string& fallback) const {
    return {path_, section_, common::kReportRowHeightKey, fallback};
}
NumberKey ReportPrintSection::lineStyle(const std::string& fallback) const {
    return {path_, section_, common::kReportLineStyleKey, fallback};
}
FlagKey ReportPrintSection::numbered() const { return {path_, section_, common::kReportNumberedKey, "假", "真", "假"}; }
// The fallback must already be joined with commas; with another separator it would come back as
// one item.
ListKey ReportPrintSection::printedFields(const std::string& fallback) const {
    return {path_, section_, "打印字段", fallback, ","};
}
NumberKey ReportPrintSection::topMargin() const {
    return {path_, section_, common::kReportTopKey, common::kReportDefaultTop};
}
NumberKey ReportPrintSection::bottomMargin() const {
    return {path_, section_, common::kReportBottomKey, common::kReportDefaultBottom};
}
NumberKey ReportPrintSection::leftMargin() const {
    return {path_, section_, common::kReportLeftKey, common::kReportDefaultLeft};
}
NumberKey ReportPrintSection::rightMargin() const {
    return {path_, section_, common::kReportRightKey, common::kReportDefaultRight};
}
// The fallback is empty rather than "假": isOn() is false either way, but text() still tells a
// setup that was never saved from one stored as off.
FlagKey ReportPrintSection::saved() const { return {path_, section_, "保存配置", "", "真", "假"}; }
FlagKey ReportPrintSection::selectAll() const { return {path_, section_, "全选", "假", "真", "假"}; }

// ---- grid print page setup -----------------------------------------------------------------

GridPrintSection::GridPrintSection(std::string path, std::string section)
    : path_(std::move(path)), section_(std::move(section)) {}

ListKey GridPrintSection::margins() const { return {path_, section_, common::kPrintMarginsKey, common::kDefaultPrintMargins, ","}; }
ListKey GridPrintSection::titleItems(const std::string& title) const {
    return {path_, section_, common::kPrintTitleKey, common::defaultPrintTitleItems(title), ","};
}
// A missing key takes the widths passed in by the caller, which must be in the comma-separated
// form that is stored.
ListKey GridPrintSection::columnWidths(const std::string& gridWidths) const {
    return {path_, section_, "设置列宽", gridWidths, ","};
}

// ---- what the keys holding names, titles and lists refuse ----------------------------------

namespace {

// Declared to the ini layer before anything runs, so that every write of these keys, by any
// window or rule, refuses a control character and the separators of the list a value goes into.
// The keys come from their accessors, so no section or key name is spelled twice.
void declareSettingTextOf(const SettingKey& key, const std::string& label, std::string itemSeparator = {},
                          std::vector<std::string> itemLabels = {}) {
    // The rule is declared by file name, section and key; the folder in the key's path is not
    // passed on. An empty item separator declares the value as one text instead of a list.
    common::declareSettingText({kPrintSettingsFileName, key.section(), key.key(),
                                common::TextRule{label, common::TextUse::Value, {}}, std::move(itemSeparator),
                                std::move(itemLabels)});
}

// Nothing reads this variable: it exists so that its initialiser runs, and removing it would drop
// all the rules below without a compile error. kShopHeaderLabels can be used here because it is
// defined earlier in the same source with constant values.
[[maybe_unused]] const bool kPrintSettingTextsDeclared = [] {
    // An empty folder is enough, because only section names, key names and separators are taken
    // from the keys and no value is read.
    const PrintSettingsFile file("");
    const ShopHeaderSection header = file.shopHeader();
    declareSettingTextOf(header.texts(), "用户名", header.texts().separator(),
                         std::vector<std::string>(kShopHeaderLabels.begin(), kShopHeaderLabels.end()));
    // The sales group stands for both groups, since the group changes fallbacks but not section or
    // key names. For the same reason the titles can be empty.
    const BillLayoutSection layout = file.billLayout(BillPrintGroup::sales);
    const ListKey titles = layout.columnTitles("", "");
    declareSettingTextOf(titles, "表格列标题", titles.separator());
    declareSettingTextOf(layout.messageTitle(), "信息标题");
    declareSettingTextOf(layout.messageEnd(), "信息结尾");
    // Fonts are declared without an item separator, as the comma between name and size belongs to
    // the value. The key name serves as the label a refusal shows.
    for (const FontKey& font : {layout.titleFont(), layout.tableFont(), layout.reconcileFont()})
        declareSettingTextOf(font, font.key());
    const ReceiptSection receipt = file.receipt();
    declareSettingTextOf(receipt.title(), "标题");
    declareSettingTextOf(receipt.footer1(), "页脚1");
    declareSettingTextOf(receipt.footer2(), "页脚2");
    declareSettingTextOf(file.approval().label(), "名称");
    // The approval label and the discount names both use the key 名称 and are told apart by their
    // section. Only the discount names are a list, so only they pass a separator.
    const ListKey discounts = file.discounts().names();
    declareSettingTextOf(discounts, "名称", discounts.separator());
    const FinanceDocSection finance = file.financeDoc();
    for (const FontKey& font : {finance.titleFont(), finance.tableFont()}) declareSettingTextOf(font, font.key());
    return true;
}();

}  // namespace

}  // namespace printing
