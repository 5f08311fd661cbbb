/*
 * Turns a roster table into display texts and works with the column widths shown beside them.
 * loadRosterRows reads the rows in one pass and measures the widest text of each column on the
 * way. The width functions treat a width list as comma-separated text in which the item 0 means a
 * hidden column: one builds the defaults, the others split the list, apply the ticks and join it
 * again.
 */
#include "hr/core/roster_view.h"

#include <cstdlib>

#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace hr {

namespace {
bool isEmptyDateText(const std::string& t) { return t == "100年1月1日" || t == "1899年12月30日"; }
// The fraction is cut off, not rounded: 5 bytes give 37.5 and so "37".
std::string pixelsForBytes(int bytes) { return std::to_string(static_cast<int>(bytes * 7.5)); }
}  // namespace

RosterRows loadRosterRows(rt::TableSession& session, const std::string& path, const std::string& password) {
    RosterRows out;
    if (!rt::exists(path)) return out;
    std::string error;
    common::TableUse use(session, path, password, error);
    if (!use) {
        out.error = common::unreadTableMessage(path, error);
        return out;
    }
    out.opened = true;
    for (const rt::FieldDef& f : session.fields()) {
        out.headers.push_back(f.name);
        out.kinds.push_back(f.kind);
    }
    const size_t n = out.headers.size();
    std::vector<int> bytes(n);
    // Widths start from the headers, so a column of short or empty cells is still wide enough for
    // its name.
    for (size_t j = 0; j < n; ++j) bytes[j] = rt::gbkLength(out.headers[j]);
    // countWhere serves as a plain walk here: the condition collects the row and returns false, so
    // nothing is counted and the result only tells failure (negative) from success.
    const int walked = session.countWhere([&](const rt::Row& row) {
        std::vector<std::string> texts(n);
        for (size_t j = 0; j < n; ++j) {
            // Field numbers in a row start at 1, while the vectors here start at 0.
            const rt::Value v = row.get(static_cast<int>(j) + 1);
            std::string t = out.kinds[j] == rt::FieldKind::DateTime && v.date().isNull() ? std::string() : v.text();
            if (isEmptyDateText(t)) t.clear();
            const int len = rt::gbkLength(t);
            if (len > bytes[j]) bytes[j] = len;
            texts[j] = std::move(t);
        }
        out.rows.push_back(std::move(texts));
        out.recordNumbers.push_back(row.recordNumber());
        return false;
    });
    if (walked < 0) {
        // Starting from a fresh result discards the rows read so far and leaves opened false, so a
        // broken read does not look like a shorter roster.
        RosterRows failed;
        failed.error = common::unreadTableMessage(path, session.lastError());
        return failed;
    }
    for (size_t j = 0; j < n; ++j) out.contentWidths.push_back(pixelsForBytes(bytes[j]));
    return out;
}

std::string buildDefaultColumnWidths(const std::vector<TableField>& tableFields,
                                     const std::vector<int>& gridColumnWidths) {
    if (tableFields.empty()) return {};
    std::string text = "120,120";
    for (size_t i = 0; i < tableFields.size(); ++i) {
        // The first two grid columns are covered by the fixed "120,120", so designed field 0 sits
        // in column 2. For example, lengths 10 and 6 with column 2 visible and column 3 at width 0
        // give "120,120,60,0,60".
        const size_t column = i + 2;
        const bool visible = column < gridColumnWidths.size() && gridColumnWidths[column] != 0;
        const int length = static_cast<int>(std::atof(rt::plainNumberText(tableFields[i].length).c_str()));
        text += "," + std::to_string(visible ? length * 6 : 0);
    }
    return text + ",60";
}

std::string rosterTitle(const std::string& unitName) { return unitName + "职工花名册"; }
std::string headCountText(int count) { return "共" + std::to_string(count) + "人"; }

std::vector<std::string> sizedWidthList(const std::string& text, int columnCount) {
    std::vector<std::string> items = text.empty() ? std::vector<std::string>{} : common::splitItems(text, ",");
    // The list always gets exactly columnCount items: surplus ones are cut, missing ones are empty
    // and therefore shown. A count of zero or less gives an empty list.
    items.resize(columnCount > 0 ? static_cast<size_t>(columnCount) : 0);
    return items;
}

// This compares text, not numbers: " 0 " is hidden, while an empty item counts as shown.
bool widthShown(const std::string& width) { return common::trimSpaces(width) != "0"; }

std::vector<std::string> widthsAfterVisibility(const std::vector<std::string>& current,
                                               const std::vector<std::string>& defaults,
                                               const std::vector<bool>& ticked) {
    std::vector<std::string> out = current;
    out.resize(ticked.size());
    // With current widths 80, 0, 0, defaults 120, 90, 60 and only the first two columns ticked,
    // the result is 80, 90, 0. The first keeps its own width because it was already shown.
    for (size_t i = 0; i < ticked.size(); ++i) {
        if (!ticked[i])
            out[i] = "0";
        else if (!widthShown(out[i]))
            out[i] = i < defaults.size() ? defaults[i] : std::string();
    }
    return out;
}

std::string widthListText(const std::vector<std::string>& widths) { return common::joinItems(widths, ","); }

}  // namespace hr
