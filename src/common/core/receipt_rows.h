#pragma once
// Receipt rows for fixed-pitch printers: four columns padded to byte widths (a double-byte
// character takes two cells) and kept at even widths so the next column stays aligned.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace common {

using ReceiptTexts = std::array<std::string, 4>;
using ReceiptWidths = std::array<int, 4>;

// The most a column width or gap from a settings file pads: a receipt is a few dozen bytes wide,
// and a larger number would only fill the paper (or memory) with blanks.
inline constexpr int kMaxReceiptPad = 200;

// Half-width text padded to width (plus extra spaces), never cut, made even. Width and extra
// count from 0 to kMaxReceiptPad each.
std::string padReceiptColumn(std::string_view text, int width, int extra);
// Half-width text of exactly width bytes: padded, or cut at the last whole character.
std::string fitReceiptColumn(std::string_view text, int width);

// The header row; usedWidths receives the byte width of each padded column. widths holds four
// number texts (truncated towards zero); missing entries count as 0.
std::string layoutReceiptRow(const ReceiptTexts& texts, ReceiptWidths& usedWidths,
                             const std::vector<std::string>& widths, int extra);
// A row aligned under a header laid out by layoutReceiptRow.
std::string padReceiptRow(const ReceiptTexts& texts, const ReceiptWidths& usedWidths);
// Columns 1..3 (and 4 when withFourth) padded with the extra spaces, joined.
std::string joinReceiptColumns(const ReceiptTexts& texts, const std::vector<std::string>& widths,
                               int extra, bool withFourth);

// A width list entry as an integer: the text's number truncated towards zero, held to the range
// of int (column widths of grids use it too; a receipt column holds it to kMaxReceiptPad).
int widthEntry(const std::vector<std::string>& widths, size_t index0);

}  // namespace common
