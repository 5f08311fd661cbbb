#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

// A set of texts that remembers the order texts were first added. Comparison is byte-exact:
// "a" and "a " and "A" are three different texts.
class TextSet {
public:
    bool add(std::string_view text);  // true when the text was not in the set yet
    bool contains(std::string_view text) const;
    int count() const { return static_cast<int>(items_.size()); }
    void clear();

    const std::string& at(int index) const { return items_[static_cast<size_t>(index)]; }  // 0-based
    const std::vector<std::string>& items() const { return items_; }
    std::vector<std::string>::const_iterator begin() const { return items_.begin(); }
    std::vector<std::string>::const_iterator end() const { return items_.end(); }

private:
    std::vector<std::string> items_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace rt
