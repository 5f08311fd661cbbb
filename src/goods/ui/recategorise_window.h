#pragma once
// "调整商品分类": lists the goods of a category, moves the ticked ones to another leaf category, and
// finds and repairs goods whose category is not a leaf of the tree.

#include <string>

#include "goods/core/goods_module_state.h"
#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class Grid;
class StatusBar;
class Timer;
class Tree;
}

namespace goods {

class GoodsNavigatorWindow;

class RecategoriseWindow : public rt::Window {
    Q_OBJECT
public:
    explicit RecategoriseWindow(GoodsModule& module, GoodsNavigatorWindow* navigator = nullptr);

    void loadCategoryGoods(int cause);
    void setAllChecks(bool on);
    void executeRecategorise();
    void checkCategoryErrors();
    void repairCategoryErrors();
    // What closing does after a change: the navigator drops its category choice and its list.
    void finishClosing();

    bool goodsChanged() const { return goodsChanged_; }

protected:
    bool queryClose() override;

private:
    void showGoodsRows(const std::vector<std::pair<std::string, std::string>>& rows);
    bool targetChosen();

    GoodsModule& module_;
    GoodsNavigatorWindow* navigator_ = nullptr;
    rt::Tree* left_ = nullptr;
    rt::Tree* right_ = nullptr;
    rt::Grid* grid_ = nullptr;
    rt::StatusBar* status_ = nullptr;
    rt::Timer* timer_ = nullptr;
    QPushButton* repairButton_ = nullptr;
    QPushButton* executeButton_ = nullptr;
    std::string sourcePath_;
    bool listShowsCategory_ = false;  // the grid holds the category's goods, not an error list
    bool goodsChanged_ = false;
    bool finished_ = false;
};

void openRecategoriseWindow(GoodsModule& module, GoodsNavigatorWindow* navigator);

}  // namespace goods
