#pragma once
// A goods' 扩展方式: eight one-character items joined by "|" ("2|1|0|0|0|1|1|0"), item k at
// character 2k − 1 of the text. The text is read and written here only; every reader asks the
// named flags, so the goods editor, the stock sheets, the bills and the listings agree on what a
// stored text means.

#include <string>
#include <string_view>

namespace goods {

struct ExtensionFlags {
    // Item 1, 数量: "0" when the goods keeps one figure of stock, any other item when it keeps its
    // stock per parameter cell (the goods editor writes "2", older data "1"). Under "2" the column
    // titles differ from row to row and stand in the goods' 内容; under "1" they are the second
    // half of its 表头.
    bool quantityPerCell = false;
    bool titlesPerRow = false;
    // Item 1 is one of "0", "1" and "2" (a blank item counting as "0"); not so in an empty text.
    bool quantityItemKnown = false;
    // Items 2 to 5, 金额 价格 货号 描述: "1" when the goods keeps its amounts, its price, its item
    // number (总条码) and its detail (图片) per cell, else once for the goods.
    bool amountPerCell = false, pricePerCell = false, itemNumberPerCell = false, detailPerCell = false;
    bool unitList = false;      // item 6: two or more units, 单位 holds a unit list
    bool discontinued = false;  // item 7: 停售, not offered on sales bills
    bool kit = false;           // item 8: 套件, its 合计数量 holds the kit's composition
    // How many "|" items the stored text has (0 for an empty text): the stock lists show the stock
    // of a goods only when its text has the eight items it is written with.
    int items = 0;

    // The flags of a stored text. Each item is read without its blanks; a missing item counts as "0".
    static ExtensionFlags of(std::string_view text);
    // The stored text, eight items.
    std::string text() const;
    // Item 1 as the text holds it: "0", "1" or "2".
    const char* quantityItem() const { return !quantityPerCell ? "0" : titlesPerRow ? "2" : "1"; }

    bool hasAllItems() const { return items == kItems; }
    // Item 1 is "0": one figure; item 1 is "1": per cell, the column titles in 表头.
    bool onePerGoods() const { return quantityItemKnown && !quantityPerCell; }
    bool titlesShared() const { return quantityItemKnown && quantityPerCell && !titlesPerRow; }
    // The editor's five managed columns 数量 金额 价格 货号 描述 by index 0 … 4; 数量 set on is "2".
    bool managed(int column) const;
    void setManaged(int column, bool on);

    static constexpr int kItems = 8, kManagedColumns = 5;
    friend bool operator==(const ExtensionFlags&, const ExtensionFlags&) = default;
};

}  // namespace goods
