#pragma once
// StockDetailText: the detail of a goods, or of one parameter combination, kept in the goods
// record's 图片 field. Six fields joined by "※" and one closing space: the picture path, the
// description beside the picture, the texts of the three pages, and the three page titles joined
// by "|" with a space after them. A stored text therefore ends with two spaces, which keeps an
// empty last title from being lost when the text is split. Nothing is escaped, so the separators
// are refused where they are typed (detailTextRefusal, cellTextRefusal).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace stock {

inline constexpr const char* kDetailFieldSeparator = "※";
inline constexpr const char* kDetailTitleSeparator = "|";
inline constexpr int kDetailPageCount = 3;

inline constexpr const char* kDetailSeparatorMessage = "图片路径和描述中不能含有“※”";
inline constexpr const char* kCellSeparatorMessage = "不能含有“&”或“!”，这两个字符用于分隔表格数据";

struct StockDetailText {
    std::string picturePath;
    // The description beside the picture, then the texts of pages 1 to 3.
    std::array<std::string, 4> texts;
    std::array<std::string, kDetailPageCount> titles{"描述1", "描述2", "描述3"};
};

// The text of a detail. Trailing blanks of the third title are dropped first: showing a text
// hands that title back with the two closing spaces, so without this every store would make it
// two spaces longer.
std::string detailTextOf(const StockDetailText& detail);

// What a stored text shows. Without exactly six "※" pieces there is no detail (nullopt). The
// titles are given only when field 6 splits into more than two pieces at "|"; they stand as
// stored, the third with its trailing spaces.
struct ShownDetail {
    std::string picturePath;
    std::array<std::string, 4> texts;
    std::optional<std::array<std::string, kDetailPageCount>> titles;
};
std::optional<ShownDetail> parseStockDetailText(const std::string& text);

// The refusal of a detail whose fields hold a separator: "※" anywhere, "|" in a title, and, when
// the detail is kept per combination inside a matrix cell, "&" and "!" as well.
std::optional<std::string> detailTextRefusal(const StockDetailText& detail, bool insideMatrixCell);
// The refusal of a text typed into a sheet cell kept in a matrix: "&" and "!".
std::optional<std::string> cellTextRefusal(const std::string& text);

// A picture is read only from a regular file of at most this size, so a device, a folder or a
// huge file named in a detail cannot stall or exhaust the window that shows it.
inline constexpr std::uintmax_t kMaxPictureBytes = 20u * 1024u * 1024u;
// The bytes of the picture file a detail names; nullopt when it is no regular file, is larger than
// kMaxPictureBytes or cannot be read.
std::optional<std::string> readDetailPicture(const std::string& path);

}  // namespace stock
