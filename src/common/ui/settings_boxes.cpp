/*
 * Creates, reads and fills the edit boxes of settings forms, and runs the font dialog over one.
 * Text passes between Qt and std::string as UTF-8 both ways.
 */
#include "common/ui/settings_boxes.h"

#include <QLabel>
#include <QLineEdit>

#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"

namespace common {

std::string boxText(const QLineEdit* box) { return box->text().toStdString(); }
void setBoxText(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }

QLineEdit* labelledBox(QWidget* parent, const char* labelName, const char* label, const char* boxName, int x, int y,
                       int labelWidth, int boxWidth) {
    rt::makeControl<QLabel>(parent, labelName, {x, y, labelWidth, 22}, label);
    // A label at x 16 with width 64 puts the box at 84.
    return rt::makeControl<QLineEdit>(parent, boxName, {x + labelWidth + 4, y, boxWidth, 22});
}

void chooseFontInto(QLineEdit* box, const std::string& fallback) {
    auto items = splitItems(boxText(box), ",");
    // A box holding a name alone gives one item, so name and size both come from the fallback, not
    // just the missing size.
    if (items.size() < 2) items = splitItems(fallback, ",");
    const std::string name = trimSpaces(items[0]);
    const int size = items.size() > 1 ? static_cast<int>(rt::textToNumber(trimSpaces(items[1]))) : 0;
    const auto [chosen, chosenSize] = rt::fontDialog(name, size);
    setBoxText(box, chosen + "," + std::to_string(chosenSize));
}

}  // namespace common
