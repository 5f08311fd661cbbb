#pragma once
// DemoDataWindow: the small window that stands while the demonstration data is written, its bar
// following the generator's steps. It blocks every other window for the run and goes when done.

#include <string>

#include "maintenance/core/demo_data.h"
#include "runtime/ui/window.h"

class QProgressBar;

namespace maintenance {

// The share of the run, in percent, the bar moves by at a time.
inline constexpr int kDemoBarStep = 5;

class DemoDataWindow : public rt::Window {
    Q_OBJECT
public:
    explicit DemoDataWindow(QWidget* parent = nullptr);

    // Writes the demonstration data, showing the table layer's error when a step fails; true when
    // every step succeeded.
    bool seed(const DemoDataPlaces& places, const std::string& password, int editionCode);

protected:
    // The run cannot be cut short from the window: a table would be left between two steps.
    bool queryClose() override { return !running_; }

private:
    QProgressBar* bar_ = nullptr;  // 进度条1
    bool running_ = false;
};

}  // namespace maintenance
