/*
 * Changes the number of rows and columns of a goods' parameter matrix while its summary, titles
 * and managed texts stay aligned. Each operation works out which positions come or go from the
 * shape before the change, edits the summary grid directly, and carries the same edit into the
 * managed texts by parsing them to grids and writing them back. Row and column totals sit last, so
 * insertions and removals happen just before the end. Adding picks the managed texts by
 * workingFlags, removing by loadedFlags. Names are taken as given here; parameterNameProblem is a
 * separate check for the caller.
 */
#include "goods/core/param_matrix_edit.h"

#include <algorithm>
#include <cmath>

#include "common/core/setting_entry.h"
#include "common/core/text_items.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/stock_fields.h"
#include "goods/core/tables.h"
#include "runtime/data/text_helpers.h"
#include "goods/core/extension_flags.h"

namespace goods {

namespace {

constexpr const char* kRowSep = "&";
constexpr const char* kCellSep = "!";

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? kCellSep : "") + items[i];
    return out;
}

bool isNonZero(const std::string& cell) { return std::fabs(rt::textToNumber(cell)) > 1e-7; }

// The widest position the other parameters use. Comparing it with the widest position of the
// skipped one tells how many columns that parameter alone keeps alive.
int widestExcept(const ParamMatrixState& state, int skip) {
    int widest = 0;
    for (size_t i = 0; i < state.parameters.size(); ++i)
        if (static_cast<int>(i) != skip) widest = std::max(widest, state.parameters[i].widestPosition());
    return widest;
}

// Runs change on every managed text the flags select, through its grid form in the current shape.
void reshapeManaged(ParamMatrixState& state, const std::string& flags, int parameters, int positions,
                    bool withTotals, const std::function<void(common::TextGrid&)>& change) {
    // The parameters and positions passed in must describe the shape the texts still have, not the
    // one being made, or the old totals would be read into the wrong cells. Texts the flags leave
    // out are not touched.
    for (size_t m = 0; m < state.managedTexts.size(); ++m) {
        if (!managedMemberVisited(flags, static_cast<int>(m))) continue;
        common::TextGrid grid = matrixOfShape(state.managedTexts[m], parameters, positions);
        if (withTotals) recomputeStockTotals(grid);
        change(grid);
        state.managedTexts[m] = common::rowsToMatrixText(grid, kRowSep, kCellSep);
    }
}

void dropLastPositions(common::TextGrid& grid, int count) {
    // Erases the cell before the last, so the total cell survives, and stops when only the total
    // is left: 3, 4, 7 with count 1 becomes 3, 7. The total is then stale until the caller
    // recomputes it.
    for (auto& row : grid)
        for (int i = 0; i < count && row.size() >= 2; ++i) row.erase(row.end() - 2);
}

// Moves the cells after `position` one place left in that row and empties the last position;
// with dropColumn the last position column goes from every row.
void removeMatrixCell(common::TextGrid& grid, int row, int position, bool dropColumn) {
    if (row < 1 || row > static_cast<int>(grid.size())) return;
    auto& cells = grid[row - 1];
    const int last = static_cast<int>(cells.size()) - 1;  // index of the total cell
    // Position counts from 1 and the total cell is never shifted. With cells 5, 2, 4 and total 11,
    // removing position 2 gives 5, 4, blank; recomputing then makes the total 9. For the last
    // position the loop does nothing and the cell is just cleared.
    if (position >= 1 && position < last + 1) {
        for (int c = position; c < last; ++c) cells[c - 1] = cells[c];
        if (last >= 1) cells[last - 1].clear();
    }
    if (dropColumn) dropLastPositions(grid, 1);
    recomputeStockTotals(grid);
}

}  // namespace

int Parameter::widestPosition() const {
    int widest = 0;
    for (const ParamValue& v : values) widest = std::max(widest, v.position);
    return widest;
}

std::string ParamMatrixState::kinds() const { return joined(rowTitles); }

std::string ParamMatrixState::positionTitles() const { return joined(columnTitles); }

std::string ParamMatrixState::contentText() const {
    const int n = positionCount();
    // One extra row and one extra cell per row stand where the matrices keep their totals, so the
    // names line up with the quantities cell by cell. A position outside 1 to n is left out.
    common::TextGrid rows(parameters.size() + 1, std::vector<std::string>(static_cast<size_t>(n) + 1));
    for (size_t r = 0; r < parameters.size(); ++r)
        for (const ParamValue& v : parameters[r].values)
            if (v.position >= 1 && v.position <= n) rows[r][v.position - 1] = v.name;
    return common::rowsToMatrixText(rows, kRowSep, kCellSep);
}

std::string parameterNameProblem(const std::string& name, const std::vector<std::string>& siblings, int self) {
    if (name.empty()) return kNameMissingMessage;
    if (name == "0") return kNameZeroMessage;
    // A separator inside a name would split the stored header and content at the wrong place.
    if (name.find_first_of("!&") != std::string::npos) return "参数名称不能含有“!”或“&”";
    // The name goes into the goods' 表头 or 内容, and from there onto every bill line of it.
    const common::TextRule stored = goodsTable().textRule(kGoodsHeader, rt::FieldKind::Memo);
    if (auto refused = common::heldCharacterRefusal("参数名称", name, stored.separators)) return *refused;
    // The item being renamed is skipped, so keeping its own name is no duplicate.
    for (size_t i = 0; i < siblings.size(); ++i)
        if (static_cast<int>(i) != self && siblings[i] == name) return kNameTakenMessage;
    return "";
}

bool managedMemberVisited(const std::string& flags, int member) {
    if (member < 0) return false;
    const ExtensionFlags f = ExtensionFlags::of(flags);
    if (member < kManagedFieldCount) return f.managed(member);
    // After the fixed fields come pairs per warehouse, quantity first: member kManagedFieldCount
    // gives j = 1, a quantity, and the next gives j = 2, an amount.
    const int j = member - kManagedFieldCount + 1;
    return j % 2 == 1 ? f.quantityPerCell : f.amountPerCell;
}

std::string insertRowBeforeTotal(const std::string& text, int cells) {
    std::vector<std::string> rows = common::splitItems(text, kRowSep);
    std::string empty;
    // A row of n cells needs n - 1 separators, so 3 cells give "!!" plus a space. With 2 cells,
    // "1!1&1!1" becomes "1!1&! &1!1".
    for (int c = 1; c < cells; ++c) empty += kCellSep;
    if (cells > 1) empty += ' ';
    rows.insert(rows.end() - 1, empty);
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) out += (r ? kRowSep : "") + rows[r];
    // An empty total row would leave the text ending in a bare separator, so a space stands in for
    // it.
    if (!out.empty() && out.back() == '&') out += ' ';
    return out;
}

common::TextGrid matrixOfShape(const std::string& text, int parameters, int positions) {
    common::TextGrid grid(static_cast<size_t>(std::max(parameters, 0)) + 1,
                          std::vector<std::string>(static_cast<size_t>(std::max(positions, 0)) + 1));
    if (text.empty()) return grid;
    const std::vector<std::string> rows = common::splitItems(text, kRowSep);
    // Cells are matched by index from the top left; surplus ones are cut and missing ones stay
    // blank. A total therefore lands in the total cell only when the shape asked for is the one
    // the text was written in.
    for (size_t r = 0; r < grid.size() && r < rows.size(); ++r) {
        const std::vector<std::string> cells = common::splitItems(rows[r], kCellSep);
        for (size_t c = 0; c < grid[r].size() && c < cells.size(); ++c) grid[r][c] = cells[c];
    }
    return grid;
}

bool addParameter(ParamMatrixState& state, const std::string& name) {
    const int cells = state.positionCount() + 1;
    state.parameters.push_back({name, {}});
    state.rowTitles.push_back(name);
    // The new row goes in front of the last one, so an empty summary first needs a total row to
    // stand behind it. The parameter starts without values, hence no column changes.
    if (state.summary.empty()) state.summary.assign(1, std::vector<std::string>(static_cast<size_t>(cells)));
    state.summary.insert(state.summary.end() - 1, std::vector<std::string>(static_cast<size_t>(cells)));
    recomputeStockTotals(state.summary);
    for (size_t m = 0; m < state.managedTexts.size(); ++m)
        if (managedMemberVisited(state.workingFlags, static_cast<int>(m)))
            state.managedTexts[m] = insertRowBeforeTotal(state.managedTexts[m], cells);
    return true;
}

bool addParameterValue(ParamMatrixState& state, int parameterIndex, const std::string& name) {
    if (parameterIndex < 0 || parameterIndex >= static_cast<int>(state.parameters.size())) return false;
    const int before = state.positionCount();
    const int k = static_cast<int>(state.parameters.size());
    Parameter& p = state.parameters[parameterIndex];
    // After the parameter's last value, never onto a position another of its values holds.
    const int position = p.widestPosition() + 1;
    p.values.push_back({name, position});
    // Columns are added only when the value passes the current width. With 2 positions, a
    // parameter already reaching 2 puts its next value at 3 and a column "3" appears everywhere;
    // one reaching 1 just takes the existing cell at 2.
    if (position > before) {
        const int added = position - before;
        for (int i = 0; i < added; ++i) state.columnTitles.push_back(std::to_string(before + i + 1));
        for (auto& row : state.summary) row.insert(row.end() - 1, static_cast<size_t>(added), std::string());
        recomputeStockTotals(state.summary);
        // The texts still have the old width, so they are read with `before`. The new cells are
        // blank and the stored totals are kept as written.
        reshapeManaged(state, state.workingFlags, k, before, false, [added](common::TextGrid& grid) {
            for (auto& row : grid) row.insert(row.end() - 1, static_cast<size_t>(added), std::string());
        });
    }
    return true;
}

bool removeParameter(ParamMatrixState& state, int parameterIndex, const ConfirmRoutine& confirm) {
    const int k = static_cast<int>(state.parameters.size());
    if (parameterIndex < 0 || parameterIndex >= k) return false;
    const int row = parameterIndex + 1;
    // Asked before anything is changed, so declining leaves the state whole. The total cell is not
    // looked at, a new goods is never asked about, and without a confirm routine the removal goes
    // ahead.
    if (!state.isNewGoods && row <= static_cast<int>(state.summary.size())) {
        const auto& cells = state.summary[row - 1];
        const bool hasData = std::any_of(cells.begin(), cells.empty() ? cells.end() : cells.end() - 1, isNonZero);
        if (hasData && confirm && !confirm(kParameterHasDataQuestion)) return false;
    }
    const int n = state.positionCount();
    // Columns that only this parameter reaches: if it goes to 5 and the others to 3, 2 columns go.
    // It is 0 when another is as wide, and all n when this is the only parameter.
    const int surplus =
        std::clamp(state.parameters[parameterIndex].widestPosition() - widestExcept(state, parameterIndex), 0, n);

    state.parameters.erase(state.parameters.begin() + parameterIndex);
    if (parameterIndex < static_cast<int>(state.rowTitles.size()))
        state.rowTitles.erase(state.rowTitles.begin() + parameterIndex);
    // The bound excludes the last row, so the total row cannot be erased in place of a parameter.
    if (row <= static_cast<int>(state.summary.size()) - 1) state.summary.erase(state.summary.begin() + (row - 1));
    dropLastPositions(state.summary, surplus);
    state.columnTitles.resize(static_cast<size_t>(n - surplus));
    recomputeStockTotals(state.summary);

    // Uses k and n from before the removal, because the managed texts have not been reshaped yet.
    reshapeManaged(state, state.loadedFlags, k, n, true, [&](common::TextGrid& grid) {
        grid.erase(grid.begin() + (row - 1));
        dropLastPositions(grid, surplus);
        recomputeStockTotals(grid);
    });
    return true;
}

bool removeParameterValue(ParamMatrixState& state, int parameterIndex, int valueIndex, const ConfirmRoutine& confirm) {
    if (parameterIndex < 0 || parameterIndex >= static_cast<int>(state.parameters.size())) return false;
    Parameter& p = state.parameters[parameterIndex];
    if (valueIndex < 0 || valueIndex >= static_cast<int>(p.values.size())) return false;
    const int row = parameterIndex + 1;
    // The matrix cell is found by the value's position, not its index in the list. It is copied
    // here because the value is erased further down.
    const int position = p.values[valueIndex].position;
    if (!state.isNewGoods && row <= static_cast<int>(state.summary.size()) && position >= 1 &&
        position < static_cast<int>(state.summary[row - 1].size()) && isNonZero(state.summary[row - 1][position - 1]) &&
        confirm && !confirm(kValueHasDataQuestion))
        return false;

    const int n = state.positionCount();
    const int k = static_cast<int>(state.parameters.size());
    // The last position column is freed only when this parameter alone reaches it.
    const bool dropColumn = n > 0 && p.widestPosition() == n && widestExcept(state, parameterIndex) < n;

    removeMatrixCell(state.summary, row, position, dropColumn);
    reshapeManaged(state, state.loadedFlags, k, n, true,
                   [&](common::TextGrid& grid) { removeMatrixCell(grid, row, position, dropColumn); });
    if (dropColumn) state.columnTitles.pop_back();

    p.values.erase(p.values.begin() + valueIndex);
    // Follows the shift made in the matrix row, so each remaining value keeps its figures: after
    // removing 2 from positions 1, 2, 3, the value at 3 moves to 2.
    for (ParamValue& v : p.values)
        if (v.position > position) --v.position;
    return true;
}

std::string flagsWithoutScope(const std::string& flags) {
    ExtensionFlags f = ExtensionFlags::of(flags);
    for (int i = 0; i < ExtensionFlags::kManagedColumns; ++i) f.setManaged(i, false);
    return f.text();
}

void resetParameters(ParamMatrixState& state) {
    state.parameters.clear();
    state.rowTitles.clear();
    state.columnTitles.clear();
    // A goods without parameters still has its total cell. The managed texts are emptied whatever
    // the flags say, but their number stays, since members are picked by index; loadedFlags is
    // left alone.
    state.summary.assign(1, std::vector<std::string>(1, "0"));
    std::fill(state.managedTexts.begin(), state.managedTexts.end(), std::string());
    state.workingFlags = flagsWithoutScope(state.workingFlags);
}

}  // namespace goods
