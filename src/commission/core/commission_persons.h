#pragma once
// The commission persons: the roster names they are chosen from, the person list other windows
// offer, the person window's save and its 增加 rule.

#include <optional>
#include <string>
#include <vector>

#include "commission/core/commission_tables.h"
#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "runtime/data/table_database.h"

namespace commission {

inline constexpr const char* kSalesTotalStandard = "执行总额提成标准";
inline constexpr const char* kRegionGoodsStandard = "执行分区分商品标准";
inline constexpr const char* kPersonsSavedMessage = "保存成功！";
inline constexpr const char* kChooseRosterNameMessage = "请从花名册中选择人名。";

// A record of rsk\tcyg.edb: 姓名 and 提成方案 (one of the two standards, or empty).
struct CommissionPersonRecord {
    std::string name, standard;
    friend bool operator==(const CommissionPersonRecord&, const CommissionPersonRecord&) = default;
};

// Every 姓名 of the roster hmc.edb of the HR folder, in table order; empty when it is missing.
// Each reader here gives nothing, with *error set (common::damagedTableMessage for a damaged
// table), for a table that is there but cannot be read.
std::vector<std::string> rosterNames(rt::TableSession& session, const std::string& hrFolder,
                                     const std::string& password, std::string* error = nullptr);
// Every record of tcyg.edb of the HR folder, in table order.
std::vector<CommissionPersonRecord> commissionPersons(rt::TableSession& session, const std::string& hrFolder,
                                                      const std::string& password, std::string* error = nullptr);
// The names commission persons are picked from: the 姓名 of every tcyg.edb record, or, when the
// table holds none, every roster name, read from hmc.edb itself. A damaged tcyg.edb does not fall
// back to the roster.
std::vector<std::string> loadCommissionPersons(rt::TableSession& session, const std::string& hrFolder,
                                               const std::string& password, std::string* error = nullptr);

// The first person whose 姓名 is empty or listed before: the statistics and the add-on links find a
// person by name, so a second row of one name would count him twice. Index into `persons`.
std::optional<common::ListEntryRefusal> personNameRefusal(const std::vector<CommissionPersonRecord>& persons);

// Replaces the persons with the given records in one batch (none when personNameRefusal refuses): "保存成功！" only when every record was
// written, else "保存失败！" with the table as it was.
common::RuleResult saveCommissionPersons(rt::TableSession& session, const std::string& hrFolder,
                                         const std::string& password, const std::vector<CommissionPersonRecord>& persons);

// 增加 with the roster name chosen (nullopt when none is): a refusal when none is chosen; otherwise
// the index among `names` that already holds it (nullopt: the name is new and gets a row).
struct PersonAddition {
    common::RuleResult result;
    std::optional<int> existing;
};
PersonAddition addPerson(const std::vector<std::string>& names, const std::optional<std::string>& chosen);

}  // namespace commission

template <>
struct common::RecordCodec<commission::CommissionPersonRecord> {
    static const TableDef& table() { return commission::commissionPersonTable(); }
    static commission::CommissionPersonRecord read(const rt::Row& row) {
        return {row.text(bills::kStaffName), row.text(bills::kCommissionScheme)};
    }
    static std::vector<rt::Value> values(const commission::CommissionPersonRecord& r) {
        return {rt::Value(r.name), rt::Value(r.standard)};
    }
};
