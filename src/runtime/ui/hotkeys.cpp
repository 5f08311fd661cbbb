#include "runtime/ui/hotkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <vector>

#include "runtime/ui/grid.h"
#include "runtime/ui/keys.h"

namespace rt {

HotkeyLabel::HotkeyLabel(QWidget* parent) : QLabel(parent) {}

namespace {

int modifiersOf(Qt::KeyboardModifiers m) {
    int out = 0;
    if (m & Qt::AltModifier)
        out |= kModAlt;
    if (m & Qt::ControlModifier)
        out |= kModControl;
    if (m & Qt::ShiftModifier)
        out |= kModShift;
    return out;
}

// One filter on the application sees every key press before any window does, which is how a
// registered key reaches its label even while a modal child window has the focus.
class HotkeyFilter : public QObject {
public:
    struct Entry {
        int id;
        QObject* owner;
        QPointer<HotkeyLabel> label;
        int modifiers;
        int qtKey;
    };
    std::vector<Entry> entries;
    int nextId = 1;

    const Entry* match(const QKeyEvent* k) const {
        const int mods = modifiersOf(k->modifiers());
        for (const auto& e : entries)
            if (e.qtKey == k->key() && e.modifiers == mods)
                return &e;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        auto* k = static_cast<QKeyEvent*>(event);
        const Entry* e = match(k);
        if (!e)
            return QObject::eventFilter(watched, event);
        event->accept();  // also keeps window shortcuts on the same key from firing
        if (type == QEvent::KeyPress && !k->isAutoRepeat()) {
            const int id = e->id;
            QPointer<HotkeyLabel> label = e->label;
            // The key may act on what a grid of the window holds: a cell still being edited there
            // is handed over first.
            bool handed = true;
            if (QWidget* active = QApplication::activeWindow()) handed = commitCellEdits(active);
            if (label) handed = commitCellEdits(label->window()) && handed;
            // A cell that refused its edit keeps the key from acting on the value it kept.
            if (label && handed)
                emit label->feedback(id);
        }
        return true;
    }
};

HotkeyFilter& filter() {
    static HotkeyFilter* f = [] {
        auto* created = new HotkeyFilter;
        qApp->installEventFilter(created);
        return created;
    }();
    return *f;
}

}  // namespace

int registerHotkey(QObject* owner, HotkeyLabel* feedbackLabel, int modifiers, int vk) {
    if (!owner || !qApp)
        return 0;
    const int key = qtKeyFromVk(vk);
    if (key == Qt::Key_unknown)
        return 0;
    HotkeyFilter& f = filter();
    for (const auto& e : f.entries)
        if (e.qtKey == key && e.modifiers == modifiers)
            return 0;
    const int id = f.nextId++;
    f.entries.push_back({id, owner, feedbackLabel, modifiers, key});
    QObject::connect(owner, &QObject::destroyed, &f, [owner] {
        std::erase_if(filter().entries, [owner](const HotkeyFilter::Entry& e) { return e.owner == owner; });
    });
    return id;
}

bool unregisterHotkey(QObject* owner, int id) {
    if (!qApp)
        return false;
    auto& list = filter().entries;
    const auto before = list.size();
    std::erase_if(list, [&](const HotkeyFilter::Entry& e) { return e.id == id && e.owner == owner; });
    return list.size() != before;
}

int registeredHotkeyCount() { return qApp ? static_cast<int>(filter().entries.size()) : 0; }

}  // namespace rt
