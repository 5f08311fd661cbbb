#pragma once
// Editing the lines of the goods detail window: which cells may be typed, the checks on a line's
// goods when an edit starts, the choices a column offers, what a finished edit recomputes (the
// colour and size choice of a matrix goods completes its line), the quantity wheel, the details
// text of a line and the save of the lines into the held bill.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bills/core/detail/detail_lines.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace bills {

inline constexpr const char* kIncompleteGoodsMessage = "本商品设置不完整，不能填表";
inline constexpr const char* kNoUnitMessage = "没有设置计量单位，不能继续操作";
inline constexpr const char* kNoKitContentMessage = "未设置套餐内容，不能填表";
inline constexpr const char* kSaveFailedMessage = "数据保存失败";
inline constexpr const char* kNoCellChosenMessage = "还没有选择颜色和尺码";

// Who may type a line's 单价 and 折扣, and in which of the two line grids.
struct LineEditRights {
    int group = 1, type = 0;
    bool priceEditable = false, discountEditable = false;
    bool canChangeDiscount = false;  // the operator holds 修改折扣
    bool billWindowGrid = false;     // the bill window's own grid, not the goods detail's
};
enum class CellLock { Keep, Locked, Unlocked };
// The lock the cursor cell of a column gets; Keep for the columns whose state stays.
CellLock cellLockFor(int column, const LineEditRights& rights);

// The columns that choose what a line moves: its colour and size name the stock cell (行, 列,
// 实际编号) and its unit the factor (换算) that makes 基本数量. Only the goods detail's edit
// rules re-derive those, from the goods' own rows, columns and units; the bill window's grid shows
// them and its double-click opens the goods detail to change them.
inline constexpr int kColumnsChosenInGoodsDetail[] = {kColColour, kColSize, kColUnit};
bool chosenInGoodsDetail(int column);

// The columns whose typed text must be a number in both line grids.
inline constexpr int kTypedNumberColumns[] = {kColQuantity, kColUnitPrice, kColDiscount};

// The checks on a line's goods when one of its cells starts to be edited: at most one notice;
// removeLine when the line cannot stay (no unit, a kit without composition).
struct LineCheck {
    common::RuleResult result;
    bool removeLine = false;
};
LineCheck checkLineGoods(const BillLine& line);

// The drop-down list of a column for the edit that starts. dropDown false: the column is free
// text. skip: the edit gets no list at all (a size that depends on a colour not yet chosen).
// The unit column of a goods with one unit sets that unit on the line at once.
struct CellChoices {
    std::vector<std::string> items;
    bool dropDown = false;
    bool skip = false;
};
CellChoices cellChoicesFor(BillLine& line, int column, const std::vector<std::pair<std::string, std::string>>& discounts,
                           bool salesBill);

// 1-based position of the text among the titles, 0 when absent.
int findChoice(const std::vector<std::string>& titles, const std::string& text);

// A colour typed over another: the size, its column number and the price wait for a new size.
void colourChanging(BillLine& line, const std::string& newText);

// What a finished edit of a column recomputes, then the line arithmetic. The line may be removed
// (a duplicate refused); LineBuild.row is -1 then. details gets the line's cell details when the
// colour and size choice changed them.
struct CellEditResult {
    LineBuild build;
    std::optional<std::string> details;
};
CellEditResult finishCellEdit(std::vector<BillLine>& lines, int index, int column, const DetailLineContext& context);

// ±1 on the quantity (no lower bound), then the line arithmetic.
common::RuleResult wheelQuantity(BillLine& line, int delta, const DetailLineContext& context);

// A line's details text: six items joined "※" (picture path, four texts, tab captions joined "|").
struct LineDetails {
    std::string picturePath;
    std::vector<std::string> texts;        // four
    std::vector<std::string> tabCaptions;  // three, or none
};
std::optional<LineDetails> parseLineDetails(const std::string& text);

// A details picture is read only from a regular file under the data folder of at most this size,
// so a path in a details text cannot reach elsewhere, name a device or stall the window.
inline constexpr std::uintmax_t kMaxDetailPictureBytes = 20u * 1024u * 1024u;
// The picture's bytes; nullopt when the file is not such a file or cannot be read.
std::optional<std::string> readDetailPicture(const std::string& path);

// Writes the line text into 内容 of the held bill with the number. Fails with "数据保存失败" when
// no held bill carries that number or the table cannot be written.
// The first colour-and-size line whose cell is not chosen yet (its colour or its size is empty),
// and the column that waits; index -1 when every line is complete. Such a line has no price and
// no stock cell, so it cannot go into the bill.
struct WaitingCell {
    int index = -1;
    int column = -1;
    common::RuleResult result;   // the warning that names the line
};
WaitingCell firstLineWithoutCell(const std::vector<BillLine>& lines);

common::RuleResult saveDetailLines(rt::TableSession& session, const std::string& heldBillTablePath,
                                   const std::string& password, const std::string& billNumber,
                                   const std::string& contentText);

}  // namespace bills
