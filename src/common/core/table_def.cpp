#include "common/core/table_def.h"

#include "runtime/data/text_helpers.h"

namespace common {

TableDef withKeyIndexes(TableDef def) {
    rt::declareKeyIndexes(def.file, def.keys);
    return def;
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
