#pragma once
// The warehouse list: propose the next free code, add, rename and delete warehouses.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class Grid;
class ComboBox;
}

namespace goods {

struct GoodsModule;

class WarehouseWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit WarehouseWindow(GoodsModule& module, QWidget* parent = nullptr);

    void newWarehouse();
    void saveWarehouse();
    void modifyWarehouse();
    void deleteSelectedWarehouse();
    // Refills the grid from the warehouse table.
    void fillWarehouseGrid();
    // The three boxes differ from what the window last put in them.
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;
    bool queryClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setColumnShares(double third);
    void copyRowToBoxes(int row);
    std::vector<std::string> boxTexts() const;
    void noteBoxesAtRest();

    GoodsModule& module_;
    rt::Grid* grid_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    rt::ComboBox* keeperBox_ = nullptr;
    std::vector<std::string> boxesAtRest_;
};

}  // namespace goods
