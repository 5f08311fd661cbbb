#pragma once
// Editing the shape of a goods' parameters: adding and removing parameters (matrix rows) and
// values (cells, and position columns when the widest parameter grows or shrinks). The quantity
// summary and every managed field text the flags select are reshaped together, so that each keeps
// one row per parameter plus a total row and one column per position plus a total column.
//
// Plain logic over texts: the goods editor copies its tree, summary grid and texts into a
// ParamMatrixState, runs an operation and shows the result again.

#include <functional>
#include <string>
#include <vector>

#include "common/core/matrix_text.h"

namespace goods {

struct ParamValue {
    std::string name;
    int position = 0;  // 1-based position column; stays with the value's matrix cells
};

struct Parameter {
    std::string name;
    std::vector<ParamValue> values;  // in tree order, positions ascending
    int widestPosition() const;      // 0 without values
};

struct ParamMatrixState {
    std::vector<Parameter> parameters;     // tree order; parameter i is matrix row i + 1
    std::vector<std::string> rowTitles;    // the summary's row titles, one per parameter
    std::vector<std::string> columnTitles; // the summary's position titles "1" … "n"
    // The summary's data area: one row per parameter plus the total row, each with one cell per
    // position plus the total cell.
    common::TextGrid summary;
    // 合计数量, 合计金额, 价格, 总条码, 图片, then K<编号>数量 / K<编号>金额 per warehouse.
    std::vector<std::string> managedTexts;
    std::string workingFlags, loadedFlags;  // "|"-joined flag items of the goods
    bool isNewGoods = false;

    int positionCount() const { return static_cast<int>(columnTitles.size()); }
    std::string kinds() const;           // row titles joined by "!"
    std::string positionTitles() const;  // position titles joined by "!"
    // 内容: row r lists parameter r's value names at their positions; the last row is empty.
    std::string contentText() const;
};

// Asked before data is dropped; true goes on.
using ConfirmRoutine = std::function<bool(const std::string& question)>;

inline constexpr const char* kNameMissingMessage = "请填写参数名称";
inline constexpr const char* kNameZeroMessage = "参数名称不能为0";
inline constexpr const char* kNameTakenMessage = "名称重复！";
inline constexpr const char* kParameterHasDataQuestion = "发现删除对象有数据，仍然要删除吗？";
inline constexpr const char* kValueHasDataQuestion = "删除对象有数据，还继续删除吗？";

// Why a name may not stand among these siblings ("" when it may). The loader skips empty names
// and "0", so either would shift every later value to another column at the next save and show.
// `self` is the index of the item being renamed among the siblings, -1 when adding.
std::string parameterNameProblem(const std::string& name, const std::vector<std::string>& siblings, int self = -1);

// True when member m (0-based) of the managed texts follows the goods' shape under these flags.
bool managedMemberVisited(const std::string& flags, int member);

// A managed text with an empty row of `cells` cells placed before its last (total) row. A text
// without any row separator is taken as a single total row, so the empty row goes in front of it.
std::string insertRowBeforeTotal(const std::string& text, int cells);

// The data area of a managed text in the shape of k parameters and n positions (cut or padded).
common::TextGrid matrixOfShape(const std::string& text, int parameters, int positions);

// Each operation returns false when it changed nothing (bad index, or a declined question).
bool addParameter(ParamMatrixState& state, const std::string& name);
bool addParameterValue(ParamMatrixState& state, int parameterIndex, const std::string& name);
bool removeParameter(ParamMatrixState& state, int parameterIndex, const ConfirmRoutine& confirm);
bool removeParameterValue(ParamMatrixState& state, int parameterIndex, int valueIndex, const ConfirmRoutine& confirm);
// Both trees, titles, the summary and every managed text back to a goods without parameters, and
// the five management-scope items of the working flags to "0".
void resetParameters(ParamMatrixState& state);

// The scope items 1 to 5 of a flag text set to "0", the other items kept.
std::string flagsWithoutScope(const std::string& flags);

}  // namespace goods
