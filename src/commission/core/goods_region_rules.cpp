/*
 * Moves goods commission records between the commission table and a work table, and turns each
 * stored ratio list into one cell per sales region and back. A load rebuilds the work table, fills
 * it through an optional filter, and then reads its records in order as grid rows. A save checks
 * the cells, composes the lists, writes them into the work table record by record, and replaces
 * the matching records of the commission table inside one transaction. Rows and work records are
 * paired by position alone, so the work table must be neither refilled nor reordered between
 * loading and saving.
 */
#include "commission/core/goods_region_rules.h"

#include <algorithm>

#include "common/core/region_ratio_list.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace commission {

namespace {

constexpr const char* kSavedMessage = "保存成功！";
constexpr const char* kRegionSaveFailedMessage = "保存失败！";
constexpr const char* kWorkWriteFailedMessage = "保存数据失败";
// The mode is written as one of these two texts and comes back in rowOf through logical(), so
// writer and reader must keep agreeing on them.
constexpr const char* kTrue = "真";
constexpr const char* kFalse = "假";

// Builds an empty work table from the commission table's definition, locked with the password, so
// that it holds every text the definition holds whatever an older work file of that name was.
bool makeWorkTable(rt::TableSession& s, const std::string& path, const std::string& password) {
    // The table must not be open while its file is created anew.
    s.close(path);
    const std::string folder = rt::folderOf(path);
    if (!folder.empty() && !rt::createFolder(folder)) return false;
    if (!s.createTable(path, goods::commissionTable().fields)) return false;
    // A table just created has no password yet, so it is opened with an empty one and locked
    // afterwards. It is closed again whether or not the locking succeeded, and the caller reopens
    // it with the password.
    if (!s.open(path, "")) return false;
    const bool locked = password.empty() || s.setPassword(password);
    s.close(path);
    return locked;
}

// Copies the matching records of tcb.edb into a fresh work table; the number copied, -1 on failure.
int fillWorkTable(rt::TableSession& s, const GoodsRegionTables& t, const std::string& work,
                  const rt::ConditionRoutine& match) {
    // The work table is rebuilt before the source is looked for, so a missing tcb.edb gives -1 and
    // leaves an empty work table, not the rows of an earlier view.
    if (!makeWorkTable(s, work, t.password)) return -1;
    std::string error;
    common::TableUse use(s, work, t.password, error);
    if (!use) return -1;
    if (!rt::exists(t.commissionTable)) return -1;
    return s.appendFrom(t.commissionTable, match);
}

// Takes the raw text where the value has one, else its converted text. The category copy and the
// category delete both read through here, so they pick records by the same reading of the field.
std::string rawTextAt(const rt::Row& r, int position) {
    const rt::Value v = r.get(position);
    const std::string* raw = v.rawText();
    return raw ? *raw : v.text();
}

GoodsCommissionRow rowOf(const goods::CommissionRecord& rec, int regionCount) {
    GoodsCommissionRow row{rec.category, rec.code, rec.name, rec.flags, rec.header, rec.content, {}, false, {}};
    row.perParameter = rt::Value(rec.mode).logical();
    // Only a per-parameter row carries its whole stored list; for a plain row storedList stays
    // empty.
    if (row.perParameter) row.storedList = rec.ratio;
    // A negative count is raised to 0 before the cast, which would otherwise ask for a huge number
    // of cells.
    row.regionCells.assign(static_cast<size_t>(std::max(regionCount, 0)), std::string());
    const common::RegionRatioList list = common::RegionRatioList::read(rec.ratio);
    // A per-parameter list places its items by position; items past the last region belong to
    // regions that no longer exist and are left out.
    for (int k = 1; k <= regionCount; ++k) {
        // With 3 regions, a plain list of 2 items leaves all three cells empty, since it cannot be
        // told which region is missing. A per-parameter list of 2 items fills the first two cells.
        const auto item = row.perParameter ? list.parameterItem(k) : list.plainRatio(k, regionCount);
        if (item) row.regionCells[static_cast<size_t>(k - 1)] = *item;
    }
    return row;
}

}  // namespace

const std::string& allGoodsWorkTablePath() {
    static const std::string path = std::string(common::kWorkTableFolder) + "\\lszk.edb";
    return path;
}

GoodsRegionTables goodsRegionTablesOf(const CommissionContext& context) {
    return {goods::commissionTable().pathIn(context.commDataFolder), allGoodsWorkTablePath(), common::kQueryWorkTable,
            context.commDbPassword};
}

std::vector<std::string> salesRegionNames(rt::TableSession& session, const CommissionContext& context,
                                          std::string* error) {
    std::vector<std::string> names;
    for (const partners::SalesRegionRecord& r : common::recordsIfAny<partners::SalesRegionRecord>(
             session, goods::salesRegionTable().pathIn(context.commCustomerFolder), context.commDbPassword, error))
        names.push_back(r.name);
    return names;
}

std::string goodsRegionPrintSettingsPath(const CommissionContext& context) {
    return context.commDataFolder + "\\dycc.ini";
}

bool perParameterAllowed(const std::string& flags) { return !goods::ExtensionFlags::of(flags).onePerGoods(); }

common::RuleResult copyAllGoodsCommission(rt::TableSession& session, const GoodsRegionTables& tables) {
    // The empty condition lets every record through. A count of 0 is a success, as only a negative
    // one means failure.
    if (fillWorkTable(session, tables, tables.allGoodsWork, {}) < 0)
        return common::RuleResult::failure(kGoodsRegionReadFailed, common::NoticeIcon::Error);
    return common::RuleResult::success();
}

int copyCategoryGoodsCommission(rt::TableSession& session, const GoodsRegionTables& tables,
                                const std::string& categoryPath) {
    int position = 0;
    return fillWorkTable(session, tables, tables.categoryWork, [&](const rt::Row& r) {
        // The field's position is looked up on the first record and reused for the rest; 0 means
        // it has not been looked up yet.
        if (position == 0) position = r.position(goods::kGoodsCategory);
        return goods::categoryMatches(rawTextAt(r, position), categoryPath);
    });
}

std::optional<std::vector<GoodsCommissionRow>> goodsCommissionRows(rt::TableSession& session,
                                                                   const std::string& workTable,
                                                                   const std::string& password, int regionCount) {
    common::TableStore<goods::CommissionRecord> store(session, workTable, password);
    // An unreadable table is told apart from an empty one here: no records give an empty vector,
    // not nullopt.
    if (store.count() < 0) return std::nullopt;
    const std::vector<goods::CommissionRecord> records = store.list();
    // The list may also fail while being read, so the error is checked again before a short list
    // could pass for the whole table.
    if (!store.lastError().empty()) return std::nullopt;
    std::vector<GoodsCommissionRow> rows;
    for (const goods::CommissionRecord& rec : records) rows.push_back(rowOf(rec, regionCount));
    return rows;
}

std::string ratioListOf(const std::vector<std::string>& regionCells, bool perParameter) {
    // A plain region ratio is kept as the number it reads as; a per-parameter cell holds a matrix
    // of ratios made plain as it was collected.
    std::vector<std::string> items = regionCells;
    if (!perParameter)
        for (std::string& item : items) item = rt::plainNumberText(item);
    const common::RegionRatioList list(items);
    return perParameter ? list.writePerParameter() : list.writePlain();
}

std::vector<std::string> batchFilledCells(const std::vector<std::string>& rowCells, bool perParameter,
                                          const std::vector<std::string>& batchCells) {
    // A batch of "" and "0.05" over cells "0.03" and "0.04" gives "0.03" and "0.05". An empty
    // batch cell therefore cannot clear a ratio, and regions beyond the end of the batch keep
    // theirs.
    std::vector<std::string> out = rowCells;
    if (perParameter) return out;
    for (size_t k = 0; k < out.size() && k < batchCells.size(); ++k)
        if (!batchCells[k].empty()) out[k] = batchCells[k];
    return out;
}

namespace {
constexpr const char* kRatioLabel = "提成比例";
std::optional<std::string> regionRatioRefusal(const std::string& text) {
    return common::ratioRefusal(kRatioLabel, text, common::kNoUpperBound, true);
}
}  // namespace

std::optional<common::CellRefusal> goodsRatioRefusal(const std::vector<GoodsCommissionEdit>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        // The cells of a per-parameter row hold a matrix text, which a check for a single number
        // cannot judge. The ratios of such a row are checked one by one in parameterRatiosRefusal.
        if (rows[r].perParameter) continue;
        for (size_t c = 0; c < rows[r].regionCells.size(); ++c)
            if (auto refusal = regionRatioRefusal(rows[r].regionCells[c]))
                return common::CellRefusal{static_cast<int>(r), static_cast<int>(c), *refusal};
    }
    return std::nullopt;
}

std::optional<common::CellRefusal> parameterRatiosRefusal(const std::vector<std::string>& ratios) {
    std::vector<std::vector<std::string>> rows;
    // Each ratio becomes a row of one cell, so the refused row's index is the ratio's index in the
    // panel.
    for (const std::string& r : ratios) rows.push_back({r});
    return common::firstRefusedCell(rows, {{0, regionRatioRefusal}});
}

GoodsCommissionSaveResult saveGoodsCommissionRows(rt::TableSession& session, const GoodsRegionTables& tables,
                                                  GoodsRegionView view, const std::string& categoryPath,
                                                  const std::vector<GoodsCommissionEdit>& rows) {
    GoodsCommissionSaveResult out;
    // Leaving here also protects the table: an empty work table would match zero rows in the count
    // check below, and an all-goods save would then empty tcb.edb.
    if (rows.empty()) return out;
    if (auto refused = goodsRatioRefusal(rows)) {
        out.result = common::refusalResult(refused->message);
        return out;
    }
    // The lists are composed before any table is touched, and out.lists[r] stays paired with
    // rows[r].
    for (const GoodsCommissionEdit& r : rows) out.lists.push_back(ratioListOf(r.regionCells, r.perParameter));

    const bool byCategory = view == GoodsRegionView::Category;
    const std::string& work = byCategory ? tables.categoryWork : tables.allGoodsWork;
    auto failed = [&](const char* text, common::NoticeIcon icon) {
        out.result = common::RuleResult::failure(text, icon);
        // The caller must not take over lists that were never stored, so a failure hands back
        // none.
        out.lists.clear();
        return out;
    };
    // Each table the save writes has to be a member of the transaction. In the all-goods view the
    // unfiltered work table is already there as `work`, so it is added only for a category save.
    std::vector<std::string> members{tables.commissionTable, work};
    if (byCategory) members.push_back(tables.allGoodsWork);
    for (const std::string& m : members)
        if (!session.isOpen(m) && !session.open(m, tables.password))
            return failed(m == tables.commissionTable ? kRegionSaveFailedMessage : kWorkWriteFailedMessage,
                          m == tables.commissionTable ? common::NoticeIcon::Error : common::NoticeIcon::None);
    rt::TableTransaction tx = session.transaction(members, tables.password);
    if (!tx.active()) return failed(kRegionSaveFailedMessage, common::NoticeIcon::Error);

    // The rows into their records of the work table. A record that no longer holds the goods its
    // row was loaded from is not overwritten: the work table changed behind the grid.
    if (!session.select(work) || session.recordCount() != static_cast<int>(rows.size()))
        return failed(kWorkWriteFailedMessage, common::NoticeIcon::None);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Records count from 1, so row 0 goes to record 1. Only the ratio and the mode are
        // replaced; the other fields reach tcb.edb as the work table holds them.
        if (!session.gotoRecord(static_cast<int>(r) + 1) || session.read(goods::kGoodsCode).text() != rows[r].code ||
            !session.replace({{goods::kGoodsRatio, rt::Value(out.lists[r])},
                              {goods::kCommissionMode, rt::Value(rows[r].perParameter ? kTrue : kFalse)}}) ||
            session.lastWriteCut())
            return failed(kWorkWriteFailedMessage, common::NoticeIcon::None);
    }

    // The work table into tcb.edb. A ratio list tcb.edb would have to cut fails the save: a cut list
    // no longer has one item per region.
    if (!session.select(tables.commissionTable)) return failed(kRegionSaveFailedMessage, common::NoticeIcon::Error);
    if (byCategory) {
        int position = 0;
        // The filter has to match the one in copyCategoryGoodsCommission. A wider one would delete
        // records that the work table cannot put back, and a narrower one would leave duplicates
        // beside the appended records.
        const int removed = session.deleteWhere([&](const rt::Row& r) {
            if (position == 0) position = r.position(goods::kGoodsCategory);
            return goods::categoryMatches(rawTextAt(r, position), categoryPath);
        });
        // Finding no record to delete is no failure; a negative count or a failed pack is.
        if (removed < 0 || !session.pack()) return failed(kRegionSaveFailedMessage, common::NoticeIcon::Error);
    } else if (!session.empty()) {
        return failed(kRegionSaveFailedMessage, common::NoticeIcon::Error);
    }
    // Every row must arrive: for 12 rows, anything but 12 appended records ends the save before
    // the commit.
    if (session.appendFrom(work) != static_cast<int>(rows.size()) || session.lastWriteCut())
        return failed(kRegionSaveFailedMessage, common::NoticeIcon::Error);

    // The unfiltered view follows a category save, so that it shows what tcb.edb now holds.
    if (byCategory && (!session.select(tables.allGoodsWork) || !session.empty() ||
                       session.appendFrom(tables.commissionTable) < 0))
        return failed(kRegionSaveFailedMessage, common::NoticeIcon::Error);
    if (!tx.commit()) return failed(kRegionSaveFailedMessage, common::NoticeIcon::Error);
    // Set only after the commit, so the success message cannot appear for a save that was not
    // kept.
    out.result.notify(kSavedMessage, common::NoticeIcon::Information);
    return out;
}

}  // namespace commission
