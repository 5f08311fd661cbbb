#include "accounting/core/accounting_import.h"

#include <filesystem>
#include <system_error>

#include "accounting/core/chart_rules.h"
#include "accounting/core/tables.h"
#include "accounting/statements/core/statement_template.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace accounting {

using common::NoticeIcon;
using common::RuleResult;

namespace {

std::string staged(const std::string& path) { return path + ".new"; }
std::string kept(const std::string& path) { return path + ".old"; }

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::weakly_canonical(rt::nativePath(a), ec1);
    const auto cb = std::filesystem::weakly_canonical(rt::nativePath(b), ec2);
    if (ec1 || ec2) return rt::nativePath(a) == rt::nativePath(b);
    return ca == cb;
}

// Both files are copied beside their targets first, so a failed copy leaves the unit's files as
// they were; the old first file is kept until the second one is in place.
bool copyBoth(const std::string& src1, const std::string& dst1, const std::string& src2, const std::string& dst2) {
    auto dropStages = [&] {
        rt::deleteFile(staged(dst1));
        rt::deleteFile(staged(dst2));
    };
    if (!rt::copyFile(src1, staged(dst1)) || !rt::copyFile(src2, staged(dst2))) {
        dropStages();
        return false;
    }
    rt::deleteFile(kept(dst1));
    const bool hadFirst = rt::exists(dst1);
    if (hadFirst && !rt::copyFile(dst1, kept(dst1))) {
        dropStages();
        return false;
    }
    if (!rt::replaceFileWith(rt::nativePath(staged(dst1)), dst1)) {
        dropStages();
        rt::deleteFile(kept(dst1));
        return false;
    }
    if (!rt::replaceFileWith(rt::nativePath(staged(dst2)), dst2)) {
        if (hadFirst) rt::replaceFileWith(rt::nativePath(kept(dst1)), dst1);
        dropStages();
        rt::deleteFile(kept(dst1));
        return false;
    }
    rt::deleteFile(kept(dst1));
    return true;
}

}  // namespace

std::vector<AccountingUnitEntry> loadAccountingUnitList(AccountingModule& module) {
    std::vector<AccountingUnitEntry> out;
    rt::TableSession s;
    if (!s.open(unitListTable().pathIn(module.ctx.acctUnitListFolder), module.password())) return out;
    s.countWhere([&](const rt::Row& row) {
        out.push_back({row.text(kUnitListName), row.text(kUnitListCode)});
        return false;
    });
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
        const common::TableDef& chart = firstLevelAccountTable();
        const common::TableDef& details = detailAccountTable();
        ok = copyBoth(chart.pathIn(source), module.path(chart), details.pathIn(source), module.path(details));
    } else {
        ok = rt::copyFile(source + "\\" + kStatementTemplateFile, module.ctx.unitFile(kStatementTemplateFile));
    }
    if (!ok) return failed;
    return RuleResult().notify("导入成功");
}

}  // namespace accounting
