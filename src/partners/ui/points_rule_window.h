#pragma once
// The points rule: money into points and points back into money.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace partners {

struct PartnersModule;

class PointsRuleWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit PointsRuleWindow(PartnersModule& module, QWidget* parent = nullptr);

    void savePointsRule();
    // The four boxes differ from the rule loaded or last saved.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    PartnersModule& module_;
    // 编辑框1 … 编辑框4: the rule's fields 1 to 4.
    QLineEdit* boxes_[4] = {};
    std::vector<std::string> boxesAtRest_;
    std::vector<std::string> boxTexts() const;
};

}  // namespace partners
