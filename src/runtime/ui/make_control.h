#pragma once
// Windows build their controls in code; this is the one way a named control is made and placed.

#include <QRect>
#include <QString>
#include <QWidget>

namespace rt {

// A control of kind W named `name` (the name tests and handlers find it by) at `geometry`,
// showing `text` when the kind has a text or caption (a menu's caption is its title). With no
// geometry the control keeps its natural size when shown, as a caption placed with move() should.
// Kinds that are not widgets (a timer, a menu action) take the name and text only.
template <class W>
W* makeControl(QWidget* parent, const char* name, const QRect& geometry = {}, const char* text = "") {
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    if constexpr (requires(W* c) { c->setText(QString()); }) w->setText(QString::fromUtf8(text));
    else if constexpr (requires(W* c) { c->setTitle(QString()); }) w->setTitle(QString::fromUtf8(text));
    if constexpr (requires(W* c) { c->setGeometry(geometry); })
        if (!geometry.isNull()) w->setGeometry(geometry);
    return w;
}

}  // namespace rt
