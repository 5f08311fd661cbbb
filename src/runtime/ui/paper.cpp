/*
 * Builds one table of paper sizes on first use and answers lookups from it. buildTable joins the
 * default paper, the named ones and the numbered ones in ascending order of code, with sizes in
 * tenths of a millimetre. paperByCode uses a binary search and so depends on that order; a row
 * added out of place could make codes unfindable.
 */
#include "runtime/ui/paper.h"

#include <algorithm>

namespace rt {

namespace {

// Whole millimetres here, tenths only after buildTable. Rows are copied as they stand, so they
// must stay sorted by code.
struct NumberedPaper { int code, widthMm, heightMm; };

// The numbered papers of the paper list, sizes in millimetres. 1001 (letter),
// 1008 (A4), 1086 (A4 cut in three, 205 × 90) and 1117 (458 × 324) are what
// stored settings rely on; the rest is a spread of common office, envelope and
// Chinese book sizes.
constexpr NumberedPaper kNumbered[] = {
    {1001, 216, 279}, {1002, 841, 1189}, {1003, 594, 841}, {1004, 420, 594}, {1005, 297, 420},
    {1006, 210, 297}, {1007, 148, 210}, {1008, 210, 297}, {1010, 105, 148}, {1011, 74, 105},
    {1012, 52, 74}, {1013, 37, 52}, {1014, 26, 37}, {1015, 1000, 1414}, {1016, 707, 1000},
    {1017, 500, 707}, {1018, 353, 500}, {1019, 250, 353}, {1020, 176, 250}, {1021, 125, 176},
    {1022, 88, 125}, {1023, 62, 88}, {1024, 44, 62}, {1025, 31, 44}, {1026, 917, 1297},
    {1027, 648, 917}, {1028, 458, 648}, {1029, 324, 458}, {1030, 229, 324}, {1031, 162, 229},
    {1032, 114, 162}, {1033, 81, 114}, {1034, 57, 81}, {1035, 40, 57}, {1036, 28, 40},
    {1037, 1030, 1456}, {1038, 728, 1030}, {1039, 515, 728}, {1040, 364, 515}, {1041, 257, 364},
    {1042, 182, 257}, {1043, 128, 182}, {1044, 91, 128}, {1045, 64, 91}, {1046, 45, 64},
    {1049, 32, 45}, {1050, 216, 356}, {1051, 184, 267}, {1052, 432, 279}, {1053, 279, 432},
    {1054, 140, 216}, {1055, 216, 330}, {1056, 215, 275}, {1057, 254, 356}, {1058, 216, 279},
    {1059, 241, 305}, {1060, 241, 381}, {1061, 236, 322}, {1062, 322, 445}, {1063, 227, 356},
    {1064, 305, 487}, {1065, 210, 330}, {1066, 174, 235}, {1067, 201, 276}, {1068, 110, 220},
    {1069, 162, 229}, {1070, 98, 225}, {1071, 105, 241}, {1072, 114, 263}, {1073, 120, 279},
    {1074, 127, 292}, {1075, 98, 191}, {1076, 92, 165}, {1077, 250, 353}, {1078, 176, 250},
    {1079, 176, 125}, {1080, 110, 230}, {1081, 100, 148}, {1082, 200, 148}, {1083, 240, 332},
    {1084, 120, 235}, {1085, 90, 205}, {1086, 205, 90}, {1087, 184, 260}, {1088, 130, 184},
    {1089, 140, 203}, {1090, 260, 368}, {1091, 195, 270}, {1092, 135, 195}, {1093, 102, 165},
    {1094, 102, 176}, {1095, 125, 176}, {1096, 110, 208}, {1097, 110, 220}, {1098, 120, 230},
    {1099, 160, 230}, {1100, 120, 309}, {1101, 229, 324}, {1102, 324, 458}, {1103, 146, 215},
    {1104, 97, 151}, {1105, 420, 297}, {1106, 297, 210}, {1107, 210, 148}, {1108, 364, 257},
    {1109, 257, 182}, {1110, 279, 216}, {1111, 356, 216}, {1112, 267, 184}, {1113, 330, 216},
    {1114, 458, 324}, {1115, 324, 229}, {1116, 229, 162}, {1117, 458, 324},
};

std::vector<Paper> buildTable() {
    std::vector<Paper> t;
    t.push_back({0, "默认纸", 2100, 2970});
    const struct { const char* name; int w, h; } named[] = {
        {"A3纸", 297, 420},    {"A4纸", 210, 297},     {"A5纸", 148, 210},   {"B4纸", 250, 354},
        {"B5纸", 182, 257},    {"四开", 215, 275},     {"十六开", 146, 215}, {"三十二开", 97, 151},
        {"信纸", 216, 279},    {"法律用纸", 216, 355}, {"行政用纸", 184, 266}, {"声明", 140, 216},
        {"小报", 279, 432},    {"笔记", 216, 279},     {"帐本", 432, 279},   {"对开纸", 216, 330},
    };
    // The code comes from the position: A3 is 1, A4 is 2, the last is 16. A name put in the middle
    // would renumber those after it.
    int code = 1;
    for (const auto& n : named) t.push_back({code++, n.name, n.w * 10, n.h * 10});
    // The empty name is how paperListLine recognises a numbered paper. 1086 becomes 2050 x 900.
    for (const NumberedPaper& p : kNumbered) t.push_back({p.code, "", p.widthMm * 10, p.heightMm * 10});
    return t;
}

}  // namespace

const std::vector<Paper>& paperTable() {
    // Built once, on the first call, so references handed out stay valid.
    static const std::vector<Paper> table = buildTable();
    return table;
}

std::optional<Paper> paperByCode(int code) {
    const auto& t = paperTable();
    auto it = std::lower_bound(t.begin(), t.end(), code, [](const Paper& p, int c) { return p.code < c; });
    // lower_bound stops at the first code not below the one asked for, so a gap needs this test:
    // 1009 lands on 1010 and is rejected.
    if (it == t.end() || it->code != code) return std::nullopt;
    return *it;
}

Paper paperOrA4(int code) {
    if (auto p = paperByCode(code)) return *p;
    // buildTable puts code 0 in, so this lookup finds it. The result carries code 0, not the one
    // asked for.
    return *paperByCode(0);
}

std::string paperListLine(const Paper& p) {
    std::string code = std::to_string(p.code);
    // At least two spaces follow the code, so a five-digit one would widen the column to 7.
    code.resize(std::max<size_t>(code.size() + 2, 6), ' ');   // the code column is six wide
    if (p.code == 0) return code + "#默认纸；";
    // The table's sizes are whole millimetres, so the division drops nothing: 2100 gives 210.
    std::string size = std::to_string(p.width / 10) + "x" + std::to_string(p.height / 10);
    if (p.name.empty()) return code + size;
    return code + "#" + p.name + "(" + size + "毫米)";
}

}  // namespace rt
