/*
 * Runs the entry form for financial documents, from choosing a type to saving and printing.
 * Choosing the type empties the form, shows the panels that type needs and fills the party list;
 * choosing a party then loads its code and, for most types, its last document and balance into
 * hidden boxes. Issuing and saving both work on a snapshot of the controls taken by readForm, and
 * issuing writes its results back through writeForm. Two further snapshots, taken while the form
 * is at rest, tell whether a type change or closing would lose input.
 */
#include "vouchers/ui/finance_doc_window.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "common/core/ini_keys.h"
#include "common/core/kit_layout.h"
#include "common/ui/kit_facade.h"
#include "common/ui/kit_items.h"
#include "common/ui/show_result.h"
#include "common/ui/unsaved_input.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/print_sink.h"
#include "vouchers/ui/finance_doc_sheet.h"
#include "vouchers/vouchers_windows.h"

namespace vouchers {

namespace {

constexpr const char* kFirstHeading = "财务管理单据";
constexpr const char* kAutoCaption = "自动编号";
constexpr const char* kManualCaption = "手工编号";
constexpr const char* kNoStoreMessage = "数据库尚未建立2";
constexpr const char* kChooseItemMessage = "请选择类型";

std::string docBoxText(const QLineEdit* box) { return box->text().toStdString(); }
void setDocBox(QLineEdit* box, const std::string& t) { box->setText(QString::fromStdString(t)); }


// Empty parts are kept: "a||b" gives "a", "" and "b". Empty text gives one empty part, so the
// result always has a first element, which openForm relies on when it looks at names[0].
std::vector<std::string> splitAt(const std::string& t, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t p = t.find(sep, start);
        out.push_back(t.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

// The plain-text box gives its lines back with "\n"; the document texts use "\r\n".
std::string documentText(const QPlainTextEdit* box) {
    std::string out;
    for (char ch : box->toPlainText().toStdString()) {
        // Any "\r" already there is dropped before one is put in front of each "\n", so "a\nb" and
        // "a\r\nb" both become "a\r\nb".
        if (ch == '\r') continue;
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

// Replaces the items. A caller that wants to keep the box's text has to save it first and put it
// back, as the bank list does when it opens.
void fill(rt::ComboBox* box, const std::vector<std::string>& items) {
    box->clearItems();
    for (const std::string& i : items) box->add(i);
}

}  // namespace

FinanceDocWindow::FinanceDocWindow(std::unique_ptr<FinanceDocModule> module, QWidget* parent)
    : rt::Window(parent), module_(std::move(module)) {
    setCaption(kFinanceDocWindowTitle);
    resize(800, 493);
    buildControls();
    // Taken before openForm, because openForm calls chooseType, which compares the typed texts
    // with this snapshot. As they match, the opening choice asks no question.
    typedAtRest_ = typedTexts();
    openForm();
    // Taken after openForm, so the type it preselects belongs to the resting state and an
    // untouched window does not count as holding unsaved input.
    textsAtRest_ = enteredTexts();
    shownType_ = typeBox_->current();
    shownTypeText_ = typeBox_->text();
}

FinanceDocWindow::~FinanceDocWindow() = default;

void FinanceDocWindow::buildControls() {
    kit_ = new common::KitSurface(this);
    kit_->attach(common::kitPictureBytes(common::secondBackgroundPicturePath(rt::dataRoot())),
                 {.colour = 0xFFFFFF, .captionMask = common::kCaptionClose});

    heading_ = rt::makeControl<QLabel>(this, "标签40", {285, 40, 224, 24}, kFirstHeading);
    heading_->setAlignment(Qt::AlignCenter);
    rt::makeControl<QFrame>(this, "外形框3", {277, 64, 240, 1})->setFrameShape(QFrame::HLine);
    rt::makeControl<QFrame>(this, "外形框2", {277, 68, 240, 1})->setFrameShape(QFrame::HLine);
    rt::makeControl<QLabel>(this, "标签1", {16, 80, 80, 16}, "*单据类别");
    // As tall as the other choosers: a taller box reached down into the frame below it.
    typeBox_ = rt::makeControl<rt::ComboBox>(this, "单据类型选择框", {16, 97, 120, 22});
    fill(typeBox_, financeDocTypeItems());
    typeBox_->setCurrent(-1);
    typeBox_->setText("收货款");
    yearBox_ = rt::makeControl<QLineEdit>(this, "年编辑框", {288, 80, 56, 20});
    rt::makeControl<QLabel>(this, "年标签", {346, 80, 14, 20}, "年");
    monthBox_ = rt::makeControl<QLineEdit>(this, "月编辑框", {360, 80, 40, 20});
    rt::makeControl<QLabel>(this, "月标签", {402, 80, 14, 20}, "月");
    dayBox_ = rt::makeControl<QLineEdit>(this, "日编辑框", {416, 80, 40, 20});
    rt::makeControl<QLabel>(this, "日标签", {458, 80, 14, 20}, "日");
    // These boxes take no typing; changeDate fills all three from the picker, which keeps them in
    // step with it.
    for (QLineEdit* b : {yearBox_, monthBox_, dayBox_}) b->setEnabled(false);
    // The picker beside the three boxes shows the day it holds, as wide as two digits need with
    // the box's frame and its drop button; its calendar picks the whole date.
    dateBox_ = rt::makeControl<rt::DateBox>(this, "日期框", {480, 80, 24, 22});
    dateBox_->setDisplayFormat(QStringLiteral("dd"));
    dateBox_->resize(std::max(dateBox_->width(), dateBox_->sizeHint().width()), dateBox_->height());
    rt::makeControl<QLabel>(this, "标签16", {624, 96, 30, 22}, "NO：");
    numberBox_ = rt::makeControl<QLineEdit>(this, "单据编号框", {654, 96, 128, 22}, "*");

    frame_ = rt::makeControl<QFrame>(this, "外形框1", {16, 120, 768, 72});
    frame_->setFrameShape(QFrame::Box);
    partyPanel_ = rt::makeControl<QWidget>(frame_, "图片框4", {8, 8, 304, 40});
    amountCaption_ = rt::makeControl<QLabel>(partyPanel_, "标签10", {0, 0, 96, 18}, "金额");
    amountBox_ = rt::makeControl<QLineEdit>(partyPanel_, "实际发生金额", {0, 18, 96, 20});
    unitLabel_ = rt::makeControl<QLabel>(partyPanel_, "标签14", {98, 18, 16, 20}, "元");
    partyCaption_ = rt::makeControl<QLabel>(partyPanel_, "标签2", {116, 0, 188, 18});
    partyBox_ = rt::makeControl<rt::ComboBox>(partyPanel_, "单位名称框", {116, 18, 188, 22});
    partyBox_->setText("收款");
    // Lies on the same spot as the party box; enterSearchMode and leaveSearchMode show one and
    // hide the other.
    searchBox_ = rt::makeControl<QLineEdit>(partyPanel_, "编辑框1", {116, 18, 172, 20});

    fundPanel_ = rt::makeControl<QWidget>(frame_, "图片框2", {316, 9, 88, 40});
    rt::makeControl<QLabel>(fundPanel_, "标签12", {0, 0, 88, 18}, "资金类型");
    fundBox_ = rt::makeControl<rt::ComboBox>(fundPanel_, "组合框6", {0, 18, 88, 22});
    fill(fundBox_, {kFundCash, kFundBank});
    fundBox_->setCurrent(-1);
    // Never shown: it carries the text of the chosen fund into the form that is issued and saved.
    fundTextBox_ = rt::makeControl<QLineEdit>(fundPanel_, "资金科目框", {0, 18, 1, 1});
    fundTextBox_->hide();
    // Shares its place with the fund panel. chooseType shows one of the two or neither, as no type
    // needs both.
    balancePanel_ = rt::makeControl<QWidget>(frame_, "图片框1", {316, 9, 88, 40});
    rt::makeControl<QLabel>(balancePanel_, "标签4", {0, 0, 88, 18}, "资金平衡");
    balanceBox_ = rt::makeControl<rt::ComboBox>(balancePanel_, "资金平衡框", {0, 18, 88, 22});
    fill(balanceBox_, {kBalanceRefund, kBalancePayOut});
    balanceBox_->setCurrent(-1);
    bankPanel_ = rt::makeControl<QWidget>(frame_, "图片框3", {408, 9, 166, 40});
    rt::makeControl<QLabel>(bankPanel_, "标签13", {0, 0, 160, 18}, "银行账号");
    bankBox_ = rt::makeControl<rt::ComboBox>(bankPanel_, "银行账号框", {0, 18, 160, 22});
    expensePanel_ = rt::makeControl<QWidget>(frame_, "图片框5", {530, 9, 234, 40});
    expenseCaption_ = rt::makeControl<QLabel>(expensePanel_, "标签5", {0, 0, 96, 18}, "抵作费用金额");
    expenseBox_ = rt::makeControl<QLineEdit>(expensePanel_, "费用金额框", {0, 18, 80, 20});
    expenseUnitLabel_ = rt::makeControl<QLabel>(expensePanel_, "标签15", {82, 18, 16, 20}, "元");
    expenseAccountCaption_ = rt::makeControl<QLabel>(expensePanel_, "标签3", {100, 0, 134, 18}, "*费用科目");
    expenseAccountBox_ = rt::makeControl<rt::ComboBox>(expensePanel_, "费用明细科目框", {100, 18, 134, 22});

    matchList_ = rt::makeControl<rt::ListBox>(this, "列表框1", {140, 168, 188, 216});
    textBox_ = rt::makeControl<QPlainTextEdit>(this, "对账信息框", {16, 192, 768, 192});
    rt::makeControl<QLabel>(this, "经手标签", {16, 392, 86, 20}, "经手员工");
    handlerBox_ = rt::makeControl<rt::ComboBox>(this, "经手框", {104, 392, 80, 20});
    rt::makeControl<QLabel>(this, "制单人标签", {200, 392, 62, 20}, "制单人");
    preparerBox_ = rt::makeControl<QLineEdit>(this, "制单人框", {264, 392, 64, 20});
    rt::makeControl<QLabel>(this, "备注标签", {340, 392, 40, 20}, "备注");
    remarkBox_ = rt::makeControl<QLineEdit>(this, "备注框", {384, 392, 392, 20});
    issueButton_ = rt::makeControl<QPushButton>(this, "按钮2", {464, 429, 76, 22}, "开单");
    printButton_ = rt::makeControl<QPushButton>(this, "按钮5", {545, 429, 76, 22}, "打印");
    settingsButton_ = rt::makeControl<QPushButton>(this, "按钮1", {626, 429, 76, 22}, "打印设置");
    saveButton_ = rt::makeControl<QPushButton>(this, "按钮4", {708, 429, 76, 22}, "保存");
    // This box and the four after it stay hidden and act as the form's memory: the party's code,
    // last document and balance come from chooseParty, the running balance from issuing, and the
    // category word from chooseType.
    partyCodeBox_ = rt::makeControl<QLineEdit>(this, "单位编号框");
    lastDocBox_ = rt::makeControl<QLineEdit>(this, "上次单据框");
    lastBalanceBox_ = rt::makeControl<QLineEdit>(this, "上次金额框");
    runningBalanceBox_ = rt::makeControl<QLineEdit>(this, "累计对账框");
    categoryBox_ = rt::makeControl<QLineEdit>(this, "单据类型编辑框");

    // These boxes hold texts of their own besides their items (a typed name, an emptied choice).
    for (rt::ComboBox* b : {typeBox_, partyBox_, balanceBox_, bankBox_, expenseAccountBox_, handlerBox_})
        b->setEditable(true);
    // openForm looks this text up among the type items, so it decides which type the form opens
    // with.
    typeBox_->setText("收货款");
    partyBox_->setText("收款");

    for (QWidget* w : std::initializer_list<QWidget*>{partyPanel_, fundPanel_, balancePanel_, bankPanel_, expensePanel_,
                                                      matchList_, searchBox_, partyCodeBox_, lastDocBox_,
                                                      lastBalanceBox_, runningBalanceBox_, categoryBox_})
        w->hide();

    typeBox_->setToolTip("这是操作的第一步，选择其中某一项");
    issueButton_->setToolTip("在选择和填列全部数据后进行操作");
    numberBox_->setToolTip("系统自动填写不能手动填写");

    connect(typeBox_, &rt::ComboBox::chosen, this, [this](int i) { chooseType(i); });
    connect(typeBox_, &rt::ComboBox::dropDownAboutToOpen, this, [this] { leaveSearchMode(); });
    connect(typeBox_, &rt::ComboBox::charTyped, this, [this](int ch) {
        if (ch == rt::kVkReturn) amountBox_->setFocus();
    });
    connect(partyBox_, &rt::ComboBox::chosen, this, [this](int i) { chooseParty(i); });
    connect(partyBox_, &rt::ComboBox::dropDownAboutToOpen, this, [this] { leaveSearchMode(); });
    connect(partyBox_, &rt::ComboBox::charTyped, this, [this](int ch) {
        if (ch == rt::kVkReturn) enterSearchMode();
    });
    connect(searchBox_, &QLineEdit::textChanged, this, [this] { searchParty(); });
    connect(searchBox_, &QLineEdit::returnPressed, this, [this] {
        matchList_->setFocus();
        // The first match becomes current at once, so a second Enter, now in the list, takes it.
        if (matchList_->count() > 0) matchList_->setCurrent(0);
    });
    connect(matchList_, &rt::ListBox::doubleClickedAt, this, [this](int) { chooseMatch(); });
    connect(matchList_, &rt::ListBox::charTyped, this, [this](int ch) {
        if (ch == rt::kVkReturn) chooseMatch();
    });
    connect(fundBox_, &rt::ComboBox::chosen, this, [this](int i) { chooseFund(i); });
    connect(bankBox_, &rt::ComboBox::dropDownAboutToOpen, this, [this] {
        // The accounts are read again at each opening of the list, and the text in the box is put
        // back after the refill so that looking at the list does not lose it.
        const std::string keep = bankBox_->text();
        std::string unread;
        fill(bankBox_, bankAccounts(*module_, &unread));
        bankBox_->setText(keep);
        if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    });
    connect(balanceBox_, &rt::ComboBox::chosen, this, [this](int i) { chooseBalance(i); });
    connect(dateBox_, &rt::DateBox::changed, this, [this](const rt::DateTime& d) { changeDate(d); });
    connect(issueButton_, &QPushButton::clicked, this, [this] { issueDocument(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { printDocument(0); });
    connect(settingsButton_, &QPushButton::clicked, this, [this] { openPrintSettings(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveDocument(); });
}

void FinanceDocWindow::openForm() {
    const std::string ini = rt::dataRoot() + "\\" + module_->iniName + ".ini";
    // Without an entry in the settings file the default 真 applies, so numbering starts out
    // automatic.
    const bool automatic = common::readIniKey(ini, module_->settingsPassword, "单据编号", "商品单据", "真") == "真";
    common::KitText switchText;
    switchText.colour = {0xFFFFFF, 254};   // on the dark skin
    switchId_ = kit_->createRoundItem("autoNumberSwitch", automatic ? kAutoCaption : kManualCaption,
                                      {632, 80, 152, 16}, automatic, switchText);
    numberBox_->setReadOnly(automatic);
    kit_->setClickCallback([this](int id, int, common::KitKind kind) {
        if (kind == common::KitKind::Round && id == switchId_ && kit_->checked(id)) kit_->setCaption(id, kAutoCaption);
    });

    // The currency whose ratio is exactly 1 names the amounts.
    const auto names = splitAt(common::readIniKey(ini, module_->settingsPassword, "金额控制", "货币名称", "元"), '|');
    const auto ratios = splitAt(common::readIniKey(ini, module_->settingsPassword, "金额控制", "货币比例", "1"), '|');
    // An entry that is present but empty splits into one empty name, which would leave the amounts
    // without a unit.
    if (names.size() == 1 && names[0].empty()) {
        unitLabel_->setText("元");
    } else {
        // Names and ratios are paired by position: names "美元|元" with ratios "7|1" match at index 1
        // and give 元. The ratio is compared as text, so "1.0" does not match; without a match the
        // label keeps the 元 it was built with.
        for (size_t i = 0; i < names.size(); ++i)
            if (i < ratios.size() && ratios[i] == "1") {
                unitLabel_->setText(QString::fromStdString(names[i]));
                break;
            }
    }

    setDocBox(preparerBox_, module_->operatorName);
    const rt::DateTime today = rt::today();
    dateBox_->setValue(today);
    // Called directly, so the three date boxes are filled whether or not setting the picker
    // reports a change.
    changeDate(today);

    // Only a notice: the window still opens and goes on to load its lists.
    if (!rt::exists(module_->storePath())) rt::messageBox(kNoStoreMessage);
    std::string unread;
    fill(handlerBox_, loadHandlerNames(*module_, &unread));
    handlerBox_->setCurrent(-1);
    handlerBox_->setText("");
    lists_ = loadFinancePartyLists(*module_);
    // The lists only offer names; a damaged table behind one is said once, as the window opens.
    if (unread.empty()) unread = lists_.error;
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));

    // The type the form shows on opening is the type it works with: chosen as a pick chooses it,
    // so its panels, captions, word and party list are there without picking it again.
    const auto& types = financeDocTypeItems();
    const auto first = std::find(types.begin(), types.end(), typeBox_->text());
    if (first != types.end()) {
        const int index = static_cast<int>(first - types.begin());
        typeBox_->setCurrent(index);
        chooseType(index);
    }
}

// Read from the switch at each call, so a click on it counts from the next 开单 on.
bool FinanceDocWindow::autoNumbering() const { return kit_->checked(switchId_); }

std::string FinanceDocWindow::docTablePath() const { return module_->docTablePath(docBoxText(yearBox_)); }

void FinanceDocWindow::changeDate(const rt::DateTime& d) {
    // A null date changes nothing; the boxes keep the last real one.
    if (d.isNull()) return;
    setDocBox(yearBox_, std::to_string(d.year));
    setDocBox(monthBox_, std::to_string(d.month));
    setDocBox(dayBox_, std::to_string(d.day));
}

// Works in a fixed order: ask about typed input, empty the form, apply the type's captions and
// panels, then refill the party list. openForm also calls this directly for the type shown at the
// start.
void FinanceDocWindow::chooseType(int index) {
    // The choice clears the form: figures and texts typed into it go only when the person lets them.
    if (typedTexts() != typedAtRest_ && !common::unsavedInputMayGo(*this, "换单据类别")) {
        // A refused change puts back the last accepted type. Signals are blocked meanwhile, so
        // restoring the box is not taken for another choice.
        const QSignalBlocker block(typeBox_);
        typeBox_->setCurrent(shownType_);
        typeBox_->setText(shownTypeText_);
        return;
    }
    module_->session.closeAll();
    // The hidden boxes are emptied with the visible ones: the party code, last document and
    // balance belong to the earlier choice and would otherwise be read into the next document.
    for (QLineEdit* b : {numberBox_, fundTextBox_, amountBox_, expenseBox_, runningBalanceBox_, remarkBox_,
                         lastDocBox_, lastBalanceBox_, categoryBox_, partyCodeBox_})
        b->clear();
    for (rt::ComboBox* b : {balanceBox_, partyBox_, expenseAccountBox_, handlerBox_}) {
        b->setCurrent(-1);
        b->setText("");
    }
    textBox_->clear();
    clearFundChoice();
    saveButton_->setEnabled(true);

    // An index that stands for no type ends here with the form already emptied; the remembered
    // type is not changed.
    const auto type = financeDocTypeAt(index);
    if (!type) {
        rt::messageBox(kChooseTypeMessage);
        return;
    }
    const FinanceDocTypeInfo& info = financeDocTypeInfo(*type);
    typeBox_->setText(info.name);
    // Recorded only for a valid type, after the question about typed input has been passed; this
    // is what a later refused change goes back to.
    shownType_ = index;
    shownTypeText_ = info.name;
    partyCaption_->setText(QString::fromUtf8(info.partyCaption));
    heading_->setText(QString::fromUtf8(info.heading));
    amountCaption_->setText(*type == FinanceDocType::LoanClaim ? "退回现金数" : "金额");
    setDocBox(categoryBox_, info.categoryWord);
    partyPanel_->show();
    // The bank accounts stay hidden until chooseFund sees the bank entry picked.
    bankPanel_->hide();
    const bool fund = *type == FinanceDocType::CustomerReceipt || *type == FinanceDocType::SupplierPayment;
    const bool claim = *type == FinanceDocType::LoanClaim;
    fundPanel_->setVisible(fund);
    expensePanel_->setVisible(claim);
    balancePanel_->setVisible(claim);
    if (claim) expenseAccountCaption_->setText("费用科目");

    const PartyChoices choices = partyChoicesFor(*module_, lists_, *type);
    if (!choices.error.empty()) common::showResult(common::RuleResult::failure(choices.error, common::NoticeIcon::Error));
    // Names are shown in the order of the choices, because chooseParty uses the picked row as an
    // index into the list behind them.
    fill(partyBox_, choices.names);
    partyBox_->setCurrent(-1);
    partyBox_->setText("");
    if (claim) {
        std::string unread;
        fill(expenseAccountBox_, expenseAccounts(*module_, &unread));
        if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
        expenseAccountBox_->setCurrent(-1);
        expenseAccountBox_->setText("");
    }
}

// Reached from a pick in the party box and from a search match. The row is an index into the full
// party list of the current type, not a position among the search matches.
void FinanceDocWindow::chooseParty(int row) {
    const auto type = financeDocTypeNamed(typeBox_->text());
    if (!type || row < 0) return;
    const PartyChoices choices = partyChoicesFor(*module_, lists_, *type);
    // The choices may come without a list behind them, and the row may lie past its end; either
    // way the pick loads nothing.
    if (!choices.list || row >= static_cast<int>(choices.list->size())) return;
    const auto chosen = loadChosenParty(*module_, *type, (*choices.list)[static_cast<size_t>(row)]);
    if (!chosen) return;
    setDocBox(partyCodeBox_, chosen->code);
    // For OtherIncome only the party code is taken; no earlier document or balance is carried
    // along.
    if (*type != FinanceDocType::OtherIncome) {
        setDocBox(lastDocBox_, chosen->lastDoc);
        setDocBox(lastBalanceBox_, chosen->balance);
    }
}

void FinanceDocWindow::chooseFund(int index) {
    setDocBox(fundTextBox_, fundBox_->itemText(index));
    // The box holds cash at 0 and bank at 1, so the bank panel shows for 1 and is hidden for 0 and
    // for no choice (-1).
    bankPanel_->setVisible(index > 0);
}

void FinanceDocWindow::clearFundChoice() {
    // The fund box shows what the form holds: with 资金科目框 emptied it shows no fund either, so
    // the next 开单 is not refused for a fund the box still seems to hold.
    fundTextBox_->clear();
    fundBox_->setCurrent(-1);
    bankPanel_->hide();
}

void FinanceDocWindow::chooseBalance(int index) {
    if (index < 0) {
        rt::messageBox(kChooseItemMessage);
        return;
    }
    balanceBox_->setText(balanceBox_->itemText(index));
    partyCaption_->setText("原借款人");
    expenseCaption_->setText("票据总额");
    partyPanel_->show();
    balancePanel_->show();
    // Index 0 is the refund entry, where cash comes back; index 1 is the pay-out entry, where cash
    // is handed to the borrower. The order must stay that of the items filled in buildControls.
    amountCaption_->setText(index == 0 ? "收回现金数" : "退给现金数");
}

void FinanceDocWindow::enterSearchMode() {
    matchList_->show();
    matchList_->raise();
    searchBox_->clear();
    searchBox_->show();
    partyBox_->hide();
    // Done last: hiding the party box while it has the focus makes Qt pass the focus on, so an
    // earlier call could be undone.
    searchBox_->setFocus();
}

// Also runs whenever the type or party list is about to open; outside search mode it changes
// nothing.
void FinanceDocWindow::leaveSearchMode() {
    matchList_->hide();
    searchBox_->hide();
    partyBox_->show();
}

void FinanceDocWindow::searchParty() {
    const std::string typed = docBoxText(searchBox_);
    // Emptying the box in enterSearchMode can also lead here through textChanged; an empty text
    // leaves the matches and the party code as they are.
    if (typed.empty()) return;
    matchList_->resize(matchList_->width(), 184);
    matchList_->show();
    matchList_->raise();
    matchList_->clear();
    // Once the search text changes, the code of the earlier party no longer fits; it stays empty
    // until a party is chosen again.
    partyCodeBox_->clear();
    const auto type = financeDocTypeNamed(typeBox_->text());
    if (!type) return;
    // Supplier payments search the suppliers; the other types search the customers.
    const PartyList& list = *type == FinanceDocType::SupplierPayment ? lists_.suppliers : lists_.customers;
    for (int row : searchParties(list, *type, typed)) {
        const int i = matchList_->add(list[static_cast<size_t>(row)].name);
        // Each match carries its row in the full list, because its position among the matches
        // differs from it. If rows 4 and 9 match, they stand at 0 and 1, and picking the second
        // passes 9 to chooseParty.
        matchList_->setItemData(i, std::to_string(row));
    }
}

void FinanceDocWindow::chooseMatch() {
    leaveSearchMode();
    const int i = matchList_->current();
    // Without a current match the party box comes back with its earlier text.
    if (i < 0) return;
    const std::string name = matchList_->itemText(i);
    if (name.empty()) return;
    partyBox_->setText(name);
    // Only searchParty fills this list, and it gives each item a row number, so stoi finds a
    // number to read. The party is loaded by this direct call, with the name already in the box.
    chooseParty(std::stoi(matchList_->itemData(i)));
}

// Takes one snapshot of the visible and hidden controls. Issuing, saving and the checks for
// unsaved input all read the form through it, so a new input has to be added here to reach them.
FinanceDocForm FinanceDocWindow::readForm() const {
    FinanceDocForm f;
    f.typeIndex = typeBox_->current();
    f.typeText = typeBox_->text();
    f.number = docBoxText(numberBox_);
    f.year = docBoxText(yearBox_);
    f.month = docBoxText(monthBox_);
    f.day = docBoxText(dayBox_);
    f.date = dateBox_->value();
    f.amount = docBoxText(amountBox_);
    f.expense = docBoxText(expenseBox_);
    f.lastDoc = docBoxText(lastDocBox_);
    f.lastBalance = docBoxText(lastBalanceBox_);
    f.partyName = partyBox_->text();
    f.partyCode = docBoxText(partyCodeBox_);
    f.fundIndex = fundBox_->current();
    f.fundText = docBoxText(fundTextBox_);
    f.bankAccount = bankBox_->text();
    f.expenseAccount = expenseAccountBox_->text();
    // An emptied text counts as no choice, even if the box still has a current item.
    f.balanceIndex = balanceBox_->text().empty() ? -1 : balanceBox_->current();
    f.handler = handlerBox_->text();
    f.preparer = docBoxText(preparerBox_);
    f.remark = docBoxText(remarkBox_);
    f.text = documentText(textBox_);
    f.runningBalance = docBoxText(runningBalanceBox_);
    return f;
}

// Puts back only these six fields; a change to another field of the form would not show in the
// window.
void FinanceDocWindow::writeForm(const FinanceDocForm& f) {
    setDocBox(numberBox_, f.number);
    setDocBox(partyCodeBox_, f.partyCode);
    setDocBox(lastDocBox_, f.lastDoc);
    setDocBox(lastBalanceBox_, f.lastBalance);
    setDocBox(runningBalanceBox_, f.runningBalance);
    // setPlainText resets the cursor and the undo history, so equal text is left alone. The
    // comparison goes through documentText so that both sides have "\r\n" line ends.
    if (documentText(textBox_) != f.text) textBox_->setPlainText(QString::fromStdString(f.text));
}

void FinanceDocWindow::issueDocument() {
    FinanceDocForm f = readForm();
    const common::RuleResult r = issueFinanceDoc(*module_, f, autoNumbering());
    // Written back whatever the result, and before the message, so the window already shows what
    // issuing left in the form.
    writeForm(f);
    common::showResult(r);
}

// Mode 1 sends the sheet to the printer; any other value opens the preview, as the 打印 button does
// with 0.
void FinanceDocWindow::printDocument(int mode) {
    // If the box names no type, as after a save has emptied it, the title and party label of the
    // last printing stay in use.
    if (const auto type = financeDocTypeNamed(typeBox_->text())) {
        printTitle_ = financeDocTypeInfo(*type).printTitle;
        printPartyLabel_ = financeDocTypeInfo(*type).printPartyLabel;
    }
    FinanceDocSheetInput in;
    in.unitName = module_->unitName;
    in.title = printTitle_;
    in.partyLabel = printPartyLabel_;
    in.party = partyBox_->text();
    in.year = docBoxText(yearBox_);
    in.month = docBoxText(monthBox_);
    in.day = docBoxText(dayBox_);
    in.number = docBoxText(numberBox_);
    in.text = documentText(textBox_);
    in.handler = handlerBox_->text();
    in.preparer = docBoxText(preparerBox_);
    in.remark = docBoxText(remarkBox_);
    in.payment = typeBox_->text() == financeDocTypeInfo(FinanceDocType::SupplierPayment).name;
    // Read at each printing, so changed print settings count from the next one on without
    // reopening the window.
    const FinanceDocPrintSettings settings = readFinanceDocPrintSettings(financePrintSettingsPath());
    const rt::ReportSheet sheet = buildFinanceDocSheet(in, settings);
    if (mode == 1)
        rt::printSink().printSheet(sheet, sheet.pageSettings().copies(), in.unitName + in.title);
    else
        rt::printSink().previewSheet(sheet, in.unitName + in.title);
}

void FinanceDocWindow::openPrintSettings() { financeDocSlots().printSettings(this); }

// One table for the whole program, created at the first call and returned by reference so that it
// can be filled. openPrintSettings calls through it, so the entry set there decides what the 打印设置
// button opens.
FinanceDocSlots& financeDocSlots() {
    static FinanceDocSlots table;
    return table;
}

void FinanceDocWindow::saveDocument() {
    const FinanceDocForm f = readForm();
    FinanceSaveOutcome out;
    {
        // The inner block ends the wait cursor before the result is shown.
        rt::WaitCursor wait;
        out = saveFinanceDocument(*module_, f);
    }
    common::showResult(out.result);
    // A save that did not go through leaves the form as it is, so the input can be corrected and
    // saved again.
    if (!out.saved) return;
    // Has to come before the clearing, because printDocument reads its texts from the controls.
    if (printsAtOnce(financePrintSettingsPath())) printDocument(1);
    clearFormAfterSave();
}

// Empties the type along with the rest, so the next document starts with choosing one. The date,
// the preparer and the text of the bank box are kept.
void FinanceDocWindow::clearFormAfterSave() {
    typeBox_->setCurrent(-1);
    typeBox_->setText("");
    for (QLineEdit* b : {categoryBox_, numberBox_, fundTextBox_, amountBox_, expenseBox_, runningBalanceBox_,
                         remarkBox_, lastDocBox_, lastBalanceBox_, partyCodeBox_})
        b->clear();
    for (rt::ComboBox* b : {balanceBox_, partyBox_, expenseAccountBox_, handlerBox_}) {
        b->setCurrent(-1);
        b->setText("");
    }
    textBox_->clear();
    clearFundChoice();
    // Both snapshots are taken after the clearing, so what is left in the form, such as the bank
    // account, does not count as unsaved input.
    textsAtRest_ = enteredTexts();
    typedAtRest_ = typedTexts();
    // No type is shown now; a refused type change would return the box to this empty state.
    shownType_ = -1;
    shownTypeText_.clear();
}

// Joins what a person enters or picks into one text for comparison. The number, the date and the
// preparer are left out, so a change in these alone does not count as unsaved input.
std::string FinanceDocWindow::enteredTexts() const {
    const FinanceDocForm f = readForm();
    std::string texts;
    for (const std::string* box : {&f.typeText, &f.amount, &f.expense, &f.partyName, &f.fundText, &f.bankAccount,
                                   &f.expenseAccount, &f.handler, &f.remark, &f.text})
        texts += *box + '\x1f';
    return texts + std::to_string(f.balanceIndex);
}

// Narrower than enteredTexts: only the two amounts, the remark and the document text make
// chooseType ask before it clears. Picked entries such as the party go without a question.
std::string FinanceDocWindow::typedTexts() const {
    const FinanceDocForm f = readForm();
    return f.amount + '\x1f' + f.expense + '\x1f' + f.remark + '\x1f' + f.text;
}

bool FinanceDocWindow::holdsUnsavedInput() const { return enteredTexts() != textsAtRest_; }

bool FinanceDocWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

// The window deletes itself when it closes, so the returned pointer is good only while it is open
// and the caller must not delete it.
FinanceDocWindow* openFinanceDocWindow(std::unique_ptr<FinanceDocModule> module, QWidget* host) {
    auto* window = new FinanceDocWindow(std::move(module));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(host, false);
    return window;
}

}  // namespace vouchers
