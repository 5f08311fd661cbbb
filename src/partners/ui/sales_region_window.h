#pragma once
// The sales regions: add, rename and delete, keeping the goods' commission lists in step.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class Grid;
}

namespace partners {

struct PartnersModule;

inline constexpr const char* kSalesRegionCaption = "销售区域设置";

class SalesRegionWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit SalesRegionWindow(PartnersModule& module, QWidget* parent = nullptr);

    // 新建: empty boxes, the next free code, the focus in the name box.
    void newRegion();
    void saveRegion();
    void modifyRegion();
    void deleteRegion();
    void fillRegionGrid();

    // The two boxes differ from what the window last put in them.
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;
    bool queryClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setColumnShares();

    PartnersModule& module_;
    rt::Grid* grid_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    std::vector<std::string> boxesAtRest_;  // what the window last put in the two boxes
    std::vector<std::string> boxTexts() const;
    void noteBoxesAtRest();
    bool preparing_ = false;  // inside newRegion, whose own focus change must not start it again
};

}  // namespace partners
