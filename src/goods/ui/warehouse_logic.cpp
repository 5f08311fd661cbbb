/*
 * Checks what a user typed about a warehouse and carries the change into the warehouse table and,
 * for a new or removed warehouse, into the goods table. Each operation takes the same path: refuse
 * bad input with a message, read the current list, test the request against it, then write. Adding
 * and deleting read the list before touching the table and hand that copy to rebuildGoodsTable,
 * whose result showRebuildOutcome turns into messages and the return value. Renaming leaves the
 * code alone and runs no rebuild. The three operations share the module state and one table
 * session, so each selects its table before writing.
 */
#include "goods/ui/warehouse_logic.h"

#include <cmath>
#include <set>

#include "common/core/text_items.h"
#include "goods/ui/goods_module.h"
#include "goods/core/goods_table.h"
#include "goods/core/tables.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"

namespace goods {

// Collects the codes in one pass, then counts up from the larger of first and the smallest code
// found until a number is unused. With first 401 and the codes 405, 406 and 408, the search starts
// at 405 and gives 407. The caller must have selected the table beforehand, and the pass moves its
// record position.
std::string nextFreeCode(rt::TableSession& s, const std::string& field, int first, int last) {
    std::set<long long> used;
    double lo = 0;
    bool any = false;
    if (s.first()) {
        while (!s.isPastEnd()) {
            const double v = s.read(field).number();
            if (!any || v < lo) lo = v;
            any = true;
            // A value that is not whole to within 1e-7 blocks no code, yet it still counts towards
            // the smallest one: 402.5 as the sole value makes the search start at 403.
            if (std::fabs(v - std::llround(v)) <= 1e-7) used.insert(std::llround(v));
            if (!s.next()) break;
        }
    }
    if (!any) return std::to_string(first);
    // Codes below the smallest one are never proposed: the first warehouse owns the first pair
    // whatever its code, so a code under it could name a pair that already exists.
    long long c = std::max<long long>(first, static_cast<long long>(std::ceil(lo - 1e-7)));
    // If the smallest code already lies above last, the loop body never runs and the user gets the
    // message below.
    for (; c <= last; ++c)
        if (!used.count(c)) return std::to_string(c);
    rt::messageBox("编号已满，请另外分类", "", rt::kIconQuestion);
    return "";
}

std::optional<int> parseWarehouseCode(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    // The length test comes before stoi, so at most three digits are converted and the result
    // cannot overflow. It also turns away 0401.
    if (t.empty() || t.size() > 3) return std::nullopt;
    for (char ch : t)
        if (ch < '0' || ch > '9') return std::nullopt;
    const int code = std::stoi(t);
    if (code < kFirstWarehouseCode || code > kLastWarehouseCode) return std::nullopt;
    return code;
}

// The flags decide how the text is read: an empty flag text or a leading '0' means one plain
// number, anything else means cells.
double stockGrandTotal(const std::string& matrixText, const std::string& flags) {
    const bool perCell = !flags.empty() && flags[0] != '0';
    if (!perCell) return rt::textToNumber(matrixText);
    // The grand total is the last cell, so what follows the last '!' is read: "2!3!5" gives 5. A
    // text without '!' is read whole.
    const auto cut = matrixText.rfind('!');
    return rt::textToNumber(cut == std::string::npos ? matrixText : matrixText.substr(cut + 1));
}

namespace {

// exceptIndex leaves one entry out of the comparison. An index equal to the list's size leaves
// none out, which is how a new name is tested against every warehouse.
bool nameTaken(const std::vector<WarehouseRecord>& list, const std::string& name, size_t exceptIndex) {
    for (size_t i = 0; i < list.size(); ++i)
        if (i != exceptIndex && list[i].name == name) return true;
    return false;
}

// The rebuild's own messages, shown once after it has finished.
bool showRebuildOutcome(RebuildResult result, const std::string& tableError) {
    if (result == RebuildResult::BackupFailed) rt::messageBox("备份失败", "", rt::kIconError);
    if (result == RebuildResult::CreateFailed) {
        // The table's own error text is shown first, because the general message after it does not
        // tell the cause.
        if (!tableError.empty()) rt::messageBox(tableError);
        rt::messageBox("创建失败", "", rt::kIconError);
    }
    // The rebuild reloads the warehouse list; a shop left without any is warned, as on entry.
    const auto& codes = moduleState().warehouseCodes;
    if (codes.size() == 1 && codes.front().first.empty()) rt::messageBox(kNoWarehouseMessage, "", rt::kIconQuestion);
    return result == RebuildResult::Done;
}

}  // namespace

bool addWarehouse(const std::string& codeText, const std::string& name, const std::string& keeper) {
    GoodsModuleState& st = moduleState();
    rt::TableSession& s = moduleSession();
    if (name.empty()) {
        rt::messageBox("内容不能为空", "", rt::kIconQuestion);
        return false;
    }
    const std::optional<int> code = parseWarehouseCode(codeText);
    if (!code) {
        rt::messageBox("仓库编号必须是401到499之间的整数", "", rt::kIconError);
        return false;
    }
    // Read before the append, this copy serves the duplicate checks and then tells the rebuild how
    // the list looked without the new warehouse.
    const std::vector<WarehouseRecord> before = readWarehouses(s, st.warehouseTablePath);
    // With any warehouse present, 401 names the first warehouse's pair and is taken.
    bool codeTaken = !before.empty() && *code == kFirstWarehouseCode;
    for (const auto& w : before)
        if (rt::numEq(w.code, *code)) codeTaken = true;
    if (codeTaken) {
        rt::messageBox("编号重复，请修改", "", rt::kIconError);
        return false;
    }
    if (nameTaken(before, name, before.size())) {
        rt::messageBox("仓库名称重复，请修改", "", rt::kIconError);
        return false;
    }
    // The row is appended before the rebuild starts. If either step here fails, the rebuild is not
    // run and the state's success flag is cleared by hand.
    if (!s.select(st.warehouseTablePath) ||
        !s.append({rt::Value(static_cast<double>(*code)), rt::Value(name), rt::Value(keeper)})) {
        rt::messageBox("添加失败", "", rt::kIconError);
        st.rebuildSucceeded = false;
        return false;
    }
    std::string tableError;
    return showRebuildOutcome(rebuildGoodsTable(std::to_string(*code), before, &tableError), tableError);
}

bool renameWarehouse(int recordNumber, const std::string& name, const std::string& keeper) {
    GoodsModuleState& st = moduleState();
    rt::TableSession& s = moduleSession();
    if (recordNumber < 1) {
        rt::messageBox("请选择修改对象", "", rt::kIconQuestion);
        return false;
    }
    if (name.empty()) {
        rt::messageBox("内容不能为空", "", rt::kIconQuestion);
        return false;
    }
    const std::vector<WarehouseRecord> list = readWarehouses(s, st.warehouseTablePath);
    // The record's own entry is left out, so changing just the keeper does not clash with the
    // warehouse's own name. Record numbers start at 1 and list indexes at 0, hence the
    // subtraction.
    if (nameTaken(list, name, static_cast<size_t>(recordNumber - 1))) {
        rt::messageBox("仓库名称重复，请修改", "", rt::kIconError);
        return false;
    }
    // Each step runs when the one before it succeeded, so nothing is replaced unless the cursor
    // stands on the chosen record.
    const bool ok = s.select(st.warehouseTablePath) && s.gotoRecord(recordNumber) &&
                    s.replace({{kWarehouseName, rt::Value(name)}, {kWarehouseKeeper, rt::Value(keeper)}});
    if (ok) rt::messageBox("修改成功", "", rt::kIconQuestion);
    else rt::messageBox("添加失败", "", rt::kIconError);
    // The module's list is reloaded after a failure as well.
    loadWarehouseList();
    return ok;
}

bool deleteWarehouse(int recordNumber) {
    GoodsModuleState& st = moduleState();
    rt::TableSession& s = moduleSession();
    if (recordNumber < 1) {
        rt::messageBox("请选择删除对象", "", rt::kIconInformation);
        return false;
    }
    const std::vector<WarehouseRecord> before = readWarehouses(s, st.warehouseTablePath);
    // Keeps the index recordNumber - 1 inside the list; a grid row may outlast the record it
    // showed.
    if (recordNumber > static_cast<int>(before.size())) {
        rt::messageBox("删除失败", "", rt::kIconError);
        return false;
    }
    const std::string code = warehouseCodeText(before[recordNumber - 1].code);
    // The first warehouse owns the pair every goods table has.
    if (recordNumber == 1 || code == std::to_string(kFirstWarehouseCode)) {
        rt::messageBox("默认仓库不能删除", "", rt::kIconQuestion);
        return false;
    }
    // A balance in either the quantities or the amounts keeps the warehouse.
    const std::string qty = stockQuantityField(code), amount = stockAmountField(code);
    const bool hasBalance = s.select(st.goodsTablePath) && s.countWhere([&](const rt::Row& row) {
        const std::string flags = row.text(kGoodsFlags);
        return !rt::numEq(stockGrandTotal(row.text(qty), flags), 0) ||
               !rt::numEq(stockGrandTotal(row.text(amount), flags), 0);
    }) > 0;
    if (hasBalance) {
        rt::messageBox("该仓库尚有余额，只有仓库余额为0时才能删除仓库", "", rt::kIconError);
        st.rebuildSucceeded = false;
        return false;
    }
    // All checks are done by now. A failure at any of these steps, even after the record was
    // marked or removed, puts the list read earlier back into the table.
    if (!s.select(st.warehouseTablePath) || !s.gotoRecord(recordNumber) || !s.deleteCurrent() || !s.pack()) {
        writeWarehouses(s, st.warehouseTablePath, before);
        rt::messageBox("删除失败", "", rt::kIconError);
        return false;
    }
    std::string tableError;
    // An empty code stands where addWarehouse passes the new one, since no warehouse is being
    // added.
    return showRebuildOutcome(rebuildGoodsTable("", before, &tableError), tableError);
}

}  // namespace goods
