/*
 * Keeps the points rule in a table store built afresh for each load or save on the module's
 * session, path and password. Saving refuses bad boxes before it opens a store, then lets the
 * record count choose between appending and overwriting.
 */
#include "partners/core/points_rule.h"

#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"

namespace partners {

std::optional<PointsRuleRecord> loadPointsRule(PartnersModule& module) {
    common::TableStore<PointsRuleRecord> store(module.session, module.state.pointsRuleTablePath(),
                                               module.state.partnersDbPassword);
    return store.find([](const rt::Row&) { return true; });
}

std::optional<common::ListEntryRefusal> pointsRuleRefusal(const std::array<std::string, 4>& boxes) {
    static const char* const kLabels[4] = {"销售金额", "所换积分", "抵扣金额", "所用积分"};
    // Stops at the first bad box and returns its index with the message, so a caller can tell
    // which box was meant: a bad third box gives index 2.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (auto refusal = common::amountRefusal(kLabels[i], boxes[i])) return common::ListEntryRefusal{i, *refusal};
    return std::nullopt;
}

common::RuleResult savePointsRule(PartnersModule& module, const std::array<std::string, 4>& boxes) {
    if (auto refused = pointsRuleRefusal(boxes)) return common::refusalResult(refused->message);
    const PointsRuleRecord rule{rt::textToNumber(boxes[0]), rt::textToNumber(boxes[1]), rt::textToNumber(boxes[2]),
                                rt::textToNumber(boxes[3])};
    common::TableStore<PointsRuleRecord> store(module.session, module.state.pointsRuleTablePath(),
                                               module.state.partnersDbPassword);
    // A negative count takes neither branch below, so ok stays false and the answer is 保存失败.
    // Overwriting must report exactly one replaced record to pass.
    const int count = store.count();
    bool ok = false;
    if (count == 0) ok = store.append(rule);
    else if (count > 0) ok = store.replaceWhere([](const rt::Row& row) { return row.recordNumber() == 1; }, rule) == 1;
    common::RuleResult r;
    if (!ok) return common::RuleResult::failure("保存失败");
    r.notify("保存完成");
    return r;
}

}  // namespace partners
