/*
 * Converts a kit's composition text into editable component rows and back, and reads and writes
 * the goods records behind it. loadComponentRows splits stored text and completes each row from a
 * goods lookup, while componentRowOf starts a row from a picked goods. Picks then change the level
 * columns and their hidden lists and indexes together, and buildComposition joins the rows into
 * text again. The two listing functions refill one shared goods work table, so each listing
 * replaces the one before, and componentGoodsAt therefore checks the code before it accepts a
 * record number.
 */
#include "stock/core/bundle_composition.h"

#include <cmath>

#include "common/core/matrix_text.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "runtime/data/text_helpers.h"

namespace stock {

using common::NoticeIcon;
using common::RuleResult;

namespace {

// The range flag a component row keeps: item 1 of its goods' flags.
std::string rangeFlagOf(const std::string& flags) { return goods::ExtensionFlags::of(flags).quantityItem(); }

// A 1-based index as a cell holds it; a word (综合) or nothing reads 0.
int indexOf(const std::string& text) {
    const double x = rt::textToNumber(text);
    // The negated test also sends a NaN to 0, and the upper limit keeps the cast below within the
    // range of int. A value of 2.7 becomes 2.
    if (!(x >= 1) || x > 1e9) return 0;
    return static_cast<int>(x);
}

// Entry n (1-based) of the list, nullopt when n is outside it.
std::optional<std::string> entryOf(const std::vector<std::string>& list, int n) {
    // The 0 that indexOf gives for a word or an empty cell ends here as nullopt. With three
    // entries, n = 3 reads list[2] and n = 4 gives nothing.
    if (n < 1 || n > static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(n - 1)];
}

// Prefers the value's raw string and falls back to its text form when it has none. The value is
// held in a local because the pointer may refer into it.
std::string rawText(const rt::Row& row, const char* field) {
    const rt::Value v = row.get(field);
    const std::string* raw = v.rawText();
    return raw ? *raw : v.text();
}

ComponentGoods componentGoodsOf(const rt::Row& row) {
    using namespace goods;
    // Filled by position: the order must stay code, name, flags, header, content. All five are
    // strings, so a swapped pair would still compile.
    return {rawText(row, kGoodsCode), row.text(kGoodsName), row.text(kGoodsFlags), row.text(kGoodsHeader),
            row.text(kGoodsContent)};
}

// Level-2 list of the chosen level-1 value k: row k of 内容 when the component keeps a range and
// has that row; otherwise the component counts as general.
void setComponentLevel2List(ComponentRow& row, int k) {
    const std::vector<std::string> rows = common::splitItems(row[kComponentContent], common::kMatrixRowSeparator);
    // Empty content is tested on its own, so it never counts as a first row however it splits.
    // With three content rows, k = 2 takes rows[1] and k = 4 falls through to general.
    if (row[kComponentRangeFlag] != "0" && k >= 1 && static_cast<int>(rows.size()) >= k &&
        !row[kComponentContent].empty()) {
        row[kComponentLevel2List] = rows[static_cast<size_t>(k - 1)];
        return;
    }
    for (int c : {kComponentLevel1, kComponentLevel2, kComponentLevel1List, kComponentLevel2List})
        row[static_cast<size_t>(c)] = kBundleGeneral;
    // This replaces the index pickComponentValue has just stored: a pick of value 3 without a
    // usable content row ends with index 1 on both levels.
    row[kComponentLevel1Index] = "1";
    row[kComponentLevel2Index] = "1";
}

}  // namespace

std::optional<std::string> componentCodeRefusal(const std::string& code) {
    // The two matrix separators count as well, because a ranged kit places its compositions inside
    // a matrix text, where either of them in a code would break up the cells.
    for (const char* sep : {kBundleComponentSeparator, kBundleFieldSeparator, common::kMatrixRowSeparator,
                            common::kMatrixCellSeparator})
        if (code.find(sep) != std::string::npos) return std::string(kBundleCodeSeparatorMessage);
    return std::nullopt;
}

// Columns not set here stay empty. The quantity is one of them, so buildComposition reports the
// row incomplete until a quantity is entered.
ComponentRow componentRowOf(const ComponentGoods& g) {
    ComponentRow row;
    row[kComponentCode] = g.code;
    row[kComponentName] = g.name;
    row[kComponentContent] = g.content;
    row[kComponentRangeFlag] = rangeFlagOf(g.flags);
    const std::vector<std::string> header = common::splitItems(g.header, common::kMatrixRowSeparator);
    // A parameter matrix needs two header items, the level-1 titles and the level-2 titles. With
    // fewer, the index columns receive the general word too; being non-empty, it passes the
    // completeness check in buildComposition.
    if (header.size() < 2) {
        for (int c : {kComponentLevel1List, kComponentLevel2List, kComponentLevel1Index, kComponentLevel2Index})
            row[static_cast<size_t>(c)] = kBundleGeneral;
    } else {
        row[kComponentLevel1List] = header[0];
        // Both indexes are still empty at this point, which keeps the row incomplete until values
        // are picked. The level-2 list is filled by pickComponentValue once level 1 is known.
        row[kComponentLevel2List] = "";
    }
    return row;
}

std::vector<ComponentRow> loadComponentRows(const std::string& composition, const GoodsLookup& findGoods) {
    std::vector<ComponentRow> rows;
    if (composition.empty()) return rows;
    for (const std::string& component : common::splitItems(composition, kBundleComponentSeparator)) {
        // For example "A1*2*3*5" is code A1, indexes 2 and 3, quantity 5. A fifth field is not
        // read: the level-2 list is taken from the goods' present content instead.
        const std::vector<std::string> fields = common::splitItems(component, kBundleFieldSeparator);
        ComponentRow row;
        row[kComponentCode] = fields[0];
        // Missing trailing fields load as empty texts, so a shortened component still appears as a
        // row, but buildComposition refuses it until it is completed.
        row[kComponentLevel1Index] = fields.size() > 1 ? fields[1] : "";
        row[kComponentLevel2Index] = fields.size() > 2 ? fields[2] : "";
        row[kComponentQuantity] = fields.size() > 3 ? fields[3] : "";
        // An empty findGoods is treated like a code that is not found. The blank goods that
        // results has no header, so the row takes the general branch below.
        const std::optional<ComponentGoods> g = findGoods ? findGoods(row[kComponentCode]) : std::nullopt;
        const ComponentGoods goods = g.value_or(ComponentGoods{});
        row[kComponentName] = goods.name;
        row[kComponentContent] = goods.content;
        row[kComponentRangeFlag] = rangeFlagOf(goods.flags);

        const std::vector<std::string> header = common::splitItems(goods.header, common::kMatrixRowSeparator);
        if (header.size() < 2) {
            // Only the shown values and the lists become general. The stored indexes stay as
            // loaded, so building the text again from an untouched row writes the same indexes.
            for (int c : {kComponentLevel1, kComponentLevel2, kComponentLevel1List, kComponentLevel2List})
                row[static_cast<size_t>(c)] = kBundleGeneral;
            rows.push_back(row);
            continue;
        }
        row[kComponentLevel1List] = header[0];
        const int i = indexOf(row[kComponentLevel1Index]);
        // With the level-1 list "S!M!L", index 2 shows M. Index 0, a word or an index past the
        // list shows the general word.
        row[kComponentLevel1] =
            entryOf(common::splitItems(header[0], common::kMatrixCellSeparator), i).value_or(kBundleGeneral);
        const std::vector<std::string> contentRows = common::splitItems(goods.content, common::kMatrixRowSeparator);
        // Content row i holds the level-2 values that exist for level-1 value i. Without such a
        // row, the level-2 value and its list both stay empty.
        if (i >= 1 && static_cast<int>(contentRows.size()) >= i && !goods.content.empty()) {
            row[kComponentLevel2List] = contentRows[static_cast<size_t>(i - 1)];
            const int j = indexOf(row[kComponentLevel2Index]);
            // A level-2 index outside the list gives an empty value, not the general word as on
            // level 1. With the content row "red!blue", index 2 shows blue.
            row[kComponentLevel2] =
                entryOf(common::splitItems(row[kComponentLevel2List], common::kMatrixCellSeparator), j).value_or("");
        }
        rows.push_back(row);
    }
    return rows;
}

// Stops at the first unusable row and returns no text at all, so a caller never receives a partial
// composition. No rows give a complete, empty text, which loadComponentRows turns back into no
// rows.
BundleComposition buildComposition(const std::vector<ComponentRow>& rows, bool withLevel2List) {
    BundleComposition built;
    std::vector<std::string> components;
    for (const ComponentRow& row : rows) {
        // Only emptiness is tested here, so the index "0" and the general word both count as
        // filled in.
        for (int c : {kComponentCode, kComponentLevel1Index, kComponentLevel2Index, kComponentQuantity})
            if (row[static_cast<size_t>(c)].empty()) built.complete = false;
        // A quantity that is no number above 0 would make a kit of nothing, or split the text.
        if (!(rt::textToNumber(row[kComponentQuantity]) > 1e-7)) built.complete = false;
        if (componentCodeRefusal(row[kComponentCode])) built.complete = false;
        if (!built.complete) return {false, ""};
        std::vector<std::string> fields{row[kComponentCode], row[kComponentLevel1Index], row[kComponentLevel2Index],
                                        row[kComponentQuantity]};
        // A1 with indexes 2 and 1, quantity 3 and list "red!blue" becomes "A1*2*1*3*red!blue", or
        // "A1*2*1*3" without the list. The list is joined with the matrix cell separator, so it
        // must stay out of a composition that goes into a matrix cell.
        if (withLevel2List) fields.push_back(row[kComponentLevel2List]);
        std::string component;
        for (size_t f = 0; f < fields.size(); ++f) {
            if (f) component += kBundleFieldSeparator;
            component += fields[f];
        }
        components.push_back(component);
    }
    for (size_t k = 0; k < components.size(); ++k) {
        if (k) built.text += kBundleComponentSeparator;
        built.text += components[k];
    }
    return built;
}

// A general list holds just the word itself, so the drop-down offers that as its single item.
// Other columns have no list and give nothing.
std::vector<std::string> componentValueItems(const ComponentRow& row, int column) {
    if (column != kComponentLevel1 && column != kComponentLevel2) return {};
    const std::string& list = row[column == kComponentLevel1 ? kComponentLevel1List : kComponentLevel2List];
    if (list.empty()) return {};
    return common::splitItems(list, common::kMatrixCellSeparator);
}

void markComponentValueGeneral(ComponentRow& row, int column) {
    if (column != kComponentLevel1 && column != kComponentLevel2) return;
    row[static_cast<size_t>(column)] = kBundleGeneral;
    // "0" is non-empty and so passes buildComposition, and on loading it lies outside the level-1
    // list, which brings back the general word there.
    row[column == kComponentLevel1 ? kComponentLevel1Index : kComponentLevel2Index] = "0";
}

bool pickComponentValue(ComponentRow& row, int column, int k, const std::string& itemText) {
    if (column == kComponentLevel1) {
        row[kComponentLevel1Index] = std::to_string(k);
        // The column still holds the former choice here, since the new text is written only at the
        // end. Picking the same level-1 value again therefore keeps the level-2 choice.
        if (itemText != row[kComponentLevel1]) {
            // Another level-1 value has other level-2 values: the old choice no longer applies.
            row[kComponentLevel2] = "";
            row[kComponentLevel2List] = "";
            // An empty index makes buildComposition refuse the row until a level-2 value is
            // picked, unless the call below turns the component general.
            row[kComponentLevel2Index] = "";
            setComponentLevel2List(row, k);
        }
    } else if (column == kComponentLevel2) {
        if (itemText.empty()) return false;  // a combination that does not exist
        row[kComponentLevel2Index] = std::to_string(k);
    } else {
        return false;
    }
    // Written last because the comparison above needs the old text, and because
    // setComponentLevel2List may have put the general word into the level-1 column, which the
    // picked text then replaces.
    row[static_cast<size_t>(column)] = itemText;
    return true;
}

// Compares the shown values, not the indexes, so two general rows of one code match even when one
// stores "0" and the other "1". The quantity plays no part.
int duplicateComponentRow(const std::vector<ComponentRow>& rows, int row) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return -1;
    const ComponentRow& r = rows[static_cast<size_t>(row)];
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        if (k == row) continue;
        const ComponentRow& o = rows[static_cast<size_t>(k)];
        if (o[kComponentCode] == r[kComponentCode] && o[kComponentLevel1] == r[kComponentLevel1] &&
            o[kComponentLevel2] == r[kComponentLevel2])
            return k;
    }
    return -1;
}

std::string wheelQuantity(const std::string& text, int delta) {
    // The step comes before the truncation: 2.5 goes up to 3 and down to 1, and 0.5 goes down to
    // 0. A delta of 0 counts as down.
    const double x = std::trunc(rt::textToNumber(text) + (delta > 0 ? 1 : -1));
    if (!(x > 0)) return "0";
    return rt::numberText(x);
}

int wheelKitRow(int cursorRow, int rowCount, int delta) {
    if (cursorRow < 1 || rowCount < 2) return -1;
    // A negative delta moves down the list. With rowCount 5, row 4 stays at 4 going down and row 1
    // stays at 1 going up, so the title row 0 is never returned.
    const int next = delta < 0 ? cursorRow + 1 : cursorRow - 1;
    if (next < 1) return 1;
    if (next > rowCount - 1) return rowCount - 1;
    return next;
}

// ---- The goods table ----------------------------------------------------------------------

namespace {

// The work table emptied and refilled with the goods the condition takes; false when a step fails.
// The goods fields the two lists read: a goods table without one of them would list nothing, as
// one without such goods does.
const std::vector<std::string>& listedGoodsFields() {
    using namespace goods;
    static const std::vector<std::string> names = {kGoodsCode,   kGoodsName,   kGoodsFlags,
                                                   kGoodsHeader, kGoodsCategory, kGoodsTotalQuantity};
    return names;
}

// False, with *error set to what the user is told, when the goods table or the work table cannot
// be opened or read.
bool refillWorkTable(goods::GoodsModule& module, const rt::ConditionRoutine& take, std::string* error) {
    rt::TableSession& s = module.session;
    const auto unread = [&](const std::string& path, const std::string& why) {
        if (error) *error = common::unreadTableMessage(path, why);
        return false;
    };
    {
        // This block ends the use of the goods table before the work table is opened. The fields
        // are checked before the work table is emptied, so a goods table lacking one of them
        // leaves the previous listing in place.
        std::string why;
        common::TableUse goodsTable(s, module.state.goodsTablePath, module.state.goodsDbPassword, why);
        if (!goodsTable) return unread(module.state.goodsTablePath, why);
        if (!common::hasFieldsNamed(s, listedGoodsFields())) return unread(module.state.goodsTablePath, {});
    }
    std::string why;
    common::TableUse use(s, module.state.goodsWorkTablePath, module.state.goodsDbPassword, why);
    if (!use) return unread(module.state.goodsWorkTablePath, why);
    if (!s.empty()) return unread(module.state.goodsWorkTablePath, s.lastError());
    // A negative count means failure; 0 is a valid result, meaning that no goods met the
    // condition. By now the work table has been emptied, so a failure here loses the former
    // listing.
    if (s.appendFrom(module.state.goodsTablePath, take) < 0) return unread(module.state.goodsTablePath, s.lastError());
    return true;
}

// Walks the refilled work table; false, with *error set, when it cannot be read.
bool walkWorkTable(goods::GoodsModule& module, const std::function<void(const rt::Row&)>& take, std::string* error) {
    return common::walkTableIfAny(module.session, module.state.goodsWorkTablePath, module.state.goodsDbPassword, {},
                                  take, error);
}

}  // namespace

std::vector<KitRow> listBundleKits(goods::GoodsModule& module, std::string* error) {
    std::vector<KitRow> kits;
    if (error) error->clear();
    if (!refillWorkTable(module, [](const rt::Row& r) { return goods::ExtensionFlags::of(r.text(goods::kGoodsFlags)).kit; }, error)) return kits;
    // Rows collected before a failed walk are dropped, so a caller does not take a partial list
    // for the whole one.
    if (!walkWorkTable(module, [&](const rt::Row& r) {
            using namespace goods;
            const std::string header = r.text(kGoodsHeader);
            kits.push_back({rawText(r, kGoodsCode), r.text(kGoodsName), ExtensionFlags::of(r.text(kGoodsFlags)).quantityPerCell,
                            r.text(kGoodsTotalQuantity), common::splitItem(header, 1, common::kMatrixRowSeparator),
                            common::splitItem(header, 2, common::kMatrixRowSeparator)});
        }, error))
        return {};
    return kits;
}

std::vector<std::vector<std::string>> listComponentGoods(goods::GoodsModule& module, const std::string& categoryPath,
                                                         std::string* error) {
    std::vector<std::vector<std::string>> out;
    if (error) error->clear();
    const bool filled = refillWorkTable(module, [categoryPath](const rt::Row& r) {
        return goods::categoryMatches(rawText(r, goods::kGoodsCategory), categoryPath) &&
               !goods::ExtensionFlags::of(r.text(goods::kGoodsFlags)).kit;
    }, error);
    if (!filled) return out;
    if (!walkWorkTable(module, [&](const rt::Row& r) {
            std::vector<std::string> cells;
            cells.reserve(kComponentGoodsColumns);
            // Fields are read by position, counted from 1, so the cells follow the field order of
            // the table: field 1 becomes cells[0].
            for (int pos = 1; pos <= kComponentGoodsColumns; ++pos) cells.push_back(r.get(pos).text());
            out.push_back(std::move(cells));
        }, error))
        return {};
    return out;
}

std::optional<ComponentGoods> componentGoodsAt(goods::GoodsModule& module, int recordNumber,
                                               const std::string& listedCode) {
    rt::TableSession& s = module.session;
    std::string error;
    common::TableUse use(s, module.state.goodsWorkTablePath, module.state.goodsDbPassword, error);
    if (!use || recordNumber < 1 || !s.gotoRecord(recordNumber)) return std::nullopt;
    using namespace goods;
    const rt::Value code = s.read(kGoodsCode);
    const std::string* raw = code.rawText();
    ComponentGoods found{raw ? *raw : code.text(), s.read(kGoodsName).text(), s.read(kGoodsFlags).text(),
                         s.read(kGoodsHeader).text(), s.read(kGoodsContent).text()};
    if (found.code != listedCode) return std::nullopt;
    return found;
}

std::optional<ComponentGoods> findComponentGoods(goods::GoodsModule& module, const std::string& code) {
    rt::TableSession& s = module.session;
    std::string error;
    common::TableUse use(s, module.state.goodsTablePath, module.state.goodsDbPassword, error);
    if (!use) return std::nullopt;
    std::optional<ComponentGoods> found;
    const rt::ConditionRoutine match = goods::goodsCodeIs(code);
    // The count serves as a read-only scan: the routine returns false for every record and keeps
    // the first match in found.
    s.countWhere([&](const rt::Row& r) {
        if (!found && match(r)) found = componentGoodsOf(r);
        return false;
    });
    return found;
}

RuleResult saveBundleMatrix(goods::GoodsModule& module, const std::string& kitCode, const std::string& matrixText) {
    if (kitCode.empty()) return RuleResult::failure(kBundleSaveFailedMessage, NoticeIcon::Error);
    rt::TableSession& s = module.session;
    std::string error;
    common::TableUse use(s, module.state.goodsTablePath, module.state.goodsDbPassword, error);
    if (!use) return RuleResult::failure(kBundleSaveFailedMessage, NoticeIcon::Error);
    const int n = s.replaceWhere(goods::goodsCodeIs(kitCode), {{goods::kGoodsTotalQuantity, rt::Value(matrixText)}});
    // No record replaced is no save: the kit has gone from the goods table meanwhile.
    if (n <= 0) return RuleResult::failure(kBundleSaveFailedMessage, NoticeIcon::Error);
    RuleResult ok;
    ok.notify(kBundleMatrixSavedMessage, NoticeIcon::Question);
    return ok;
}

RuleResult saveBundleComposition(goods::GoodsModule& module, const std::string& kitCode,
                                 const std::string& composition) {
    if (kitCode.empty()) return RuleResult::failure(kBundleSaveFailedMessage, NoticeIcon::Error);
    rt::TableSession& s = module.session;
    std::string error;
    common::TableUse use(s, module.state.goodsTablePath, module.state.goodsDbPassword, error);
    // The order of this chain matters: replace works on the record that findFirst has just
    // reached, and a kit that is not found fails before anything is written.
    if (!use || !s.findFirst(goods::goodsCodeIs(kitCode)) ||
        !s.replace({{goods::kGoodsTotalQuantity, rt::Value(composition)}}))
        return RuleResult::failure(kBundleSaveFailedMessage, NoticeIcon::Error);
    RuleResult ok;
    ok.notify(kBundleSavedMessage, NoticeIcon::Question);
    return ok;
}

}  // namespace stock
