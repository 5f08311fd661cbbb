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

namespace rt {

namespace {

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

GridModel::Style styleFromJson(const QJsonObject& o) {
    GridModel::Style s;
    s.fore = o.value("fore").toInt(kGridDefaultColor);
    s.back = o.value("back").toInt(kGridDefaultColor);
    s.fontName = o.value("font").toString().toStdString();
    s.fontSize = o.value("size").toInt();
    s.bold = o.value("bold").toBool();
    s.underline = o.value("underline").toBool();
    s.align = o.value("align").toInt();
    s.kind = o.value("kind").toInt(-1);
    s.decimals = std::clamp(o.value("decimals").toInt(), 0, 15);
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
            const Cell& cl = row.cells[size_t(c)];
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

// Malformed content changes nothing; the grid keeps what it had. A shape of more
// than 5 million cells is refused rather than allocated (a grid holds 100k × 6).
bool GridModel::fromJson(const std::string& json) {
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    QJsonObject root = doc.object();
    if (root.value("format").toString() != "grid-content")
        return false;
    int nRows = root.value("rows").toInt(-1), nCols = root.value("cols").toInt(-1);
    if (nRows < 0 || nCols < 0 || double(nRows) * double(nCols) > 5e6)
        return false;

    std::vector<Style> styles;
    for (const auto& v : root.value("styles").toArray())
        styles.push_back(styleFromJson(v.toObject()));
    if (styles.empty())
        styles.push_back(Style{});

    std::vector<Column> columns(static_cast<size_t>(nCols));
    QJsonArray cols = root.value("columns").toArray();
    for (int c = 0; c < nCols && c < cols.size(); ++c) {
        QJsonObject o = cols[c].toObject();
        columns[size_t(c)].kind = o.value("kind").toInt();
        columns[size_t(c)].decimals = std::clamp(o.value("decimals").toInt(), 0, 15);
        columns[size_t(c)].inputKind = o.value("inputKind").toInt(kDropDownFree);
        columns[size_t(c)].editable = o.value("editable").toBool(true);
        columns[size_t(c)].width = std::max(o.value("width").toInt(80), 0);
    }

    beginResetModel();
    cols_ = nCols;
    columns_ = std::move(columns);
    styles_ = std::move(styles);
    rows_.assign(size_t(nRows), blankRow());
    for (const auto& v : root.value("cells").toArray()) {
        QJsonArray a = v.toArray();
        int r = a.at(0).toInt(-1), c = a.at(1).toInt(-1);
        if (!inside(r, c))
            continue;
        Cell& cl = rows_[size_t(r)].cells[size_t(c)];
        cl.text = a.at(2).toString().toStdString();
        int st = a.at(3).toInt();
        cl.style = st >= 0 && st < int(styles_.size()) ? std::uint32_t(st) : 0;
        cl.flags = std::uint8_t(a.at(4).toInt() & (kChecked | kLocked));
    }
    for (const auto& v : root.value("rowHeights").toArray()) {
        QJsonArray a = v.toArray();
        int r = a.at(0).toInt(-1);
        if (r >= 0 && r < nRows)
            rows_[size_t(r)].height = std::max(a.at(1).toInt(), 0);
    }
    fixedRows = std::max(root.value("fixedRows").toInt(1), 0);
    fixedCols = std::max(root.value("fixedCols").toInt(0), 0);
    merges_.clear();
    std::erase_if(totals_, [this](const Total& t) { return t.col >= cols_; });
    std::erase_if(formulas_, [this](const Formula& f) { return f.target >= cols_ || f.a >= cols_ || f.b >= cols_; });
    endResetModel();
    for (const auto& v : root.value("merges").toArray()) {
        QJsonArray a = v.toArray();
        merge(GridRange{a.at(0).toInt(-1), a.at(1).toInt(-1), a.at(2).toInt(0), a.at(3).toInt(0)});
    }
    recalcAll();
    return true;
}

} // namespace rt
