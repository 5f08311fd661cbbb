#pragma once
// Caps an edit box at a field's width counted in GBK bytes, so a box that feeds an identifying
// field cannot take a value the field would store cut.

class QLineEdit;

namespace goods {

void capGbkBytes(QLineEdit* box, int bytes);

}  // namespace goods
