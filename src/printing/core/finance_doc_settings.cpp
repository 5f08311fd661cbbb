/*
 * Moves the finance document section of the ini file into the values a window edits, and back
 * again. Reading turns the stored paper code into a zero-based list position, and saving turns the
 * position into a code through the same list, so the order of that list and its four-character
 * prefixes are part of the stored format. Both directions take section, key names and fallbacks
 * from FinanceDocSection. A save checks its numeric boxes first and then hands all keys to the ini
 * writer in one call.
 */
#include "printing/core/finance_doc_settings.h"

#include "common/core/setting_entry.h"
#include "common/core/text_items.h"
#include "printing/core/print_settings_file.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"

namespace printing {

namespace {

constexpr int kCodeLength = 4;

// Takes any key by its base class, so fonts, flags and the paper code are stored as given; number
// keys pick the closer overload below.
rt::IniKey keyOf(const SettingKey& key, std::string value) { return {key.section(), key.key(), std::move(value)}; }
// A number key's value as NumberKey::write stores it: "１００" as 100.
rt::IniKey keyOf(const NumberKey& key, const std::string& value) {
    return {key.section(), key.key(), rt::asciiNumberChars(value)};
}

}  // namespace

// The first sixteen items carry the code position + 1, which readFinanceDocSettings relies on.
// Only 1086 breaks that pattern, and it is found as the last item, so it has to stay at the end.
const std::vector<std::string>& financePaperItems() {
    static const std::vector<std::string> items = {
        "1   ：#A3纸(297x420毫米)",      "2   ：#A4纸(210x297毫米)",     "3   ：#A5纸(148x210毫米)",
        "4   ：#B4纸(250x354毫米) ",     "5   ：#B5纸(182x257毫米)",     "6   ：#四开(215x275毫米)",
        "7   ：#十六开(146x215毫米)",    "8   ：#三十二开(97x151毫米)",  "9   ：#信纸(216x279毫米)",
        "10  ：#法律用纸(216x355毫米)",  "11  ：#行政用纸(184x266毫米)", "12  ：#声明(140x216毫米)；",
        "13  ：#小报(279x432毫米)",      "14  ：#笔记(216x279毫米)",     "15  ：#帐本(432x279毫米)",
        "16  ：#对开纸(216x330毫米)",    "1086: 205x90",
    };
    return items;
}

// textMiddle counts from 1, so position 9 yields "10  " and, trimmed, "10"; the last position
// yields "1086".
std::string financePaperCode(int item) {
    const auto& items = financePaperItems();
    if (item < 0 || item >= static_cast<int>(items.size())) return {};
    return common::trimSpaces(common::textMiddle(items[static_cast<size_t>(item)], 1, kCodeLength));
}

FinanceDocSettingsEntry readFinanceDocSettings(const std::string& path) {
    const FinanceDocSection s(path);
    FinanceDocSettingsEntry e;
    const int count = static_cast<int>(financePaperItems().size());
    // Read with an empty fallback so that a missing key can be told apart here; it then takes the
    // accessor's "2" below, which selects position 1, the A4 item.
    const std::string paper = rt::IniFile::read(path, FinanceDocSection::kSection, s.paper().key(), "");
    if (paper.size() > 3) {
        e.paperItem = count - 1;
    } else {
        const int n = static_cast<int>(rt::textToNumber(common::trimSpaces(paper.empty() ? s.paper().fallback() : paper)));
        // A number outside 1 to 17, such as 0, becomes -1, and a later save then keeps the stored
        // code.
        e.paperItem = n >= 1 && n <= count ? n - 1 : -1;
    }
    e.landscape = s.orientation().trimmed() != "0";
    e.titleFont = s.titleFont().text();
    e.tableFont = s.tableFont().text();
    const std::string atOnce = s.printAtOnce().trimmed();
    if (atOnce == "是") e.printAtOnce = true;
    else if (atOnce == "否") e.printAtOnce = false;
    e.rowHeight = s.rowHeight().text();
    e.top = s.topMargin().text();
    e.bottom = s.bottomMargin().text();
    e.left = s.leftMargin().text();
    e.right = s.rightMargin().text();
    e.rowsPerPage = s.rowsPerPage().text();
    e.copies = s.copies().text();
    return e;
}

common::RuleResult saveFinanceDocSettings(const std::string& path, const FinanceDocSettingsEntry& e) {
    struct Box {
        const char* label;
        const std::string* text;
        int least;
    };
    const Box boxes[] = {{"表格行高", &e.rowHeight, 0}, {"表格每页行数", &e.rowsPerPage, 1}, {"打印份数", &e.copies, 0},
                         {"上", &e.top, 0},            {"下", &e.bottom, 0},            {"左", &e.left, 0},
                         {"右", &e.right, 0}};
    // The first refusal ends the save before the file is touched, so the user is told about one
    // box at a time, in the order of the table.
    for (const Box& b : boxes)
        if (auto refusal = common::wholeNumberRefusal(b.label, *b.text, b.least))
            return common::RuleResult::failure(*refusal, common::NoticeIcon::Warning);

    const FinanceDocSection s(path);
    // No paper chosen keeps the stored code: an empty 纸张 would print on paper code 0.
    const std::string paper = e.paperItem >= 0 ? financePaperCode(e.paperItem) : s.paper().trimmed();
    const std::vector<rt::IniKey> keys = {
        keyOf(s.titleFont(), e.titleFont),
        keyOf(s.tableFont(), e.tableFont),
        keyOf(s.rowHeight(), e.rowHeight),
        keyOf(s.rowsPerPage(), e.rowsPerPage),
        keyOf(s.copies(), e.copies),
        keyOf(s.paper(), paper),
        keyOf(s.orientation(), e.landscape ? "1" : "0"),
        keyOf(s.topMargin(), e.top),
        keyOf(s.bottomMargin(), e.bottom),
        keyOf(s.leftMargin(), e.left),
        keyOf(s.rightMargin(), e.right),
        keyOf(s.printAtOnce(), e.printAtOnce.value_or(false) ? "是" : "否"),
    };
    if (!rt::IniFile::writeKeys(path, keys)) {
        // A font holding what its key refuses is told in the key's words.
        if (const std::string refusal = rt::IniFile::lastRefusal(); !refusal.empty())
            return common::refusalResult(refusal);
        return common::RuleResult::failure("保存失败", common::NoticeIcon::Error);
    }
    return common::RuleResult::success();
}

}  // namespace printing
