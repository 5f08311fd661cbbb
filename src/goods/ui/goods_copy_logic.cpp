/*
 * Copies an existing goods record into a category under a new code. prepareGoodsCopy finds the
 * category, takes all fields of the source and blanks its stock and price matrices;
 * nextGoodsCodeInCategory proposes a code from that result, and appendGoodsCopy writes the row.
 * batchGoodsCodes finds a run of free codes in one go. The functions share one table session and
 * move its selected table and current record, so a caller must select again before reading on.
 */
#include "goods/ui/goods_copy_logic.h"

#include <algorithm>
#include <cmath>

#include "common/core/text_items.h"
#include "common/core/tree_table.h"
#include "goods/ui/goods_module.h"
#include "goods/core/goods_navigator_logic.h"
#include "goods/ui/goods_records.h"
#include "goods/core/tables.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"

namespace goods {

namespace {

int itemCount(const std::string& text) {
    return text.empty() ? 0 : static_cast<int>(common::splitItems(text, "!").size());
}

// Values within 1e-7 of zero do not count as numbers, so a code of 0 is continued as text.
bool isNonZeroNumber(const std::string& text) {
    return !text.empty() && std::fabs(rt::textToNumber(text)) > 1e-7;
}

std::string numberCode(double x) { return rt::numberText(std::round(x)); }

}  // namespace

// Builds one row more than the header's first part has items, each with one "!" per item of the
// second part and a closing space. The header S!M&Red has k = 2 and n = 1 and gives three rows, "!
// &! &! ". A header without items gives an empty text.
std::string blankMatrixForHeader(const std::string& header) {
    const int k = itemCount(common::splitItem(header, 1, "&"));
    const int n = itemCount(common::splitItem(header, 2, "&"));
    if (k == 0 && n == 0) return "";
    std::string row(static_cast<size_t>(n), '!');
    row += ' ';
    std::string out;
    for (int r = 0; r <= k; ++r) out += (r ? "&" : "") + row;
    return out;
}

// Rebuilds each record's full path while reading the table in tree order and returns the code of
// the first match.
std::optional<std::string> categoryCodeOfPath(rt::TableSession& s, const std::string& categoryTablePath,
                                              const std::string& path) {
    if (!s.select(categoryTablePath)) return std::nullopt;
    std::vector<std::string> titles;  // the titles from the top level down to the current record
    for (bool more = s.first(); more && !s.isPastEnd(); more = s.next()) {
        const int level = std::max(1, static_cast<int>(s.read(common::kTreeLevel).number()));
        // Cuts the titles back to the ancestors of this record: after A, B and C on levels 1 to 3,
        // a level 2 record D leaves only A, and the path becomes A\D.
        titles.resize(static_cast<size_t>(level - 1));
        titles.push_back(s.read(common::kTreeTitle).text());
        std::string p;
        for (size_t i = 0; i < titles.size(); ++i) p += (i ? "\\" : "") + titles[i];
        if (p == path) return numberCode(s.read(kCategoryCode).number());
    }
    return std::nullopt;
}

// Nothing is written here. Each failure shows its own message and returns no value, so callers
// need not report it again.
std::optional<PreparedCopy> prepareGoodsCopy(rt::TableSession& s, const std::string& sourceCode,
                                             const std::string& targetPath) {
    const GoodsModuleState& st = moduleState();
    if (common::trimSpaces(targetPath).empty()) {
        rt::messageBox("本条商品设置不完整，请修改设置后再导入", "", rt::kIconError);
        return std::nullopt;
    }
    PreparedCopy copy;
    // The whole path names the category: a title may stand in several places of the tree.
    const std::optional<std::string> code = categoryCodeOfPath(s, st.categoryTablePath, targetPath);
    if (!code) {
        rt::messageBox("商品分类不正确，请修改分类", "", rt::kIconError);
        return std::nullopt;
    }
    copy.categoryCode = *code;
    if (!s.select(st.goodsTablePath) ||
        !s.findFirst([&](const rt::Row& r) { return r.text(kGoodsCode) == sourceCode; })) {
        rt::messageBox("商品不存在！", "", rt::kIconError);
        return std::nullopt;
    }
    const int n = s.fieldCount();
    // Fields are numbered from 1 but stored from 0, so field i lies at index i - 1. The source
    // record must stay current until the header and flags are read too.
    for (int i = 1; i <= n; ++i) copy.fields.push_back(s.read(i));
    const std::string header = s.read(kGoodsHeader).text();
    const std::string flags = s.read(kGoodsFlags).text();
    const std::string blank = blankMatrixForHeader(header);

    // A field name the table does not have changes nothing.
    auto set = [&](const std::string& field, const std::string& text) {
        for (int i = 1; i <= n; ++i)
            if (s.fieldName(i) == field) copy.fields[i - 1] = rt::Value(text);
    };
    // Quantity counts as on unless its flag is "0", while the other matrices need an explicit "1".
    const bool quantity = flagItem(flags, 1) != "0";
    const bool amount = flagItem(flags, 2) == "1";
    set(kGoodsTotalQuantity, quantity ? blank : "");
    set(kGoodsTotalAmount, amount ? blank : "");
    set(kGoodsPrice, flagItem(flags, 3) == "1" ? blank : "");
    set(kGoodsBarcode, flagItem(flags, 4) == "1" ? blank : "");
    set(kGoodsPicture, flagItem(flags, 5) == "1" ? blank : "");
    const std::vector<std::string> stock = warehouseStockFieldNames(st);
    // Relies on the stock field names alternating between quantity and amount, beginning with
    // quantity.
    for (size_t i = 0; i < stock.size(); ++i) set(stock[i], (i % 2 == 0 ? quantity : amount) ? blank : "");

    // This pass leaves the source record, so it comes after everything has been read from it. Only
    // goods directly in the target category are collected, in record order.
    s.select(st.goodsTablePath);
    for (bool more = s.first(); more && !s.isPastEnd(); more = s.next())
        if (s.read(kGoodsCategory).text() == targetPath) copy.categoryCodes.push_back(s.read(kGoodsCode).text());
    return copy;
}

bool goodsCodeTaken(rt::TableSession& s, const std::string& code) {
    return s.select(moduleState().goodsTablePath) &&
           s.countWhere([&](const rt::Row& r) { return r.text(kGoodsCode) == code; }) > 0;
}

// Mode 1 joins the category's code and a running suffix; any other mode counts on from the largest
// numeric code in the category. Both go on until the code is free in the whole goods table.
std::string nextGoodsCodeInCategory(rt::TableSession& s, const PreparedCopy& copy) {
    const std::vector<std::string>& codes = copy.categoryCodes;
    auto taken = [&](const std::string& c) {
        // Category codes are codes among siblings, so another category can produce the same text.
        return std::find(codes.begin(), codes.end(), c) != codes.end() || goodsCodeTaken(s, c);
    };
    const std::string mode = rt::IniFile::read("spk\\dycc.ini", "仓库", "编号", "1");
    if (rt::numEq(rt::textToNumber(mode), 1)) {
        const int m = static_cast<int>(codes.size());
        // The suffix comes from the number of goods: none gives 101, three give 104 and eleven
        // give 112. With category code 5 and three goods the first try is 5104, then 5105 if that
        // is taken.
        std::string suffix = codes.empty() ? "101" : (m + 1 < 10 ? "10" : "1") + std::to_string(m + 1);
        while (taken(copy.categoryCode + suffix)) suffix = numberCode(rt::textToNumber(suffix) + 1);
        return copy.categoryCode + suffix;
    }
    double largest = 0;
    for (const std::string& c : codes) largest = std::max(largest, rt::textToNumber(c));
    // If no code has a numeric value, the last one in the category serves as text to extend.
    const std::string base = largest != 0 ? numberCode(largest) : (codes.empty() ? std::string() : codes.back());
    std::string candidate = base;
    // The base itself is tried first. Codes 7 and 12 lead to 13, a text base AB leads to AB1, and
    // an empty category starts at 1.
    for (int n = 1; taken(candidate) || candidate.empty(); ++n)
        candidate = isNonZeroNumber(base) ? numberCode(rt::textToNumber(base) + n) : base + std::to_string(n);
    return candidate;
}

bool appendGoodsCopy(rt::TableSession& s, const PreparedCopy& copy, const std::string& code, const std::string& name,
                     const std::string& category) {
    // The code is checked again because the caller passes it separately, and it need not be the
    // proposed one.
    if (code.empty() || goodsCodeTaken(s, code)) {
        rt::messageBox("商品编号已存在，请修改编号", "", rt::kIconError);
        return false;
    }
    if (!s.select(moduleState().goodsTablePath) || !s.append(copy.fields)) return false;
    // Overwrites the source's identity in the row just appended; the shortcut is derived from the
    // new name so that the two agree.
    return s.replace({{kGoodsCode, rt::Value(code)},
                      {kGoodsName, rt::Value(name)},
                      {kGoodsShortcut, rt::Value(pinyinInitials(name))},
                      {kGoodsCategory, rt::Value(category)}});
}

// A numeric start is itself the first candidate: from 100, with 101 taken, three codes are 100,
// 102 and 103. A text start gets a number added, as in AB1, AB2.
std::vector<std::string> batchGoodsCodes(rt::TableSession& s, const std::string& first, int count) {
    std::vector<std::string> out;
    const bool numeric = isNonZeroNumber(first);
    for (int j = 1, step = 0; static_cast<int>(out.size()) < count; ++step) {
        const std::string code = numeric ? numberCode(rt::textToNumber(first) + step) : first + std::to_string(j++);
        // The codes found so far are not in the table yet, so they need a check of their own.
        if (!goodsCodeTaken(s, code) && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
        // Bounds the search, so the list can hold fewer codes than count and callers should check
        // its size.
        if (step > 100000) break;
    }
    return out;
}

}  // namespace goods
