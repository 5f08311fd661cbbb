#include "goods/core/goods_records.h"

#include <algorithm>
#include <optional>

#include "common/core/matrix_text.h"
#include "common/core/setting_entry.h"
#include "common/core/table_def.h"
#include "goods/core/extension_flags.h"
#include "goods/core/goods_store.h"
#include "goods/core/kit_cells.h"
#include "goods/core/tables.h"
#include "goods/core/warehouse_rules.h"
#include "runtime/data/pinyin.h"
#include "runtime/data/text_helpers.h"

namespace goods {

using common::NoticeIcon;
using common::RuleResult;

std::string pinyinInitials(const std::string& name) {
    std::string out;
    // Pairs are taken by byte position, so a single-byte character shifts what follows.
    for (const std::string& pair : rt::gbkPairs(name))
        if (!pair.empty()) out += rt::pinyinInitial(pair);
    return out;
}

std::string buildExtensionFlags(const FlagChecks& c) {
    ExtensionFlags flags;
    // The other managed columns are kept per cell only beside a quantity matrix.
    if (c.managed[0])
        for (int i = 0; i < ExtensionFlags::kManagedColumns; ++i) flags.setManaged(i, c.managed[static_cast<size_t>(i)]);
    flags.unitList = c.unitCount >= 2;
    flags.discontinued = c.discontinued;
    flags.kit = c.kit;
    return flags.text();
}

std::optional<std::string> unitFactorRefusal(const std::vector<UnitRow>& rows) {
    for (const auto& r : rows) {
        if (r.name.empty() || r.factor.empty()) continue;
        if (!rt::isPlainNumber(r.factor) || !(rt::textToNumber(r.factor) > 0))
            return "计量单位“" + r.name + "”的换算数值必须是大于0的数字";
    }
    return std::nullopt;
}

std::string buildUnitListText(const std::vector<UnitRow>& rows, std::string* problem) {
    if (rows.size() == 1) return rows.front().name;
    bool hasBase = false;
    for (const auto& r : rows)
        if (rt::numEq(rt::textToNumber(r.factor), 1)) hasBase = true;
    if (!hasBase) {
        if (problem) *problem = kNoBaseUnitMessage;
        return "";
    }
    std::string out;
    for (const auto& r : rows) {
        if (r.name.empty() || r.factor.empty()) continue;
        if (!out.empty()) out += "&";
        out += r.name + "!" + r.factor;
    }
    if (!out.empty() && out.back() == '!') out += ' ';
    return out;
}

std::string incrementCodeSuffix(const std::string& code) {
    size_t start = code.size();
    while (start > 0 && code[start - 1] >= '0' && code[start - 1] <= '9') --start;
    if (start == code.size()) return code + "1";
    std::string digits = code.substr(start);
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            break;
        }
    }
    if (i < 0) digits.insert(digits.begin(), '1');
    return code.substr(0, start) + digits;
}

std::string blankMatrixOf(int summaryRows, int summaryCols) {
    const int rows = std::max(summaryRows - 1, 0), cols = std::max(summaryCols - 1, 0);
    return common::grid2DToText(common::TextGrid(rows, std::vector<std::string>(cols)), "&", "!");
}

namespace {

GoodsStore goodsStoreOf(GoodsModule& m, const std::string& path) {
    return GoodsStore(m.session, path, warehouseStockFieldNames(m.state), m.state.goodsDbPassword);
}

using CommissionStore = common::TableStore<CommissionRecord>;

CommissionStore commissionStoreOf(GoodsModule& m) {
    return CommissionStore(m.session, m.state.goodsCommissionTablePath, m.state.goodsDbPassword);
}

// The three tables a goods write keeps in step, in one transaction.
rt::TableTransaction goodsTransaction(GoodsModule& m) {
    const GoodsModuleState& st = m.state;
    return m.session.transaction({st.goodsTablePath, st.goodsWorkTablePath, st.goodsCommissionTablePath},
                                 st.goodsDbPassword);
}

// Removes the commission records of a code and packs the table; the number removed, -1 on error.
int removeCommission(GoodsModule& m, CommissionStore& commission, const std::string& code) {
    const int removed = commission.removeWhere(goodsCodeIs(code));
    if (removed <= 0) return removed;
    rt::TableSession& s = m.session;
    return s.select(m.state.goodsCommissionTablePath) && s.pack() ? removed : -1;
}

// The fields the editor owns, as it writes them for the entry.
GoodsRecord recordOf(const GoodsEntry& e, const std::string& flags, const std::string& units) {
    GoodsRecord r;
    r.category = e.category;
    r.code = e.code;
    r.name = e.name;
    r.shortcut = e.shortcut;
    r.upperLimit = static_cast<int>(rt::textToNumber(e.upperText));
    r.lowerLimit = static_cast<int>(rt::textToNumber(e.lowerText));
    r.flags = flags;
    r.units = units;
    r.header = e.parameterKinds + "&" + e.parameterPositionTitles;
    r.content = e.parameterContent;
    return r;
}

// The managed and stock fields of a just-saved goods: blank matrices where a column is checked;
// a kit keeps none.
void setInitialManaged(GoodsRecord& r, const GoodsEntry& e, const std::string& blank, size_t stockFields) {
    r.stock.assign(stockFields, "");
    if (e.checks.kit) return;
    for (int i = 0; i < kManagedFieldCount; ++i)
        if (e.checks.managed[i]) r.managed[i] = blank;
    for (size_t j = 0; j < stockFields; ++j) r.stock[j] = e.checks.managed[j % 2] ? blank : std::string();
}

// The managed and stock fields after a modify: what the editor holds, blank where a checked
// column has nothing yet; a kit keeps only its quantities.
void setModifiedManaged(GoodsRecord& r, const GoodsEntry& e, const std::string& blank, size_t stockFields) {
    auto member = [&](size_t m) { return m < e.managedTexts.size() ? e.managedTexts[m] : std::string(); };
    auto valueOf = [&](bool checked, size_t m) {
        const std::string text = member(m);
        return checked && text.empty() ? blank : text;
    };
    r.stock.assign(stockFields, "");
    if (e.checks.kit) {
        r.managed.assign(kManagedFieldCount, "");
        r.managed[0] = valueOf(e.checks.managed[0], 0);
        return;
    }
    for (int i = 0; i < kManagedFieldCount; ++i) r.managed[i] = valueOf(e.checks.managed[i], i);
    for (size_t j = 0; j < stockFields; ++j) r.stock[j] = valueOf(e.checks.managed[j % 2], 5 + j);
}

// The managed fields, then the stock pairs in field order: the members of GoodsEntry::managedTexts.
std::vector<std::string> writtenMembers(const GoodsRecord& r) {
    std::vector<std::string> out = r.managed;
    out.resize(kManagedFieldCount);
    out.insert(out.end(), r.stock.begin(), r.stock.end());
    return out;
}

// The managed and stock texts a modify starts from: the stored text of each member the editor left
// as it showed it, the editor's where it changed it (a parameter edit reshapes every matrix). A
// member changed both here and in the table since it was shown has no sound merge: nullopt.
std::optional<std::vector<std::string>> membersToWrite(const GoodsEntry& e, const GoodsRecord& stored) {
    std::vector<std::string> out = writtenMembers(stored);
    for (size_t m = 0; m < out.size() && m < e.managedTexts.size(); ++m) {
        if (m >= e.shownManagedTexts.size() || e.managedTexts[m] == e.shownManagedTexts[m]) continue;
        if (out[m] != e.shownManagedTexts[m]) return std::nullopt;
        out[m] = e.managedTexts[m];
    }
    return out;
}

// A goods without parameters is its own barcode.
void setBarcode(GoodsRecord& r, const GoodsEntry& e) {
    if (!e.hasParameters) r.managed[3] = e.code;
}

}  // namespace

std::optional<std::string> goodsWidthRefusal(const GoodsEntry& e) {
    return common::widthRefusal(goodsTable(),
                                {{kGoodsCode, e.code}, {kGoodsName, e.name}, {kGoodsShortcut, e.shortcut}});
}

std::optional<std::string> goodsTextRefusal(const GoodsEntry& e) {
    // The parameter titles and values are checked item by item as the table checks them, so a
    // name typed or picked anywhere is refused before any write begins.
    if (auto refusal = common::textRefusal(goodsTable(), {{kGoodsCode, e.code},
                                                          {kGoodsName, e.name},
                                                          {kGoodsShortcut, e.shortcut},
                                                          {kGoodsHeader, e.parameterKinds},
                                                          {kGoodsHeader, e.parameterPositionTitles},
                                                          {kGoodsContent, e.parameterContent}}))
        return refusal;
    // The unit list is joined here, from units typed or picked among the public parameters.
    for (const UnitRow& r : e.units)
        if (auto refusal = common::heldCharacterRefusal(kUnitColumnTitle, r.name, kParameterSeparators)) return refusal;
    return std::nullopt;
}

CodeProposal nextAutoGoodsCode(GoodsModule& module, const std::string& categoryCode, int position) {
    GoodsStore goods = goodsStoreOf(module, module.state.goodsTablePath);
    std::string candidate = categoryCode + std::to_string(100 + position);
    for (int tries = 0; tries < 5; ++tries) {
        const int taken = goods.countCode(candidate);
        if (taken < 0) break;
        if (taken == 0) return {candidate, {}};
        candidate = incrementCodeSuffix(candidate);
    }
    return {"", RuleResult::failure(kNoAutoCodeMessage)};
}

GoodsWriteResult saveNewGoods(GoodsModule& module, GoodsEntry& e, bool isNewGoods,
                              const std::string& selectedCategory) {
    GoodsModuleState& st = module.state;
    GoodsWriteResult out;
    auto refuse = [&](std::string text, NoticeIcon icon) {
        out.result = RuleResult::failure(std::move(text), icon);
        return out;
    };
    if (!isNewGoods) return refuse("商品条目存在，请使用修改操作", NoticeIcon::Error);
    if (e.code.empty()) return refuse("商品编号不能空", NoticeIcon::Question);
    if (e.units.empty()) return refuse("请添加计量单位", NoticeIcon::Question);
    if (auto factor = unitFactorRefusal(e.units)) return refuse(*factor, NoticeIcon::Warning);
    // A code, name or shortcut cut to its field would no longer be the one the user typed.
    if (auto tooWide = goodsWidthRefusal(e)) return refuse(*tooWide, NoticeIcon::Error);
    if (auto refused = goodsTextRefusal(e)) {
        out.result = common::refusalResult(*refused);
        return out;
    }
    if (e.checks.kit) e.checks.managed[1] = false;  // kits never manage amounts
    if (e.category.empty()) e.category = selectedCategory;
    GoodsStore goods = goodsStoreOf(module, st.goodsTablePath);
    const int taken = goods.countCode(e.code);
    if (taken < 0) return refuse(goods.lastError() + "，保存失败", NoticeIcon::Error);
    if (taken > 0) return refuse("编号重复，请修改", NoticeIcon::Question);
    std::string unitProblem;
    const std::string units = buildUnitListText(e.units, &unitProblem);
    if (units.empty()) {
        if (!unitProblem.empty()) out.result = RuleResult::failure(unitProblem, NoticeIcon::Question);
        out.result.ok = false;
        out.result.notify("必须填写单位！", NoticeIcon::Information);
        return out;
    }
    if (e.hasParameters) e.checks.managed[0] = true;
    e.checks.unitCount = static_cast<int>(e.units.size());
    const std::string flags = buildExtensionFlags(e.checks);
    std::string blank;
    if (e.hasParameters) blank = blankMatrixOf(e.summaryRows, e.summaryCols);
    else e.parameterContent.clear();

    GoodsRecord record = recordOf(e, flags, units);
    setInitialManaged(record, e, blank, warehouseStockFieldNames(st).size());
    setBarcode(record, e);

    // All three tables or none: a failure returns before the commit and the transaction undoes it.
    rt::TableTransaction tx = goodsTransaction(module);
    if (!tx.active()) return refuse(tx.lastError() + "，保存失败", NoticeIcon::Error);
    if (!goods.append(record)) return refuse(goods.lastError() + "，保存失败", NoticeIcon::Error);
    GoodsStore work = goodsStoreOf(module, st.goodsWorkTablePath);
    if (!work.append(record)) return refuse(work.lastError() + "，保存失败", NoticeIcon::Error);
    CommissionStore commission = commissionStoreOf(module);
    // A kit earns no commission of its own: an old record of the code goes.
    const bool commissionOk = e.checks.kit ? removeCommission(module, commission, e.code) >= 0
                                           : commission.append({e.category, e.code, e.name, flags, record.header,
                                                                e.parameterContent, st.emptyRatioList, ""});
    if (!commissionOk) {
        const std::string why = commission.lastError().empty() ? module.session.lastError() : commission.lastError();
        return refuse(why + "，保存失败", NoticeIcon::Error);
    }
    if (!tx.commit()) return refuse(tx.lastError() + "，保存失败", NoticeIcon::Error);
    out.result.notify("保存完成", NoticeIcon::Question);
    out.unitListText = units;
    out.flags = flags;
    out.managedTexts = writtenMembers(record);
    return out;
}

GoodsWriteResult modifyGoods(GoodsModule& module, GoodsEntry& e, bool isNewGoods, bool navigatorHasGoods,
                             const std::string& oldCode, int workRecord, const std::string& selectedCategory) {
    GoodsModuleState& st = module.state;
    GoodsWriteResult out;
    auto refuse = [&](std::string text, NoticeIcon icon) {
        out.result = RuleResult::failure(std::move(text), icon);
        return out;
    };
    if (!navigatorHasGoods) return refuse("没有指定修改对象，请先保存", NoticeIcon::Error);
    if (isNewGoods) return refuse("数据尚未保存！", NoticeIcon::Information);
    if (e.units.empty()) return refuse("请添加计量单位", NoticeIcon::Question);
    if (auto factor = unitFactorRefusal(e.units)) return refuse(*factor, NoticeIcon::Warning);
    if (e.code.empty()) return refuse("商品编号不能空", NoticeIcon::Question);
    if (workRecord < 1) return refuse("没有指定修改对象，请先保存", NoticeIcon::Error);
    if (auto tooWide = goodsWidthRefusal(e)) return refuse(*tooWide, NoticeIcon::Error);
    if (auto refused = goodsTextRefusal(e)) {
        out.result = common::refusalResult(*refused);
        return out;
    }
    if (e.category.empty()) e.category = selectedCategory;
    if (e.hasParameters) e.checks.managed[0] = true;
    std::string blank;
    if (e.checks.managed[0]) blank = blankMatrixOf(e.summaryRows, e.summaryCols);
    else e.parameterContent.clear();

    // The stored goods is read inside the transaction that writes it, so nothing another window
    // saves between the read and the write is written over.
    rt::TableTransaction tx = goodsTransaction(module);
    auto fail = [&] { return refuse("修改失败", NoticeIcon::Error); };
    // A write the table refused tells its words; nothing of the transaction is kept.
    auto writeFailed = [&] {
        out.result = common::writeFailure(module.session.lastRefusal(), "修改失败");
        return out;
    };
    if (!tx.active()) return fail();
    GoodsStore goods = goodsStoreOf(module, st.goodsTablePath);
    const int goodsRecord = goods.recordOf(oldCode);
    if (goodsRecord < 1) return refuse("指定的修改对象不存在，请先保存", NoticeIcon::Error);
    if (goods.countCode(e.code, goodsRecord) > 0) return refuse("编号重复。请修改。", NoticeIcon::Error);
    const std::optional<GoodsRecord> stored = goods.at(goodsRecord);
    if (!stored) return fail();
    std::optional<std::vector<std::string>> members = membersToWrite(e, *stored);
    if (!members) return refuse(kStaleStockMessage, NoticeIcon::Error);
    e.managedTexts = std::move(*members);
    if (e.checks.kit) e.checks.managed[1] = false;
    std::string unitProblem;
    const std::string units = buildUnitListText(e.units, &unitProblem);
    if (units.empty()) {
        if (!unitProblem.empty()) out.result = RuleResult::failure(unitProblem, NoticeIcon::Question);
        out.result.ok = false;
        out.result.notify("没有添加计量单位，修改失败！", NoticeIcon::Information);
        return out;
    }
    e.checks.unitCount = static_cast<int>(e.units.size());
    const std::string flags = buildExtensionFlags(e.checks);

    GoodsRecord record = recordOf(e, flags, units);
    setModifiedManaged(record, e, blank, warehouseStockFieldNames(st).size());
    setBarcode(record, e);

    // The kits' compositions keep this goods' cells by place: a change of its colours or sizes
    // carries them along, and is refused while one of them names a cell that goes.
    std::optional<KitCellFollowing> kits;
    if (record.header != stored->header || record.content != stored->content) {
        kits = followKitCells(module.session, st.goodsTablePath, *stored, record);
        if (!kits) return fail();
        if (kits->refusal) return refuse(*kits->refusal, NoticeIcon::Warning);
    }
    if (!goods.rewrite(goodsRecord, record)) return writeFailed();
    if (kits && !writeKitCells(module.session, st.goodsTablePath, *kits)) return writeFailed();
    // The navigator's record of the goods, found by its old code so it never shows another goods.
    GoodsStore work = goodsStoreOf(module, st.goodsWorkTablePath);
    if (const int workNumber = work.recordOf(oldCode); workNumber > 0 && !work.rewrite(workNumber, record))
        return writeFailed();
    // The commission record follows the goods and keeps its ratios and mode.
    CommissionStore commission = commissionStoreOf(module);
    if (auto found = commission.findWithNumber(goodsCodeIs(oldCode))) {
        CommissionRecord c = found->second;
        c.category = e.category;
        c.code = e.code;
        c.name = e.name;
        c.flags = flags;
        c.header = record.header;
        c.content = e.parameterContent;
        const int number = found->first;
        if (commission.replaceWhere([number](const rt::Row& row) { return row.recordNumber() == number; }, c) != 1)
            return fail();
    }
    if (!tx.commit()) return fail();
    out.result.notify("修改成功", NoticeIcon::Question);
    out.unitListText = units;
    out.flags = flags;
    out.managedTexts = writtenMembers(record);
    out.shapeChanged =
        record.header != stored->header || record.content != stored->content || record.flags != stored->flags;
    return out;
}

bool holdsQuantity(const GoodsRecord& g) {
    if (!rt::numEq(stockGrandTotal(g.managed[0], g.flags), 0)) return true;
    for (size_t j = 0; j < g.stock.size(); j += 2)
        if (!rt::numEq(stockGrandTotal(g.stock[j], g.flags), 0)) return true;
    return false;
}

bool goodsHasQuantity(GoodsModule& module, const std::string& code) {
    const std::optional<GoodsRecord> g = goodsStoreOf(module, module.state.goodsTablePath).find(code);
    return g && holdsQuantity(*g);
}

RuleResult deleteGoodsEverywhere(GoodsModule& module, const std::string& code) {
    const GoodsModuleState& st = module.state;
    const RuleResult failed = RuleResult::failure("删除失败", NoticeIcon::Error);
    rt::TableTransaction tx = goodsTransaction(module);
    if (!tx.active()) return failed;
    GoodsStore goods = goodsStoreOf(module, st.goodsTablePath);
    // A code that names no goods deletes nothing, and is no success.
    if (goods.remove(code) < 1) return failed;
    if (goodsStoreOf(module, st.goodsWorkTablePath).remove(code) < 0) return failed;
    CommissionStore commission = commissionStoreOf(module);
    if (removeCommission(module, commission, code) < 0 || !tx.commit()) return failed;
    return RuleResult::success();
}

}  // namespace goods
