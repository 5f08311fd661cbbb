#include "partners/core/points_rule.h"

#include "common/core/table_store.h"
#include "runtime/data/text_helpers.h"

namespace partners {

std::optional<PointsRuleRecord> loadPointsRule(PartnersModule& module) {
    common::TableStore<PointsRuleRecord> store(module.session, module.state.pointsRuleTablePath(),
                                               module.state.partnersDbPassword);
    return store.find([](const rt::Row&) { return true; });
}

common::RuleResult savePointsRule(PartnersModule& module, const std::array<std::string, 4>& boxes) {
    const PointsRuleRecord rule{rt::textToNumber(boxes[0]), rt::textToNumber(boxes[1]), rt::textToNumber(boxes[2]),
                                rt::textToNumber(boxes[3])};
    common::TableStore<PointsRuleRecord> store(module.session, module.state.pointsRuleTablePath(),
                                               module.state.partnersDbPassword);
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
