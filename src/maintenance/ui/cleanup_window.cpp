/*
 * Builds the three-tab cleanup window and carries out its five actions. Each action asks for
 * confirmation first, then hands the work to the cleanup functions with a WorkProgress alive over
 * the bar and the buttons, and shows the result once that progress has ended. The account lists
 * and the two record cleanups share session_, while the three actions that exchange the whole
 * database close it first. Choosing a first-level account refills the detail list, and changing
 * the end of the bill period may move that date.
 */
#include "maintenance/ui/cleanup_window.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/kit_facade.h"
#include "common/ui/show_result.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/work_progress.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"

namespace maintenance {

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }
std::string textOf(const QComboBox* box) { return box->currentText().toStdString(); }

// Callers pass either the OK/Cancel or the Yes/No set, so both positive answers count; every other
// answer is a refusal. The icon value is added to the button value to form one style number.
bool confirmed(const char* question, int buttons) {
    const int answer = rt::messageBox(question, "", buttons + rt::kIconQuestion);
    return answer == rt::kOk || answer == rt::kYes;
}

QLabel* note(QWidget* page, const char* name, const QRect& r, const char* caption) {
    auto* label = rt::makeControl<QLabel>(page, name, r, caption);
    label->setWordWrap(true);
    return label;
}

}  // namespace

CleanupWindow::CleanupWindow(const common::ModuleContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), places_(cleanupPlacesOf(ctx, rt::dataRoot())),
      kit_(std::make_unique<common::KitSurface>(this)) {
    setObjectName("CleanupWindow");
    setCaption("数据清理");
    resize(560, 330);
    attachMaintenanceSkin(*kit_);
    makeTitleLabel(this, "标题标签", {0, 12, 560, 32}, "数据清理");

    tabs_ = rt::makeControl<rt::TabControl>(this, "数据清理选择夹", {16, 52, 528, 230});
    QWidget* init = new QWidget;
    QWidget* vouchers = new QWidget;
    QWidget* bills = new QWidget;
    tabs_->addPage("数据初始化", init);
    tabs_->addPage("清理凭证纪录", vouchers);
    tabs_->addPage("清理单据纪录", bills);

    demo_ = rt::makeControl<QPushButton>(init, "大清理按钮1", {40, 40, 130, 40}, "演示数据库");
    blank_ = rt::makeControl<QPushButton>(init, "大清理按钮", {196, 40, 130, 40}, "空白数据库");
    restore_ = rt::makeControl<QPushButton>(init, "按钮1", {352, 40, 130, 40}, "清理库恢复");
    status_ = rt::makeControl<QLabel>(init, "标签1", {40, 100, 440, 24});
    status_->hide();

    byPeriod_ = rt::makeControl<QRadioButton>(vouchers, "单选框5", {16, 12, 100, 22}, "按时间段");
    byAccount_ = rt::makeControl<QRadioButton>(vouchers, "单选框6", {16, 72, 100, 22}, "按科目清理");
    all_ = rt::makeControl<QRadioButton>(vouchers, "单选框8", {16, 132, 100, 22}, "全部清空");
    voucherFrom_ = rt::makeControl<rt::DateBox>(vouchers, "日期框2", {40, 40, 130, 22});
    rt::makeControl<QLabel>(vouchers, "标签23", {176, 40, 30, 22}, "—>");
    voucherTo_ = rt::makeControl<rt::DateBox>(vouchers, "日期框6", {210, 40, 130, 22});
    rt::makeControl<QLabel>(vouchers, "标签24", {40, 100, 60, 22}, "一级科目");
    firstLevel_ = rt::makeControl<QComboBox>(vouchers, "组合框70", {100, 100, 140, 22});
    rt::makeControl<QLabel>(vouchers, "标签25", {256, 100, 60, 22}, "二级科目");
    detail_ = rt::makeControl<QComboBox>(vouchers, "组合框8", {316, 100, 140, 22});
    note(vouchers, "标签21", {130, 128, 380, 36}, "本工具只单独清理凭证，并不因此而清理引起凭证变化的商品单据和资金单据");
    cleanVouchers_ = rt::makeControl<QPushButton>(vouchers, "按钮2", {420, 168, 90, 26}, "执行清理");

    rt::makeControl<QLabel>(bills, "标签26", {16, 24, 60, 22}, "时间段");
    billFrom_ = rt::makeControl<rt::DateBox>(bills, "日期框3", {80, 24, 130, 22});
    rt::makeControl<QLabel>(bills, "标签27", {216, 24, 30, 22}, "到");
    billTo_ = rt::makeControl<rt::DateBox>(bills, "日期框4", {246, 24, 130, 22});
    note(bills, "标签22", {16, 64, 490, 40}, "本工具只单独清理单据，不会同步清理由此产生的凭证、仓库、资金数据。");
    cleanBills_ = rt::makeControl<QPushButton>(bills, "按钮3", {420, 168, 90, 26}, "执行清理");

    bar_ = rt::makeControl<QProgressBar>(this, "进度条1", {16, 292, 528, 20});
    bar_->setRange(0, 100);
    bar_->setValue(0);

    // All four dates start at today, so an untouched period covers a single day. They are set
    // before billTo_ is connected, so the period check does not run here.
    const rt::DateTime today = rt::today();
    for (rt::DateBox* box : {voucherFrom_, voucherTo_, billFrom_, billTo_}) box->setValue(today);
    std::string error;
    // An error doesn't stop the window: names that were returned are still listed, the message
    // follows, and the other tabs can be used.
    for (const std::string& name : firstLevelAccountNames(session_, places_, ctx_.tablePassword(), &error))
        firstLevel_->addItem(QString::fromStdString(name));
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    // Adding items to an empty combo box selects the first one. Clearing the selection makes
    // textOf return "", so an account has to be picked on purpose before a cleanup by account goes
    // ahead.
    firstLevel_->setCurrentIndex(-1);
    tabs_->setCurrentPage(0);

    connect(firstLevel_, &QComboBox::currentTextChanged, this, [this] { fillDetailAccounts(); });
    connect(billTo_, &rt::DateBox::changed, this, [this] { checkBillPeriodEnd(); });
    connect(demo_, &QPushButton::clicked, this, [this] { loadDemoDatabase(); });
    connect(blank_, &QPushButton::clicked, this, [this] { loadBlankDatabase(); });
    connect(restore_, &QPushButton::clicked, this, [this] { restoreBackup(); });
    connect(cleanVouchers_, &QPushButton::clicked, this, [this] { cleanVoucherLines(); });
    connect(cleanBills_, &QPushButton::clicked, this, [this] { cleanBillRecords(); });
}

// Defined here and not in the header because the header only declares KitSurface, and unique_ptr
// needs the complete type to delete it.
CleanupWindow::~CleanupWindow() = default;

// The controls each WorkProgress is given for the length of a run: the five action buttons and the
// tab control itself.
std::vector<QWidget*> CleanupWindow::buttons() const {
    return {demo_, blank_, restore_, cleanVouchers_, cleanBills_, tabs_};
}

CleanupProgress CleanupWindow::progressOf(WorkProgress& progress) {
    return progress.callback();
}

// The old names go first, so a cleared first-level choice, or one whose accounts can't be read,
// never leaves the details of another account on offer.
void CleanupWindow::fillDetailAccounts() {
    detail_->clear();
    const std::string account = textOf(firstLevel_);
    if (account.empty()) return;
    std::string error;
    for (const std::string& name : detailAccountNames(session_, places_, ctx_.tablePassword(), account, &error))
        detail_->addItem(QString::fromStdString(name));
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    // No detail account is preselected; an empty detail is allowed through to the cleanup, unlike
    // an empty first-level account.
    detail_->setCurrentIndex(-1);
}

// An empty result means the end date may stand. Otherwise the user is told first and the box then
// takes the corrected date; if setting it raises changed again, the check simply runs on the new
// date.
void CleanupWindow::checkBillPeriodEnd() {
    const auto moved = billPeriodEndInStartYear(billFrom_->value(), billTo_->value());
    if (!moved) return;
    rt::messageBox(kWrongBillPeriod);
    billTo_->setValue(*moved);
}

bool CleanupWindow::cleanBillRecords() {
    if (!confirmed(kBillCleanupQuestion, rt::kButtonsOkCancel)) return false;
    WorkProgress progress(bar_, buttons());
    const common::RuleResult result =
        cleanBills(session_, places_, ctx_.tablePassword(), billFrom_->value(), billTo_->value());
    // finish is called by hand because progress lives until the function returns, which is after
    // the message has been shown.
    progress.finish();
    // True needs more than success: a result that carries no notice counts as nothing done.
    return common::showResult(result) && !result.notices.empty();
}

// Copies the whole tab into one request, then tests it before asking anything, so an incomplete
// choice gets its message without a confirmation. The dates and accounts are filled in whatever
// the kind is.
bool CleanupWindow::cleanVoucherLines() {
    VoucherCleanupRequest request;
    if (byPeriod_->isChecked()) request.kind = VoucherCleanup::ByPeriod;
    if (byAccount_->isChecked()) request.kind = VoucherCleanup::ByAccount;
    if (all_->isChecked()) request.kind = VoucherCleanup::All;
    request.from = voucherFrom_->value();
    request.to = voucherTo_->value();
    request.firstLevel = textOf(firstLevel_);
    request.detail = textOf(detail_);
    // With no radio button chosen none of the three lines above sets a kind, and the request is
    // turned away here.
    if (request.kind == VoucherCleanup::None) return common::showResult(common::RuleResult::failure(kChooseCleanupItem));
    if (request.kind == VoucherCleanup::ByAccount && request.firstLevel.empty())
        return common::showResult(common::RuleResult::failure(kChooseAccount));
    // Only clearing everything has its own question; cleanup by period and by account share the
    // other.
    const char* question = request.kind == VoucherCleanup::All ? kVoucherAllQuestion : kVoucherPeriodQuestion;
    if (!confirmed(question, rt::kButtonsYesNo)) return false;
    WorkProgress progress(bar_, buttons());
    const common::RuleResult result = cleanVouchers(session_, places_, ctx_.tablePassword(), request);
    progress.finish();
    return common::showResult(result);
}

// Works in two stages: the template database is swapped in, then the demonstration data is written
// over it. True is returned only when both succeed; after a failure in the second stage the
// template stays in place.
bool CleanupWindow::loadDemoDatabase() {
    if (!confirmed(kDemoQuestion, rt::kButtonsYesNo)) return false;
    status_->setText(text(kLoading));
    status_->show();
    // session_ may still hold tables from the account lists, and they must be closed before the
    // database under them is exchanged.
    session_.closeAll();
    common::RuleResult result;
    {
        // The inner block ends this progress before a message appears or the demonstration window
        // opens with a bar of its own.
        WorkProgress progress(bar_, buttons());
        result = loadTemplateDatabase(places_, ctx_.tablePassword(), progressOf(progress));
    }
    if (!result.ok) {
        status_->hide();
        return common::showResult(result);
    }
    // The demonstration data over the template tables; a failed step has shown its error, and
    // qlk still holds the data for 清理库恢复.
    if (!openDemoDataWindow(ctx_.tablePassword(), demoDataPlacesUnder(places_.root), kAllDemoSteps, this)) {
        status_->hide();
        return false;
    }
    // The label still reads 加载正在运行中 behind this message and changes once the user has closed it;
    // it then stays visible.
    rt::messageBox(kLoaded);
    status_->setText(text(kLoaded));
    status_->show();
    return true;
}

// The same order as the first stage of the demonstration load: confirm, close the tables, work
// inside the block, then report.
bool CleanupWindow::loadBlankDatabase() {
    if (!confirmed(kBlankQuestion, rt::kButtonsYesNo)) return false;
    session_.closeAll();
    common::RuleResult result;
    {
        WorkProgress progress(bar_, buttons());
        result = makeBlankDatabase(places_, ctx_.tablePassword(), progressOf(progress));
    }
    return common::showResult(result);
}

// Brings back what the last cleanup set aside, replacing the present data, so the question comes
// before the session is closed. Unlike the other two exchanges it needs no table password.
bool CleanupWindow::restoreBackup() {
    if (!confirmed(kRestoreQuestion, rt::kButtonsOkCancel)) return false;
    session_.closeAll();
    common::RuleResult result;
    {
        WorkProgress progress(bar_, buttons());
        result = restoreCleanupBackup(places_, progressOf(progress));
    }
    return common::showResult(result);
}

}  // namespace maintenance
