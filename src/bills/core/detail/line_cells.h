#pragma once
// Small helpers of the detail rules over one bill line: a cell to write (the line grows to its
// full width first), a cell to read (empty past the end), and flag texts without their blanks.

#include <string>

#include "bills/core/entry/bill_lines.h"

namespace bills::linecells {

inline std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

inline std::string& at(BillLine& line, int column) {
    if (static_cast<int>(line.size()) < kBillLineColumnCount) line.resize(kBillLineColumnCount);
    return line[static_cast<size_t>(column)];
}

inline const std::string& cellOf(const BillLine& line, int column) {
    static const std::string empty;
    return column < static_cast<int>(line.size()) ? line[static_cast<size_t>(column)] : empty;
}

}  // namespace bills::linecells
