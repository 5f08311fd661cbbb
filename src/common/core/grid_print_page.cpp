#include "common/core/grid_print_page.h"

#include "common/core/setting_texts.h"
#include "common/core/text_items.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"

namespace common {

std::vector<std::string> fittedItems(std::string_view text, std::string_view separator, int n) {
    std::vector<std::string> items = splitItems(text, separator);
    items.resize(static_cast<size_t>(n > 0 ? n : 0));
    return items;
}

std::string defaultPrintTitleItems(const std::string& title) { return title + "," + kDefaultPrintTitleFont; }

GridPrintPage readGridPrintPage(const std::string& iniPath, const std::string& section, const std::string& title) {
    GridPrintPage page;
    const auto margins =
        fittedItems(rt::IniFile::read(iniPath, section, kPrintMarginsKey, kDefaultPrintMargins), ",", kPrintMarginCount);
    for (int i = 0; i < kPrintMarginCount; ++i)
        page.margins[static_cast<size_t>(i)] = static_cast<int>(rt::textToNumber(margins[static_cast<size_t>(i)]));
    const auto items = fittedItems(rt::IniFile::read(iniPath, section, kPrintTitleKey, defaultPrintTitleItems(title)), ",", 3);
    page.title = items[0];
    page.font = items[1];
    page.fontSize = static_cast<int>(rt::textToNumber(items[2]));
    return page;
}

namespace {

// The title and its font are one ","-joined list in every section a grid prints from: a "," in
// the title would shift the font into the title, a control character would print as a gap.
[[maybe_unused]] const bool kGridPrintTitleDeclared = [] {
    declareSettingText({"", "", kPrintTitleKey, TextRule{"标题", TextUse::Value, {}}, ",", {"标题", "字体", "字体"}});
    return true;
}();

}  // namespace

}  // namespace common
