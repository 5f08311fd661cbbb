/*
 * Builds a small placeholder window in place of a real one and shows it at once, without blocking
 * the caller.
 */
#include "common/ui/stand_in_window.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "runtime/ui/make_control.h"

namespace common {

QWidget* showStandInWindow(const std::string& title, QWidget* owner) {
    auto* w = rt::makeControl<QWidget>(owner, "模块占位窗口");
    // A widget with a parent would be embedded in it; this flag makes it a window of its own.
    w->setWindowFlag(Qt::Window, true);
    // Closing deletes the window, so a returned pointer must not be used after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(w);
    auto* label = rt::makeControl<QLabel>(w, "提示标签", {}, (title + "：" + kStandInText).c_str());
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    w->resize(360, 160);
    w->show();
    return w;
}

}  // namespace common
