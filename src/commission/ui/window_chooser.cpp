/*
 * Builds a column of buttons, one per caption, and reports which was clicked. A click stores the
 * caption's index and closes the window, which ends the modal run in chooseWindow() and lets it
 * read the index.
 */
#include "commission/ui/window_chooser.h"

#include <QPushButton>

#include "runtime/ui/make_control.h"

namespace commission {

namespace {
constexpr int kButtonWidth = 240, kButtonHeight = 32, kChooserMargin = 16;
}  // namespace

WindowChooser::WindowChooser(const std::string& title, const std::vector<std::string>& captions, QWidget* parent)
    : rt::Window(parent) {
    setObjectName("WindowChooser");
    setCaption(title);
    int y = kChooserMargin;
    for (size_t i = 0; i < captions.size(); ++i) {
        // Object names count from 1, while the index handed back counts from 0.
        const std::string name = "选择按钮" + std::to_string(i + 1);
        auto* b = rt::makeControl<QPushButton>(this, name.c_str(), {kChooserMargin, y, kButtonWidth, kButtonHeight});
        b->setText(QString::fromStdString(captions[i]));
        connect(b, &QPushButton::clicked, this, [this, i] {
            // Stored before close(), since chooseWindow() reads it once the modal run ends;
            // closing by other means leaves -1.
            chosen_ = static_cast<int>(i);
            close();
        });
        y += kButtonHeight + kChooserMargin / 2;
    }
    // y already includes half a margin after the last button, so another half completes the bottom
    // margin: two captions end at y = 96, giving a height of 104 and 16 below the last button.
    setFixedSize(kButtonWidth + 2 * kChooserMargin, y + kChooserMargin / 2);
    setStartPosition(2);
}

int chooseWindow(const std::string& title, const std::vector<std::string>& captions, QWidget* owner) {
    WindowChooser w(title, captions);
    w.loadWindow(owner, true);
    return w.chosen();
}

}  // namespace commission
