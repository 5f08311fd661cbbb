/*
 * Shows the points rule in four boxes and saves it after a check. The constructor lays out the
 * boxes, fills them from the stored rule and remembers their texts; closing compares the boxes
 * with those texts, and a successful save remembers them anew.
 */
#include "partners/ui/points_rule_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "partners/core/points_rule.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/make_control.h"

namespace partners {

namespace {

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w = 40, int h = 20) {
    return rt::makeControl<QLabel>(parent, name, {x, y, w, h}, text);
}

}  // namespace

PointsRuleWindow::PointsRuleWindow(PartnersModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setCaption("积分设置");
    resize(380, 301);
    label(this, "分组框1", "销售金额换分公式", 8, 16, 360, 24)->setFrameShape(QFrame::StyledPanel);
    label(this, "标签1", "金额", 32, 48);
    boxes_[0] = rt::makeControl<QLineEdit>(this, "编辑框1", {32, 72, 104, 32});
    label(this, "标签4", "元", 144, 72);
    label(this, "标签3", "=", 176, 72);
    label(this, "标签2", "积分", 216, 48);
    boxes_[1] = rt::makeControl<QLineEdit>(this, "编辑框2", {216, 72, 104, 32});
    label(this, "标签5", "分", 328, 72);
    label(this, "分组框2", "积分抵扣金额公式", 8, 120, 360, 24)->setFrameShape(QFrame::StyledPanel);
    label(this, "标签9", "积分", 32, 152);
    // The lower line shows points on the left and money on the right, while the rule keeps money
    // before points; hence index 3 stands left of index 2.
    boxes_[3] = rt::makeControl<QLineEdit>(this, "编辑框4", {32, 176, 104, 32});
    label(this, "标签6", "分", 144, 176);
    label(this, "标签8", "=", 176, 176);
    label(this, "标签10", "金额", 216, 152);
    boxes_[2] = rt::makeControl<QLineEdit>(this, "编辑框3", {216, 176, 104, 32});
    label(this, "标签7", "元", 328, 176);
    connect(rt::makeControl<QPushButton>(this, "按钮1", {272, 232, 80, 32}, "保存"), &QPushButton::clicked, this,
            [this] { savePointsRule(); });

    // Without a stored rule the boxes stay empty, and that empty state is what later edits are
    // compared with.
    if (const auto rule = loadPointsRule(module_)) {
        const double values[4] = {rule->sales, rule->earned, rule->paidMoney, rule->paidPoints};
        for (int i = 0; i < 4; ++i) boxes_[i]->setText(QString::fromStdString(rt::numberText(values[i])));
    }
    // Must follow the filling above, or a freshly loaded rule would count as unsaved input.
    boxesAtRest_ = boxTexts();
}

std::vector<std::string> PointsRuleWindow::boxTexts() const {
    std::vector<std::string> texts;
    for (const QLineEdit* box : boxes_) texts.push_back(box->text().toStdString());
    return texts;
}

bool PointsRuleWindow::holdsUnsavedInput() const { return boxTexts() != boxesAtRest_; }

bool PointsRuleWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

void PointsRuleWindow::savePointsRule() {
    std::array<std::string, 4> texts;
    // The texts go in the order of boxes_, so the index of a refusal leads straight back to the
    // box at fault.
    for (int i = 0; i < 4; ++i) texts[i] = boxes_[i]->text().toStdString();
    if (auto refused = pointsRuleRefusal(texts)) {
        common::refuseEntry(refused->message, boxes_[refused->index]);
        return;
    }
    // The qualified name is needed because the member function of the same name hides the free
    // one. After a failed save the remembered texts stay as they were, so the input still counts
    // as unsaved.
    if (common::showResult(partners::savePointsRule(module_, texts))) boxesAtRest_ = boxTexts();
}

}  // namespace partners
