#pragma once
// Parameter matrices of a goods as plain texts: one row per parameter plus a total row, one column
// per value position plus a total column. The laid-out form keeps titles in row 0 and column 0;
// the matrix text keeps only the data area.

#include <string>
#include <vector>

#include "common/core/matrix_text.h"
#include "goods/core/param_matrix_edit.h"

namespace goods {

inline constexpr int kMatrixTotalsMode = 2;
inline constexpr int kMatrixPlainMode = 1;

// The cells of a matrix laid out with the given row and column titles: (titles + 2) rows and
// columns. In totals mode every row gets its total in the last column and, with any parameter,
// the last row holds the column totals. A caption adds the corner text, "累计" and "合计".
common::TextGrid matrixLayout(const std::string& matrixText, const std::string& caption, int mode,
                              const std::string& rowSep, const std::string& cellSep, const std::string& rowTitles,
                              const std::string& columnTitles, const std::string& titleSep);

// The parameters of 表头 and 内容, each value with the position column it was stored in. A content
// whose row count does not fit the names gives none.
std::vector<Parameter> parametersOf(const std::string& header, const std::string& content);

struct ParameterContent {
    std::string kinds;           // parameter names joined by "!"
    std::string positionTitles;  // "1" when a parameter without values forced a position column
    std::string content;         // matrix text: row k lists the values of parameter k
    bool forcedPosition = false;
};
// The content of the parameters laid out in a summary grid of the given shape. A value with a
// position keeps that column, so a stored gap stays a gap and the stock matrices keep matching
// their values; a value without one (position 0) takes the column after the previous value.
ParameterContent parameterContentOf(const std::vector<Parameter>& parameters, int summaryRows, int summaryCols);

}  // namespace goods
