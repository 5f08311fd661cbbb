/*
 * Limits a line edit by GBK byte count, using a Qt validator that the edit consults when the user
 * changes its text.
 */
#include "common/ui/gbk_length_limit.h"

#include <QLineEdit>
#include <QValidator>

#include "runtime/data/text_helpers.h"

namespace common {

namespace {

class GbkLengthValidator : public QValidator {
public:
    GbkLengthValidator(int bytes, QObject* parent) : QValidator(parent), bytes_(bytes) {}

    State validate(QString& input, int&) const override {
        // Invalid, not Intermediate, so Qt undoes the change that overflows instead of keeping it
        // half-entered.
        return rt::gbkLength(input.toStdString()) <= bytes_ ? Acceptable : Invalid;
    }

private:
    int bytes_;
};

}  // namespace

QValidator* gbkLengthValidator(int bytes, QObject* parent) { return new GbkLengthValidator(bytes, parent); }

void capGbkLength(QLineEdit* box, int bytes) {
    if (box) box->setValidator(gbkLengthValidator(bytes, box));
}

}  // namespace common
