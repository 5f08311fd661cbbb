#pragma once
// The small modal window that offers two or more windows by their captions when the scheme
// combines both ways of commission.

#include <string>
#include <vector>

#include "runtime/ui/window.h"

namespace commission {

class WindowChooser : public rt::Window {
    Q_OBJECT
public:
    WindowChooser(const std::string& title, const std::vector<std::string>& captions, QWidget* parent = nullptr);
    // The index of the caption clicked, -1 while none was.
    int chosen() const { return chosen_; }

private:
    int chosen_ = -1;
};

// Runs the chooser modally; the index of the chosen caption, or -1 when it was closed.
int chooseWindow(const std::string& title, const std::vector<std::string>& captions, QWidget* owner);

}  // namespace commission
