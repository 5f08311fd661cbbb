#pragma once
// Pieces the ledger windows share: the skin, the busy strip, the year question and the colour of
// a reference box.

#include <string>

class QLineEdit;
class QWidget;

namespace common {
class KitSurface;
}
namespace rt {
class Timer;
}

namespace accounting {

// ledgerVoucherSkin: the kit surface over the window with the picture skin\bl.ini chooses and the
// close, maximise and minimise buttons; the picture's bytes for the window's panels.
common::KitSurface* attachLedgerSkin(QWidget* window, std::string* pictureBytes);

// Busy on: the timer's period 500 and the finance busy strip over the window; off: period 0.
void setLedgerBusy(rt::Timer* timer, QWidget* window, bool on);

// "是否改变当前会计年度为<year>": true on Yes.
bool confirmLedgerYear(const std::string& year);

// Red text for a number below -1e-7, else black.
void colourReferenceBox(QLineEdit* box);

// The whole-number text of a box, 0 for anything else.
int boxNumber(const QLineEdit* box);
std::string boxText(const QLineEdit* box);

}  // namespace accounting
