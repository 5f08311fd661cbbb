/*
 * Turns a copied template folder into usable sample books. installTemplateData copies the whole
 * folder and then its bill tables, and after that calls redateSampleData and initChartOfAccounts,
 * which edit the copies in place. Those two resolve their paths under rt::dataRoot(), so the root
 * passed in has to be that same folder. The steps share only the files on disk; the first one to
 * return false ends the run with its own message.
 */
#include "accounting/core/sample_books.h"

#include <utility>
#include <variant>
#include <vector>

#include "accounting/core/tables.h"
#include "common/core/data_folders.h"
#include "common/core/text_items.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace accounting {

namespace {

std::string underRoot(const std::string& relative) { return rt::dataRoot() + "\\" + relative; }

}  // namespace

bool redateSampleData(const std::string& tablePassword) {
    const rt::DateTime today = rt::today();
    bool ok = true;
    rt::TableSession session;
    // A failure is only noted in ok, so the remaining tables are still redated. A missing file
    // returns without touching ok.
    auto redate = [&](const std::string& relative, int year, int month) {
        const std::string path = underRoot(relative);
        if (!rt::exists(path)) return;
        if (!session.open(path, tablePassword)) {
            ok = false;
            return;
        }
        std::vector<std::pair<std::string, std::variant<rt::Value, rt::ValueRoutine>>> values;
        // A balance table without a 日 field just keeps the fields it has.
        if (session.hasField("年")) values.push_back({"年", rt::Value(year)});
        if (session.hasField("月")) values.push_back({"月", rt::Value(month)});
        if (session.hasField("日")) values.push_back({"日", rt::Value(today.day)});
        // The empty condition list takes in every record. Only a negative result counts as
        // failure, so a table with no records passes.
        if (!values.empty() && session.replaceWhere({}, values) < 0) ok = false;
        session.closeAll();
    };
    // On 5 March 2024 the balance tables get 2023, 12 and 5, while the voucher lines get 2024, 3
    // and 5.
    redate(accountBalanceTable().programPath(), today.year - 1, 12);
    redate(detailBalanceTable().programPath(), today.year - 1, 12);
    redate(voucherLineTable().programPath(), today.year, today.month);

    const std::string sample = underRoot("gzk\\管理人员2008年8月");
    if (rt::exists(sample)) {
        const std::string current = underRoot("gzk\\管理人员" + std::to_string(today.year) + "年" +
                                              std::to_string(today.month) + "月");
        if (rt::exists(current)) rt::deleteFile(current);
        // The rename stands left of && so that it still runs when a table has failed before it.
        ok = rt::renameFile(sample, current) && ok;
    }
    return ok;
}

bool initChartOfAccounts(const std::string& tablePassword) {
    const std::string presets = underRoot("cspz.ini");
    bool ok = true;
    rt::TableSession session;
    auto fill = [&](const std::string& relative, const std::string& key, auto recordOf) {
        const std::string path = underRoot(relative);
        if (!rt::exists(path)) return;
        if (!session.open(path, tablePassword) || !session.empty()) {
            ok = false;
            session.closeAll();
            return;
        }
        // Entries part at "/" and items at ",". A key holding "a,b,c/d,e" gives one record,
        // because its second entry has only two items; items after the third are ignored.
        for (const auto& entry : common::splitItems(rt::IniFile::read(presets, "配置", key), "/")) {
            const auto items = common::splitItems(entry, ",");
            if (items.size() < 3) continue;
            if (!session.append(recordOf(items))) ok = false;
        }
        session.closeAll();
    };
    fill(firstLevelAccountTable().programPath(), "一级", [](const std::vector<std::string>& i) {
        return std::vector<rt::Value>{rt::Value(i[0]), rt::Value(i[1]), rt::Value(i[2])};
    });
    // The blank values hold the places of code, note and amount, so the three items land in
    // first-level account, detail name and direction.
    fill(detailAccountTable().programPath(), "明细", [](const std::vector<std::string>& i) {
        return std::vector<rt::Value>{rt::Value(), rt::Value(), rt::Value(i[0]), rt::Value(i[1]), rt::Value(), rt::Value(i[2])};
    });
    return ok;
}

bool restoreTemplateChart(const std::string& templateFolder, const std::string& booksFolder) {
    const std::string templateChart = firstLevelAccountTable().pathIn(templateFolder + "\\" + kAccountingFolder);
    return !rt::exists(templateChart) || rt::copyTableFiles(templateChart, firstLevelAccountTable().pathIn(booksFolder));
}

common::RuleResult installTemplateData(const std::string& templateFolder, const std::string& root,
                                       const std::string& tablePassword) {
    using common::NoticeIcon;
    using common::RuleResult;
    if (!common::copyDirectory(templateFolder, root))
        return RuleResult::failure("无法从模板文件夹复制数据 " + templateFolder, NoticeIcon::Error);
    // The purchase bills start from the same template tables as the sales bills.
    const std::string purchases = root + "\\cgk";
    // Copied from the template folder rather than from root, so sales bills already kept under
    // root do not end up among the purchases.
    if (!common::copyDirectory(templateFolder + "\\xsk", purchases))
        return RuleResult::failure("无法建立进货单据文件夹 " + purchases, NoticeIcon::Error);
    if (!redateSampleData(tablePassword)) return RuleResult::failure("无法更新示例数据的日期", NoticeIcon::Error);
    if (!initChartOfAccounts(tablePassword)) return RuleResult::failure("无法建立会计科目", NoticeIcon::Error);
    return RuleResult::success();
}

}  // namespace accounting
