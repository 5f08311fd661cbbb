/*
 * Reads, checks and writes the add-on setting tables as rows of text, and picks customers for the
 * batch import. On a save, addOnRatioRefusal looks for unusable cells, addOnRatiosAsStored then
 * normalises the numbers, and saveTableRows replaces the table's records. The ratio functions
 * depend on row order: row 0 is the fixed row and the tiers follow. For the import,
 * addOnCandidates offers names and namesToAdd drops those already held.
 */
#include "commission/core/add_on_settings.h"

#include <set>

#include "common/core/setting_entry.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"

namespace commission {

TextRows loadTableRows(rt::TableSession& session, const std::string& path, const std::string& password,
                       std::string* error) {
    TextRows rows;
    // Filled by the walk through the last argument and captured by reference; the callback relies
    // on it being set before the first row, since a count of 0 would give rows without cells.
    int fields = 0;
    // Every field is read by its position, so no field is required by name.
    const bool read = common::walkTableIfAny(session, path, password, {}, [&](const rt::Row& row) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<size_t>(fields));
        for (int i = 1; i <= fields; ++i) cells.push_back(row.get(i).text());
        rows.push_back(std::move(cells));
    }, error, &fields);
    // A read that fails halfway may have collected rows already; they are dropped so that a part
    // of the table can't pass for the whole.
    if (!read) rows.clear();
    return rows;
}

common::RuleResult saveTableRows(rt::TableSession& session, const std::string& path, const std::string& password,
                                 const TextRows& rows) {
    const common::RuleResult failed = common::RuleResult::failure(kSaveFailedMessage, common::NoticeIcon::Error);
    std::string error;
    common::TableUse use(session, path, password, error);
    if (!use) return failed;
    const size_t fields = static_cast<size_t>(session.fieldCount());
    rt::TableBatch batch = session.batch();
    // The old records are removed after the batch has begun, so a return before the commit can
    // still leave the table as it was.
    if (!batch.active() || !session.empty()) return failed;
    for (const auto& row : rows) {
        std::vector<rt::Value> values;
        values.reserve(fields);
        // Fits the row to the table: with five fields, a row of two cells gets three empty texts,
        // and a row of seven loses its last two.
        for (size_t j = 0; j < fields; ++j) values.emplace_back(j < row.size() ? row[j] : std::string());
        if (!session.append(values)) return common::writeFailure(session.lastRefusal(), kSaveFailedMessage);
    }
    if (!batch.commit()) return failed;
    return common::RuleResult::success().notify(kAddOnSavedMessage);
}

std::optional<common::CellRefusal> addOnRatioRefusal(const TextRows& rows) {
    // Needed before front() and begin() + 1 below, which are undefined on an empty list.
    if (rows.empty()) return std::nullopt;
    const auto factor = [](const char* label) {
        return [label](const std::string& t) { return common::ratioRefusal(label, t, common::kNoUpperBound, true); };
    };
    const auto amount = [](const char* label) {
        return [label](const std::string& t) { return common::amountRefusal(label, t, true); };
    };
    // The fixed row is checked apart because its columns differ from a tier's. It is row 0 in its
    // own list too, so its refusal needs no shift.
    if (auto fixed = common::firstRefusedCell({rows.front()},
                                              {{kReductionColumn, factor("降低主体")}, {kShareColumn, factor("分成比例")}}))
        return fixed;
    const TextRows tiers(rows.begin() + 1, rows.end());
    auto tier = common::firstRefusedCell(
        tiers, {{1, amount("起点（含）")}, {2, amount("最高（不含）")}, {kShareColumn, factor("分成比例")}});
    // The tiers were checked without the fixed row, so the index moves back by one: a refusal in
    // tier 0 belongs to row 1 of the caller's rows.
    if (tier) ++tier->row;
    return tier;
}

TextRows addOnRatiosAsStored(const TextRows& rows) {
    if (rows.empty()) return rows;
    TextRows fixed = common::withPlainNumbers({rows.front()}, {kReductionColumn, kShareColumn});
    // This pass also rewrites columns 1 and 2 of the fixed row, so its front row is then replaced
    // by the one above, where just the reduction and share columns were changed.
    TextRows out = common::withPlainNumbers(rows, {1, 2, kShareColumn});
    out.front() = fixed.front();
    return out;
}

// The first tier makes a grid of four rows and gets number 1; the next makes five and gets 2.
std::string tierRowLabel(int rowCount) { return kTierShareLabel + std::to_string(rowCount - 3); }

bool ratioCellEditable(int row, int column) {
    if (row < kRatioHeaderRows || column == 0) return false;
    // Leaves columns 3 and 4 open in the fixed row; the line after leaves 1, 2 and 4 open in a
    // tier row.
    if (row == kFixedShareRow) return column != 1 && column != 2;
    return column != kReductionColumn;
}

std::vector<std::string> addOnCandidates(rt::TableSession& session, const std::string& levelsPath,
                                         const std::string& customersPath, const std::string& password,
                                         std::string* error) {
    std::vector<std::string> names;
    std::vector<std::string> levels;
    // Only the fields read are required of either table.
    if (!common::walkTableIfAny(session, levelsPath, password, {partners::kLevelName, partners::kLevelAddOn},
                                [&](const rt::Row& row) {
                                    if (row.text(partners::kLevelAddOn) == kAddOnAllowed)
                                        levels.push_back(row.text(partners::kLevelName));
                                },
                                error) ||
        levels.empty())
        return names;
    // Customers are held back until the walk ends, because the result is ordered by level first.
    // With levels A, B and customers x (B), y (A), z (B) the names come out as y, x, z.
    std::vector<std::pair<std::string, std::string>> customers;  // name, level
    if (!common::walkTableIfAny(session, customersPath, password, {partners::kCustomerName, partners::kCustomerLevel},
                                [&](const rt::Row& row) {
                                    customers.emplace_back(row.text(partners::kCustomerName),
                                                           row.text(partners::kCustomerLevel));
                                },
                                error))
        return names;
    for (const auto& level : levels)
        for (const auto& [name, of] : customers)
            if (of == level) names.push_back(name);
    return names;
}

std::vector<std::string> namesToAdd(const std::vector<std::string>& ticked, const std::vector<std::string>& existing) {
    std::set<std::string> taken(existing.begin(), existing.end());
    std::vector<std::string> out;
    for (const auto& name : ticked)
        if (taken.insert(name).second) out.push_back(name);
    return out;
}

}  // namespace commission
