#pragma once
// The small pieces every print settings window builds its form from: a labelled edit box, the
// box's text as the settings store it, and the font dialog that fills a "name,size" box.

#include <string>

class QLineEdit;
class QWidget;

namespace common {

std::string boxText(const QLineEdit* box);
void setBoxText(QLineEdit* box, const std::string& text);

// A label (labelWidth wide) at (x, y) and the edit box right of it, 22 high; returns the box.
QLineEdit* labelledBox(QWidget* parent, const char* labelName, const char* label, const char* boxName, int x, int y,
                       int labelWidth, int boxWidth);

// The font dialog over a "name,size" box: a box without both parts starts from `fallback`; the
// box then holds the chosen name, "," and the whole size.
void chooseFontInto(QLineEdit* box, const std::string& fallback);

}  // namespace common
