/*
 * Makes new goods records out of a template goods. A copy is first prepared as a full record with
 * its stock, prices and other per-goods figures blanked, then codes are proposed for it, and the
 * append step checks every code again before it writes, because a proposed code reserves nothing.
 * All steps share the module's one table session, so a step that reads the category table has to
 * select the goods table again before it touches goods.
 */
#include "goods/core/goods_copy_rules.h"

#include <algorithm>
#include <cmath>

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/core/category_editor_rules.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/tables.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "goods/core/extension_flags.h"

namespace goods {

using common::NoticeIcon;
using common::RuleResult;

namespace {

// Tests the empty text apart so that a header half without titles counts as 0 and not as one empty
// title.
int itemCount(const std::string& text) {
    return text.empty() ? 0 : static_cast<int>(common::splitItems(text, "!").size());
}

// A text that converts to zero, "0" included, is not a number here, so callers append a counter to
// it instead of adding to it.
bool isNonZeroNumber(const std::string& text) {
    return !text.empty() && std::fabs(rt::textToNumber(text)) > 1e-7;
}

std::string numberCode(double x) { return rt::numberText(std::round(x)); }

// The fields are filled by position, so their order has to follow the members of CopySource.
CopySource sourceOf(const rt::Row& r) {
    return {r.text(kGoodsCode),    r.text(kGoodsName),   r.text(kGoodsFlags),
            r.text(kGoodsPicture), r.text(kGoodsHeader), r.text(kGoodsContent)};
}

}  // namespace

std::string blankMatrixForHeader(const std::string& header) {
    const int k = itemCount(common::splitItem(header, 1, "&"));
    const int n = itemCount(common::splitItem(header, 2, "&"));
    if (k == 0 && n == 0) return "";
    // For "Red!Blue&S!M!L", k is 2 and n is 3: each row is "!!! ", three empty cells and a last
    // one holding a single blank, and the loop joins three such rows with "&", the third being the
    // total row. With titles on one side only there is still a matrix; k = 0 gives just the total
    // row.
    std::string row(static_cast<size_t>(n), '!');
    row += ' ';
    std::string out;
    for (int r = 0; r <= k; ++r) out += (r ? "&" : "") + row;
    return out;
}

std::optional<std::string> categoryCodeOfPath(rt::TableSession& s, const std::string& categoryTablePath,
                                              const std::string& path) {
    // A table that cannot be selected gives the same nullopt as an unknown path, so
    // prepareGoodsCopy reports both as a wrong category.
    if (!s.select(categoryTablePath)) return std::nullopt;
    return categoryCodeOfPath(readCategoryRecords(s, categoryTablePath), path);
}

std::optional<CopySource> findCopySource(GoodsModule& module, const std::string& code) {
    rt::TableSession& s = module.session;
    std::optional<CopySource> found;
    if (!s.select(module.state.goodsTablePath)) return found;
    // countWhere serves as a plain walk over the records: the predicate returns false, and its
    // count is not used. Testing found first keeps the earliest goods when several have the code.
    s.countWhere([&](const rt::Row& r) {
        if (!found && r.text(kGoodsCode) == code) found = sourceOf(r);
        return false;
    });
    return found;
}

std::vector<CopySource> copySourcesIn(GoodsModule& module, const std::string& categoryPath) {
    rt::TableSession& s = module.session;
    std::vector<CopySource> out;
    if (!s.select(module.state.goodsTablePath)) return out;
    s.countWhere([&](const rt::Row& r) {
        if (categoryMatches(r.text(kGoodsCategory), categoryPath) && !ExtensionFlags::of(r.text(kGoodsFlags)).kit)
            out.push_back(sourceOf(r));
        return false;
    });
    return out;
}

RuleResult prepareGoodsCopy(GoodsModule& module, const std::string& sourceCode, const std::string& targetPath,
                            PreparedCopy& copy) {
    const GoodsModuleState& st = module.state;
    rt::TableSession& s = module.session;
    // Cleared first so that nothing of an earlier preparation survives a refusal. When only the
    // goods is missing, categoryCode is already set, so callers have to go by the result and not
    // by the contents of copy.
    copy = PreparedCopy{};
    if (common::trimSpaces(targetPath).empty())
        return RuleResult::failure("本条商品设置不完整，请修改设置后再导入", NoticeIcon::Error);
    // The whole path names the category: a title may stand in several places of the tree.
    const std::optional<std::string> code = categoryCodeOfPath(s, st.categoryTablePath, targetPath);
    if (!code) return RuleResult::failure("商品分类不正确，请修改分类", NoticeIcon::Error);
    copy.categoryCode = *code;
    if (!s.select(st.goodsTablePath) ||
        !s.findFirst([&](const rt::Row& r) { return r.text(kGoodsCode) == sourceCode; }))
        return RuleResult::failure("商品不存在！", NoticeIcon::Error);
    // These reads, and those of the header and flags below, take the record findFirst stopped on,
    // so nothing may move the session before they are done. Field numbers start at 1, while the
    // vectors start at 0.
    const int n = s.fieldCount();
    for (int i = 1; i <= n; ++i) {
        copy.fieldNames.push_back(s.fieldName(i));
        copy.fields.push_back(s.read(i));
    }
    const std::string header = s.read(kGoodsHeader).text();
    const ExtensionFlags flags = ExtensionFlags::of(s.read(kGoodsFlags).text());
    const std::string blank = blankMatrixForHeader(header);

    // Changes the prepared record by field name; a name the table lacks changes nothing.
    auto set = [&](const std::string& field, const std::string& text) {
        for (size_t i = 0; i < copy.fieldNames.size(); ++i)
            if (copy.fieldNames[i] == field) copy.fields[i] = rt::Value(text);
    };
    // Figures kept per cell start as a blank matrix of the source's shape, those kept once per
    // goods as an empty text. Code, name, shortcut and category still hold the source's texts here
    // until appendGoodsCopies replaces them.
    const bool quantity = flags.quantityPerCell;
    const bool amount = flags.amountPerCell;
    set(kGoodsTotalQuantity, quantity ? blank : "");
    set(kGoodsTotalAmount, amount ? blank : "");
    set(kGoodsPrice, flags.pricePerCell ? blank : "");
    set(kGoodsBarcode, flags.itemNumberPerCell ? blank : "");
    set(kGoodsPicture, flags.detailPerCell ? blank : "");
    const std::vector<std::string> stock = warehouseStockFieldNames(st);
    // warehouseStockFieldNames lists the quantity field and then the amount field of each
    // warehouse, so even indexes follow the quantity flag and odd ones the amount flag.
    for (size_t i = 0; i < stock.size(); ++i) set(stock[i], (i % 2 == 0 ? quantity : amount) ? blank : "");

    // Compares the whole path, so goods of sub-categories are left out, unlike in copySourcesIn.
    s.countWhere([&](const rt::Row& r) {
        if (r.text(kGoodsCategory) == targetPath) copy.categoryCodes.push_back(r.text(kGoodsCode));
        return false;
    });
    return RuleResult::success();
}

bool goodsCodeTaken(GoodsModule& module, const std::string& code) {
    return goodsCodeExists(module.session, module.state.goodsTablePath, code);
}

std::string nextGoodsCodeInCategory(GoodsModule& module, const PreparedCopy& copy) {
    const std::vector<std::string>& codes = copy.categoryCodes;
    auto taken = [&](const std::string& c) {
        // Category codes are codes among siblings, so another category can produce the same text.
        return std::find(codes.begin(), codes.end(), c) != codes.end() || goodsCodeTaken(module, c);
    };
    const std::string mode = rt::IniFile::read("spk\\dycc.ini", "仓库", "编号", "1");
    if (rt::numEq(rt::textToNumber(mode), 1)) {
        // The suffix comes from the number of goods in the category: with category code "3", four
        // goods give "105" and so "3105", eleven give "112" and so "3112". When that code is in
        // use the suffix counts up by one until a free one is found.
        const int m = static_cast<int>(codes.size());
        std::string suffix = codes.empty() ? "101" : (m + 1 < 10 ? "10" : "1") + std::to_string(m + 1);
        while (taken(copy.categoryCode + suffix)) suffix = numberCode(rt::textToNumber(suffix) + 1);
        return copy.categoryCode + suffix;
    }
    // Any other setting counts on from the codes of the category. With "1001" and "1007" the base
    // is "1007", and the first try is "1008". When no code is a positive number, the last one gets
    // a counter, "A" giving "A1".
    double largest = 0;
    for (const std::string& c : codes) largest = std::max(largest, rt::textToNumber(c));
    const std::string base = largest != 0 ? numberCode(largest) : (codes.empty() ? std::string() : codes.back());
    std::string candidate = base;
    // The empty test makes an empty category start at "1", since its base is an empty text that
    // need not be taken.
    for (int n = 1; taken(candidate) || candidate.empty(); ++n)
        candidate = isNonZeroNumber(base) ? numberCode(rt::textToNumber(base) + n) : base + std::to_string(n);
    return candidate;
}

RuleResult appendGoodsCopies(GoodsModule& module, const PreparedCopy& copy, const std::vector<CopyTarget>& targets,
                             const std::string& category) {
    // Repeats among the targets need their own list, because none of them is in the goods table
    // yet.
    std::vector<std::string> seen;
    for (const CopyTarget& t : targets) {
        if (auto refusal = common::widthRefusal(kGoodsCode, t.code, kGoodsCodeWidth))
            return RuleResult::failure(*refusal, NoticeIcon::Error);
        if (t.code.empty() || goodsCodeTaken(module, t.code) ||
            std::find(seen.begin(), seen.end(), t.code) != seen.end())
            return RuleResult::failure("商品编号已存在，请修改编号", NoticeIcon::Error);
        seen.push_back(t.code);
    }
    rt::TableSession& s = module.session;
    if (!s.select(module.state.goodsTablePath)) return RuleResult::failure("导入失败", NoticeIcon::Error);
    rt::TableBatch batch = s.batch();
    bool ok = batch.active();
    for (const CopyTarget& t : targets) {
        if (!ok) break;
        // The whole record goes in one append, so a failure never leaves a copy without its code.
        std::vector<rt::Value> values = copy.fields;
        // Each target starts from a fresh copy of the prepared fields, and matching by name keeps
        // this independent of the table's field order.
        for (size_t i = 0; i < copy.fieldNames.size() && i < values.size(); ++i) {
            const std::string& f = copy.fieldNames[i];
            if (f == kGoodsCode) values[i] = rt::Value(t.code);
            else if (f == kGoodsName) values[i] = rt::Value(t.name);
            else if (f == kGoodsShortcut) values[i] = rt::Value(t.shortcut);
            else if (f == kGoodsCategory) values[i] = rt::Value(category);
        }
        ok = s.append(values);
    }
    // A copy of a goods stored before its table refused what it holds is refused with the words.
    if (!ok || !batch.commit()) return common::writeFailure(s.lastRefusal(), "导入失败");
    return RuleResult::success();
}

// Numeric codes start with first itself: from "1001" with 1002 in use, three codes are 1001, 1003
// and 1004. Other codes start with a counter, so "A" gives A1, A2 and so on, never plain "A".
std::vector<std::string> batchGoodsCodes(GoodsModule& module, const std::string& first, int count) {
    std::vector<std::string> out;
    const bool numeric = isNonZeroNumber(first);
    for (int j = 1, step = 0; static_cast<int>(out.size()) < count; ++step) {
        const std::string code = numeric ? numberCode(rt::textToNumber(first) + step) : first + std::to_string(j++);
        if (!goodsCodeTaken(module, code) && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
        // Ends the search after some hundred thousand tries, so the result can be shorter than
        // count and callers have to use its size.
        if (step > 100000) break;
    }
    return out;
}

}  // namespace goods
