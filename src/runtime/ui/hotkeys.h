#pragma once
// Program-wide function keys. A registered key pressed in any window of this program (also while a
// modal child window is active) is consumed and raises feedback(id) on the registration's label.
// Nothing is grabbed from the desktop: other applications never see a difference.

#include <QLabel>

namespace rt {

// Registration modifiers: 1 Alt, 2 Ctrl, 4 Shift (0 none).
constexpr int kModAlt = 1, kModControl = 2, kModShift = 4;

class HotkeyLabel : public QLabel {
    Q_OBJECT
public:
    explicit HotkeyLabel(QWidget* parent = nullptr);

signals:
    void feedback(int id);
};

// Returns an id > 0, or 0 when the key code has no key or the key is registered already (by any
// owner). The registration ends with unregisterHotkey or when owner is destroyed.
int registerHotkey(QObject* owner, HotkeyLabel* feedbackLabel, int modifiers, int vk);
bool unregisterHotkey(QObject* owner, int id);
int registeredHotkeyCount();

}  // namespace rt
