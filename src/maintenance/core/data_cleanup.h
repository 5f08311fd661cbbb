#pragma once
// Data cleanup: kept bills and finance documents of one year between two dates, voucher lines by
// period, by account or all, and the swap of the whole data for a blank or a template database
// with its way back. Every cleanup copies what it removes first: the bills into zdbf\qldj, the
// vouchers into lsk\pzbf.edb, the data folders into qlk (and, while qlk is put back, into lsbf).

#include <functional>
#include <string>

#include "accounting/accounting.h"
#include "common/core/module_context.h"
#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace maintenance {

inline constexpr const char* kCleanupBackupFolder = "qlk";
inline constexpr const char* kRestoreSafetyFolder = "lsbf";
inline constexpr const char* kBillCleanupBackupFolder = "zdbf\\qldj";
inline constexpr const char* kVoucherCleanupCopy = accounting::kVoucherStoreCopy;

inline constexpr const char* kWrongBillPeriod = "选择错误，只能选择单年的时间范围。";
inline constexpr const char* kBillsCleaned = "清理完毕";
inline constexpr const char* kChooseCleanupItem = "请选择清理项目";
inline constexpr const char* kChooseAccount = "请选择科目名称";
inline constexpr const char* kDeleted = "删除成功";
inline constexpr const char* kDeleteFailed = "删除失败";
inline constexpr const char* kCleared = "清理成功";
inline constexpr const char* kClearFailed = "清理失败";
inline constexpr const char* kBlankDone = "清理完成";
inline constexpr const char* kCleanupRestored = "恢复成功！";
inline constexpr const char* kCleanupRestoreFailed = "恢复失败！";
inline constexpr const char* kRestoredNoSwitchBack = "恢复成功！但恢复过程出现问题，不能再复转";
// The captions of the three jobs that replace the whole data, as a start that put one back names it.
inline constexpr const char* kTemplateJobCaption = "演示数据库";
inline constexpr const char* kBlankJobCaption = "空白数据库";
inline constexpr const char* kRestoreJobCaption = "清理库恢复";

// Where a cleanup works; folders are program paths ("<run>\\xsk"). An empty data root given to
// cleanupPlacesOf means the program's own.
struct CleanupPlaces {
    std::string root;  // the data root, never empty
    std::string salesDocFolder, purchaseDocFolder, financeDocFolder, accountingFolder;
    std::string templateFolder;  // the context's, the one first-run setup copies from
};
CleanupPlaces cleanupPlacesOf(const common::ModuleContext& ctx, const std::string& dataRoot);

// Told the share of the work done, 0 to 100: the files copied, then the steps after them.
using CleanupProgress = std::function<void(int percent)>;

// The end date moved into the start's year (same month and day, 29 February becoming 28) when
// the two years differ; nullopt when they are the same.
std::optional<rt::DateTime> billPeriodEndInStartYear(const rt::DateTime& start, const rt::DateTime& end);

// Deletes the bill headers and lines of sales and of purchases and the finance documents of the
// start's year dated from the start's day to the end's day, both included, in one transaction,
// after a copy of the five tables into zdbf\qldj. Nothing happens, without a notice, when the
// year has no sales header table. A table of the year that is missing or cannot be opened is
// passed over. Success carries "清理完毕"; a period over two years is refused as the end box
// refuses it.
common::RuleResult cleanBills(rt::TableSession& session, const CleanupPlaces& places, const std::string& password,
                              const rt::DateTime& from, const rt::DateTime& to);

enum class VoucherCleanup { None, ByPeriod, ByAccount, All };
struct VoucherCleanupRequest {
    VoucherCleanup kind = VoucherCleanup::None;
    rt::DateTime from, to;             // ByPeriod, both days included
    std::string firstLevel, detail;    // ByAccount; detail "" for every detail account
};
// The voucher store of the accounting folder, copied whole into lsk\pzbf.edb first. By account,
// every voucher (every line of its 年, 月, 号) holding a line of the account goes whole.
common::RuleResult cleanVouchers(rt::TableSession& session, const CleanupPlaces& places, const std::string& password,
                                 const VoucherCleanupRequest& request);

// The first-level accounts and the detail accounts of one of them, in table order. None when the
// chart table is there but cannot be read, with *error (when given) saying so; else it is cleared.
std::vector<std::string> firstLevelAccountNames(rt::TableSession& session, const CleanupPlaces& places,
                                                const std::string& password, std::string* error = nullptr);
std::vector<std::string> detailAccountNames(rt::TableSession& session, const CleanupPlaces& places,
                                            const std::string& password, const std::string& firstLevel,
                                            std::string* error = nullptr);

// The blank database, the template database and 清理库恢复 each replace the whole data as one job:
// the data folders are copied whole into lsbf first and the job is marked begun, so a kill from
// then on puts the data back at the next start, and qlk with it: qlk is wholly the one before the
// job or, once the job is done, a copy of the data before it, never of a half-done state. A job
// begins only once one killed before it has been put back.

// What a killed cleanup job left beside the data (lsbf, and qlk taken aside into it), for the
// program's start once no cleanup job is still marked: qlk goes back where it was and lsbf goes.
// False when a marked job keeps them or they could not be removed.
bool removeCleanupLeftovers(const std::string& dataRoot);

// The template database in place of the data: after the qlk copy, the data folders are cleared,
// the template folder comes in (its sales bills also as the purchase bills), the sample data is
// given this year's dates and the chart of accounts is filled. A failing step after the copy
// stops with its error and puts the data and qlk back.
common::RuleResult loadTemplateDatabase(const CleanupPlaces& places, const std::string& password,
                                        const CleanupProgress& progress = {});

// The blank database: after the qlk copy every table of the data folders is emptied, the
// template chart of accounts comes back and is filled, and the salary files go. "清理完成".
common::RuleResult makeBlankDatabase(const CleanupPlaces& places, const std::string& password,
                                     const CleanupProgress& progress = {});

// 清理库恢复: qlk must hold the data folders ("恢复失败！" otherwise); the data goes into lsbf (and
// qlk with it), qlk comes back over the data and the data it replaced becomes the next qlk, so a
// second run switches back. A failing copy puts everything back; when only the switch-back copy
// fails the data stays restored, qlk stays as it was, and the result says it cannot switch back.
common::RuleResult restoreCleanupBackup(const CleanupPlaces& places, const CleanupProgress& progress = {});

}  // namespace maintenance
