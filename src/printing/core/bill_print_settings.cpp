/*
 * Moves the pages of the print settings window between plain page values and the keys of the
 * settings file. A save function first refuses bad input where its page needs a check, then
 * gathers its keys in one SettingsWrite and ends in committed(), which writes them and turns the
 * outcome into a RuleResult. The load functions accept missing or short lists and fill the gaps.
 * Several settings are lists joined into one text, so the order of items ties names, codes, widths
 * and flags together. The key name table at the end is independent of the file.
 */
#include "printing/core/bill_print_settings.h"

#include <cmath>
#include <set>

#include "common/core/grid_print_page.h"
#include "common/core/setting_entry.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace printing {

// The order is shared with the ticked and widths arrays of the page and with titles and kSources
// in saveBillContent; moving an entry here alone would put a refusal under the wrong name.
const std::array<const char*, kPrintColumnCount> kPrintColumnItems = {
    "序", "商品编号", "商品名称", "品种", "型号", "数量", "单位", "单价", "折扣", "金额", "备注"};
// These texts are also the key names saveReceipt writes, so changing one makes it write to a
// different key.
const std::array<const char*, 11> kReceiptItems = {"日期",     "客户姓名", "客户级别", "折扣比例", "折扣金额", "现收金额",
                                                   "挂账金额", "赠送金额", "卡抵金额", "分抵金额", "备注"};
const std::array<const char*, 6> kApprovalItems = {"业务附加名称", "收到定金", "储值卡号", "客户级别", "客户区域", "客户积分"};

namespace {

using common::NoticeIcon;
using common::RuleResult;

// Parallel lists: the item at a position here has its code at the same position below, F1 with 112
// up to F8 with 119. restoreDefaultHotkeys indexes eight items in both.
constexpr const char* kEightKeyNames = "F1/F2/F3/F4/F5/F6/F7/F8";
constexpr const char* kEightKeyCodes = "112/113/114/115/116/117/118/119";

RuleResult refused(const std::string& label) { return common::refusalResult(common::badEntryMessage(label)); }

// A page's keys either all stand in the file afterwards or none was written. A value a key
// refuses is told in the key's words, naming the box and the character.
RuleResult committed(const SettingsWrite& page, const char* done, NoticeIcon icon = NoticeIcon::Information,
                     const char* title = "提示") {
    // An empty refusal means the commit failed without any key rejecting its value, so only the
    // general failure message is left to show.
    if (!page.commit()) {
        if (!page.refusal().empty()) return common::refusalResult(page.refusal());
        return RuleResult::failure("保存失败", NoticeIcon::Error, "提示");
    }
    RuleResult r;
    // A null text gives a success without a notice, which restoreDefaultHotkeys relies on.
    if (done) r.notify(done, icon, title);
    return r;
}

// A whole number of `least` or more, by the one rule every settings box uses (digits only,
// within an int).
bool isWholeNumber(const std::string& text, int least = 0) {
    // The label is empty because only the presence of a refusal matters here; the callers word
    // their own message.
    return !common::wholeNumberRefusal("", text, least, false).has_value();
}

// Holds a pointer to the caller's string, so that string must outlive the check.
struct Labelled {
    const std::string* value;
    const char* label;
};

// The first box whose text is not a whole number of 0 or more, or null.
const char* firstNotWhole(std::initializer_list<Labelled> boxes) {
    // The order of the list decides which box is named when several are wrong.
    for (const auto& b : boxes)
        if (!isWholeNumber(*b.value)) return b.label;
    return nullptr;
}

std::string firstCharacter(const std::string& text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length of the UTF-8 character, so the cut never falls inside one: 纵向
    // starts with 0xE7, which takes three bytes and yields 纵. A stray continuation byte counts as
    // one.
    const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.substr(0, n);
}

// A stored list of fewer than eight items leaves the remaining slots empty; items past the eighth
// are dropped.
std::array<std::string, 8> eight(const ListKey& key) {
    std::array<std::string, 8> out;
    const auto items = key.items();
    for (size_t i = 0; i < out.size() && i < items.size(); ++i) out[i] = items[i];
    return out;
}

bool hasRepeat(const std::array<std::string, 8>& codes) {
    std::set<std::string> seen;
    for (const auto& c : codes) {
        // Codes are compared without outer spaces, so "112" and " 112 " count as a repeat. Blank
        // slots are skipped, and several of them may stand side by side.
        const std::string t = common::trimSpaces(c);
        if (t.empty()) continue;
        if (!seen.insert(t).second) return true;
    }
    return false;
}

}  // namespace

// Tells a printed column from one that saveBillContent stored as "0". "0" and "0.00" give false
// and "0.5" gives true; the small tolerance avoids an exact comparison of doubles.
bool widthIsPrinted(const std::string& width) { return std::fabs(rt::textToNumber(common::trimSpaces(width))) > 1e-7; }

std::vector<std::string> openingColumnWidths(const BillLayoutSection& layout) {
    return common::fittedItems(layout.columnWidths().text(), "&", kPrintColumnCount);
}

int storedPaperPosition(const BillLayoutSection& layout) {
    const auto items = layout.paper().items();
    // Anything but a pair, such as a key never written, falls back to position 2. In a pair the
    // second item is the position, as savePrintPage writes it.
    if (items.size() != 2) return 2;
    return static_cast<int>(rt::textToNumber(common::trimSpaces(items[1])));
}

// Returns the index along with the message, so the caller can find the offending box. Widths of
// unticked columns are not looked at.
std::optional<common::ListEntryRefusal> columnWidthRefusal(const BillContentPage& page) {
    // A printed column's width is its share of the page, read as a number; an empty one prints no column.
    for (size_t i = 0; i < page.widths.size(); ++i)
        if (page.ticked[i])
            if (auto refusal = common::ratioRefusal(kPrintColumnItems[i], page.widths[i], common::kNoUpperBound, true))
                return common::ListEntryRefusal{i, *refusal};
    return std::nullopt;
}

RuleResult saveBillContent(const PrintSettingsFile& file, const BillPrintSettingsContext& ctx,
                           const BillContentPage& page) {
    const std::array<std::string, kPrintColumnCount> titles = {
        "序", "商品编号", "商品名称", ctx.billLevel1TitleLayout, ctx.billLevel2TitleLayout, "数量", "单位", "单价", "折扣",
        "金额", "备注"};
    // The number stored for each column in the order of titles. The first and last columns both
    // carry -1, so the number alone does not tell them apart; the title does.
    static constexpr int kSources[kPrintColumnCount] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
    if (auto bad = columnWidthRefusal(page)) return common::refusalResult(bad->message);

    // numbers and names hold ticked columns only, while widths keeps an item for every column, "0"
    // for an unticked one. With only 序, 商品名称 and 数量 ticked, numbers becomes "-1&1&4" and widths
    // still has kPrintColumnCount items.
    std::vector<std::string> numbers, names, widths;
    std::string amountPosition = " -1";
    for (int i = 0; i < kPrintColumnCount; ++i) {
        if (!page.ticked[size_t(i)]) {
            widths.push_back("0");
            continue;
        }
        numbers.push_back(std::to_string(kSources[i]));
        names.push_back(titles[size_t(i)]);
        widths.push_back(rt::asciiNumberChars(page.widths[size_t(i)]));
        // Taken after the push, so the position counts from 1 among the printed columns: with
        // three ticked columns before it, the amount column gets 4. Unticked, it keeps the initial
        // " -1".
        if (i == kAmountColumn) amountPosition = std::to_string(numbers.size());
    }
    const BillLayoutSection layout = file.billLayout(billPrintGroup(ctx.billGroup), SettingsReader::settingsWindow);
    SettingsWrite w;
    w.set(layout.headerGap(), page.headerGap)
        .set(layout.footerGap(), page.footerGap)
        .set(layout.columnNumbers(), common::joinItems(numbers, "&"))
        .set(layout.columnTitles(ctx.billLevel1TitleLayout, ctx.billLevel2TitleLayout), common::joinItems(names, "&"))
        .set(layout.columnWidths(), common::joinItems(widths, "&"))
        .set(layout.amountColumn(), amountPosition);
    return committed(w, "完成保存");
}

RuleResult savePrintPage(const PrintSettingsFile& file, const BillPrintSettingsContext& ctx,
                         const PrintPageValues& p) {
    const std::string rows = common::trimSpaces(p.rowsPerPage);
    // A page needs at least one row, whereas the boxes checked next may be 0. This check runs
    // first, so its message wins when other boxes are wrong too.
    if (!isWholeNumber(rows, 1)) return refused("行数");
    if (const char* bad = firstNotWhole({{&p.copies, "份数"},
                                         {&p.rowHeight, "行高"},
                                         {&p.top, "上边距"},
                                         {&p.bottom, "下边距"},
                                         {&p.left, "左边距"},
                                         {&p.right, "右边距"}}))
        return refused(bad);
    const BillLayoutSection layout = file.billLayout(billPrintGroup(ctx.billGroup), SettingsReader::settingsWindow);
    SettingsWrite w;
    w.set(layout.titleFont(), p.titleFont)
        .set(layout.tableFont(), p.tableFont)
        .set(layout.reconcileFont(), p.reconcileFont)
        .set(layout.rowHeight(), p.rowHeight)
        .set(layout.rowsPerPage(), p.rowsPerPage)
        .set(layout.copies(), p.copies);
    // No line chosen keeps the stored paper rather than storing a position that is none.
    if (p.paperPosition >= 0)
        w.set(layout.paper(), common::trimSpaces(p.paperLine.substr(0, 4)) + "&" + std::to_string(p.paperPosition));
    w.set(layout.orientation(), firstCharacter(p.orientation))
        .set(layout.topMargin(), p.top)
        .set(layout.bottomMargin(), p.bottom)
        .set(layout.leftMargin(), p.left)
        .set(layout.rightMargin(), p.right)
        .setOn(layout.reconcileLines(), p.reconcileLines)
        .setOn(layout.showLastNumber(), p.lastNumber)
        .setOn(layout.showLastBalance(), p.lastBalance)
        .setOn(layout.showNewBalance(), p.newBalance)
        .setOn(layout.printAtOnce(), p.printAtOnce)
        .set(layout.messageTitle(), p.messageTitle);
    // An empty paging mode leaves the stored one untouched, like the paper above.
    if (!p.pagingMode.empty()) w.set(layout.pagingMode(), p.pagingMode);
    return committed(w, "完成");
}

ShopHeaderPage loadShopHeader(const PrintSettingsFile& file) {
    const ShopHeaderSection header = file.shopHeader();
    auto flags = header.flags().items();
    auto texts = header.texts().items();
    // After this block texts has exactly kItemCount items, padded with empty ones or cut. The loop
    // below indexes it without a check, so the page must not hold more items than that.
    if (texts.size() != size_t(ShopHeaderSection::kItemCount)) {
        texts.resize(size_t(ShopHeaderSection::kItemCount));
        flags.push_back("b");
    }
    ShopHeaderPage page;
    for (size_t i = 0; i < page.flags.size(); ++i) {
        // Only "a" switches a line on; a missing flag or any other text reads as off.
        page.flags[i] = i < flags.size() && common::trimSpaces(flags[i]) == "a";
        page.texts[i] = texts[i];
    }
    return page;
}

RuleResult saveShopHeader(const PrintSettingsFile& file, const ShopHeaderPage& page) {
    // What each text may hold ("|" splits the list, a control character breaks the printed
    // header) is the 用户名 key's own rule, which the write below applies to every item.
    std::vector<std::string> flags, texts;
    for (size_t i = 0; i < page.texts.size(); ++i) {
        flags.push_back(page.flags[i] ? "a" : "b");
        texts.push_back(page.texts[i]);
    }
    // A blank slogan keeps the stored list at ten items.
    if (texts.back().empty()) texts.back() = " ";
    const ShopHeaderSection header = file.shopHeader();
    SettingsWrite w;
    w.setItems(header.flags(), flags).setItems(header.texts(), texts);
    return committed(w, "完成");
}

RuleResult saveReceipt(const PrintSettingsFile& file, const ReceiptPage& p) {
    if (const char* bad = firstNotWhole({{&p.width, "宽度"},
                                         {&p.height, "高度"},
                                         {&p.top, "上边距"},
                                         {&p.bottom, "下边距"},
                                         {&p.left, "左边距"},
                                         {&p.right, "右边距"}}))
        return refused(bad);
    const ReceiptSection r = file.receipt(SettingsReader::settingsWindow);
    SettingsWrite w;
    w.set(r.title(), p.title)
        .set(r.paperWidth(), p.width)
        .set(r.paperHeight(), p.height)
        .set(r.topMargin(), p.top)
        .set(r.bottomMargin(), p.bottom)
        .set(r.leftMargin(), p.left)
        .set(r.rightMargin(), p.right)
        .set(r.footer1(), p.footer1)
        .set(r.footer2(), p.footer2)
        .set(r.orientation(), std::to_string(p.orientation))
        .set(r.paper(), std::to_string(p.paper));
    // Writes a key for each receipt item, ticked or not, so clearing a tick replaces an earlier 真
    // with 假. p.items must follow the order of kReceiptItems.
    for (size_t i = 0; i < kReceiptItems.size(); ++i)
        w.set(SettingKey(file.path(), ReceiptSection::kSection, kReceiptItems[i], "真"), p.items[i] ? "真" : "假");
    return committed(w, "完成");
}

HotkeyPage loadHotkeys(const PrintSettingsFile& file) {
    const HotkeySection keys = file.hotkeys();
    // Filled by position: the order must match the fields of HotkeyPage, names before codes and
    // bill before detail.
    return {eight(keys.billKeyNames()), eight(keys.billKeyCodes()), eight(keys.detailKeyNames()),
            eight(keys.detailKeyCodes())};
}

namespace {
// Writes the four lists without checking for repeats; saveHotkeys does that beforehand, and the
// defaults have none. All eight slots are joined, blank ones included, so each key keeps its slot
// when read back.
RuleResult writeHotkeys(const PrintSettingsFile& file, const HotkeyPage& page, const char* done) {
    const HotkeySection keys = file.hotkeys();
    auto list = [](const std::array<std::string, 8>& a) { return std::vector<std::string>(a.begin(), a.end()); };
    SettingsWrite w;
    w.set(keys.billKeyNames(), common::joinItems(list(page.billNames), "/"))
        .set(keys.billKeyCodes(), common::joinItems(list(page.billCodes), "/"))
        .set(keys.detailKeyNames(), common::joinItems(list(page.detailNames), "/"))
        .set(keys.detailKeyCodes(), common::joinItems(list(page.detailCodes), "/"));
    return committed(w, done);
}
}  // namespace

// Each window's codes are checked on their own. The same key may serve both the bill and the
// detail window, as it does in the defaults.
RuleResult saveHotkeys(const PrintSettingsFile& file, const HotkeyPage& page) {
    // A second slot with the same key could never be registered.
    if (hasRepeat(page.billCodes) || hasRepeat(page.detailCodes))
        return RuleResult::failure("同一个窗口快捷键不能相同", NoticeIcon::Warning, "提示");
    return writeHotkeys(file, page, "完成");
}

RuleResult restoreDefaultHotkeys(const PrintSettingsFile& file, HotkeyPage& page) {
    HotkeyPage defaults;
    const auto names = common::splitItems(kEightKeyNames, "/");
    const auto codes = common::splitItems(kEightKeyCodes, "/");
    for (size_t i = 0; i < 8; ++i) {
        defaults.billNames[i] = defaults.detailNames[i] = names[i];
        defaults.billCodes[i] = defaults.detailCodes[i] = codes[i];
    }
    RuleResult r = writeHotkeys(file, defaults, nullptr);
    // The caller's page takes the defaults only once they are stored, so after a failed write it
    // still holds its former keys.
    if (r) page = defaults;
    return r;
}

RuleResult saveDiscounts(const PrintSettingsFile& file, const std::vector<DiscountRow>& rows) {
    // With no rows nothing is written, and the stored discounts stay as they are.
    if (rows.empty()) return RuleResult::success();
    std::vector<std::string> names, factors;
    for (const auto& row : rows) {
        // Names are joined with "&" below, so a name containing it would split in two and shift
        // every later name against its factor. Rows are all checked before anything is written.
        if (auto refusal = common::listItemRefusal("名称", row.name, "&", true)) return common::refusalResult(*refusal);
        // A factor of 0 would give the goods away.
        if (common::ratioRefusal("折扣", row.factor, 1) || !(rt::textToNumber(common::trimSpaces(row.factor)) > 0))
            return refused("折扣");
        names.push_back(row.name);
        factors.push_back(rt::asciiNumberChars(row.factor));
    }
    const DiscountSection d = file.discounts();
    SettingsWrite w;
    w.set(d.names(), common::joinItems(names, "&")).set(d.factors(), common::joinItems(factors, "&"));
    return committed(w, "保存完成！", NoticeIcon::Information, "");
}

DisplayPage loadDisplay(const PrintSettingsFile& file) {
    const DisplaySections d = file.display();
    DisplayPage p;
    p.showGoodsCode = d.numberDisplay().trimmed() == "1";
    p.showShortcutBox = d.barcodeDisplay().trimmed() == "1";
    p.showDescriptionBox = d.detailDisplay().trimmed() == "1";
    // The three flags above read as off unless they hold "1". These two accept only "1" or "2";
    // other text, or none, leaves the default of DisplayPage in place.
    const std::string shape = d.pictureShape().trimmed(), detail = d.pictureDetail().trimmed();
    if (shape == "1" || shape == "2") p.squarePicture = shape == "1";
    if (detail == "1" || detail == "2") p.pictureOnly = detail == "1";
    return p;
}

namespace {
// The three switches that saveDisplay and saveOther both write, "1" for on and "2" for off,
// matching what loadDisplay reads.
void addFirstThree(SettingsWrite& w, const DisplaySections& d, const DisplayPage& p) {
    w.set(d.numberDisplay(), p.showGoodsCode ? "1" : "2")
        .set(d.barcodeDisplay(), p.showShortcutBox ? "1" : "2")
        .set(d.detailDisplay(), p.showDescriptionBox ? "1" : "2");
}
}  // namespace

RuleResult saveDisplay(const PrintSettingsFile& file, const DisplayPage& p) {
    const DisplaySections d = file.display();
    SettingsWrite w;
    addFirstThree(w, d, p);
    w.set(d.pictureShape(), p.squarePicture ? "1" : "2").set(d.pictureDetail(), p.pictureOnly ? "1" : "2");
    return committed(w, "完成");
}

// Stores the three shared switches along with the approval label, but not the two picture
// settings, so changes to those in display are not saved here. A negative item is stored as -1.
RuleResult saveOther(const PrintSettingsFile& file, const DisplayPage& display, const std::string& label, int item) {
    SettingsWrite w;
    addFirstThree(w, file.display(), display);
    const ApprovalSection a = file.approval(SettingsReader::settingsWindow);
    w.set(a.label(), label).set(a.item(), std::to_string(item < 0 ? -1 : item));
    return committed(w, "完成");
}

const std::vector<std::pair<std::string, int>>& keyNameTable() {
    // Parsed on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::pair<std::string, int>> table = [] {
        // Held as one text, as the window has always kept it: name "￥" code, pairs joined by "$".
        const std::string text =
            "F1￥112$F2￥113$F3￥114$F4￥115$F5￥116$F6￥117$F7￥118$F8￥119$F9￥120$F10￥121$F11￥122$F12￥123$"
            "F13￥124$F14￥125$F15￥126$F16￥127$Break￥3$退格￥8$Tab￥9$Enter￥13$Shift￥16$Ctrl￥17$Alt￥18$"
            "Pause￥19$CapsLock￥20$NumLock￥144$ScrollLock￥145$Esc￥27$空格￥32$PageUp￥33$PageDown￥34$Home￥36$"
            "End￥35$<-￥37$上光标￥38$->￥39$下光标￥40$Ins￥45$Del￥46$;￥186$=￥187$，￥188$-￥189$。￥190$/￥191$"
            "\\￥192$";
        std::vector<std::pair<std::string, int>> out;
        for (const auto& pair : common::splitItems(text, "$")) {
            // The text ends with "$", so splitting can leave an empty last item, which has no code
            // to read.
            if (pair.empty()) continue;
            const size_t at = pair.find("￥");
            // "￥" takes three bytes in UTF-8, hence the 3: in "F1￥112" it is found at 2 and the
            // code is read from 5.
            out.emplace_back(pair.substr(0, at), static_cast<int>(rt::textToNumber(pair.substr(at + 3))));
        }
        return out;
    }();
    return table;
}

// The table is searched first, so 112 gives "F1" and not the letter "p". A code without an entry
// is taken as a Unicode code point and encoded as UTF-8: 65 gives "A".
std::string keyNameForCode(int code) {
    for (const auto& [name, c] : keyNameTable())
        if (c == code) return name;
    // Zero, negative numbers and values past the last Unicode code point have no character, and
    // the name is empty.
    if (code <= 0 || code > 0x10FFFF) return {};
    std::string out;
    const auto u = static_cast<unsigned>(code);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // The lead byte carries the high bits and each following byte six more: 0xE9 becomes 0xC3
        // 0xA9. The branches below do the same with three and four bytes.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

}  // namespace printing
