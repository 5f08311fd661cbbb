#include "app/core/operator_rules.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/core/tree_rows.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"

namespace app {

namespace {

using OperatorStore = common::TableStore<OperatorGroupRecord>;

constexpr const char* kSaveFailed = "添加失败";
constexpr const char* kChangeFailed = "修改失败";

OperatorStore::Match sameGroup(const std::string& group) {
    return [group](const rt::Row& r) { return r.text(kOpGroup) == group; };
}

common::RuleResult error(const std::string& text) { return common::RuleResult::failure(text, common::NoticeIcon::Error); }

}  // namespace

std::vector<OperatorGroupRecord> listOperatorGroups(const OperatorTables& t, std::string* error) {
    rt::TableSession s;
    std::vector<OperatorGroupRecord> out;
    // A table without a later field (单位) still lists its groups and operators; one without
    // those is no operator table.
    if (!common::walkTableIfAny(s, t.operatorTablePath, t.password, {kOpGroup, kOpNames, kOpPasswords},
                                [&](const rt::Row& row) {
                                    out.push_back(common::RecordCodec<OperatorGroupRecord>::read(row));
                                },
                                error))
        return {};
    return out;
}

std::optional<OperatorGroupRecord> findOperatorGroup(const OperatorTables& t, const std::string& group) {
    rt::TableSession s;
    return OperatorStore(s, t.operatorTablePath, t.password).find(sameGroup(group));
}

GroupRights groupRights(const OperatorTables& t, const std::string& group) {
    GroupRights out;
    if (auto rec = findOperatorGroup(t, group)) {
        out.names = rec->rightNames;
        out.flags = rightFlagsOf(rec->rightFlags);
    }
    return out;
}

std::vector<bool> flagsByName(const std::vector<std::string>& catalogueRows,
                              const std::vector<std::string>& storedNames, const std::vector<std::string>& storedFlags) {
    std::vector<bool> out;
    out.reserve(catalogueRows.size());
    for (const auto& name : catalogueRows) {
        bool on = false;
        for (std::size_t i = 0; i < storedNames.size(); ++i)
            if (storedNames[i] == name) {
                on = i < storedFlags.size() && storedFlags[i] == "1";
                break;
            }
        out.push_back(on);
    }
    return out;
}

GroupRightsSaved saveGroupRights(const OperatorTables& t, const std::string& backupPath, const GroupRightsSave& save) {
    GroupRightsSaved out;
    if (save.group.empty()) {
        out.result = common::RuleResult::failure("请选择分组");
        return out;
    }
    // A path cut to the field would never be found again, and each save would add a record.
    if (auto refusal = common::widthRefusal(operatorTable(), {{kOpGroup, save.group}})) {
        out.result = error(*refusal);
        return out;
    }

    OperatorGroupRecord rec;
    rec.group = save.group;
    std::set<std::string> seen;
    for (const OperatorEntry& op : save.operators) {
        // "|" separates the entries of the stored lists; one inside a name or password would
        // shift every later operator onto a neighbour's password.
        if (op.name.find('|') != std::string::npos || op.typedPassword.find('|') != std::string::npos) {
            out.result = error("姓名和密码中不能含有“|”");
            return out;
        }
        // The name is each of the operator's bills' maker: what a bill may not hold is refused
        // here, before the group's backup is taken.
        if (auto refused = common::textRefusal(operatorTable(), {{kOpNames, op.name}})) {
            out.result = common::refusalResult(*refused);
            return out;
        }
        if (!op.name.empty() && !seen.insert(op.name).second) {
            out.result = error("姓名重复：" + op.name);
            return out;
        }
        std::string hash = op.storedHash;
        if (!op.typedPassword.empty()) {
            hash = hashOperatorPassword(op.typedPassword);
            if (hash.empty()) {
                out.result = error(kSaveFailed);
                return out;
            }
        }
        rec.names.push_back(op.name);
        rec.passwordHashes.push_back(hash);
    }
    rec.rightNames = save.rightNames;
    rec.rightFlags = save.rightFlags;

    if (!rt::copyTableFiles(t.operatorTablePath, backupPath)) {
        out.result = error("备份文件失败，数据不能保存");
        return out;
    }

    rt::TableSession s;
    if (!s.open(t.operatorTablePath, t.password)) {
        out.result = error(kSaveFailed);
        return out;
    }
    OperatorStore store(s, t.operatorTablePath, t.password);
    // 备用 is carried over from the table's first record, whichever group that is.
    if (auto first = store.find([](const rt::Row&) { return true; })) rec.reserve = first->reserve;
    {
        // A transaction rather than a batch: a failed save leaves the file byte for byte as it was.
        rt::TableTransaction tx = s.transaction({t.operatorTablePath}, t.password);
        if (!tx.active() || store.removeWhere(sameGroup(rec.group)) < 0 || !store.append(rec) || !tx.commit()) {
            out.result = common::writeFailure(store.refusal(), kSaveFailed);
            return out;
        }
    }
    s.pack();
    s.close();
    out.storedHashes = rec.passwordHashes;
    out.result = common::RuleResult::success().notify("添加成功");
    return out;
}

PasswordChanged changeOperatorPassword(const OperatorTables& t, const std::string& group, const std::string& name,
                                       const std::string& newPassword) {
    PasswordChanged out;
    // "|" separates the operators' entries; a password holding it would shift every later one.
    if (newPassword.find('|') != std::string::npos) {
        out.result = error("密码中不能含有“|”");
        return out;
    }
    const std::string hash = hashOperatorPassword(newPassword);
    if (hash.empty()) {
        out.result = error(kChangeFailed);
        return out;
    }
    rt::TableSession s;
    if (!s.open(t.operatorTablePath, t.password)) {
        out.result = error(kChangeFailed);
        return out;
    }
    std::optional<OperatorGroupRecord> rec = OperatorStore(s, t.operatorTablePath, t.password).find(sameGroup(group));
    if (!rec) {
        out.result = error(kChangeFailed);
        return out;
    }
    std::size_t k = rec->names.size();
    for (std::size_t i = 0; i < rec->names.size(); ++i)
        if (rec->names[i] == name) {
            k = i;
            break;
        }
    if (k == rec->names.size()) {
        out.result = error("用户不存在");
        return out;
    }
    rec->passwordHashes.resize(rec->names.size());
    rec->passwordHashes[k] = hash;
    // Only 密码 of the group's first record changes.
    if (!s.findFirst(sameGroup(group)) || !s.replace({{kOpPasswords, rt::Value(joinPipeList(rec->passwordHashes))}})) {
        out.result = error(kChangeFailed);
        return out;
    }
    s.close();
    out.record = std::move(*rec);
    out.result = common::RuleResult::success().notify("修改成功,请用新密码登陆");
    return out;
}

namespace {

// 分组 of every record named in renames gets its new path; the number changed, -1 on error.
int renameGroupRecords(rt::TableSession& s, const GroupRenames& renames) {
    std::map<std::string, std::string> map(renames.begin(), renames.end());
    return s.replaceWhere([&](const rt::Row& r) { return map.count(r.text(kOpGroup)) > 0; },
                                 {{kOpGroup, rt::ValueRoutine([&](const rt::Row& r) {
                                       return rt::Value(map.at(r.text(kOpGroup)));
                                   })}});
}

}  // namespace

bool renameOperatorGroups(const OperatorTables& t, const GroupRenames& renames) {
    if (renames.empty()) return true;
    rt::TableSession s;
    if (!s.open(t.operatorTablePath, t.password)) return !rt::exists(t.operatorTablePath);
    const int n = renameGroupRecords(s, renames);
    s.close();
    return n >= 0;
}

common::RuleResult saveGroupTree(const OperatorTables& t, const std::string& groupTreePath,
                                 const std::vector<common::TreeRowRecord>& rows, const GroupRenames& renames) {
    if (auto refusal = common::treeTitleRefusal(rows)) return error(*refusal);
    for (const auto& rename : renames)
        if (auto refusal = common::widthRefusal(operatorTable(), {{kOpGroup, rename.second}})) return error(*refusal);

    const common::RuleResult failed = error("保存失败");
    rt::TableSession s;
    if (!s.open(groupTreePath, t.password)) return failed;
    // Without an operator table there are no records to follow the tree.
    const bool withOperators = !renames.empty() && rt::exists(t.operatorTablePath);
    if (withOperators && !s.open(t.operatorTablePath, t.password)) return failed;
    std::vector<std::string> members = {groupTreePath};
    if (withOperators) members.push_back(t.operatorTablePath);
    rt::TableTransaction tx = s.transaction(members, t.password);
    if (!tx.active() || !common::replaceTreeRows(s, groupTreePath, rows))
        return s.lastRefusal().empty() ? failed : common::refusalResult(s.lastRefusal());
    if (withOperators && (!s.select(t.operatorTablePath) || renameGroupRecords(s, renames) < 0)) return failed;
    if (!tx.commit()) return failed;
    s.closeAll();
    common::writeTreeHandOff(rows);
    return common::RuleResult::success();
}

namespace {

class TableOperatorService : public common::OperatorService {
public:
    explicit TableOperatorService(OperatorTables tables) : tables_(std::move(tables)) {}

    std::vector<std::string> operatorNames() const override {
        std::vector<std::string> names;
        // The service has no way to say a failure: an unreadable table offers no names, and the
        // window that opened on it (the login) has said why.
        for (const OperatorGroupRecord& g : listOperatorGroups(tables_, nullptr))
            for (const std::string& n : g.names)
                if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
        return names;
    }
    bool hasOperator(const std::string& name) const override { return locate(name).has_value(); }
    bool checkPassword(const std::string& name, const std::string& password) const override {
        const auto found = locate(name);
        return found && checkOperatorPassword(found->first, found->second, password);
    }

private:
    // The first group record naming the operator, and the operator's place in it.
    std::optional<std::pair<OperatorGroupRecord, std::size_t>> locate(const std::string& name) const {
        for (OperatorGroupRecord& g : listOperatorGroups(tables_, nullptr))
            for (std::size_t i = 0; i < g.names.size(); ++i)
                if (g.names[i] == name) return std::make_pair(std::move(g), i);
        return std::nullopt;
    }

    OperatorTables tables_;
};

}  // namespace

std::shared_ptr<const common::OperatorService> operatorService(const OperatorTables& tables) {
    return std::make_shared<TableOperatorService>(tables);
}

}  // namespace app
