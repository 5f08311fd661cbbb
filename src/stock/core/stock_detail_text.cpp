/*
 * Turns a goods detail into its one stored string and back, screens its fields for separators and
 * reads the picture it names. detailTextOf and parseStockDetailText use the same two separators
 * and neither checks the fields, so a detail has to pass detailTextRefusal before it is joined.
 * The picture bytes are never part of the string, only the path is.
 */
#include "stock/core/stock_detail_text.h"

#include <filesystem>
#include <system_error>

#include "common/core/matrix_text.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "stock/core/sheet_titles.h"
#include "stock/core/stock_matrix_text.h"

namespace stock {

namespace {

bool holds(const std::string& text, const char* separator) { return text.find(separator) != std::string::npos; }

std::string withoutTrailingBlanks(std::string text) {
    const size_t end = text.find_last_not_of(' ');
    // With "ab  " the last non-blank is at 1 and the cut starts at 2; a text of blanks only has no
    // such position and is cut to nothing.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

std::string detailTextOf(const StockDetailText& d) {
    std::string text = d.picturePath;
    for (const std::string& t : d.texts) text += kDetailFieldSeparator + t;
    text += kDetailFieldSeparator;
    text += d.titles[0] + kDetailTitleSeparator + d.titles[1] + kDetailTitleSeparator +
            withoutTrailingBlanks(d.titles[2]) + " ";
    text += " ";
    return text;
}

std::optional<ShownDetail> parseStockDetailText(const std::string& text) {
    const std::vector<std::string> pieces = splitPieces(text, kDetailFieldSeparator);
    // splitPieces drops an empty last piece, so the six pieces rely on the closing spaces that
    // detailTextOf writes.
    if (pieces.size() != 6) return std::nullopt;
    ShownDetail shown;
    shown.picturePath = pieces[0];
    for (int i = 0; i < 4; ++i) shown.texts[i] = pieces[i + 1];
    const std::vector<std::string> titles = splitPieces(pieces[5], kDetailTitleSeparator);
    // Pieces after the third are ignored; with fewer than three the path and texts are still
    // returned, without titles.
    if (titles.size() > 2) shown.titles = std::array<std::string, kDetailPageCount>{titles[0], titles[1], titles[2]};
    return shown;
}

std::optional<std::string> cellTextRefusal(const std::string& text) {
    if (holds(text, common::kMatrixRowSeparator) || holds(text, common::kMatrixCellSeparator))
        return kCellSeparatorMessage;
    return std::nullopt;
}

std::optional<std::string> detailTextRefusal(const StockDetailText& d, bool insideMatrixCell) {
    if (holds(d.picturePath, kDetailFieldSeparator)) return kDetailSeparatorMessage;
    for (const std::string& t : d.texts)
        if (holds(t, kDetailFieldSeparator)) return kDetailSeparatorMessage;
    if (auto refusal = sheetTitleRefusal(d.titles)) return refusal;
    if (insideMatrixCell) {
        if (auto refusal = cellTextRefusal(d.picturePath)) return refusal;
        for (const std::string& t : d.texts)
            if (auto refusal = cellTextRefusal(t)) return refusal;
        for (const std::string& t : d.titles)
            if (auto refusal = cellTextRefusal(t)) return refusal;
    }
    return std::nullopt;
}

std::optional<std::string> readDetailPicture(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path native(rt::nativePath(path));
    // The error_code overloads report a missing file through ec instead of throwing.
    if (!std::filesystem::is_regular_file(native, ec) || ec) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(native, ec);
    if (ec || size > kMaxPictureBytes) return std::nullopt;
    return rt::readAll(path);
}

}  // namespace stock
