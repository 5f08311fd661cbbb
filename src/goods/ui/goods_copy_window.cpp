/*
 * Finds a goods to serve as a source, by code or by category, and either appends copies of it or
 * passes its description text to a callback. The constructor builds a panel for each mode, hides
 * the one not in use and connects the controls. Both ways of picking a source end in takeSource,
 * which fills the boxes that the copy and import methods read later. Copying keeps a fixed order:
 * prepare the record, settle codes and names, append, then refresh the navigator and the editor.
 */
#include "goods/ui/goods_copy_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "common/core/tree_table.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "goods/ui/goods_edit_window.h"
#include "goods/ui/goods_navigator_window.h"
#include "goods/core/extension_flags.h"
#include "goods/core/goods_records.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/controls.h"

namespace goods {

namespace {

constexpr int kGridColumns = 17;
// Positions of a source's fields in the grid. listCategoryGoods writes them and
// pickSourceGoodsFromGrid reads them back, so both must keep to the same columns.
constexpr int kColCode = 2, kColName = 3, kColFlags = 7, kColPicture = 13, kColHeader = 15, kColContent = 16;

using rt::setTextOf;
using rt::textOf;

// Items are separated by "!", so "S!M!L" gives three entries. The old entries go first even when
// the text is empty, so nothing of an earlier source stays in the list.
void fillComboFromRow(const std::string& text, rt::ComboBox& combo) {
    combo.clearItems();
    if (text.empty()) return;
    for (const std::string& item : common::splitItems(text, "!")) combo.add(item);
}

}  // namespace

// The editor and the navigator may be null; the methods that use them check first, and detail mode
// gets along without them.
GoodsCopyWindow::GoodsCopyWindow(GoodsModule& module, GoodsEditWindow* editor, GoodsNavigatorWindow* navigator,
                                 int detailMode, int targetSheet, DetailImport onDetailImport)
    : rt::Window(nullptr), module_(module), onDetailImport_(std::move(onDetailImport)), editor_(editor),
      navigator_(navigator), detailMode_(detailMode), targetSheet_(targetSheet) {
    setCaption("商品导入");
    resize(720, 460);
    rt::makeControl<QLabel>(this, "透明标签1", {}, "手工查找导入商品")->move(8, 8);
    rt::makeControl<QLabel>(this, "标签2", {}, "商品编号：")->move(8, 34);
    findBox_ = rt::makeControl<QLineEdit>(this, "编号查找框", {80, 32, 120, 22});
    auto* find = rt::makeControl<QPushButton>(this, "按钮1", {206, 32, 50, 22}, "查找");
    rt::makeControl<QLabel>(this, "透明标签2", {}, "分类查找导入商品")->move(8, 62);
    categoryTree_ = rt::makeControl<rt::Tree>(this, "导入分类框", {8, 82, 180, 370});
    goodsGrid_ = rt::makeControl<rt::Grid>(this, "导入商品表", {194, 82, 250, 370});
    goodsGrid_->setEditable(false);

    copyPanel_ = rt::makeControl<QFrame>(this, "外形框1", {452, 8, 260, 444});
    copyPanel_->setFrameShape(QFrame::Box);
    rt::makeControl<QLabel>(copyPanel_, "标签1", {}, "导入商品信息")->move(8, 6);
    rt::makeControl<QLabel>(copyPanel_, "标签3", {}, "商品编号")->move(8, 32);
    // The "*" marks a box that no source has filled yet. copySingleGoods and copyGoodsPerBrand
    // test for it as well as for an empty box.
    codeBox_ = rt::makeControl<QLineEdit>(copyPanel_, "编号框", {80, 30, 170, 22}, "*");
    rt::makeControl<QLabel>(copyPanel_, "标签4", {}, "商品名称")->move(8, 60);
    nameBox_ = rt::makeControl<QLineEdit>(copyPanel_, "名称框", {80, 58, 170, 22}, "*");
    rt::makeControl<QLabel>(copyPanel_, "标签5", {}, "填写被导入商品名称")->move(8, 88);
    newNameBox_ = rt::makeControl<QLineEdit>(copyPanel_, "新建名称框", {8, 108, 242, 22});
    auto* single = rt::makeControl<QPushButton>(copyPanel_, "按钮2", {8, 136, 80, 22}, "单条导入");
    auto* batch = rt::makeControl<QPushButton>(copyPanel_, "按钮3", {96, 136, 80, 22}, "批量导入");

    brandPanel_ = rt::makeControl<QFrame>(copyPanel_, "外形框2", {8, 164, 244, 272});
    brandPanel_->setFrameShape(QFrame::Box);
    rt::makeControl<QLabel>(brandPanel_, "标签6", {}, "请选择商品的名称")->move(4, 4);
    brandTree_ = rt::makeControl<rt::Tree>(brandPanel_, "品牌选择表", {4, 24, 116, 214});
    brands_ = rt::makeControl<rt::CheckedListBox>(brandPanel_, "品牌框", {124, 24, 116, 214});
    auto* removeChecked = rt::makeControl<QPushButton>(brandPanel_, "按钮6", {4, 244, 60, 22}, "删除选中");
    toggleButton_ = rt::makeControl<QPushButton>(brandPanel_, "按钮7", {68, 244, 60, 22}, "全部选中");
    auto* start = rt::makeControl<QPushButton>(brandPanel_, "按钮5", {132, 244, 60, 22}, "开始导入");
    auto* close = rt::makeControl<QPushButton>(brandPanel_, "按钮4", {218, 2, 22, 22}, "×");
    brandPanel_->hide();

    // Both panels take the same rectangle, so one of them has to be hidden.
    detailPanel_ = rt::makeControl<QFrame>(this, "外形框3", {452, 8, 260, 444});
    detailPanel_->setFrameShape(QFrame::Box);
    rt::makeControl<QLabel>(detailPanel_, "标签11", {}, "商品编号")->move(8, 32);
    detailCodeBox_ = rt::makeControl<QLineEdit>(detailPanel_, "编号框1", {80, 30, 170, 22}, "*");
    rt::makeControl<QLabel>(detailPanel_, "标签10", {}, "商品名称")->move(8, 60);
    detailNameBox_ = rt::makeControl<QLineEdit>(detailPanel_, "名称框1", {80, 58, 170, 22}, "*");
    rt::makeControl<QLabel>(detailPanel_, "标签8", {}, "参数1")->move(8, 90);
    param1_ = rt::makeControl<rt::ComboBox>(detailPanel_, "组合框1", {80, 88, 170, 22});
    rt::makeControl<QLabel>(detailPanel_, "标签7", {}, "参数2")->move(8, 120);
    param2_ = rt::makeControl<rt::ComboBox>(detailPanel_, "组合框2", {80, 118, 170, 22});
    auto* import = rt::makeControl<QPushButton>(detailPanel_, "按钮8", {8, 150, 80, 22}, "导入");
    (detailMode_ == kDetailMode ? copyPanel_ : detailPanel_)->hide();

    connect(find, &QPushButton::clicked, this, [this] { findSourceGoods(); });
    connect(goodsGrid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { pickSourceGoodsFromGrid(); });
    // Selection by keyboard is ignored, so moving through the tree with the arrow keys does not
    // reload the grid at each step. Otherwise a category with children opens, and a leaf lists its
    // goods.
    connect(categoryTree_, &rt::Tree::selectionChangedBy, this, [this](int item, int cause) {
        if (cause == rt::Tree::ByKeyboard || item < 0) return;
        if (categoryTree_->hasChildren(item)) categoryTree_->expandItem(item);
        else listCategoryGoods();
    });
    connect(param1_, &rt::ComboBox::chosen, this, [this](int) { onParam1Chosen(); });
    connect(single, &QPushButton::clicked, this, [this] { copySingleGoods(); });
    connect(batch, &QPushButton::clicked, this, [this] {
        if (textOf(codeBox_).empty()) rt::messageBox("没有指定导入商品", "", rt::kIconInformation);
        else brandPanel_->show();
    });
    connect(close, &QPushButton::clicked, brandPanel_, &QWidget::hide);
    connect(brandTree_, &rt::Tree::doubleClickedAt, this, [this](int item) {
        if (item >= 0) brands_->add(brandTree_->title(item));
    });
    connect(removeChecked, &QPushButton::clicked, this, [this] { brands_->removeChecked(); });
    connect(toggleButton_, &QPushButton::clicked, this, [this] {
        // The caption doubles as the state: 全部选中 means that this click ticks everything and turns
        // the caption to 全部取消, and the next click reverses both.
        const bool all = toggleButton_->text() == QStringLiteral("全部选中");
        brands_->checkAll(all);
        toggleButton_->setText(all ? QStringLiteral("全部取消") : QStringLiteral("全部选中"));
    });
    connect(start, &QPushButton::clicked, this, [this] { copyGoodsPerBrand(); });
    connect(import, &QPushButton::clicked, this, [this] { importDetailIntoSheet(); });

    common::loadTreeFromTable(module_.session, *categoryTree_, module_.state.categoryTablePath);
    common::loadTreeFromTable(module_.session, *brandTree_, module_.state.publicParamTablePath);
    goodsGrid_->setColCount(kGridColumns);
    goodsGrid_->setRowCount(1);
    goodsGrid_->setText(0, kColCode, "编号");
    goodsGrid_->setText(0, kColName, "名称");
    // Zero width hides a column but keeps its text, so a double click can rebuild the whole source
    // from its row without another lookup.
    for (int c = 0; c < kGridColumns; ++c)
        if (c != kColCode && c != kColName) goodsGrid_->setColumnWidth(c, 0);
}

// The common end of both searches. Copy mode shows the code and name and reads the record again by
// code when it copies; detail mode also sets up the two parameter lists.
void GoodsCopyWindow::takeSource(const Source& src) {
    if (detailMode_ != kDetailMode) {
        setTextOf(codeBox_, src.code);
        setTextOf(nameBox_, src.name);
        return;
    }
    setTextOf(detailCodeBox_, src.code);
    setTextOf(detailNameBox_, src.name);
    // In a header such as "红!蓝&S!M", item 1 is "红!蓝" and fills the first list, while item 2 is
    // "S!M".
    fillComboFromRow(common::splitItem(src.header, 1, "&"), *param1_);
    // A later pick replaces everything an earlier one left, so an import never mixes two goods.
    param2_->clearItems();
    // The last three texts start out empty. The flags then decide whether the second list is
    // filled now from the header, or later by onParam1Chosen from the content.
    detail_ = Source{src.code, src.name, src.flags, "", "", ""};
    const ExtensionFlags flags = ExtensionFlags::of(src.flags);
    if (flags.titlesShared()) {
        fillComboFromRow(common::splitItem(src.header, 2, "&"), *param2_);
    } else if (!flags.onePerGoods()) {
        // Here the second list depends on the first: the content has one "&"-part for each entry
        // of param1_, so it is kept until an entry is chosen.
        detail_.content = src.content;
        detail_.picture = src.picture;
    }
}

void GoodsCopyWindow::findSourceGoods() {
    const std::optional<Source> source = findCopySource(module_, textOf(findBox_));
    if (!source) {
        rt::messageBox("商品不存在！", "", rt::kIconError);
        return;
    }
    takeSource(*source);
}

void GoodsCopyWindow::pickSourceGoodsFromGrid() {
    const int r = goodsGrid_->cursorRow();
    // Row 0 holds the column titles and a negative row means no cursor, so neither names a goods.
    if (r < 1) return;
    // The texts must follow the field order of CopySource. All of them are strings, so two swapped
    // columns would still compile.
    takeSource({goodsGrid_->text(r, kColCode), goodsGrid_->text(r, kColName), goodsGrid_->text(r, kColFlags),
                goodsGrid_->text(r, kColPicture), goodsGrid_->text(r, kColHeader), goodsGrid_->text(r, kColContent)});
}

void GoodsCopyWindow::listCategoryGoods() {
    const std::string path = common::treeItemPath(*categoryTree_, categoryTree_->current());
    goodsGrid_->setRowCount(1);
    for (const Source& g : copySourcesIn(module_, path)) {
        const int row = goodsGrid_->appendRow();
        goodsGrid_->setText(row, kColCode, g.code);
        goodsGrid_->setText(row, kColName, g.name);
        goodsGrid_->setText(row, kColFlags, g.flags);
        goodsGrid_->setText(row, kColPicture, g.picture);
        goodsGrid_->setText(row, kColHeader, g.header);
        goodsGrid_->setText(row, kColContent, g.content);
    }
    categoryTree_->setFocus();
}

// Offers the titles that belong to the chosen first parameter. With the content "S!M&L&XL" and
// three entries in param1_, entry 0 offers S and M, and entry 2 offers XL.
void GoodsCopyWindow::onParam1Chosen() {
    if (ExtensionFlags::of(detail_.flags).onePerGoods()) return;
    param2_->clearItems();
    param2_->setText("");
    const std::vector<std::string> rows = common::splitItems(detail_.content, "&");
    const int i = param1_->current();
    // The size test keeps rows[i] in range: i is below param1_->count(), and the content must have
    // at least that many rows. Shorter content leaves the second list empty.
    if (i >= 0 && static_cast<int>(rows.size()) >= param1_->count()) fillComboFromRow(rows[i], *param2_);
}

void GoodsCopyWindow::refreshNavigatorAndShowLast() {
    if (!navigator_) return;
    navigator_->showCategoryGoods(1);
    rt::Grid* nav = navigator_->goodsGrid();
    // Rows 0 and 1 are titles, so more than two rows means there is a goods to go to. The cursor
    // must move before showGoods, which loads whatever the cursor is on.
    if (nav->rowCount() > 2) nav->setCursor(nav->rowCount() - 1, 0);
    if (editor_) editor_->showGoods();
}

void GoodsCopyWindow::copySingleGoods() {
    if (textOf(codeBox_).empty() || textOf(codeBox_) == "*") {
        rt::messageBox("没有指定导入商品", "", rt::kIconInformation);
        return;
    }
    if (textOf(newNameBox_).empty()) {
        rt::messageBox("没有指定导入商品的名称", "", rt::kIconInformation);
        return;
    }
    if (!editor_) return;
    // The copy's category and code come from the editor's form, where the import button had
    // newGoodsEntry prepare them before this window opened. The code box of this window names the
    // source.
    const std::string category = editor_->categoryText(), code = editor_->codeText();
    PreparedCopy copy;
    if (!common::showResult(prepareGoodsCopy(module_, textOf(codeBox_), category, copy))) return;
    const std::string name = textOf(newNameBox_);
    // The pinyin initials of the new name become the copy's shortcut. The batch path sends its
    // list of targets through the same call.
    if (!common::showResult(appendGoodsCopies(module_, copy, {{code, name, pinyinInitials(name)}}, category)))
        return;
    refreshNavigatorAndShowLast();
}

void GoodsCopyWindow::copyGoodsPerBrand() {
    if (!navigator_) return;
    if (textOf(codeBox_).empty() || textOf(codeBox_) == "*") {
        rt::messageBox("没有指定导入商品", "", rt::kIconInformation);
        return;
    }
    rt::Tree* navTree = navigator_->categoryTree();
    const int item = navTree->current();
    const std::string target = item < 0 ? std::string() : common::treeItemPath(*navTree, item);
    PreparedCopy copy;
    if (!common::showResult(prepareGoodsCopy(module_, textOf(codeBox_), target, copy))) return;
    const std::vector<int> checked = brands_->checkedIndexes();
    // The codes are worked out before anything is appended, one for each ticked name, starting
    // from the next code of the category.
    const std::vector<std::string> codes =
        batchGoodsCodes(module_, nextGoodsCodeInCategory(module_, copy), static_cast<int>(checked.size()));
    std::vector<CopyTarget> targets;
    // Stopping at the shorter of the two lists keeps a copy from being made without a code.
    for (size_t j = 0; j < checked.size() && j < codes.size(); ++j) {
        // A ticked "A" under the category "鞋" gives the goods name "A鞋".
        const std::string name = brands_->itemText(checked[j]) + navTree->title(item);
        targets.push_back({codes[j], name, pinyinInitials(name)});
    }
    // Copies go where their names and codes say: the navigator's category.
    if (!common::showResult(appendGoodsCopies(module_, copy, targets, target))) return;
    refreshNavigatorAndShowLast();
}

DetailImportSlot& GoodsCopyWindow::detailImportSlot() {
    // A function-local static is created on the first call, so start-up code can fill the slot
    // whatever the order in which globals are set up, and later callers get the same one.
    static DetailImportSlot slot{"goods::detailImportSlot()"};
    return slot;
}

void GoodsCopyWindow::importDetailIntoSheet() {
    std::string text;
    if (targetSheet_ == 1) {
        const int r = goodsGrid_->cursorRow();
        if (r < 1) return;
        // Sheet 1 takes the description text whole, from the hidden picture column of the cursor
        // row.
        text = goodsGrid_->text(r, kColPicture);
    } else {
        const int p = param1_->current(), v = param2_->current();
        if (p < 0 || v < 0) return;
        // The text is a matrix with "&" between rows and "!" between cells. One row and one column
        // more than the lists have entries are asked for: 3 and 2 entries give 4 rows of 3, so the
        // chosen indexes, at most 2 and 1, stay inside.
        const common::TextGrid cells =
            common::textToGrid2D(detail_.picture, "&", "!", param1_->count() + 1, param2_->count() + 1);
        text = cells[static_cast<size_t>(p)][static_cast<size_t>(v)];
    }
    // The callback is empty by default; the window then closes without handing anything on.
    if (onDetailImport_) onDetailImport_(targetSheet_, text);
    close();
}

}  // namespace goods
