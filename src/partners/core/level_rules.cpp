#include "partners/core/level_rules.h"

#include <map>
#include <set>

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "partners/core/close_all_on_exit.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace partners {

using common::NoticeIcon;
using common::RuleResult;

namespace {

constexpr const char* kLevelBackupPath = "lsk\\lsjbk.edb";

std::string cell(const std::vector<std::string>& cells, size_t i) { return i < cells.size() ? cells[i] : std::string(); }

rt::DateTime dateOf(const std::string& text) {
    const auto d = rt::parseDate(text);
    return d ? *d : rt::DateTime{};
}

// What a save does to the customers: which level a customer's 级别 becomes, and the discount of
// each level name (the lowest row of a name wins, as the rows are applied in grid order).
struct CustomerChange {
    std::map<std::string, std::string> renamed;
    std::map<std::string, double> discount;

    explicit CustomerChange(const std::vector<LevelGridRow>& rows) {
        std::set<std::string> kept;
        for (const LevelGridRow& r : rows) {
            const std::string name = cell(r.cells, 0);
            if (!r.loadedName.empty() && r.loadedName == name) kept.insert(name);
        }
        for (const LevelGridRow& r : rows) {
            const std::string name = cell(r.cells, 0);
            discount[name] = rt::textToNumber(cell(r.cells, kLevelDiscountField - 1));
            // A name some row still carries keeps its customers.
            if (!r.loadedName.empty() && r.loadedName != name && !kept.count(r.loadedName))
                renamed.emplace(r.loadedName, name);
        }
    }
    std::string levelFor(const std::string& level) const {
        const auto it = renamed.find(level);
        return it == renamed.end() ? level : it->second;
    }
    bool touches(const std::string& level) const { return discount.count(levelFor(level)) > 0; }
};

}  // namespace

CustomerLevelRecord levelFromCells(const std::vector<std::string>& cells) {
    CustomerLevelRecord r;
    r.name = cell(cells, 0);
    r.freeBill = cell(cells, 1);
    r.discountAllowed = cell(cells, 2);
    // The numbers the entry rule reads are kept as it reads them ("０．９" as 0.9).
    r.discount = rt::plainNumberText(cell(cells, 3));
    r.credit = cell(cells, 4);
    r.amount = rt::plainNumberText(cell(cells, 5));
    r.addOn = cell(cells, 6);
    r.addOnRatio = rt::plainNumberText(cell(cells, 7));
    r.points = cell(cells, 8);
    r.start = dateOf(cell(cells, 9));
    r.end = dateOf(cell(cells, 10));
    return r;
}

std::optional<common::CellRefusal> levelEntryRefusal(const std::vector<LevelGridRow>& rows) {
    std::vector<std::string> names;
    for (const LevelGridRow& r : rows) names.push_back(cell(r.cells, 0));
    if (auto refused = common::uniqueNamesRefusal(kLevelName, names, {}, true))
        return common::CellRefusal{static_cast<int>(refused->index), 0, refused->message};
    // A customer's level is matched by name and shown in the bills: what the table refuses is
    // told at its cell, before anything is copied or written.
    for (size_t i = 0; i < names.size(); ++i)
        if (auto refused = common::textRefusal(customerLevelTable(), {{kLevelName, names[i]}}))
            return common::CellRefusal{static_cast<int>(i), 0, *refused};
    std::vector<std::vector<std::string>> cells;
    for (const LevelGridRow& r : rows) cells.push_back(r.cells);
    const auto factor = [](const char* label) {
        return [label](const std::string& t) { return common::ratioRefusal(label, t, common::kNoUpperBound, true); };
    };
    // Cells by field position - 1: 折扣 (4), 金额 (6), 附加降比 (8).
    return common::firstRefusedCell(
        cells, {{kLevelDiscountField - 1, factor(kLevelDiscount)},
                {5, [](const std::string& t) { return common::amountRefusal(kLevelAmount, t, true); }},
                {7, factor(kLevelAddOnRatio)}});
}

RuleResult saveCustomerLevels(PartnersModule& module, const std::vector<LevelGridRow>& rows, const std::string& word) {
    if (auto refused = levelEntryRefusal(rows)) return common::refusalResult(refused->message);
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    // Customers find their level by name, so a name cut to its field would lose them.
    for (const LevelGridRow& r : rows)
        if (auto tooWide = common::widthRefusal(customerLevelTable(), {{kLevelName, cell(r.cells, 0)}}))
            return RuleResult::failure(*tooWide, NoticeIcon::Error);

    const RuleResult failed = RuleResult::failure(word + "失败", NoticeIcon::Error);
    s.closeAll();
    CloseAllOnExit closeAll{s};
    rt::createFolder(common::kWorkTableFolder);
    if (!rt::copyTableFiles(st.levelTablePath(), kLevelBackupPath)) return failed;
    if (!s.open(st.levelTablePath(), st.partnersDbPassword) ||
        !s.open(st.customerTablePath(), st.partnersDbPassword, customerIndexPaths(st.partnersCustomerFolder)))
        return failed;

    const CustomerChange change(rows);
    rt::TableTransaction tx = s.transaction({st.levelTablePath(), st.customerTablePath()}, st.partnersDbPassword);
    bool ok = tx.active() && s.select(st.levelTablePath()) && s.empty();
    for (size_t i = 0; ok && i < rows.size(); ++i)
        ok = s.append(common::RecordCodec<CustomerLevelRecord>::values(levelFromCells(rows[i].cells)));
    ok = ok && s.select(st.customerTablePath()) &&
         s.replaceWhere([&](const rt::Row& row) { return change.touches(row.text(kCustomerLevel)); },
                        {{kCustomerLevel, rt::ValueRoutine([&](const rt::Row& row) {
                              return rt::Value(change.levelFor(row.text(kCustomerLevel)));
                          })},
                         {kCustomerDiscount, rt::ValueRoutine([&](const rt::Row& row) {
                              return rt::Value(change.discount.at(change.levelFor(row.text(kCustomerLevel))));
                          })}}) >= 0;
    if (!ok || !tx.commit()) return common::writeFailure(s.lastRefusal(), word + "失败");
    RuleResult r;
    r.notify(word + "成功");
    return r;
}

}  // namespace partners
