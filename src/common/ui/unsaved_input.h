#pragma once
// The question every window that can hold typed input answers: does it hold input not saved yet?
//
// A window asks before a step of its own would throw that input away (its close, a pick that
// lists or loads something else), and the lock and the program's end, which close every window,
// ask once over all of them first. A window answers for itself: only it knows what counts as
// saved, posted or held.

#include <string>
#include <vector>

class QWidget;

namespace common {

class UnsavedInput {
public:
    // True while the window shows input that closing it would lose: typed, picked or changed and
    // not yet saved (or, for a bill, not yet settled or held).
    virtual bool holdsUnsavedInput() const = 0;

protected:
    ~UnsavedInput() = default;
};

// The one question before unsaved input is thrown away: "以下窗口中有尚未保存的内容：", the
// captions one a line, then consequence (what the step does to them) and "是否<step>？", with 是
// and 否. True on 是.
bool unsavedInputMayGo(const std::vector<std::string>& captions, const std::string& consequence,
                       const std::string& step, const std::string& title);

// Asked by a window before a step of its own ("关闭", "换仓库") throws its unsaved input away:
// true when it holds none, when the person has already let it go (UnsavedInputLetGo), or when he
// answers 是. On 否 the step is not taken and the input stays as it was.
bool unsavedInputMayGo(const QWidget& window, const std::string& step);

// While one lives, the person has let the unsaved input of every window go: the lock and the
// program's end close the windows after their own question, and no window asks a second time.
class UnsavedInputLetGo {
public:
    UnsavedInputLetGo();
    ~UnsavedInputLetGo();
    UnsavedInputLetGo(const UnsavedInputLetGo&) = delete;
    UnsavedInputLetGo& operator=(const UnsavedInputLetGo&) = delete;
};

}  // namespace common
