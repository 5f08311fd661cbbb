#include "common/core/setting_texts.h"

#include <mutex>

#include "common/core/text_items.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"

namespace common {

namespace {

struct DeclaredSettingTexts {
    std::mutex lock;
    std::vector<SettingTextRule> rules;
};

DeclaredSettingTexts& declaredSettingTextList() {
    static DeclaredSettingTexts d;
    return d;
}

bool sameSettingKey(const SettingTextRule& a, const SettingTextRule& b) {
    return rt::asciiEqualNoCase(a.file, b.file) && rt::asciiEqualNoCase(a.section, b.section) &&
           rt::asciiEqualNoCase(a.key, b.key);
}

// The rule of item `index` of a list key: its own label, and the list's separator refused too.
TextRule itemRule(const SettingTextRule& rule, size_t index) {
    TextRule item = rule.text;
    if (index < rule.itemLabels.size()) item.field = rule.itemLabels[index];
    item.separators += rule.itemSeparator;
    return item;
}

std::optional<std::string> itemsRefusal(const SettingTextRule& rule, const std::vector<std::string>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        if (auto refusal = storedTextRefusal(itemRule(rule, i), items[i])) return refusal;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> settingTextRefusal(const SettingTextRule& rule, const std::string& value) {
    if (rule.itemSeparator.empty()) return storedTextRefusal(rule.text, value);
    return itemsRefusal(rule, splitItems(value, rule.itemSeparator));
}

SettingTextRule declareSettingText(SettingTextRule rule) {
    rt::declareIniKeyCheck(rule.file, rule.section, rule.key,
                           [kept = rule](const std::string& value) { return settingTextRefusal(kept, value); });
    DeclaredSettingTexts& d = declaredSettingTextList();
    std::lock_guard<std::mutex> hold(d.lock);
    for (SettingTextRule& known : d.rules)
        if (sameSettingKey(known, rule)) {
            known = rule;
            return rule;
        }
    d.rules.push_back(rule);
    return rule;
}

std::vector<SettingTextRule> declaredSettingTexts() {
    DeclaredSettingTexts& d = declaredSettingTextList();
    std::lock_guard<std::mutex> hold(d.lock);
    return d.rules;
}

std::optional<std::string> settingItemsRefusal(const std::string& path, const std::string& section,
                                               const std::string& key, const std::vector<std::string>& items) {
    const std::string file = rt::fileNameOf(path);
    SettingTextRule found;
    int best = 0;
    {
        DeclaredSettingTexts& d = declaredSettingTextList();
        std::lock_guard<std::mutex> hold(d.lock);
        // The most particular rule wins, as the ini layer picks it: the file's own section, the
        // file, then any file.
        for (const SettingTextRule& r : d.rules) {
            if (!rt::asciiEqualNoCase(r.key, key)) continue;
            const bool fileMatches = rt::asciiEqualNoCase(r.file, file), anyFile = r.file.empty();
            const bool sectionMatches = rt::asciiEqualNoCase(r.section, section), anySection = r.section.empty();
            if (!(fileMatches || anyFile) || !(sectionMatches || anySection)) continue;
            const int rank = (fileMatches ? 2 : 0) + (sectionMatches ? 1 : 0) + 1;
            if (rank > best) {
                best = rank;
                found = r;
            }
        }
    }
    if (best == 0) return std::nullopt;
    if (found.itemSeparator.empty()) return storedTextRefusal(found.text, joinItems(items, ""));
    return itemsRefusal(found, items);
}

}  // namespace common
