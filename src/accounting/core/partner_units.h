#pragma once
// Partner-unit information (dwxx.edb): address, contacts and bank accounts of the detail accounts
// of the partner accounts, one record per partner account and unit.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"
#include "common/core/rule_result.h"

namespace accounting {

// The twelve fields in field order: 总账科目, 单位编码, 单位名称, then the nine further texts.
struct PartnerUnitFields {
    std::array<std::string, 12> values;
    const std::string& account() const { return values[0]; }
    const std::string& unitName() const { return values[2]; }
};

// The field names of dwxx.edb in field order.
const std::array<const char*, 12>& partnerUnitFieldNames();
// The eleven names a query may compare: every field but 总账科目, in field order.
std::vector<std::string> partnerQueryFieldNames();

// The first record, in table order, of the unit name (whichever account it was saved under).
std::optional<PartnerUnitFields> findPartnerUnitByName(AccountingModule& module, const std::string& unitName);

// Saving: check() says what a save of the record would do; save() does it.
enum class PartnerSaveKind { Refused, Append, Overwrite };
struct PartnerSaveCheck {
    PartnerSaveKind kind = PartnerSaveKind::Refused;
    common::RuleResult refusal;  // when refused
};
inline constexpr const char* kPartnerOverwriteQuestion = "单位名称存在，要修改吗？";
PartnerSaveCheck checkPartnerUnitSave(AccountingModule& module, const PartnerUnitFields& info);
// Appends the record, or overwrites the one of the same account and unit (the window has asked
// kPartnerOverwriteQuestion first). Notices: "保存完成"/"保存失败" or "修改完成"/"修改失败".
common::RuleResult savePartnerUnitInfo(AccountingModule& module, const PartnerUnitFields& info);

// Deletes the records of the account and unit.
common::RuleResult deletePartnerUnitInfo(AccountingModule& module, const std::string& account,
                                         const std::string& unitName);
// Deletes every record saved under the partner account (the window has asked first).
common::RuleResult removePartnerAccount(AccountingModule& module, const std::string& account);
std::string removePartnerAccountQuestion(const std::string& account);

// The first record whose field1 equals value1 (and field2 value2 when field2 is not empty).
struct PartnerQueryResult {
    common::RuleResult result;  // refusals and "信息不存在"
    std::optional<PartnerUnitFields> found;
};
PartnerQueryResult queryPartnerUnitInfo(AccountingModule& module, const std::string& field1,
                                        const std::string& value1, const std::string& field2,
                                        const std::string& value2);

}  // namespace accounting
