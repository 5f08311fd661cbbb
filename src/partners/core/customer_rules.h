#pragma once
// Adding, modifying and deleting customers together with their detail accounts under 应收账款,
// and the lookups the customer editor needs. Each rule returns what the user must be told; none
// shows anything itself.

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"

namespace partners {

// The first-level account the customers' detail accounts sit under.
inline constexpr const char* kReceivablesAccount = "应收账款";

// What the customer editor's form holds, as texts. 上次单据号, 储值卡号, 积分, 储值金额 and the card
// password are not part of it: other windows keep them, and the editor only shows them.
struct CustomerForm {
    std::string code, name, contact, level, address, phone, region, credit, shortcut;
};

// The outcome of a write, with the customer as the table holds it afterwards.
struct CustomerWrite {
    common::RuleResult result;
    CustomerRecord record;
};

// Adds the customer with the level's discount and appends its detail account
// ("", "", 应收账款, name, 挂账金额, 真), both in one transaction.
CustomerWrite addCustomer(PartnersModule& module, const CustomerForm& form);

// Rewrites the customer listed with listedCode (and, among customers sharing that code, the one
// named listedName): the form's fields and the level's discount; a new name or credit balance
// moves its detail account along. Everything else of the record is kept.
CustomerWrite modifyCustomer(PartnersModule& module, const std::string& listedCode, const std::string& listedName,
                             const CustomerForm& form);

// Deletes every customer coded code with the detail account named name; refused while the
// customer has a credit or card balance.
common::RuleResult deleteCustomer(PartnersModule& module, const std::string& code, const std::string& name);

// The customer coded code, preferring the one named name when several share the code.
std::optional<CustomerRecord> findCustomer(PartnersModule& module, const std::string& code,
                                           const std::string& name = {});

std::optional<CustomerLevelRecord> findLevel(PartnersModule& module, const std::string& levelName);
// 级别名称 of every level and 区域名称 of every region, in table order. None when the table is
// there but cannot be read, with *error (when given) saying so; else it is cleared.
std::vector<std::string> levelNames(PartnersModule& module, std::string* error = nullptr);
std::vector<std::string> regionNames(PartnersModule& module, std::string* error = nullptr);

// Messages of these rules that windows and tests compare with.
inline constexpr const char* kMissingCodeOrName = "客户编号名称不能为空";
inline constexpr const char* kMissingCreditFlag = "可否挂账不能为空";
inline constexpr const char* kMissingRegion = "请选择区域";
inline constexpr const char* kBackupFailed = "备份失败";
inline constexpr const char* kModifyBackupFailed = "数据备份失败";
inline constexpr const char* kDuplicateCode = "编号重复，请修改";
inline constexpr const char* kDuplicateName = "名称重复，请修改";
inline constexpr const char* kAddFailed = "添加失败";
inline constexpr const char* kMissingLevel = "请填写客户级别";
inline constexpr const char* kUnknownCode = "编号不存在，请修改";
inline constexpr const char* kModifyFailed = "修改失败";
inline constexpr const char* kModified = "成功！";
inline constexpr const char* kNoDeleteTarget = "请选择删除对象";
inline constexpr const char* kDeleteQuestion = "确定要删除该客户吗？";
inline constexpr const char* kBalanceLeft = "该客户尚有余额，不能删除";
inline constexpr const char* kDeleteFailed = "删除失败";

}  // namespace partners

namespace partners {

// The customer as the list shows it: one text per field in field order, the card password empty.
std::vector<std::string> customerRowTexts(const CustomerRecord& customer);

// Copies the customers coded code and named name into the work table (replacing it), for a list
// narrowed to the customer picked in the quick query. False when the copy failed.
bool copyPickedCustomer(PartnersModule& module, const std::string& code, const std::string& name);

}  // namespace partners
