#pragma once
// What a rule tells the window that asked for it. A rule never shows anything: it returns whether
// it did its work and the notices the user must see (the fixed message texts), and the window
// shows them once, in order.

#include <string>
#include <utility>
#include <vector>

namespace common {

// The icon of a notice; the values are the message-box icon codes of the window run time.
enum class NoticeIcon : int { None = 0, Error = 16, Question = 32, Warning = 48, Information = 64 };

struct Notice {
    std::string text;
    std::string title;  // "" for the box's default title
    NoticeIcon icon = NoticeIcon::None;
};

struct RuleResult {
    bool ok = true;
    std::vector<Notice> notices;

    static RuleResult success() { return {}; }
    static RuleResult failure(std::string text, NoticeIcon icon = NoticeIcon::None, std::string title = {}) {
        RuleResult r;
        r.ok = false;
        r.notices.push_back({std::move(text), std::move(title), icon});
        return r;
    }
    // A notice that does not change the outcome (a warning shown on success).
    RuleResult& notify(std::string text, NoticeIcon icon = NoticeIcon::None, std::string title = {}) {
        notices.push_back({std::move(text), std::move(title), icon});
        return *this;
    }
    // The first notice's text, "" when there is none: what tests and callers usually compare.
    std::string message() const { return notices.empty() ? std::string() : notices.front().text; }
    explicit operator bool() const { return ok; }
};

}  // namespace common
