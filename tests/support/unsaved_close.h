#pragma once
// The cases every window that edits stored values goes through on its close: a change then
// close asks, 否 keeps the window with the change, 是 closes it with nothing written; a window
// left as loaded, or saved since, closes without a question.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/window.h"

namespace testsupport {

struct UnsavedCloseSubject {
    std::string name;
    std::function<std::unique_ptr<rt::Window>()> open;
    std::function<void(rt::Window&)> change;  // types, picks or ticks something
    std::function<void(rt::Window&)> save;    // the window's own save; its message is answered
    std::function<std::string()> stored;      // what the window's tables or files hold
    // True while the window still shows the change (after 否).
    std::function<bool(rt::Window&)> showsChange;
};

// Rows of cells (texts, or field name and text pairs) as one text, for a subject's stored().
inline std::string cellText(const std::string& cell) { return cell; }
inline std::string cellText(const std::pair<const std::string, std::string>& field) {
    return field.first + "=" + field.second;
}
template <class Rows>
std::string joinedRows(const Rows& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (const auto& cell : row) out += cellText(cell) + "\t";
        out += "\n";
    }
    return out;
}

// Runs the cases over one window, each in a window of its own. The saved case goes last, since
// it changes what is stored.
inline void expectCloseAsksOverUnsavedInput(const UnsavedCloseSubject& subject) {
    struct Case {
        const char* name;
        bool changed, saved;
        int answer;  // 0: no question
        bool closes;
    } const cases[] = {
        {"changed, 否", true, false, rt::kNo, false},
        {"changed, 是", true, false, rt::kYes, true},
        {"nothing changed", false, false, 0, true},
        {"changed and saved", true, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(subject.name + ": " + c.name);
        const std::string before = subject.stored();
        std::unique_ptr<rt::Window> w = subject.open();
        w->show();
        if (c.changed) subject.change(*w);
        if (c.saved) {
            rt::DialogScript saving;
            subject.save(*w);
            EXPECT_NE(subject.stored(), before) << "the save stored nothing";
        }
        const std::string atClose = subject.stored();
        rt::DialogScript script;
        if (c.answer) script.answerMessage(c.answer, "以下窗口中有尚未保存的内容：\n" + w->caption() + "\n关闭后");
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(script.shown().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(w->isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_TRUE(dynamic_cast<common::UnsavedInput&>(*w).holdsUnsavedInput());
            if (subject.showsChange) EXPECT_TRUE(subject.showsChange(*w));
        }
        EXPECT_EQ(subject.stored(), atClose);
        if (!c.saved) EXPECT_EQ(atClose, before);
    }
}

}  // namespace testsupport
