/*
 * Finds, saves, queries and deletes the records of partner units in one table, where account and
 * unit name together identify a record for saving. A record travels as an array of texts in field
 * order, index i standing for field position i + 1. A save first runs a check that decides between
 * refusal, overwrite and append, then acts on that decision in a session of its own. Both
 * deletions run as one batch of delete, pack and commit.
 */
#include "accounting/core/partner_units.h"

#include <algorithm>

#include "accounting/core/tables.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "runtime/data/table_database.h"

namespace accounting {

using common::NoticeIcon;
using common::RuleResult;

namespace {

PartnerUnitFields readFields(const rt::Row& row) {
    PartnerUnitFields f;
    // The array counts from 0 and the fields from 1, hence the + 1.
    for (size_t i = 0; i < f.values.size(); ++i) f.values[i] = row.get(static_cast<int>(i) + 1).text();
    return f;
}

// Keeps the field order, as both the append and the overwrite place values by position.
std::vector<rt::Value> valuesOf(const PartnerUnitFields& f) {
    std::vector<rt::Value> v;
    for (const auto& x : f.values) v.emplace_back(x);
    return v;
}

bool isQueryField(const std::string& name) {
    // The list is returned by value, so it is held in one local: begin and end must come from the
    // same copy.
    const auto names = partnerQueryFieldNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The order matters: the query list drops the first entry, the account, and the save check reaches
// account and unit name by positions 1 and 3. The array is static, so the returned reference stays
// valid.
const std::array<const char*, 12>& partnerUnitFieldNames() {
    static const std::array<const char*, 12> names = {kFirstLevel, kUnitCodeField, kUnitNameField, kUnitAddress,
                                                      kUnitPhone,  kContact,       kContactPhone,  kContactMobile,
                                                      kBank1,      kAccount1,      kBank2,         kAccount2};
    return names;
}

std::vector<std::string> partnerQueryFieldNames() {
    const auto& all = partnerUnitFieldNames();
    return std::vector<std::string>(all.begin() + 1, all.end());
}

// The account is not compared, so a name used under several accounts gives the first record met.
// nullopt stands for no such record and for a table that did not open.
std::optional<PartnerUnitFields> findPartnerUnitByName(AccountingModule& module, const std::string& unitName) {
    rt::TableSession s;
    if (!s.open(module.path(partnerUnitTable()), module.password())) return std::nullopt;
    std::optional<PartnerUnitFields> found;
    // countWhere serves as a plain walk: the condition returns false for every row, the count is
    // ignored, and the record is taken on the side.
    s.countWhere([&](const rt::Row& row) {
        if (!found && row.text(kUnitNameField) == unitName) found = readFields(row);
        return false;
    });
    return found;
}

PartnerSaveCheck checkPartnerUnitSave(AccountingModule& module, const PartnerUnitFields& info) {
    PartnerSaveCheck c;
    if (info.account().empty()) {
        c.refusal = RuleResult::failure("请选择科目名称");
        return c;
    }
    if (info.unitName().empty()) {
        c.refusal = RuleResult::failure("请选择单位名称名称");
        return c;
    }
    // The table has to be open before the width check, which reads field names and widths from the
    // session.
    rt::TableSession s;
    if (!s.open(module.path(partnerUnitTable()), module.password())) {
        c.refusal = RuleResult::failure("保存失败");
        return c;
    }
    // The account and the unit name find the record again, so neither may be cut to its field.
    for (int pos : {1, 3})
        if (auto tooWide = common::widthRefusal(s.fieldName(pos), info.values[pos - 1], s.fieldWidth(pos))) {
            c.refusal = RuleResult::failure(*tooWide, NoticeIcon::Error);
            return c;
        }
    // An existing record with the same account and name turns the save into an overwrite, so the
    // pair is not stored twice.
    const bool exists = s.countWhere([&](const rt::Row& row) {
        return row.text(kFirstLevel) == info.account() && row.text(kUnitNameField) == info.unitName();
    }) > 0;
    c.kind = exists ? PartnerSaveKind::Overwrite : PartnerSaveKind::Append;
    return c;
}

RuleResult savePartnerUnitInfo(AccountingModule& module, const PartnerUnitFields& info) {
    const PartnerSaveCheck c = checkPartnerUnitSave(module, info);
    if (c.kind == PartnerSaveKind::Refused) return c.refusal;
    rt::TableSession s;
    const bool overwrite = c.kind == PartnerSaveKind::Overwrite;
    bool ok = s.open(module.path(partnerUnitTable()), module.password());
    if (ok && overwrite) {
        // The overwrite needs the record found again in this new session. If it is no longer
        // there, ok turns false and nothing is appended instead.
        ok = s.findFirst([&](const rt::Row& row) {
            return row.text(kFirstLevel) == info.account() && row.text(kUnitNameField) == info.unitName();
        });
        // Every position gets a value, so an emptied box also clears its stored field.
        std::vector<std::optional<rt::Value>> byPosition;
        for (const auto& v : valuesOf(info)) byPosition.emplace_back(v);
        ok = ok && s.overwrite(byPosition);
    } else if (ok) {
        ok = s.append(valuesOf(info));
    }
    // The session's own reason for refusing is passed along with the general text for the kind of
    // write.
    if (!ok) return common::writeFailure(s.lastRefusal(), overwrite ? "修改失败" : "保存失败", NoticeIcon::None);
    return RuleResult().notify(overwrite ? "修改完成" : "保存完成");
}

RuleResult deletePartnerUnitInfo(AccountingModule& module, const std::string& account, const std::string& unitName) {
    if (unitName.empty()) return RuleResult::failure("请选择单位名称名称");
    rt::TableSession s;
    if (!s.open(module.path(partnerUnitTable()), module.password())) return RuleResult::failure("删除失败", NoticeIcon::Error);
    rt::TableBatch batch = s.batch();
    // A negative result of deleteWhere means failure; 0 means no record matched and counts as
    // success. Commit is reached only when delete and pack both worked.
    const bool ok = batch.active() &&
                    s.deleteWhere([&](const rt::Row& row) {
                        return row.text(kFirstLevel) == account && row.text(kUnitNameField) == unitName;
                    }) >= 0 &&
                    s.pack() && batch.commit();
    return ok ? RuleResult::success() : RuleResult::failure("删除失败", NoticeIcon::Error);
}

std::string removePartnerAccountQuestion(const std::string& account) {
    return "即将删除" + account + "，如果已设置单位信息，也将全部删除，请慎重选择";
}

// Deletes the records of all units under the account, not just one; an account without any record
// also succeeds.
RuleResult removePartnerAccount(AccountingModule& module, const std::string& account) {
    rt::TableSession s;
    if (!s.open(module.path(partnerUnitTable()), module.password())) return RuleResult::failure("删除失败", NoticeIcon::Error);
    rt::TableBatch batch = s.batch();
    const bool ok = batch.active() &&
                    s.deleteWhere([&](const rt::Row& row) { return row.text(kFirstLevel) == account; }) >= 0 &&
                    s.pack() && batch.commit();
    return ok ? RuleResult::success() : RuleResult::failure("删除失败", NoticeIcon::Error);
}

PartnerQueryResult queryPartnerUnitInfo(AccountingModule& module, const std::string& field1, const std::string& value1,
                                        const std::string& field2, const std::string& value2) {
    PartnerQueryResult q;
    // The chooser texts name the fields compared: only the eleven names are fields of the table.
    if (!isQueryField(field1)) {
        q.result = RuleResult::failure("请选择查询条件");
        return q;
    }
    if (value1.empty()) {
        q.result = RuleResult::failure("请填写查询内容");
        return q;
    }
    // The second field alone decides whether there are two conditions; a second value without a
    // field is ignored.
    const bool two = !field2.empty();
    if (two && !isQueryField(field2)) {
        q.result = RuleResult::failure("请选择查询条件");
        return q;
    }
    if (two && value2.empty()) {
        q.result = RuleResult::failure("请填写第二个查询内容");
        return q;
    }
    rt::TableSession s;
    if (s.open(module.path(partnerUnitTable()), module.password())) {
        s.countWhere([&](const rt::Row& row) {
            // Both conditions compare whole texts and must hold together, so part of a name finds
            // nothing. Only the first match is kept.
            if (!q.found && row.text(field1) == value1 && (!two || row.text(field2) == value2)) q.found = readFields(row);
            return false;
        });
    }
    if (!q.found) q.result = RuleResult::failure("信息不存在");
    return q;
}

}  // namespace accounting
