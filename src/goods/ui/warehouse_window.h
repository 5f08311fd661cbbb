#pragma once
// The warehouse list: propose the next free code, add, rename and delete warehouses.

#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class Grid;
class ComboBox;
}

namespace goods {

struct GoodsModule;

class WarehouseWindow : public rt::Window {
    Q_OBJECT
public:
    explicit WarehouseWindow(GoodsModule& module, QWidget* parent = nullptr);

    void newWarehouse();
    void saveWarehouse();
    void modifyWarehouse();
    void deleteSelectedWarehouse();
    // Refills the grid from the warehouse table.
    void fillWarehouseGrid();

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setColumnShares(double third);
    void copyRowToBoxes(int row);

    GoodsModule& module_;
    rt::Grid* grid_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    rt::ComboBox* keeperBox_ = nullptr;
};

}  // namespace goods
