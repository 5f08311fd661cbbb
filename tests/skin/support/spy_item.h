#pragma once
// A control kind for tests that keeps every message it gets and paints like any kind would: on a
// paint with present 1 it runs the whole cycle around its "draw", and it fades in on its timer the
// standard way (51 more per tick, the timer stopped once the level passed 254).

#include <string>
#include <vector>

#include "skin/core/skin_item.h"

namespace skin::testing {

struct SpyMessage {
    int message = 0;
    int wParam = 0;
    int lParam = 0;
    int present = 0;
    int itemIndex = 0;
    bool operator==(const SpyMessage&) const = default;
};

class SpyItem : public SkinItem {
public:
    // log, when given, also gets one line per message ("L 15 -1 p0") and per draw ("L draws").
    explicit SpyItem(std::string name, std::vector<std::string>* log = nullptr)
        : name_(std::move(name)), log_(log) {}

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    const std::vector<SpyMessage>& messages() const { return messages_; }
    std::vector<int> messageNumbers() const;
    void clear() { messages_.clear(); }
    const std::string& name() const { return name_; }

    int fadeLevel = 0;

private:
    std::string name_;
    std::vector<std::string>* log_;
    std::vector<SpyMessage> messages_;
};

}  // namespace skin::testing
