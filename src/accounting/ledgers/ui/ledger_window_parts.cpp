#include "accounting/ledgers/ui/ledger_window_parts.h"

#include <QLineEdit>
#include <QPalette>

#include "common/core/kit_layout.h"
#include "common/ui/busy_window.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/timer.h"

namespace accounting {

common::KitSurface* attachLedgerSkin(QWidget* window, std::string* pictureBytes) {
    *pictureBytes = rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(std::string());
    auto* kit = new common::KitSurface(window);
    kit->attach(*pictureBytes, common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise);
    return kit;
}

void setLedgerBusy(rt::Timer* timer, QWidget* window, bool on) {
    timer->setPeriod(on ? 500 : 0);
    if (on) common::showBusyWindow(common::BusyModule::Finance, timer, window);
}

bool confirmLedgerYear(const std::string& year) {
    return rt::messageBox("是否改变当前会计年度为" + year, "询问?", rt::kButtonsYesNo) == rt::kYes;
}

void colourReferenceBox(QLineEdit* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, rt::textToNumber(box->text().toStdString()) < -1e-7 ? Qt::red : Qt::black);
    box->setPalette(p);
}

std::string boxText(const QLineEdit* box) { return box->text().toStdString(); }
int boxNumber(const QLineEdit* box) { return static_cast<int>(rt::textToNumber(boxText(box))); }

}  // namespace accounting
