/*
 * Shows the commission schemes as a group of radio buttons and stores the chosen one at once. The
 * constructor builds the radios from the kSchemeRadios table and checks the one that matches the
 * stored scheme. A click then writes that entry's value, so there is no save step and no unsaved
 * state to ask about on closing.
 */
#include "commission/ui/commission_scheme_window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include "commission/core/scheme_choice.h"
#include "common/core/commission_scheme.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"

namespace commission {

namespace {
constexpr int kRadioTop = 28, kRadioStep = 34, kRadioWidth = 260, kRadioHeight = 26;
}  // namespace

CommissionSchemeWindow::CommissionSchemeWindow(CommissionModule& module, QWidget* parent)
    : rt::Window(parent), module_(module) {
    setObjectName("CommissionSchemeWindow");
    setCaption("提成方案管理");
    // Sized for four steps: 28 + 4 * 34 + 8 = 172 high, with radio i at 28 + 34 * i.
    auto* box = rt::makeControl<QGroupBox>(this, "编辑提成方案", {12, 12, kRadioWidth + 40, kRadioTop + 4 * kRadioStep + 8},
                                           "编辑提成方案");
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < kSchemeRadioCount; ++i) {
        radios_[i] = rt::makeControl<QRadioButton>(box, kSchemeRadios[i].caption,
                                                   {20, kRadioTop + i * kRadioStep, kRadioWidth, kRadioHeight},
                                                   kSchemeRadios[i].caption);
        // A radio takes clicks on its mark and caption only, so it is as wide as they are.
        radios_[i]->resize(radios_[i]->sizeHint().width(), kRadioHeight);
        group->addButton(radios_[i], i);
    }
    // Opening only shows the stored scheme; nothing is written until a radio is clicked.
    radios_[schemeRadioFor(common::readCommissionScheme(module_.context.commDataFolder).value)]->setChecked(true);
    // Connected to clicked, which Qt does not emit for setChecked, so selecting the stored scheme
    // above writes nothing.
    for (int i = 0; i < kSchemeRadioCount; ++i)
        connect(radios_[i], &QRadioButton::clicked, this, [this, i] { onRadioClicked(i); });
    setFixedSize(kRadioWidth + 64, kRadioTop + 4 * kRadioStep + 36);
    setStartPosition(2);
}

void CommissionSchemeWindow::onRadioClicked(int position) {
    // Only the radio that ends up checked may write its value.
    if (!radios_[position]->isChecked()) return;
    if (!common::writeCommissionScheme(module_.context.commDataFolder, kSchemeRadios[position].value))
        rt::messageBox("提成方案保存失败！", "提成方案管理", rt::kIconError);
}

void openCommissionSchemeWindow(CommissionModule& module, QWidget* owner) {
    CommissionSchemeWindow w(module);
    w.loadWindow(owner, true);
}

}  // namespace commission
