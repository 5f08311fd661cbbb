/*
 * Keeps the region table in step with the two places that depend on it: the goods' commission
 * lists, which know a region by its place, and the customers, who know it by its name. Adding,
 * modifying and deleting follow one path: close the session's tables, check, open what the change
 * touches, start a transaction over those tables, write, commit. The writes go to whichever table
 * the session has selected, so a select comes before them. The steps are chained with &&, so the
 * first failure skips the rest and the commit.
 */
#include "partners/core/region_rules.h"

#include <cmath>

#include "common/core/region_ratio_list.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "partners/core/close_all_on_exit.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace partners {

using common::NoticeIcon;
using common::RuleResult;

namespace {

using RegionCodec = common::RecordCodec<SalesRegionRecord>;

// The checks an add and a rename share. except: the record number of the region being renamed
// (0 for an add), which may keep its own code and name.
RuleResult checkRegion(const std::vector<SalesRegionRecord>& regions, const std::string& codeText,
                       const std::string& name, int except) {
    if (name.empty()) return RuleResult::failure(kRegionNameMissing);
    // The code box is emptied when the range is full; storing that as 0 would give a code outside
    // the range that the next proposal starts from.
    const std::string trimmed = common::trimSpaces(codeText);
    if (trimmed.empty()) return RuleResult::failure(kRegionCodeMissing);
    // Anything else that reads as no code of the range (the box's "*", a word) would be stored as 0
    // or outside the range the proposals work in.
    const double code = rt::textToNumber(trimmed);
    // A code of 10001.5 fails the first test, since it rounds to 10002. The 1e-7 of slack at both
    // ends keeps a code that is off by a mere rounding error from being refused at 10001 or 19999.
    if (!rt::numEq(code, std::round(code)) || code < kFirstRegionCode - 1e-7 || code > kLastRegionCode + 1e-7)
        return RuleResult::failure(kRegionCodeOutOfRange, NoticeIcon::Error);
    if (auto tooWide = common::widthRefusal(salesRegionTable(), {{kSalesRegionName, name}}))
        return RuleResult::failure(*tooWide, NoticeIcon::Error);
    // The list is in table order, so index i is record i + 1: with except = 3, regions[2] is left
    // out of the comparison. With except = 0 no region is left out.
    for (size_t i = 0; i < regions.size(); ++i)
        if (static_cast<int>(i) + 1 != except && rt::numEq(regions[i].code, code))
            return RuleResult::failure("编号重复，请修改");
    // Customers hold the region's name and not its code, so two regions of one name could not be
    // told apart when a rename looks for its customers.
    for (size_t i = 0; i < regions.size(); ++i)
        if (static_cast<int>(i) + 1 != except && regions[i].name == name)
            return RuleResult::failure("名称重复，请修改");
    return RuleResult::success();
}

// Rewrites every goods' commission list with change, inside the caller's transaction. A shop
// without the commission table has no list to keep in step.
bool rewriteRatioLists(rt::TableSession& s, const std::string& path,
                       const std::function<std::string(const std::string&)>& change) {
    // Whether there is a commission table is read from the session, not from the disk, so
    // openRegionAndRatios has to run before this. A table that is not open counts as done and does
    // not fail the caller's chain.
    if (!s.isOpen(path)) return true;
    if (!s.select(path)) return false;
    // The routine is worked out per row from that row's own list. A negative result is the
    // failure; a table without goods gives 0 and passes.
    return s.replaceWhere({}, {{goods::kGoodsRatio, rt::ValueRoutine([&](const rt::Row& row) {
                                    return rt::Value(change(row.text(goods::kGoodsRatio)));
                                })}}) >= 0;
}

// Opens the region table and, when the shop has one, the commission table.
bool openRegionAndRatios(PartnersModule& module) {
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    if (!s.open(st.regionTablePath(), st.partnersDbPassword)) return false;
    // A missing commission table is no error, but one that exists and will not open is: going on
    // would change the regions and leave the lists with the wrong number of ratios.
    if (rt::exists(st.commissionTablePath()) && !s.open(st.commissionTablePath(), st.partnersDbPassword)) return false;
    return true;
}

// Narrows a transaction's tables to those the session holds, in the order given, so a commission
// table the shop lacks or a customer table that was not needed is left out.
std::vector<std::string> openPaths(rt::TableSession& s, const std::vector<std::string>& paths) {
    std::vector<std::string> open;
    for (const auto& p : paths)
        if (s.isOpen(p)) open.push_back(p);
    return open;
}

}  // namespace

std::vector<SalesRegionRecord> salesRegions(PartnersModule& module, std::string* error) {
    return common::recordsIfAny<SalesRegionRecord>(module.session, module.state.regionTablePath(),
                                                   module.state.partnersDbPassword, error);
}

std::string regionCodeText(double code) { return rt::numberText(code); }

common::CodeProposal nextFreeRegionCode(PartnersModule& module) {
    std::vector<double> codes;
    // No error is asked for here, so a table that cannot be read is proposed for as if it were
    // empty. addSalesRegion reads the table again and refuses in that case. With 10001, 10002 and
    // 10004 in use the proposal is 10003.
    for (const SalesRegionRecord& r : salesRegions(module)) codes.push_back(r.code);
    return common::nextFreeCode(codes, kFirstRegionCode, kLastRegionCode, common::FreeCodeRule::FullAtHighest);
}

std::string ratioListWithNewRegion(const std::string& list) { return common::RegionRatioList::withNewRegion(list); }

std::string ratioListWithoutRegion(const std::string& list, int position) {
    return common::RegionRatioList::withoutRegion(list, position);
}

RuleResult addSalesRegion(PartnersModule& module, const std::string& codeText, const std::string& name) {
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    s.closeAll();
    // Declared before the transaction and so destroyed after it: on whichever return, the
    // transaction ends while its tables are still open.
    CloseAllOnExit closeAll{s};
    std::string unread;
    const std::vector<SalesRegionRecord> regions = salesRegions(module, &unread);
    // An unreadable table comes back as an empty list, against which no code or name would be a
    // duplicate, so the add has to stop here.
    if (!unread.empty()) return RuleResult::failure(unread, NoticeIcon::Error);
    if (RuleResult refused = checkRegion(regions, codeText, name, 0); !refused) return refused;

    const RuleResult failed = RuleResult::failure("添加失败", NoticeIcon::Error);
    if (!openRegionAndRatios(module)) return failed;
    rt::TableTransaction tx =
        s.transaction(openPaths(s, {st.regionTablePath(), st.commissionTablePath()}), st.partnersDbPassword);
    // The region goes to the end of its table and the empty ratio to the end of each list, which
    // keeps places and ratios matched. The rewrite comes last because it selects the commission
    // table, and the append needs the region table selected.
    const bool ok = tx.active() && s.select(st.regionTablePath()) &&
                    s.append(RegionCodec::values({rt::textToNumber(codeText), name})) &&
                    rewriteRatioLists(s, st.commissionTablePath(), ratioListWithNewRegion);
    if (!ok) return common::writeFailure(s.lastRefusal(), "添加失败");
    if (!tx.commit()) return failed;
    return RuleResult::success();
}

RuleResult modifySalesRegion(PartnersModule& module, const std::string& listedCodeText, const std::string& codeText,
                             const std::string& name) {
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    s.closeAll();
    CloseAllOnExit closeAll{s};
    const RuleResult failed = RuleResult::failure("修改失败", NoticeIcon::Error);
    std::string unread;
    const std::vector<SalesRegionRecord> regions = salesRegions(module, &unread);
    if (!unread.empty()) return RuleResult::failure(unread, NoticeIcon::Error);
    const double listedCode = rt::textToNumber(listedCodeText);
    int number = 0;
    // number is the 1-based record number and also ends the loop, so the first match wins. 0 means
    // that the listed region is no longer in the table, and the change fails.
    for (size_t i = 0; i < regions.size() && !number; ++i)
        if (rt::numEq(regions[i].code, listedCode)) number = static_cast<int>(i) + 1;
    if (!number) return failed;
    if (RuleResult refused = checkRegion(regions, codeText, name, number); !refused) return refused;
    const std::string oldName = regions[number - 1].name;

    if (!s.open(st.regionTablePath(), st.partnersDbPassword)) return failed;
    // Customers name their region; a rename that left them behind would drop them from it.
    const bool renamed = oldName != name;
    // The customer table is opened with its index files because one of them is keyed by the region
    // that is about to change. If the code alone changes, the table stays closed and openPaths
    // leaves it out of the transaction.
    if (renamed && !s.open(st.customerTablePath(), st.partnersDbPassword, customerIndexPaths(st.partnersCustomerFolder)))
        return failed;
    rt::TableTransaction tx =
        s.transaction(openPaths(s, {st.regionTablePath(), st.customerTablePath()}), st.partnersDbPassword);
    // The record is reached by its number and rewritten whole, with code and name in field order.
    bool ok = tx.active() && s.select(st.regionTablePath()) && s.gotoRecord(number) &&
              s.overwrite({rt::Value(rt::textToNumber(codeText)), rt::Value(name)});
    // The filter compares with oldName, copied before the record was overwritten. A region without
    // customers replaces 0 rows, which is still a success.
    if (ok && renamed)
        ok = s.select(st.customerTablePath()) &&
             s.replaceWhere([&](const rt::Row& row) { return row.text(kCustomerRegion) == oldName; },
                            {{kCustomerRegion, rt::Value(name)}}) >= 0;
    if (!ok) return common::writeFailure(s.lastRefusal(), "修改失败");
    if (!tx.commit()) return failed;
    RuleResult r;
    r.notify(kRegionModified, NoticeIcon::Information);
    return r;
}

RuleResult deleteSalesRegion(PartnersModule& module, int position, const std::string& listedCodeText) {
    if (position < 1) return RuleResult::failure("请选择删除对象");
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    s.closeAll();
    CloseAllOnExit closeAll{s};
    const RuleResult failed = RuleResult::failure("删除失败", NoticeIcon::Error);
    const double code = rt::textToNumber(listedCodeText);
    if (!openRegionAndRatios(module)) return failed;
    rt::TableTransaction tx =
        s.transaction(openPaths(s, {st.regionTablePath(), st.commissionTablePath()}), st.partnersDbPassword);
    bool ok = tx.active() && s.select(st.regionTablePath());
    // The row is found by its code, while the ratio is dropped by position, so the caller must
    // pass both from the same list line. If the transaction or the select failed, -1 stands for
    // nothing removed.
    const int removed =
        ok ? s.deleteWhere([&](const rt::Row& row) { return rt::numEq(row.number(kSalesRegionCode), code); }) : -1;
    // When no row had the code, the lists must stay untouched, or they would lose the ratio of a
    // region that still exists. With ratios 0.05, 0.1 and 0.2 and position 2, 0.05 and 0.2 remain.
    ok = removed > 0 && s.pack() &&
         rewriteRatioLists(s, st.commissionTablePath(),
                           [position](const std::string& list) { return ratioListWithoutRegion(list, position); });
    if (!ok || !tx.commit()) return failed;
    return RuleResult::success();
}

}  // namespace partners
