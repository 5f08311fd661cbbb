#include "goods/ui/gbk_box_cap.h"

#include <QLineEdit>

#include "runtime/data/text_helpers.h"

namespace goods {

void capGbkBytes(QLineEdit* box, int bytes) {
    if (!box || bytes <= 0) return;
    // Every character takes at least one byte, so the character cap never lets more through.
    box->setMaxLength(bytes);
    QObject::connect(box, &QLineEdit::textChanged, box, [box, bytes](const QString& text) {
        const std::string utf8 = text.toStdString();
        if (rt::gbkLength(utf8) <= bytes) return;
        const int cursor = box->cursorPosition();
        box->setText(QString::fromStdString(rt::gbkLeft(utf8, bytes)));
        box->setCursorPosition(std::min(cursor, static_cast<int>(box->text().size())));
    });
}

}  // namespace goods
