/*
 * Moves a report's print settings between one section of an ini file and the entry a window edits.
 * Reading fills each missing key from a fixed text or the caller's defaults and turns stored codes
 * into list positions, with -1 for no match. Saving checks the number boxes before it touches the
 * file, turns positions back into codes and writes all keys in one call. A position of -1 makes
 * the save read the stored value again, so a code the lists don't know survives.
 */
#include "common/core/print_layout.h"

#include <cmath>

#include "common/core/grid_report_layout.h"
#include "common/core/setting_entry.h"
#include "common/core/text_items.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"

namespace common {

namespace {

constexpr const char* kShownTop = "100";
constexpr const char* kShownBottom = "120";
constexpr const char* kShownLeft = "200";
constexpr const char* kShownRight = "30";
constexpr const char* kShownRowHeight = "60";
constexpr int kNumberedPaper = 1086;

int wholeOf(const std::string& text) {
    const double n = rt::textToNumber(trimSpaces(text));
    return std::isfinite(n) ? static_cast<int>(n) : 0;
}

const char* flag(bool on) { return on ? "真" : "假"; }

}  // namespace

const std::vector<std::string>& printLayoutPaperItems() {
    // The position decides the stored code, so reordering the list changes what saved files mean.
    // The last entry must stay 1086, and a longer list also needs the 1 to 8 test in
    // printLayoutPaperItem widened.
    static const std::vector<std::string> items = {"#A3纸", "#A4纸", "#A5纸", "#B4纸",    "#B5纸",
                                                   "#四开", "#十六开", "#三十二开", "1086"};
    return items;
}

int printLayoutPaperItem(const std::string& stored) {
    const int code = reportPaperCode(wholeOf(stored));
    if (code == kNumberedPaper) return static_cast<int>(printLayoutPaperItems().size()) - 1;
    if (code >= 1 && code <= 8) return code - 1;
    return -1;
}

std::string printLayoutPaperCode(int item) {
    const int last = static_cast<int>(printLayoutPaperItems().size()) - 1;
    // Tested before the general case, because the last position, 8, would otherwise be stored as
    // 9.
    if (item == last) return std::to_string(kNumberedPaper);
    if (item >= 0 && item < last) return std::to_string(item + 1);
    return {};
}

std::vector<std::string> printedFieldItems(const std::string& path, const std::string& section,
                                           const std::string& defaultFields) {
    auto items = splitItems(rt::IniFile::read(path, section, kReportFieldsKey, defaultFields), ",");
    for (auto& item : items) item = trimSpaces(item);
    return items;
}

PrintLayoutEntry readPrintLayout(const std::string& path, const std::string& section,
                                 const PrintLayoutDefaults& d, int columnCount) {
    const auto read = [&](const char* key, const std::string& fallback) {
        return rt::IniFile::read(path, section, key, fallback);
    };
    PrintLayoutEntry e;
    // Only 假 turns the preview off, so an unknown text still previews; 自动编号-style flags below work
    // the other way round and need an exact 真 to be on.
    e.preview = trimSpaces(read(kReportPreviewKey, "真")) != "假";
    e.top = read(kReportTopKey, kShownTop);
    e.bottom = read(kReportBottomKey, kShownBottom);
    e.left = read(kReportLeftKey, kShownLeft);
    e.right = read(kReportRightKey, kShownRight);
    e.rowHeight = read(kReportRowHeightKey, kShownRowHeight);
    e.title = read(kReportTitleKey, d.title);
    e.paperItem = printLayoutPaperItem(read(kReportPaperKey, d.paper));
    const std::string orientation = trimSpaces(read(kReportOrientationKey, d.orientation));
    const int o = wholeOf(orientation);
    // The empty test is needed because a blank text reads as 0, which would select the first
    // orientation instead of none.
    e.orientationItem = !orientation.empty() && o >= 0 && o < kPrintLayoutOrientationCount ? o : -1;
    e.rowsPerPage = read(kReportRowsPerPageKey, d.rowsPerPage);
    const std::string style = trimSpaces(read(kReportLineStyleKey, kReportDefaultLineStyle));
    // Takes exactly one character from 1 to 4: "3" gives 3, while "03", "5" and an empty text give
    // 1.
    e.lineStyle = style.size() == 1 && style[0] >= '1' && style[0] <= '4' ? style[0] - '0' : 1;
    e.bodyFont = read(kReportBodyFontKey, d.bodyFont);
    e.titleFont = read(kReportTitleFontKey, d.titleFont);
    e.numbered = trimSpaces(read(kReportNumberedKey, "假")) == "真";
    e.selectAll = trimSpaces(read(kReportSelectAllKey, "假")) == "真";
    const auto fields = printedFieldItems(path, section, d.fields);
    // The item count is the only sign that the list fits this grid. With three columns "1,0,1"
    // gives on, off, on, and any item other than "0" counts as on. On a mismatch e.fields stays
    // empty, and saving it that way stores an empty 打印字段.
    if (columnCount > 0 && static_cast<int>(fields.size()) == columnCount)
        for (const auto& f : fields) e.fields.push_back(f != "0");
    return e;
}

RuleResult savePrintLayout(const std::string& path, const std::string& section, const PrintLayoutEntry& e,
                           const PrintLayoutDefaults& d) {
    const std::pair<const char*, const std::string*> numbers[] = {
        {"上", &e.top}, {"下", &e.bottom}, {"左", &e.left}, {"右", &e.right}, {"打印行高", &e.rowHeight}};
    // The first box that fails ends the save with its own label in the message, before anything is
    // written.
    for (const auto& [label, text] : numbers)
        if (auto refusal = wholeNumberRefusal(label, *text)) return RuleResult::failure(*refusal, NoticeIcon::Warning);
    // Here 1 is the lowest number accepted, and true lets the box stay empty.
    if (auto refusal = wholeNumberRefusal("每页行数", e.rowsPerPage, 1, true))
        return RuleResult::failure(*refusal, NoticeIcon::Warning);

    std::vector<std::string> fields;
    for (bool on : e.fields) fields.push_back(on ? "1" : "0");
    const std::string fieldText = fields.empty() ? std::string() : joinItems(fields, ",");
    // Nothing chosen keeps what the section holds: "0" or "-1" would print on no paper at all.
    const std::string paper = e.paperItem >= 0 ? printLayoutPaperCode(e.paperItem)
                                               : trimSpaces(rt::IniFile::read(path, section, kReportPaperKey, d.paper));
    const std::string orientation =
        e.orientationItem >= 0 ? std::to_string(e.orientationItem)
                               : trimSpaces(rt::IniFile::read(path, section, kReportOrientationKey, d.orientation));
    const int style = e.lineStyle >= 1 && e.lineStyle <= 4 ? e.lineStyle : 1;

    const std::vector<rt::IniKey> keys = {
        {section, kReportPreviewKey, flag(e.preview)},
        {section, kReportTitleKey, trimSpaces(e.title)},
        {section, kReportFieldsKey, fieldText},
        {section, kReportTitleFontKey, trimSpaces(e.titleFont)},
        {section, kReportPaperKey, paper},
        {section, kReportOrientationKey, orientation},
        {section, kReportRowsPerPageKey, rt::plainNumberText(e.rowsPerPage)},
        {section, kReportLineStyleKey, std::to_string(style)},
        {section, kReportBodyFontKey, trimSpaces(e.bodyFont)},
        {section, kReportNumberedKey, flag(e.numbered)},
        {section, kReportSavedKey, "真"},
        {section, kReportSelectAllKey, flag(e.selectAll)},
        // The numbers as they read ("１００" is 100), so every reader of the file sees the same.
        {section, kReportTopKey, rt::plainNumberText(e.top)},
        {section, kReportBottomKey, rt::plainNumberText(e.bottom)},
        {section, kReportLeftKey, rt::plainNumberText(e.left)},
        {section, kReportRightKey, rt::plainNumberText(e.right)},
        {section, kReportRowHeightKey, rt::plainNumberText(e.rowHeight)},
    };
    // A false result covers both a refused text and a failed write; an empty lastRefusal leaves
    // only the general message.
    if (!rt::IniFile::writeKeys(path, keys)) {
        // A title or font holding what its key refuses is told in the key's words.
        if (const std::string refusal = rt::IniFile::lastRefusal(); !refusal.empty()) return refusalResult(refusal);
        return RuleResult::failure("保存失败", NoticeIcon::Error);
    }
    return RuleResult::success();
}

}  // namespace common
