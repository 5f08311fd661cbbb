#pragma once
// Windows build their controls in code; this is the one way a named control is made and placed.

#include <QRect>
#include <QString>
#include <QWidget>

namespace rt {

// A control of kind W named `name` (the name tests and handlers find it by) at `geometry`,
// showing `text` when the kind has a text or caption. With no geometry the control keeps its
// natural size when shown, as a caption placed with move() should.
template <class W>
W* makeControl(QWidget* parent, const char* name, const QRect& geometry = {}, const char* text = "") {
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    if constexpr (requires(W* c) { c->setText(QString()); }) w->setText(QString::fromUtf8(text));
    if (!geometry.isNull()) w->setGeometry(geometry);
    return w;
}

}  // namespace rt
