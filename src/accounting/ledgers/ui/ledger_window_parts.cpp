/*
 * Supplies the free functions a ledger window is put together from: skin, heading, busy strip,
 * year entry, loading of the books and printing. They keep no state between calls and answer
 * through return values, out pointers or the widgets passed in. A change of year runs
 * refuseLedgerYear, confirmLedgerYear and loadLedgerYear in that order. Printing starts from
 * ledgerReportRequest, whose result the caller may adjust before handing it to printLedgerReport.
 */
#include "accounting/ledgers/ui/ledger_window_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "common/core/kit_layout.h"
#include "common/ui/busy_window.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"

namespace accounting {

common::KitSurface* attachLedgerSkin(QWidget* window, std::string* pictureBytes) {
    *pictureBytes = rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(std::string());
    auto* kit = new common::KitSurface(window);
    kit->attach(*pictureBytes, common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise);
    return kit;
}

void setLedgerBusy(rt::Timer* timer, QWidget* window, bool on) {
    // Switching off only sets the period to 0; nothing here closes the strip directly.
    timer->setPeriod(on ? 500 : 0);
    if (on) common::showBusyWindow(common::BusyModule::Finance, timer, window);
}

bool confirmLedgerYear(const std::string& year) {
    return rt::messageBox("是否改变当前会计年度为" + year, "询问?", rt::kButtonsYesNo) == rt::kYes;
}

bool refuseLedgerYear(QLineEdit* yearBox) {
    const auto refusal = common::wholeNumberRefusal("年度", yearBox->text().toStdString(), 1);
    if (refusal) common::refuseEntry(*refusal, yearBox);
    return refusal.has_value();
}

void colourReferenceBox(QLineEdit* box) {
    QPalette p = box->palette();
    // The tolerance keeps a rounding remainder such as -0.00000001 black, while -0.01 turns red.
    p.setColor(QPalette::Text, rt::textToNumber(box->text().toStdString()) < -1e-7 ? Qt::red : Qt::black);
    // The palette was changed as a copy, so without this call the box would keep its old colour.
    box->setPalette(p);
}

QLabel* makeLedgerTitle(QWidget* window, const char* name, const char* text) {
    auto* title = rt::makeControl<QLabel>(window, name, {16, 16, 600, 40}, text);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    return title;
}

std::string loadLedgerYear(const AccountingContext& ctx, const QLineEdit* yearBox, LedgerBooks* books) {
    std::string error;
    rt::TableSession session;
    *books = loadDetailLedgerBooks(session, ctx, boxNumber(yearBox), &error);
    if (!books->loaded) rt::messageBox(error);
    // Returned after a failed load too, so the caller's loaded year then matches the box and the
    // year question is not asked again.
    return boxText(yearBox);
}

common::GridReportRequest ledgerReportRequest(rt::Grid* grid, rt::ReportSheet* sheet, const AccountingContext& ctx,
                                              const std::string& sourceName, const std::string& section,
                                              const std::string& title, const std::string& paper) {
    common::GridReportRequest r;
    r.grid = grid;
    // Only the pointer is kept, so the sheet must outlive the request.
    r.sheet = sheet;
    r.sourceName = sourceName;
    r.providerName = "通用提供者1";
    r.settingsFile = ctx.unitFile("dycc.ini");
    r.section = section;
    r.title = title;
    r.paper = paper;
    r.orientation = "1";
    r.font = "黑体,14";
    r.fontSize = "宋体,11";
    r.rowHeight = "60";
    r.layout = 2;
    return r;
}

void printLedgerReport(const common::GridReportRequest& request) {
    if (!common::printGridReport(request)) return;
    common::showReportAsSectionSays(*request.sheet, request.settingsFile, request.section, request.title);
}

std::string boxText(const QLineEdit* box) { return box->text().toStdString(); }
// The cast cuts a fraction toward zero: a parsed 3.7 gives 3.
int boxNumber(const QLineEdit* box) { return static_cast<int>(rt::textToNumber(boxText(box))); }

}  // namespace accounting
