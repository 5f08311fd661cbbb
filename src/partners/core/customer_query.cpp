/*
 * Answers the quick query in two ways: the customers of a region come back directly as rows of
 * text, while a level or a permission is turned into level names whose customers are copied to the
 * query work table. A permission is read as a flag of the level, so the level table is walked
 * first and the customer table after it. Everything runs on the module's one session, and both the
 * region read and the copy begin by closing whatever it has open, so a caller cannot count on its
 * tables staying open.
 */
#include "partners/core/customer_query.h"

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "partners/core/customer_rules.h"
#include "partners/core/tables.h"
#include "runtime/data/file_ops.h"

namespace partners {

namespace {

// The text older tables give an empty date.
constexpr const char* kEmptyDateText = "1899年12月30日";

// Region and Level are no permissions and give nullptr, which the permission query turns into an
// empty list of levels.
const char* permissionField(CustomerClass cls) {
    switch (cls) {
    case CustomerClass::Credit: return kLevelCredit;
    case CustomerClass::FreeBill: return kLevelFreeBill;
    case CustomerClass::AddOn: return kLevelAddOn;
    case CustomerClass::Discount: return kLevelDiscountAllowed;
    case CustomerClass::Points: return kLevelPoints;
    default: return nullptr;
    }
}

// Copies the customers whose level is one of levels, level by level, into the work table; with no
// level the work table is left empty.
bool copyCustomersOfLevels(PartnersModule& module, const std::vector<std::string>& levels) {
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    s.closeAll();
    rt::createFolder(common::kWorkTableFolder);
    if (!s.open(st.customerTablePath(), st.partnersDbPassword)) return false;
    const std::string first = levels.empty() ? std::string() : levels.front();
    // The first level goes through the copy that makes the work table; the further ones are
    // appended to it below. With no level the filter accepts nothing, but the copy still runs.
    const bool copied = s.copyRecordsTo(st.queryWorkTablePath, [&](const rt::Row& row) {
        return !levels.empty() && row.text(kCustomerLevel) == first;
    }) >= 0;
    s.close(st.customerTablePath());
    if (!copied) return false;
    if (levels.size() < 2) return true;
    if (!s.open(st.queryWorkTablePath, st.partnersDbPassword)) return false;
    bool ok = true;
    for (size_t i = 1; ok && i < levels.size(); ++i) {
        const std::string& level = levels[i];
        // One pass per level gives the level-by-level order: for levels {B, A} and customers of
        // levels A, B, A the work table holds the B customer first, then the two A customers.
        ok = s.appendFrom(st.customerTablePath(), [&](const rt::Row& row) { return row.text(kCustomerLevel) == level; }) >= 0;
    }
    s.close(st.queryWorkTablePath);
    return ok;
}

}  // namespace

const std::vector<std::string>& customerClassNames() {
    // The position of a name is the value of its CustomerClass, as 可否折扣 at index 5 is Discount, so
    // the two lists must change together.
    static const std::vector<std::string> names = {"区域",     "级别",     "可否挂账", "可否免单",
                                                   "可否附加", "可否折扣", "可否积分"};
    return names;
}

std::vector<std::string> classValues(PartnersModule& module, CustomerClass cls, std::string* error) {
    if (error) error->clear();
    switch (cls) {
    case CustomerClass::Region: return regionNames(module, error);
    case CustomerClass::Level: return levelNames(module, error);
    default: return {kAllowed, kRefused};
    }
}

std::vector<std::vector<std::string>> customerRowsOfRegion(PartnersModule& module, const std::string& region,
                                                           std::string* error) {
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    std::vector<std::vector<std::string>> rows;
    if (error) error->clear();
    s.closeAll();
    // A missing table means no customers yet and gives no error, unlike one that is there but
    // fails to open.
    if (!rt::exists(st.customerTablePath())) return rows;
    // The message is put together before closeAll, so it takes lastError as the failed call left
    // it.
    const auto unread = [&] {
        if (error) *error = common::unreadTableMessage(st.customerTablePath(), s.lastError());
        s.closeAll();
        return std::vector<std::vector<std::string>>{};
    };
    if (!s.open(st.customerTablePath(), st.partnersDbPassword, customerIndexPaths(st.partnersCustomerFolder)))
        return unread();
    if (!common::hasFieldsNamed(s, {kCustomerRegion})) {
        if (error) *error = common::damagedTableMessage(st.customerTablePath());
        s.closeAll();
        return {};
    }
    const int n = s.fieldCount();
    std::vector<bool> secret(n);
    // Field numbers start at 1, the flags and texts at 0. A secret field keeps its place as an
    // empty text, so the later columns do not shift.
    for (int j = 1; j <= n; ++j) secret[j - 1] = isSecretListField(s.fieldName(j));
    // Every record of the region carries the same index key, so index order is table order.
    const int walked = s.countWhere([&](const rt::Row& row) {
        // The callback returns false for every record: countWhere serves only to walk the table,
        // and the rows are gathered on the side.
        if (row.text(kCustomerRegion) != region) return false;
        std::vector<std::string> texts(n);
        for (int j = 0; j < n; ++j) {
            if (secret[j]) continue;
            std::string t = row.get(j + 1).text();
            if (t == kEmptyDateText) t.clear();
            texts[j] = std::move(t);
        }
        rows.push_back(std::move(texts));
        return false;
    });
    // A negative count is a failed walk; the rows gathered up to then are dropped, so the caller
    // does not take a part for the whole region.
    if (walked < 0) return unread();
    s.close(st.customerTablePath());
    return rows;
}

bool copyCustomersOfLevel(PartnersModule& module, const std::string& levelName) {
    return copyCustomersOfLevels(module, {levelName});
}

bool copyCustomersByPermission(PartnersModule& module, CustomerClass permission, bool allowed) {
    const char* field = permissionField(permission);
    std::vector<std::string> levels;
    if (field) {
        common::TableStore<CustomerLevelRecord> store(module.session, module.state.levelTablePath(),
                                                      module.state.partnersDbPassword);
        const std::string f = field;
        store.count([&](const rt::Row& row) {
            const std::string flag = row.text(f);
            // An empty flag counts as refused. A flag with some other text matches neither query.
            if (allowed ? flag == kAllowed : (flag == kRefused || flag.empty())) levels.push_back(row.text(kLevelName));
            return false;
        });
    }
    return copyCustomersOfLevels(module, levels);
}

}  // namespace partners
