#pragma once
// Pieces the ledger windows share: the skin, the busy strip, the year question and the colour of
// a reference box.

#include <string>

#include "accounting/core/accounting_context.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "common/ui/grid_report.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace common {
class KitSurface;
}
namespace rt {
class Grid;
class ReportSheet;
class Timer;
}  // namespace rt

namespace accounting {

// ledgerVoucherSkin: the kit surface over the window with the picture skin\bl.ini chooses and the
// close, maximise and minimise buttons; the picture's bytes for the window's panels.
common::KitSurface* attachLedgerSkin(QWidget* window, std::string* pictureBytes);

// Busy on: the timer's period 500 and the finance busy strip over the window; off: period 0.
void setLedgerBusy(rt::Timer* timer, QWidget* window, bool on);

// "是否改变当前会计年度为<year>": true on Yes.
bool confirmLedgerYear(const std::string& year);
// A year box that holds no year ("20x6") is refused on the box, before the year question is
// asked or any year is read: true when it was refused.
bool refuseLedgerYear(QLineEdit* yearBox);

// Red text for a number below -1e-7, else black.
void colourReferenceBox(QLineEdit* box);

// The ledger's heading label: centred, large and bold.
QLabel* makeLedgerTitle(QWidget* window, const char* name, const char* text);

// Reads the year of the box into books, with the detail opening balances the detail and
// multi-column ledgers read (a message when the store cannot be read), and returns the box's text
// as the loaded year.
std::string loadLedgerYear(const AccountingContext& ctx, const QLineEdit* yearBox, LedgerBooks* books);

// The report request of a ledger grid: print settings in the unit's dycc.ini, portrait, the
// ledgers' fonts and row height, title and sub-header line.
common::GridReportRequest ledgerReportRequest(rt::Grid* grid, rt::ReportSheet* sheet, const AccountingContext& ctx,
                                              const std::string& sourceName, const std::string& section,
                                              const std::string& title, const std::string& paper);
// Builds the report and previews or prints it as the section says; an empty grid stops at the
// empty-grid message.
void printLedgerReport(const common::GridReportRequest& request);

// The whole-number text of a box, 0 for anything else.
int boxNumber(const QLineEdit* box);
std::string boxText(const QLineEdit* box);

}  // namespace accounting
