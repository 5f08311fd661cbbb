#pragma once
// Caps a text box at the width of the field it feeds, counted in GBK bytes the way the table
// counts them (a Chinese character takes two), so a value typed or pasted into the box always
// fits its field whole.

class QLineEdit;
class QObject;
class QValidator;

namespace common {

// A validator that refuses any text wider than `bytes` GBK bytes; owned by parent.
QValidator* gbkLengthValidator(int bytes, QObject* parent);
// Installs that validator on the box. Text set by the program (setText) is not checked: the rules
// refuse a value that does not fit before anything is written.
void capGbkLength(QLineEdit* box, int bytes);

}  // namespace common
