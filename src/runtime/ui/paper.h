#pragma once
// Paper codes the page settings take, and their sizes in 0.1 mm (portrait).
//   0          the default paper, A4;
//   1 .. 16    the named papers (A3, A4, A5, B4, B5, 四开, 十六开, 三十二开, 信纸, …);
//   1001..1117 the numbered papers of the paper list (1009, 1047 and 1048 are unused).
// The paper list of the print settings window is built from the same table.

#include <optional>
#include <string>
#include <vector>

namespace rt {

struct Paper {
    int code = 0;
    std::string name;      // "A4纸" for named papers, "" for numbered ones
    int width = 0;         // 0.1 mm, portrait
    int height = 0;
};

std::optional<Paper> paperByCode(int code);
// The size a sheet prints on: the code's paper, or A4 when the code is unknown.
Paper paperOrA4(int code);
// Every code in ascending order: 0, 1..16, then the numbered papers.
const std::vector<Paper>& paperTable();
// A line of the paper list: "2     #A4纸(210x297毫米)", "1086  205x90"; "0     #默认纸；" for 0.
std::string paperListLine(const Paper& paper);

} // namespace rt
