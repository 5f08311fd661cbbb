#pragma once
// "商品导入": an existing goods serves as a template. In copy mode (from the goods editor) it makes
// one copy or one copy per chosen brand; in detail mode (from the stock windows) it hands the
// source's description, or that of one parameter value, to the stock window.

#include <functional>
#include <string>

#include "goods/core/goods_copy_rules.h"
#include "goods/core/goods_module_state.h"
#include "goods/goods_windows.h"
#include "runtime/ui/window.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace rt {
class CheckedListBox;
class ComboBox;
class Grid;
class Tree;
}

namespace goods {

class GoodsEditWindow;
class GoodsNavigatorWindow;

class GoodsCopyWindow : public rt::Window {
    Q_OBJECT
public:
    // Where a detail import goes: (target sheet, text). The stock window that opens detail mode
    // hands it in.
    using DetailImport = std::function<void(int, const std::string&)>;

    // Copy mode runs over the editor and navigator; detail mode serves target sheet 1 or 2.
    enum Mode : int { kCopyMode = 0, kDetailMode = 1 };
    GoodsCopyWindow(GoodsModule& module, GoodsEditWindow* editor, GoodsNavigatorWindow* navigator,
                    int detailMode = kCopyMode, int targetSheet = 1, DetailImport onDetailImport = {});

    // The stock area's receiver of detail imports (goods::detailImportSlot), filled at start-up;
    // openGoodsDetailImport hands it the stock window that asked.
    static DetailImportSlot& detailImportSlot();

    void findSourceGoods();
    void pickSourceGoodsFromGrid();
    void listCategoryGoods();
    void onParam1Chosen();
    void copySingleGoods();
    void copyGoodsPerBrand();
    void importDetailIntoSheet();

private:
    using Source = CopySource;
    void takeSource(const Source& source);
    void refreshNavigatorAndShowLast();

    GoodsModule& module_;
    DetailImport onDetailImport_;
    GoodsEditWindow* editor_ = nullptr;
    GoodsNavigatorWindow* navigator_ = nullptr;
    int detailMode_ = 0, targetSheet_ = 1;
    Source detail_;  // the source as detail mode keeps it (content, flags, description)

    QLineEdit *findBox_ = nullptr, *codeBox_ = nullptr, *nameBox_ = nullptr, *newNameBox_ = nullptr;
    QLineEdit *detailCodeBox_ = nullptr, *detailNameBox_ = nullptr;
    rt::Tree* categoryTree_ = nullptr;
    rt::Tree* brandTree_ = nullptr;
    rt::Grid* goodsGrid_ = nullptr;
    rt::CheckedListBox* brands_ = nullptr;
    rt::ComboBox *param1_ = nullptr, *param2_ = nullptr;
    QFrame *copyPanel_ = nullptr, *brandPanel_ = nullptr, *detailPanel_ = nullptr;
    QPushButton* toggleButton_ = nullptr;
};

}  // namespace goods
