// Grid content files: our own JSON with the shape, column settings, cells,
// styles and merges, so a grid saved from one window loads into another.
//
// { "format": "grid-content", "version": 1, "rows": R, "cols": C, "fixedRows": F, "fixedCols": G,
//   "columns": [ {"kind", "decimals", "inputKind", "editable", "width"} … ],
//   "styles": [ {"fore", "back", "font", "size", "bold", "underline", "align", "kind", "decimals", "readOnly"} … ],
//   "cells": [ [row, col, text, styleIndex, flags] … ]      only cells that differ from blank
//   "rowHeights": [ [row, px] … ], "merges": [ [row, col, rows, cols] … ] }
#include "runtime/ui/grid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>

#include "runtime/ui/json_numbers.h"

namespace rt {

namespace {

// Cell kinds and input kinds are small codes; anything larger is damage, not a kind.
constexpr int kMaxKindCode = 99;

QJsonObject styleToJson(const GridModel::Style& s) {
    QJsonObject o;
    o["fore"] = s.fore;
    o["back"] = s.back;
    o["font"] = QString::fromStdString(s.fontName);
    o["size"] = s.fontSize;
    o["bold"] = s.bold;
    o["underline"] = s.underline;
    o["align"] = s.align;
    o["kind"] = s.kind;
    o["decimals"] = s.decimals;
    o["readOnly"] = s.readOnly;
    return o;
}

GridModel::Style styleFromJson(const QJsonObject& o, BoundedNumbers& num) {
    GridModel::Style s;
    s.fore = num.anyInt(o.value("fore"), kGridDefaultColor);
    s.back = num.anyInt(o.value("back"), kGridDefaultColor);
    s.fontName = o.value("font").toString().toStdString();
    s.fontSize = num(o.value("size"), 0, kGridMaxFontSize, 0);
    s.bold = o.value("bold").toBool();
    s.underline = o.value("underline").toBool();
    s.align = num(o.value("align"), 0, 9, 0);
    s.kind = num(o.value("kind"), -1, kMaxKindCode, -1);
    s.decimals = std::clamp(num.anyInt(o.value("decimals"), 0), 0, 15);
    s.readOnly = o.value("readOnly").toBool();
    return s;
}

} // namespace

std::string GridModel::toJson() const {
    QJsonObject root;
    root["format"] = "grid-content";
    root["version"] = 1;
    root["rows"] = rows();
    root["cols"] = cols_;
    root["fixedRows"] = fixedRows;
    root["fixedCols"] = fixedCols;
    QJsonArray cols;
    for (const auto& c : columns_)
        cols.append(QJsonObject{{"kind", c.kind}, {"decimals", c.decimals}, {"inputKind", c.inputKind},
                                {"editable", c.editable}, {"width", c.width}});
    root["columns"] = cols;
    QJsonArray styles;
    for (const auto& s : styles_)
        styles.append(styleToJson(s));
    root["styles"] = styles;
    QJsonArray cells, heights;
    for (int r = 0; r < rows(); ++r) {
        const Row& row = rows_[size_t(r)];
        if (row.height >= 0)
            heights.append(QJsonArray{r, row.height});
        for (int c = 0; c < cols_; ++c) {
            const Cell& cl = cellAt(r, c);
            int flags = cl.flags & (kChecked | kLocked);
            if (cl.text.empty() && cl.style == 0 && flags == 0)
                continue;
            cells.append(QJsonArray{r, c, QString::fromStdString(rawText(r, c)), int(cl.style), flags});
        }
    }
    root["cells"] = cells;
    root["rowHeights"] = heights;
    QJsonArray merges;
    for (const auto& m : merges_)
        merges.append(QJsonArray{m.row, m.col, m.rows, m.cols});
    root["merges"] = merges;
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

// Malformed content changes nothing; the grid keeps what it had. Every number is checked
// before anything is sized by it: a shape past kGridMaxRows × kGridMaxCols or of more than
// kGridMaxCells cells is refused rather than allocated (a grid holds 100k × 6).
bool GridModel::fromJson(const std::string& json) {
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    QJsonObject root = doc.object();
    if (root.value("format").toString() != "grid-content")
        return false;
    BoundedNumbers num;
    const int nRows = num(root.value("rows"), 0, kGridMaxRows, -1);
    const int nCols = num(root.value("cols"), 0, kGridMaxCols, -1);
    if (!num.ok() || nRows < 0 || nCols < 0 || double(nRows) * double(nCols) > kGridMaxCells)
        return false;
    const int nFixedRows = num(root.value("fixedRows"), 0, kGridMaxRows, 1);
    const int nFixedCols = num(root.value("fixedCols"), 0, kGridMaxCols, 0);

    std::vector<Style> styles;
    for (const auto& v : root.value("styles").toArray())
        styles.push_back(styleFromJson(v.toObject(), num));
    if (styles.empty())
        styles.push_back(Style{});

    std::vector<Column> columns(static_cast<size_t>(nCols));
    QJsonArray cols = root.value("columns").toArray();
    for (int c = 0; c < nCols && c < cols.size(); ++c) {
        QJsonObject o = cols[c].toObject();
        Column& col = columns[size_t(c)];
        col.kind = num(o.value("kind"), 0, kMaxKindCode, 0);
        col.decimals = std::clamp(num.anyInt(o.value("decimals"), 0), 0, 15);
        col.inputKind = num(o.value("inputKind"), 0, kMaxKindCode, kDropDownFree);
        col.editable = o.value("editable").toBool(true);
        col.width = num(o.value("width"), 0, kGridMaxColumnWidth, 80);
    }
    if (!num.ok())
        return false;

    // The new rows are built apart and only swapped in once the whole file has passed.
    Row blank;
    blank.cells.resize(size_t(nCols));
    std::vector<Row> rows(size_t(nRows), blank);
    for (const auto& v : root.value("cells").toArray()) {
        QJsonArray a = v.toArray();
        const int r = num(a.at(0), 0, kGridMaxRows, -1), c = num(a.at(1), 0, kGridMaxCols, -1);
        const int st = num(a.at(3), 0, INT_MAX, 0);
        const int flags = num(a.at(4), 0, 0xFF, 0);
        if (!num.ok())
            return false;
        if (r < 0 || c < 0 || r >= nRows || c >= nCols)
            continue;
        Cell& cl = rows[size_t(r)].cells[size_t(c)];
        cl.text = a.at(2).toString().toStdString();
        cl.style = st < int(styles.size()) ? std::uint32_t(st) : 0;
        cl.flags = std::uint8_t(flags & (kChecked | kLocked));
    }
    for (const auto& v : root.value("rowHeights").toArray()) {
        QJsonArray a = v.toArray();
        const int r = num(a.at(0), 0, kGridMaxRows, -1);
        const int px = num(a.at(1), 0, kGridMaxRowHeight, 0);
        if (!num.ok())
            return false;
        if (r >= 0 && r < nRows)
            rows[size_t(r)].height = px;
    }
    std::vector<GridRange> merges;
    for (const auto& v : root.value("merges").toArray()) {
        QJsonArray a = v.toArray();
        merges.push_back(GridRange{num(a.at(0), 0, kGridMaxRows, -1), num(a.at(1), 0, kGridMaxCols, -1),
                                   num(a.at(2), 0, kGridMaxRows, 0), num(a.at(3), 0, kGridMaxCols, 0)});
    }
    if (!num.ok())
        return false;

    beginResetModel();
    cols_ = nCols;
    columns_ = std::move(columns);
    styles_ = std::move(styles);
    rows_ = std::move(rows);
    fixedRows = nFixedRows;
    fixedCols = nFixedCols;
    merges_.clear();
    std::erase_if(totals_, [this](const Total& t) { return t.col >= cols_; });
    std::erase_if(formulas_, [this](const Formula& f) { return f.target >= cols_ || f.a >= cols_ || f.b >= cols_; });
    endResetModel();
    // Ranges outside the grid or over an earlier merge are left out, as merge() does for callers.
    for (const GridRange& m : merges)
        merge(m);
    recalcAll();
    return true;
}

} // namespace rt
