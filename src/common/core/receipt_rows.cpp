#include "common/core/receipt_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/data/text_helpers.h"

namespace common {

namespace {

int heldPad(int x) { return std::clamp(x, 0, kMaxReceiptPad); }

}  // namespace

std::string padReceiptColumn(std::string_view text, int width, int extra) {
    width = heldPad(width);
    extra = heldPad(extra);
    std::string out = rt::toHalfWidth(text);
    const int n = rt::gbkLength(out);
    int spaces = extra + (n < width ? width - n : 0);
    if (spaces < 0) spaces = 0;
    out.append(static_cast<size_t>(spaces), ' ');
    if ((n + spaces) % 2 != 0) out += ' ';
    return out;
}

std::string fitReceiptColumn(std::string_view text, int width) {
    if (width <= 0) return {};
    std::string out = rt::toHalfWidth(text);
    int n = rt::gbkLength(out);
    if (n > width) {
        // A cut inside a double-byte character would leave half a character; drop it and pad so
        // the column keeps its width.
        out = rt::gbkLeft(out, width);
        n = rt::gbkLength(out);
    }
    out.append(static_cast<size_t>(width - n), ' ');
    return out;
}

int widthEntry(const std::vector<std::string>& widths, size_t index0) {
    if (index0 >= widths.size()) return 0;
    // Held to int before the conversion: a cast of a number beyond int is undefined.
    const double x = std::trunc(rt::textToNumber(widths[index0]));
    if (!std::isfinite(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

std::string layoutReceiptRow(const ReceiptTexts& texts, ReceiptWidths& usedWidths,
                             const std::vector<std::string>& widths, int extra) {
    std::string row;
    for (size_t i = 0; i < 4; ++i) {
        // The last column ends the row, so extra room after it would only widen the paper.
        std::string col = padReceiptColumn(texts[i], widthEntry(widths, i), i < 3 ? extra : 0);
        usedWidths[i] = rt::gbkLength(col);
        row += col;
    }
    return row;
}

std::string padReceiptRow(const ReceiptTexts& texts, const ReceiptWidths& usedWidths) {
    std::string row;
    for (size_t i = 0; i < 4; ++i) row += fitReceiptColumn(texts[i], usedWidths[i]);
    return row;
}

std::string joinReceiptColumns(const ReceiptTexts& texts, const std::vector<std::string>& widths,
                               int extra, bool withFourth) {
    std::string row;
    for (size_t i = 0; i < (withFourth ? 4u : 3u); ++i)
        row += padReceiptColumn(texts[i], widthEntry(widths, i), extra);
    return row;
}

}  // namespace common
