#pragma once
// The level-2 stock sheet "二级商品库存单表编辑": the stock of one goods in one warehouse, one row
// per combination of its two parameters, with the totals over all warehouses, and the detail
// panel that edits the picture and texts of a row. Opened modally over the stock navigator, or
// docked into the goods navigator or editor.

#include <QPointer>
#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "goods/goods_windows.h"
#include "runtime/ui/window.h"
#include "stock/core/stock_detail_text.h"
#include "stock/core/stock_sheet_document.h"
#include "stock/core/stock_sheet_layout.h"
#include "stock/ui/stock_sheet_request.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rt {
class Grid;
class ListBox;
class PictureBox;
class RichEdit;
class TabControl;
class Timer;
class ToolBar;
}

namespace stock {

inline constexpr const char* kStockSheetCaption = "二级商品库存单表编辑";

// Columns of the grid 单表.
enum SheetColumn : int {
    kFirstParamColumn = 0,
    kSecondParamColumn = 1,
    kQuantityColumn = 2,
    kAmountColumn = 3,
    kPriceColumn = 4,
    kItemCodeColumn = 5,
    kDetailButtonColumn = 6,
    kTotalQuantityColumn = 7,
    kTotalAmountColumn = 8,
    kOtherQuantityColumn = 9,
    kOtherAmountColumn = 10,
    kDetailColumn = 11,
    kAveragePriceColumn = 12,
    kSheetColumnCount = 13,
};
inline constexpr int kFirstSheetDataRow = 2;

class StockSheetWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    StockSheetWindow(goods::GoodsModule& module, StockSheetRequest request, QWidget* parent = nullptr);
    ~StockSheetWindow() override;

    rt::Grid* grid() const { return grid_; }
    const StockSheetRequest& request() const { return request_; }
    // The flags of the goods on the sheet; empty when no goods could be shown.
    const std::string& sheetFlags() const { return sheetFlags_; }
    // The document the sheet shows; none while no goods could be shown.
    const std::optional<StockSheetDocument>& document() const { return document_; }
    // Figures, codes or details typed, cleared or generated since the sheet was built or saved.
    bool holdsUnsavedInput() const override;

    // Shows another goods of the listing, discarding edits: what the goods editor calls on each
    // move, so the docked sheet never shows, or saves into, the goods the editor has left.
    void showStockGoods(const SheetGoods& goods);

    // Rebuilds the sheet for its goods and the chosen warehouse, discarding edits.
    void buildStockSheet();
    void reloadStockSheet();  // the same under the busy window
    void showPreviousStockGoods();
    void showNextStockGoods();
    void chooseSortOrder(bool swapped);
    void chooseWarehouse(int position);

    void saveStockSheet();
    void clearStockSheet();
    void generateItemCodes();
    void printStockSheet();
    void openPrintSettings();
    void toggleDockedSize();

    // The detail panel.
    void showStockDetailText(const std::string& text);
    // Writes the panel's detail text into the cursor row; false when it was refused (a separator
    // typed into a field) or there is no data row under the cursor.
    bool storeSheetDetailText();
    void showRowDetailPanel(int row);
    void addDetail();
    void openDetailPicture();
    void togglePictureSize();
    void importDetail();
    void openTitleSettings();
    // A detail text chosen in "商品导入" for the chosen combination: shown in the panel and stored.
    void takeImportedDetail(const std::string& text);

    // The goods editor moved to another goods: every sheet docked into owner, at any depth,
    // shows it.
    static void followOwnerGoods(QWidget* owner, const SheetGoods& goods);

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;
    // A close over unsaved input asks first (so does "×").
    bool queryClose() override;

private:
    bool docked() const { return request_.opener == SheetOpener::GoodsNavigator; }
    void buildControls();
    void buildDetailPanel();
    void setUpGrid();
    void fillWarehouseList();
    void readSortOrder();
    void layoutSheet();
    void alignPanelToGrid();
    void clearSheetGrid();
    void buildSingleRow(const goods::GoodsRecord& goods);
    void buildMatrix(const goods::GoodsRecord& goods);
    void buildTotalsRow(int row);
    // The width a parameter column gets: the layout's, or its caption's when that is wider.
    int captionedWidth(int column, int width) const;
    void fillColumn(int column, const std::vector<std::string>& cells);
    void mergeDataRows(int column, const std::string& text);
    void finishBuild();
    void updateAveragePrice();
    void afterCellEdited(int row, int column);
    // The goods under the source's cursor row; none on its header rows.
    std::optional<SheetGoods> sourceGoods() const;
    // Writes a text into a data cell of the grid and the document together.
    void setDataText(int row, int column, const std::string& text);
    void refreshSourceRow();
    StockDetailText panelDetail() const;
    bool beginBusy();
    void endBusy();
    int lastRow() const;
    void noteSheetAtRest();
    int dataRowCount() const;
    std::string settingsPath() const;
    std::string printTitle() const;

    goods::GoodsModule& module_;
    StockSheetRequest request_;
    QPointer<rt::Grid> source_;

    std::vector<std::string> sheetColumnWidths_, sheetDefaultWidths_;
    // The widths the grid shows between goods: the kept ones, or the defaults when docked.
    std::vector<std::string> shownWidths_;
    bool sheetWidthsChanged_ = false;
    bool sheetSwapped_ = false;
    std::string sheetFlags_;
    StockSheetLayout layout_;
    SheetGoods goods_;  // the goods the sheet is for
    std::optional<StockSheetDocument> document_;
    int shownRecord_ = 0;     // the work-table record on the sheet, 0 when none
    std::string shownCode_;   // its 商品编号
    std::string editStartText_;
    bool finished_ = false;
    SheetColumns columnsAtRest_;  // the document's columns as built or last saved

    rt::Grid* grid_ = nullptr;
    rt::ListBox* warehouses_ = nullptr;
    QLabel* warehouseLabel_ = nullptr;
    QFrame* sortFrame_ = nullptr;
    QRadioButton *sortOne_ = nullptr, *sortTwo_ = nullptr;
    QFrame *goodsBoxes_ = nullptr, *buttonBar_ = nullptr, *dockedBar_ = nullptr;
    QLineEdit *codeBox_ = nullptr, *nameBox_ = nullptr;
    QLabel* welcome_ = nullptr;
    rt::ToolBar* toolbar_ = nullptr;
    QPushButton* sizeButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    rt::Timer* timer_ = nullptr;

    QFrame* panel_ = nullptr;
    rt::PictureBox* picture_ = nullptr;
    QPushButton* pictureSizeButton_ = nullptr;
    QLineEdit* picturePathBox_ = nullptr;
    rt::RichEdit* texts_[4] = {};
    rt::TabControl* pages_ = nullptr;
    QLabel* unitLabel_ = nullptr;
};

// Puts the panel just right of the grid's last column (the sum of the column widths), keeping its
// top: where a sheet shows the detail of the row beside it.
void alignPanelToGrid(const rt::Grid& grid, QWidget& panel);

// Opener 1: modal over owner. Opener 2: docked into owner, not modal; a sheet already docked
// there is replaced.
void openStockSheet(goods::GoodsModule& module, const StockSheetRequest& request, QWidget* owner);

}  // namespace stock
