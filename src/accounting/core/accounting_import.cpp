#include "accounting/core/accounting_import.h"

#include <filesystem>
#include <system_error>

#include "accounting/core/chart_rules.h"
#include "common/core/guarded_replace.h"
#include "common/core/guarded_tables.h"
#include "common/core/table_store.h"
#include "accounting/core/tables.h"
#include "accounting/statements/core/statement_template.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace accounting {

using common::NoticeIcon;
using common::RuleResult;

namespace {

// The mark of a chart import begun, and how the program's start names one it puts back.
constexpr const char* kChartImportJob = "chart_import";
constexpr const char* kChartImportCaption = "会计设置导入";
// Where the unit's pair is kept whole while an import replaces it.
constexpr const char* kImportKeptFolder = "lsk\\hsdr";

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::weakly_canonical(rt::nativePath(a), ec1);
    const auto cb = std::filesystem::weakly_canonical(rt::nativePath(b), ec2);
    if (ec1 || ec2) return rt::nativePath(a) == rt::nativePath(b);
    return ca == cb;
}

// The first name of the other unit's chart that this chart would refuse to store: its tables
// come over as files, so their names are checked here as an added or renamed account is.
std::optional<std::string> importedNameRefusal(AccountingModule& module, const std::string& source) {
    rt::TableSession s;
    for (const FirstLevelAccount& a :
         common::TableStore<FirstLevelAccount>(s, firstLevelAccountTable().pathIn(source), module.password()).list())
        if (auto refused = common::textRefusal(firstLevelAccountTable(), {{kFirstLevel, a.name}})) return refused;
    for (const DetailAccount& d :
         common::TableStore<DetailAccount>(s, detailAccountTable().pathIn(source), module.password()).list())
        if (auto refused = common::textRefusal(detailAccountTable(), {{kDetail, d.name}})) return refused;
    return std::nullopt;
}

// The first-level chart and the detail accounts are one chart: both are replaced or neither,
// even when the program is killed between the two (its next start puts the old pair back).
bool importChart(AccountingModule& module, const std::string& source) {
    const common::TableDef& chart = firstLevelAccountTable();
    const common::TableDef& details = detailAccountTable();
    // An import killed halfway goes back before the current pair is kept anew.
    if (!common::putBackUnfinished(common::replacementMarker(kChartImportJob))) return false;
    // Both of the other unit's tables must be there: half a chart is never imported.
    if (!rt::exists(chart.pathIn(source)) || !rt::exists(details.pathIn(source))) return false;
    if (!rt::isFolder(kImportKeptFolder) && !rt::createFolder(kImportKeptFolder)) return false;
    common::GuardedTableJob job;
    job.job = kChartImportJob;
    job.caption = kChartImportCaption;
    job.tables = {{module.path(chart), chart.pathIn(source), chart.pathIn(kImportKeptFolder)},
                  {module.path(details), details.pathIn(source), details.pathIn(kImportKeptFolder)}};
    return common::replaceTablesGuarded(job) == common::ReplacementOutcome::Done;
}

}  // namespace

std::vector<AccountingUnitEntry> loadAccountingUnitList(AccountingModule& module, std::string* error) {
    std::vector<AccountingUnitEntry> out;
    rt::TableSession s;
    if (!common::walkTableIfAny(s, unitListTable().pathIn(module.ctx.acctUnitListFolder), module.password(),
                                {kUnitListName, kUnitListCode}, [&](const rt::Row& row) {
                                    out.push_back({row.text(kUnitListName), row.text(kUnitListCode)});
                                }, error))
        return {};
    return out;
}

std::string unitFolderOf(const std::string& unitCode) { return std::string(kAccountingFolder) + "\\" + unitCode; }

RuleResult importAccountingSettings(AccountingModule& module, int importMode, bool selected,
                                    const std::string& unitCode) {
    if (importMode != kImportChart && importMode != kImportStatements)
        return RuleResult::failure("发生错误,导入失败", NoticeIcon::Error);
    if (!selected) return RuleResult::failure("请选择一个被导入单位");
    const RuleResult failed = RuleResult::failure("导入失败", NoticeIcon::Error);
    // The code names a folder under hsk: anything but a plain name could point elsewhere.
    if (unitCode.empty() || !isValidFileNamePart(unitCode)) return failed;
    const std::string source = unitFolderOf(unitCode);
    if (sameFolder(source, module.ctx.acctFolder))
        return RuleResult::failure("被导入单位是当前核算单位，不能导入", NoticeIcon::Error);
    bool ok = false;
    if (importMode == kImportChart) {
        if (auto refused = importedNameRefusal(module, source)) return common::refusalResult(*refused);
        ok = importChart(module, source);
    } else {
        ok = rt::copyFile(source + "\\" + kStatementTemplateFile, module.ctx.unitFile(kStatementTemplateFile));
    }
    if (!ok) return failed;
    return RuleResult().notify("导入成功");
}

}  // namespace accounting
