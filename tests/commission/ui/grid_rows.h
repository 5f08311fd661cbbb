#pragma once
// A grid's rows as their cell texts, for comparing what a commission window shows.

#include <string>
#include <vector>

#include "runtime/ui/grid.h"

namespace commissiontest {

using Rows = std::vector<std::vector<std::string>>;

inline Rows gridRows(const rt::Grid& g, int firstRow = 0) {
    Rows out;
    for (int r = firstRow; r < g.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < g.colCount(); ++c) cells.push_back(g.text(r, c));
        out.push_back(cells);
    }
    return out;
}

}  // namespace commissiontest
