/*
 * A vector keeps the texts in first-added order while a map answers membership; add and clear
 * change both together.
 */
#include "runtime/data/text_set.h"

namespace rt {

bool TextSet::add(std::string_view text) {
    auto [it, inserted] = index_.try_emplace(std::string(text), items_.size());
    if (inserted)
        items_.push_back(it->first);
    return inserted;
}

bool TextSet::contains(std::string_view text) const { return index_.find(std::string(text)) != index_.end(); }

void TextSet::clear() {
    items_.clear();
    index_.clear();
}

}  // namespace rt
