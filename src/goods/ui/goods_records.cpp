#include "goods/ui/goods_records.h"

#include <functional>
#include <optional>

#include "common/core/matrix_text.h"
#include "goods/ui/goods_module.h"
#include "goods/core/tables.h"
#include "goods/ui/warehouse_logic.h"
#include "runtime/data/pinyin.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"

namespace goods {

std::string pinyinInitials(const std::string& name) {
    const std::string gbk = rt::toGbk(name);
    std::string out;
    // Pairs are taken by byte position, so a single-byte character shifts what follows.
    for (size_t i = 0; i + 1 < gbk.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(gbk[i]), b1 = static_cast<unsigned char>(gbk[i + 1]);
        if (b0 < 0x81 || b0 == 0xFF || b1 < 0x40 || b1 == 0x7F || b1 == 0xFF) continue;
        out += rt::pinyinInitial(rt::fromGbk(gbk.substr(i, 2)));
    }
    return out;
}

std::string buildExtensionFlags(const FlagChecks& c) {
    std::string flags;
    if (c.managed[0]) {
        flags = "2";
        for (int i = 1; i < 5; ++i) flags += c.managed[i] ? "|1" : "|0";
    } else {
        flags = "0|0|0|0|0";
    }
    flags += c.unitCount >= 2 ? "|1" : "|0";
    flags += c.discontinued ? "|1" : "|0";
    flags += c.kit ? "|1" : "|0";
    return flags;
}

std::string buildUnitListText(const std::vector<UnitRow>& rows) {
    if (rows.size() == 1) return rows.front().name;
    bool hasBase = false;
    for (const auto& r : rows)
        if (rt::numEq(rt::textToNumber(r.factor), 1)) hasBase = true;
    if (!hasBase) {
        rt::messageBox("计量之间的换算数值必须有一个为1", "", rt::kIconQuestion);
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

namespace {

auto codeIs(const std::string& code) {
    return [code](const rt::Row& row) {
        const rt::Value v = row.get(kGoodsCode);
        const std::string* raw = v.rawText();
        return raw ? *raw == code : v.text() == code;
    };
}

std::vector<rt::Value> currentValues(rt::TableSession& s) {
    std::vector<rt::Value> values;
    const int n = s.fieldCount();
    for (int i = 1; i <= n; ++i) values.push_back(s.read(i));
    return values;
}

std::vector<std::optional<rt::Value>> asOverwrite(const std::vector<rt::Value>& values) {
    return std::vector<std::optional<rt::Value>>(values.begin(), values.end());
}

// Copies of the records a command is about to remove, so a failure can put them back.
std::vector<std::vector<rt::Value>> recordsWhere(rt::TableSession& s, const rt::ConditionRoutine& cond) {
    std::vector<std::vector<rt::Value>> out;
    if (!s.findFirst(cond)) return out;
    do {
        out.push_back(currentValues(s));
        if (!s.next()) break;
    } while (s.find(cond));
    return out;
}

// Undo steps of a command that writes several tables, run newest first when a later step fails.
class Undo {
public:
    void add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void run() {
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)();
        steps_.clear();
    }

private:
    std::vector<std::function<void()>> steps_;
};

void removeWhere(rt::TableSession& s, const std::string& path, const rt::ConditionRoutine& cond) {
    if (s.select(path) && s.deleteWhere(cond) > 0) s.pack();
}

void putBack(rt::TableSession& s, const std::string& path, const std::vector<std::vector<rt::Value>>& records) {
    if (!s.select(path)) return;
    for (const auto& r : records) s.append(r);
}

std::vector<std::optional<rt::Value>> fixedFieldValues(const GoodsEntry& e, const std::string& flags,
                                                       const std::string& units, bool forAppend) {
    std::vector<std::optional<rt::Value>> v(kGoodsFixedFieldCount);
    v[0] = rt::Value(e.category);
    v[2] = rt::Value(e.code);
    v[3] = rt::Value(e.name);
    v[4] = rt::Value(e.shortcut);
    v[5] = rt::Value(static_cast<int>(rt::textToNumber(e.upperText)));
    v[6] = rt::Value(static_cast<int>(rt::textToNumber(e.lowerText)));
    v[7] = rt::Value(flags);
    v[14] = rt::Value(units);
    v[15] = rt::Value(e.parameterKinds + "&" + e.parameterPositionTitles);
    v[16] = rt::Value(e.parameterContent);
    if (forAppend) {
        v[1] = rt::Value("");
        v[8] = rt::Value(rt::Bytes{});
        for (int i = 9; i < 14; ++i) v[i] = rt::Value("");
    }
    return v;
}

std::vector<rt::Value> appendValues(const std::vector<std::optional<rt::Value>>& v) {
    std::vector<rt::Value> out;
    for (const auto& x : v) out.push_back(x ? *x : rt::Value(""));
    return out;
}

using FieldValues = std::vector<std::pair<std::string, rt::Value>>;

// The managed and stock fields of a just-saved goods.
FieldValues initialManagedFields(const GoodsEntry& e, const std::string& blank) {
    FieldValues out;
    if (e.checks.kit) return out;
    const auto& names = managedFieldNames();
    for (int i = 0; i < 5; ++i)
        if (e.checks.managed[i]) out.emplace_back(names[i], rt::Value(blank));
    const auto stock = warehouseStockFieldNames(moduleState());
    for (size_t j = 0; j < stock.size(); ++j)
        out.emplace_back(stock[j], rt::Value(e.checks.managed[j % 2] ? blank : std::string()));
    return out;
}

// The managed and stock fields after a modify: what the editor holds, blank where a checked
// column has nothing yet; a kit keeps only its quantities.
FieldValues modifiedManagedFields(const GoodsEntry& e, const std::string& blank) {
    FieldValues out;
    auto member = [&](size_t m) { return m < e.managedTexts.size() ? e.managedTexts[m] : std::string(); };
    auto valueOf = [&](bool checked, size_t m) {
        const std::string text = member(m);
        return rt::Value(checked && text.empty() ? blank : text);
    };
    const auto& names = managedFieldNames();
    const auto stock = warehouseStockFieldNames(moduleState());
    if (e.checks.kit) {
        out.emplace_back(names[0], valueOf(e.checks.managed[0], 0));
        for (int i = 1; i < 5; ++i) out.emplace_back(names[i], rt::Value(""));
        for (const auto& f : stock) out.emplace_back(f, rt::Value(""));
        return out;
    }
    for (int i = 0; i < 5; ++i) out.emplace_back(names[i], valueOf(e.checks.managed[i], i));
    for (size_t j = 0; j < stock.size(); ++j) out.emplace_back(stock[j], valueOf(e.checks.managed[j % 2], 5 + j));
    return out;
}

bool writeFields(rt::TableSession& s, FieldValues values, const GoodsEntry& e, bool withParameters) {
    if (!withParameters) values.emplace_back(kGoodsBarcode, rt::Value(e.code));
    return values.empty() || s.replace(values, rt::TableSession::Unknown::Skip);
}

}  // namespace

std::string nextAutoGoodsCode(rt::TableSession& s, const std::string& goodsTablePath, const std::string& categoryCode,
                              int position) {
    std::string candidate = categoryCode + std::to_string(100 + position);
    if (s.select(goodsTablePath)) {
        for (int tries = 0; tries < 5; ++tries) {
            if (s.countWhere(codeIs(candidate)) == 0) return candidate;
            candidate = incrementCodeSuffix(candidate);
        }
    }
    rt::messageBox("系统不能自动编号，请你手工输入编号");
    return "";
}

std::string blankMatrixOf(int summaryRows, int summaryCols) {
    const int rows = std::max(summaryRows - 1, 0), cols = std::max(summaryCols - 1, 0);
    return common::grid2DToText(common::TextGrid(rows, std::vector<std::string>(cols)), "&", "!");
}

GoodsWriteResult saveNewGoods(GoodsEntry& e, bool isNewGoods, const std::string& selectedCategory) {
    GoodsModuleState& st = moduleState();
    rt::TableSession& s = moduleSession();
    GoodsWriteResult r;
    if (!isNewGoods) {
        rt::messageBox("商品条目存在，请使用修改操作", "", rt::kIconError);
        return r;
    }
    if (e.code.empty()) {
        rt::messageBox("商品编号不能空", "", rt::kIconQuestion);
        return r;
    }
    if (e.units.empty()) {
        rt::messageBox("请添加计量单位", "", rt::kIconQuestion);
        return r;
    }
    if (e.checks.kit) e.checks.managed[1] = false;  // kits never manage amounts
    if (e.category.empty()) e.category = selectedCategory;
    if (!s.select(st.goodsTablePath)) {
        rt::messageBox(s.lastError() + "，保存失败", "", rt::kIconError);
        return r;
    }
    if (s.countWhere(codeIs(e.code)) > 0) {
        rt::messageBox("编号重复，请修改", "", rt::kIconQuestion);
        return r;
    }
    const std::string units = buildUnitListText(e.units);
    if (units.empty()) {
        rt::messageBox("必须填写单位！", "", rt::kIconInformation);
        return r;
    }
    if (e.hasParameters) e.checks.managed[0] = true;
    e.checks.unitCount = static_cast<int>(e.units.size());
    const std::string flags = buildExtensionFlags(e.checks);
    std::string blank;
    if (e.hasParameters) blank = blankMatrixOf(e.summaryRows, e.summaryCols);
    else e.parameterContent.clear();

    Undo undo;
    auto fail = [&](const std::string& why) {
        undo.run();
        rt::messageBox(why + "，保存失败", "", rt::kIconError);
        return r;
    };
    if (!s.append(appendValues(fixedFieldValues(e, flags, units, true)))) return fail(s.lastError());
    undo.add([&s, &st, code = e.code] { removeWhere(s, st.goodsTablePath, codeIs(code)); });
    if (!writeFields(s, initialManagedFields(e, blank), e, e.hasParameters)) return fail(s.lastError());

    if (!s.select(st.goodsWorkTablePath) || s.appendFrom(st.goodsTablePath, codeIs(e.code)) != 1)
        return fail(s.lastError());
    undo.add([&s, &st, code = e.code] { removeWhere(s, st.goodsWorkTablePath, codeIs(code)); });

    if (!s.select(st.goodsCommissionTablePath)) return fail(s.lastError());
    if (e.checks.kit) {
        // A kit earns no commission of its own: an old record of the code goes.
        const auto old = recordsWhere(s, codeIs(e.code));
        if (!old.empty()) {
            if (s.deleteWhere(codeIs(e.code)) < 0 || !s.pack()) {
                s.recallWhere(codeIs(e.code));
                return fail(s.lastError());
            }
        }
    } else {
        const std::vector<rt::Value> record = {rt::Value(e.category), rt::Value(e.code), rt::Value(e.name),
                                               rt::Value(flags),
                                               rt::Value(e.parameterKinds + "&" + e.parameterPositionTitles),
                                               rt::Value(e.parameterContent), rt::Value(st.emptyRatioList)};
        if (!s.append(record)) return fail(s.lastError());
    }
    rt::messageBox("保存完成", "", rt::kIconQuestion);
    r.ok = true;
    r.unitListText = units;
    r.flags = flags;
    return r;
}

GoodsWriteResult modifyGoods(GoodsEntry& e, bool isNewGoods, bool navigatorHasGoods, const std::string& oldCode,
                             int workRecord, const std::string& selectedCategory) {
    GoodsModuleState& st = moduleState();
    rt::TableSession& s = moduleSession();
    GoodsWriteResult r;
    auto refuse = [&](const char* text, int icon) {
        rt::messageBox(text, "", icon);
        return r;
    };
    if (!navigatorHasGoods) return refuse("没有指定修改对象，请先保存", rt::kIconError);
    if (isNewGoods) return refuse("数据尚未保存！", rt::kIconInformation);
    if (e.units.empty()) return refuse("请添加计量单位", rt::kIconQuestion);
    if (e.code.empty()) return refuse("商品编号不能空", rt::kIconQuestion);
    if (workRecord < 1) return refuse("没有指定修改对象，请先保存", rt::kIconError);
    if (e.category.empty()) e.category = selectedCategory;
    if (e.hasParameters) e.checks.managed[0] = true;
    std::string blank;
    if (e.checks.managed[0]) blank = blankMatrixOf(e.summaryRows, e.summaryCols);
    else e.parameterContent.clear();

    if (!s.select(st.goodsTablePath) || !s.findFirst(codeIs(oldCode)))
        return refuse("指定的修改对象不存在，请先保存", rt::kIconError);
    const int goodsRecord = s.recordNumber();
    const std::string newCode = e.code;
    if (s.countWhere([&](const rt::Row& row) { return row.recordNumber() != goodsRecord && codeIs(newCode)(row); }) > 0)
        return refuse("编号重复。请修改。", rt::kIconError);
    if (e.checks.kit) e.checks.managed[1] = false;
    const std::string units = buildUnitListText(e.units);
    if (units.empty()) return refuse("没有添加计量单位，修改失败！", rt::kIconInformation);
    e.checks.unitCount = static_cast<int>(e.units.size());
    const std::string flags = buildExtensionFlags(e.checks);

    const auto fixed = fixedFieldValues(e, flags, units, false);
    const auto managed = modifiedManagedFields(e, blank);
    Undo undo;
    auto fail = [&] {
        undo.run();
        rt::messageBox("修改失败", "", rt::kIconError);
        return r;
    };

    // Goods table.
    s.gotoRecord(goodsRecord);
    const auto goodsBefore = currentValues(s);
    if (!s.overwrite(fixed)) return fail();
    undo.add([&s, &st, goodsRecord, goodsBefore] {
        if (s.select(st.goodsTablePath) && s.gotoRecord(goodsRecord)) s.overwrite(asOverwrite(goodsBefore));
    });
    if (!writeFields(s, managed, e, e.hasParameters)) return fail();

    // Work table: the row's record, checked by its code so the navigator never shows another goods.
    if (!s.select(st.goodsWorkTablePath)) return fail();
    bool onRecord = s.gotoRecord(workRecord) && s.read(kGoodsCode).text() == oldCode;
    if (!onRecord) onRecord = s.findFirst(codeIs(oldCode));
    if (onRecord) {
        const int rec = s.recordNumber();
        const auto workBefore = currentValues(s);
        if (!s.overwrite(fixed)) return fail();
        undo.add([&s, &st, rec, workBefore] {
            if (s.select(st.goodsWorkTablePath) && s.gotoRecord(rec)) s.overwrite(asOverwrite(workBefore));
        });
        if (!writeFields(s, managed, e, e.hasParameters)) return fail();
    }

    // Commission record: follows the goods, keeps its ratios.
    if (!s.select(st.goodsCommissionTablePath)) return fail();
    if (s.findFirst(codeIs(oldCode))) {
        const std::vector<std::optional<rt::Value>> record = {
            rt::Value(e.category), rt::Value(e.code), rt::Value(e.name), rt::Value(flags),
            rt::Value(e.parameterKinds + "&" + e.parameterPositionTitles), rt::Value(e.parameterContent)};
        if (!s.overwrite(record)) return fail();
    }
    rt::messageBox("修改成功", "", rt::kIconQuestion);
    r.ok = true;
    r.unitListText = units;
    r.flags = flags;
    return r;
}

bool goodsHasQuantity(rt::TableSession& s, const std::string& goodsTablePath, const std::string& code) {
    if (!s.select(goodsTablePath) || !s.findFirst(codeIs(code))) return false;
    const std::string flags = s.read(kGoodsFlags).text();
    if (!rt::numEq(stockGrandTotal(s.read(kGoodsTotalQuantity).text(), flags), 0)) return true;
    const auto stock = warehouseStockFieldNames(moduleState());
    for (size_t j = 0; j < stock.size(); j += 2)
        if (s.hasField(stock[j]) && !rt::numEq(stockGrandTotal(s.read(stock[j]).text(), flags), 0)) return true;
    return false;
}

bool deleteGoodsEverywhere(const std::string& code) {
    GoodsModuleState& st = moduleState();
    rt::TableSession& s = moduleSession();
    const auto cond = codeIs(code);
    Undo undo;
    for (const std::string* path : {&st.goodsTablePath, &st.goodsWorkTablePath, &st.goodsCommissionTablePath}) {
        if (!s.select(*path)) {
            undo.run();
            rt::messageBox("删除失败", "", rt::kIconError);
            return false;
        }
        auto before = recordsWhere(s, cond);
        if (before.empty()) continue;
        if (s.deleteWhere(cond) < 0 || !s.pack()) {
            s.recallWhere(cond);
            undo.run();
            rt::messageBox("删除失败", "", rt::kIconError);
            return false;
        }
        undo.add([&s, p = *path, before = std::move(before)] { putBack(s, p, before); });
    }
    return true;
}

}  // namespace goods
