#include "vouchers/core/tables.h"

#include <filesystem>
#include <system_error>

#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "vouchers/core/voucher_module.h"

namespace vouchers {

namespace {

common::TableDef storeLayoutAs(const std::string& unitFolder, const char* file) {
    common::TableDef def = accounting::voucherLineTable();
    def.folder = unitFolder;
    def.file = file;
    // The store's indexes are declared for its own file name only; what its texts refuse holds
    // for the copies too.
    def.keys.clear();
    return common::defineTable(std::move(def));
}

}  // namespace

common::TableDef yearTable(const std::string& unitFolder) { return storeLayoutAs(unitFolder, kYearTableFile); }
common::TableDef monthTable(const std::string& unitFolder) { return storeLayoutAs(unitFolder, kMonthTableFile); }

std::string ledgerBackupPath(const std::string& account) {
    return std::string(common::kWorkTableFolder) + "\\" + account + accounting::kLedgerRowsSuffix;
}

bool emptyAllocationFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(rt::nativePath(rt::dataRoot())), ec);
    const fs::path folder = fs::path(rt::nativePath(kAllocationFolder));
    if (fs::is_symlink(fs::symlink_status(folder, ec))) {
        // Never follow a link out of the data folder: drop the link and make a real folder.
        if (!fs::remove(folder, ec)) return false;
    } else if (fs::exists(folder, ec)) {
        const fs::path resolved = fs::weakly_canonical(folder, ec);
        if (ec || resolved.parent_path() != root) return false;
        if (!rt::deleteFolderTree(kAllocationFolder)) return false;
    }
    return rt::createFolder(kAllocationFolder);
}

std::string VoucherModule::storePath() const { return accounting::voucherLineTable().pathIn(acctFolder); }
std::string VoucherModule::yearTablePath() const { return yearTable(acctFolder).programPath(); }
std::string VoucherModule::monthTablePath() const { return monthTable(acctFolder).programPath(); }
std::string VoucherModule::chartPath() const { return accounting::firstLevelAccountTable().pathIn(acctFolder); }
std::string VoucherModule::detailChartPath() const { return accounting::detailAccountTable().pathIn(acctFolder); }
std::string VoucherModule::columnChartPath() const { return accounting::columnAccountTable().pathIn(acctFolder); }

}  // namespace vouchers

namespace vouchers {

const common::TableDef& financeDocTable() {
    using K = rt::FieldKind;
    // A new document's sequence counts the documents of its day, and its number is checked free;
    // the fund document statistics list a month's documents, and a partner's of a month.
    static const common::TableDef def = common::withYearlyKeyIndexes(
        {kFinanceDocFolder,
         kFinanceDocFileSuffix,
         {
             {kFinanceDocDate, K::DateTime, 0},
             {kFinanceDocNumber, K::Text, kFinanceDocNumberWidth},
             {kFinanceDocParty, K::Text, accounting::kAccountNameWidth},
             {kFinanceDocAmount, K::Double, 0},
             {kFinanceDocText, K::Memo, 0},
             {kFinanceDocSummary, K::Text, kFinanceDocSummaryWidth},
         },
         {{kFinanceDocDate}, {kFinanceDocNumber}, {kFinanceDocParty, kFinanceDocDate}},
         {{kFinanceDocParty, common::TextUse::Copy}, {kFinanceDocSummary, common::TextUse::Joined}}});
    return def;
}

std::string financeDocTablePath(const std::string& docFolder, const std::string& yearText) {
    const std::string file = common::yearToLetters(yearText) + kFinanceDocFileSuffix;
    return docFolder.empty() ? file : docFolder + "\\" + file;
}

namespace {
// Defined as the program starts, as every table is: a year's file is known by its path alone.
[[maybe_unused]] const bool kFinanceDocTableDefined = (financeDocTable(), true);
}  // namespace

}  // namespace vouchers

vouchers::FinanceDocRecord common::RecordCodec<vouchers::FinanceDocRecord>::read(const rt::Row& row) {
    using namespace vouchers;
    return {row.date(kFinanceDocDate),   row.text(kFinanceDocNumber), row.text(kFinanceDocParty),
            row.number(kFinanceDocAmount), row.text(kFinanceDocText), row.text(kFinanceDocSummary)};
}

std::vector<rt::Value> common::RecordCodec<vouchers::FinanceDocRecord>::values(const vouchers::FinanceDocRecord& r) {
    return {rt::Value(r.date), rt::Value(r.number), rt::Value(r.party),
            rt::Value(r.amount), rt::Value(r.text), rt::Value(r.summary)};
}
