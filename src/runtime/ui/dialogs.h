#pragma once
// The dialog service: every message box, input box, file, folder and font dialog goes through
// here, so that tests can script the answers and read back what was shown.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// Answer codes, counted from 0 in the order OK, Cancel, Abort, Retry, Ignore, Yes, No.
constexpr int kOk = 0, kCancel = 1, kAbort = 2, kRetry = 3, kIgnore = 4, kYes = 5, kNo = 6;

// messageBox flags = buttons + icon (+ kTopMost).
constexpr int kButtonsOk = 0, kButtonsOkCancel = 1, kButtonsAbortRetryIgnore = 2, kButtonsYesNoCancel = 3,
              kButtonsYesNo = 4, kButtonsRetryCancel = 5;
constexpr int kIconError = 16, kIconQuestion = 32, kIconWarning = 48, kIconInformation = 64;
constexpr int kTopMost = 0x40000;  // keep the box above every other window

// Esc and the close button mean Cancel where a Cancel button exists and OK in an OK box;
// a Yes/No box can only be answered with its buttons. The buttons read 确定, 取消, 是, 否, 中止,
// 重试 and 忽略. A box with an empty title is titled "错误" (error icon), "警告" (warning icon) or
// "提示"; an input box with an empty title "提示".
int messageBox(const std::string& text, const std::string& title = "", int flags = 0);

struct InputResult {
    bool accepted = false;  // false: cancelled, which is not the same as an empty answer
    std::string text;
};
InputResult inputBox(const std::string& prompt, const std::string& title = "", const std::string& initial = "",
                     bool masked = false);

// filter: "*.JPG;*.BMP;*.GIF" (several groups may be separated by '|'). "" on cancel.
std::string openFileDialog(const std::string& filter, const std::string& dir = "");
std::string folderBrowser(const std::string& prompt);  // "" on cancel
// The chosen (name, whole-number size); cancel gives back the preset. The name is the alias the
// caller knows ("宋体"), never the installed substitute family.
std::pair<std::string, int> fontDialog(const std::string& name, int size);
void about(const std::string& title, const std::string& text);

// Hourglass while a scope runs. Guards nest; the normal cursor returns when the last one ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
int waitCursorDepth();

// ---- Script mode -------------------------------------------------------------------------

enum class DialogKind { Message, Input, OpenFile, Folder, Font, About };
const char* dialogKindName(DialogKind kind);

struct DialogAnswer {
    // Message: the button code. Input, file, folder, font: kOk accepts, kCancel cancels.
    int code = kOk;
    std::string text;  // input text, chosen path or folder, font name
    int size = 0;      // font size
};

struct DialogRecord {
    DialogKind kind = DialogKind::Message;
    std::string text;   // message text, prompt, filter
    std::string title;
    std::string initial;  // input initial text, start folder, preset font name
    int buttons = 0;      // message buttons code
    int icon = 0;         // 0, 16, 32, 48 or 64
    bool topMost = false;
    bool masked = false;
    // What the user would have seen (message and input boxes, when a QApplication runs): the
    // window's title, and the buttons' texts in their order.
    std::string windowTitle;
    std::vector<std::string> buttonTexts;
    int shownIcon = 0;        // the icon drawn: a question icon in an OK-only box shows as information
    // Where a message box lays out what it shows, in its own coordinates: its size as it is shown,
    // the place of its text and the size that text needs, and each button's place (empty for a
    // button it does not show), in the order of buttonTexts.
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool contains(const Rect& r) const {
            return r.width > 0 && r.height > 0 && r.x >= x && r.y >= y && r.x + r.width <= x + width &&
                   r.y + r.height <= y + height;
        }
    };
    struct Size {
        int width = 0, height = 0;
    };
    Size boxSize, textNeed;
    Rect textRect;
    std::vector<Rect> buttonRects;
    std::string ownerTitle;   // the title of the window the box belongs to ("" none)
    // Where a message or input box opens, on the screen: its frame (title bar and borders counted
    // as placing counts them), its owner's frame (empty without one) and the screen's free area.
    Rect frame, ownerFrame, screenArea;
    DialogAnswer answer;  // what the program got back
    bool scripted = false;  // answered by a queued expectation (false: automatic or failure)
};

// While alive, no dialog is shown: each one takes the next queued expectation when its kind and
// (optional) text fragment match; an OK-only box or an about box without one is answered OK; any
// other dialog is reported as a test failure and gets the negative answer (Cancel, No, Abort or
// cancel). Expectations left when the script ends are reported too. Scripts nest; the inner one
// answers. In test mode without any script the same rules apply with an empty queue.
//
//     rt::DialogScript script;
//     script.answerMessage(rt::kYes, "删除").answerInput("12");
//     ... run the code under test ...
//     EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"确定删除吗？", "请输入数量"}));
//
// Faults reach the running test through the reporter in test_mode.h (the window-test main
// installs one that calls ADD_FAILURE).
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& expect(DialogKind kind, DialogAnswer answer, std::string textContains = "");
    DialogScript& answerMessage(int code, std::string textContains = "");
    DialogScript& answerInput(std::string text, std::string promptContains = "");
    DialogScript& cancelInput(std::string promptContains = "");
    DialogScript& answerFile(std::string path);     // "" answers as a cancel
    DialogScript& answerFolder(std::string path);   // "" answers as a cancel
    DialogScript& answerFont(std::string name, int size);
    DialogScript& cancelFont();

    const std::vector<DialogRecord>& shown() const { return shown_; }
    std::vector<std::string> shownTexts() const;  // the text of every dialog, in order
    int pending() const { return static_cast<int>(queue_.size()); }
    // Reports the expectations still queued and drops them.
    void verify();

    // Sees every dialog the service records, whichever script answers it; an empty function
    // stops it. One observer at a time (a check that measures every box where it opens).
    static void setObserver(std::function<void(const DialogRecord&)> observer);

    // Used by the dialog service.
    static DialogScript* active();
    DialogAnswer answer(DialogRecord record, const DialogAnswer& negative, bool autoOk);

private:
    friend DialogScript* implicitDialogScript();
    struct Unattached {};
    explicit DialogScript(Unattached);
    struct Expectation {
        DialogKind kind;
        DialogAnswer answer;
        std::string textContains;
    };
    std::vector<Expectation> queue_;
    std::vector<DialogRecord> shown_;
    DialogScript* previous_ = nullptr;
};

}  // namespace rt
