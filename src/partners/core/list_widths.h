#pragma once
// The pixel widths the partner lists give their columns: 7.5 pixels per GBK byte of the widest
// text, so one Chinese character makes 15 pixels.

#include <string>

namespace partners {

int textWidthPixels(const std::string& text);
int byteWidthPixels(int gbkBytes);

// What fitColumnToText decides for one cell change: the column's new stored width, or -1 when it
// stays. oldWidth and newWidth are the widths of the cell's old and new text, stored the width the
// list holds for the column; longestOther is asked for the widest other text of the column only
// when the widest cell got shorter.
template <class LongestOther>
int fittedColumnWidth(bool newRow, int oldWidth, int newWidth, int stored, LongestOther longestOther) {
    if (newRow) return newWidth > stored ? newWidth : -1;
    if (oldWidth == newWidth) return -1;
    if (oldWidth < stored && newWidth < stored) return -1;
    if (newWidth > stored) return newWidth;
    if (oldWidth >= newWidth) {
        const int maxWidth = longestOther();
        return maxWidth >= newWidth ? maxWidth : newWidth;
    }
    return newWidth;
}

}  // namespace partners
