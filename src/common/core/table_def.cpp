#include "common/core/table_def.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "common/core/setting_entry.h"
#include "common/core/text_items.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace common {

TextRule TableDef::textRule(std::string_view name, rt::FieldKind kind) const {
    for (const TextRule& r : texts)
        if (r.field == name) return r;
    return {std::string(name), kind == rt::FieldKind::Memo ? TextUse::Joined : TextUse::Value};
}

bool TableDef::isWorkTable() const { return folder == kWorkTableFolder; }

namespace {

struct DefinedTables {
    std::mutex lock;
    std::vector<TableDef> defs;  // one per file name, in the order first made
};

DefinedTables& definedTableList() {
    static DefinedTables d;
    return d;
}

// File names compare as the table layer compares them: ASCII letters in either case.
bool sameFileName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The refusal of the first item, in text order, of `text` split at levels[level] and on inward.
std::optional<std::string> joinedItemRefusal(const TextRule& rule, std::string_view text, size_t level) {
    if (level == rule.levels.size()) return heldCharacterRefusal(rule.field, std::string(text), rule.separators);
    for (std::string_view item : splitItemViews(text, rule.levels[level]))
        if (auto refusal = joinedItemRefusal(rule, item, level + 1)) return refusal;
    return std::nullopt;
}

}  // namespace

TextRule joinedItems(std::string field, std::vector<std::string> levels, std::string itemSeparators) {
    return {std::move(field), TextUse::Joined, std::move(itemSeparators), std::move(levels)};
}

namespace {

// The first character GBK cannot hold, refused in the words of a held character.
std::optional<std::string> gbkRefusal(const TextRule& rule, const std::string& text) {
    if (!rule.gbk) return std::nullopt;
    const auto lacked = rt::firstCharacterGbkLacks(text);
    if (!lacked) return std::nullopt;
    return heldCharacterRefusal(rule.field, *lacked, *lacked, true);
}

}  // namespace

std::optional<std::string> storedTextRefusal(const TextRule& rule, const std::string& text) {
    switch (rule.use) {
    case TextUse::Value:
        if (auto refusal = heldCharacterRefusal(rule.field, text, rule.separators)) return refusal;
        return gbkRefusal(rule, text);
    case TextUse::Note:
        if (auto refusal = heldCharacterRefusal(rule.field, text, rule.separators, true)) return refusal;
        return gbkRefusal(rule, text);
    case TextUse::Joined:
        if (!rule.levels.empty()) return joinedItemRefusal(rule, text, 0);
        break;
    case TextUse::Copy:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> textRefusal(const TableDef& table,
                                       const std::vector<std::pair<std::string, std::string>>& fieldTexts) {
    for (const auto& [name, text] : fieldTexts) {
        const rt::FieldDef* f = table.field(name);
        if (!f || (f->kind != rt::FieldKind::Text && f->kind != rt::FieldKind::Memo)) continue;
        if (auto refusal = storedTextRefusal(table.textRule(name, f->kind), text)) return refusal;
    }
    return std::nullopt;
}

TableDef defineTable(TableDef def) {
    if (def.isWorkTable()) return def;
    // The check keeps its own copy of the rules: a definition made for one call may be gone
    // before the next write of its file.
    TableDef rules{def.folder, def.file, {}, {}, def.texts};
    rt::declareTextCheck(def.file, [rules = std::move(rules)](const rt::FieldDef& field, const std::string& text) {
        return storedTextRefusal(rules.textRule(field.name, field.kind), text);
    });
    DefinedTables& d = definedTableList();
    std::lock_guard<std::mutex> hold(d.lock);
    for (TableDef& known : d.defs)
        if (sameFileName(known.file, def.file)) {
            known = def;
            return def;
        }
    d.defs.push_back(def);
    return def;
}

std::vector<TableDef> definedTables() {
    DefinedTables& d = definedTableList();
    std::lock_guard<std::mutex> hold(d.lock);
    return d.defs;
}

TableDef withKeyIndexes(TableDef def) {
    rt::declareKeyIndexes(def.file, def.keys);
    return defineTable(std::move(def));
}

void addYearlyKeyIndexes(const std::string& fileEnd, const std::vector<std::vector<std::string>>& keys) {
    static std::mutex lock;
    static std::map<std::string, std::vector<std::vector<std::string>>> byEnd;
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::vector<std::string>>& all = byEnd[rt::asciiLower(fileEnd)];
    for (const auto& key : keys)
        if (std::find(all.begin(), all.end(), key) == all.end()) all.push_back(key);
    rt::declareKeyIndexes("*" + fileEnd, all);
}

TableDef withYearlyKeyIndexes(TableDef def) {
    addYearlyKeyIndexes(def.file, def.keys);
    return defineTable(std::move(def));
}

std::string tooWideMessage(const std::string& fieldName, int width) {
    return fieldName + "最长" + std::to_string(width) + "个字节（一个汉字占两个字节）";
}

std::optional<std::string> widthRefusal(const std::string& fieldName, const std::string& value, int width) {
    if (!rt::fitsFieldWidth(value, width)) return tooWideMessage(fieldName, width);
    return std::nullopt;
}

std::optional<std::string> widthRefusal(const TableDef& table,
                                        const std::vector<std::pair<std::string, std::string>>& keyValues) {
    for (const auto& [name, value] : keyValues) {
        const rt::FieldDef* f = table.field(name);
        if (f && f->kind == rt::FieldKind::Text)
            if (auto refusal = widthRefusal(name, value, f->width)) return refusal;
    }
    return std::nullopt;
}

}  // namespace common
