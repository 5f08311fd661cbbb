#pragma once
// What a group of boxes showed when it was last filled from the books or stored into them, to
// tell later whether the person has typed over it since.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace accounting {

class ShownInput {
public:
    explicit ShownInput(std::function<std::vector<std::string>()> shown) : shown_(std::move(shown)) {}

    // The boxes now show what the books hold (just loaded, stored, or emptied for the next entry).
    void noteAtRest() { atRest_ = shown_(); }
    // Something was typed or picked since and not stored.
    bool changed() const { return shown_() != atRest_; }

private:
    std::function<std::vector<std::string>()> shown_;
    std::vector<std::string> atRest_;
};

}  // namespace accounting
