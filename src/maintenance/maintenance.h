#pragma once
// Data maintenance, the part without windows: backing the data folders up into archives and
// putting them back, the start-up and exit backups, moving a whole data set to another
// installation, and the demonstration data. Every routine returns what happened; the windows
// show it.

#include <functional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "maintenance/core/demo_data.h"
#include "runtime/data/date_time.h"

namespace maintenance {

// The eleven data folders of the program folder, in the order they are copied.
const std::vector<std::string>& dataFolders();

inline constexpr const char* kSettingsFileName = "lykt.ini";
inline constexpr const char* kAutoBackupFolder = "zdbf";
inline constexpr const char* kStagingFolderName = "bf";
inline constexpr const char* kManualArchive = "main.zb";
inline constexpr const char* kStartupArchive = "main1.zb";
inline constexpr const char* kExitArchive = "main2.zb";

// The texts the backup and the restore report.
inline constexpr const char* kBackupDone = "备份完成";
inline constexpr const char* kNoBackupFolder = "没有备份路径，请选择路径";
inline constexpr const char* kWrongFolder = "所选择的目录不正确，请更换";
inline constexpr const char* kNoRowTicked = "恢复不能进行,请在表中选择一个恢复选项";
inline constexpr const char* kNoBackupData = "备份数据不存在";
inline constexpr const char* kRestoreDone = "恢复成功";
inline constexpr const char* kRestoreFailed = "恢复失败";

// For the program's start, once common::putBackUnfinishedJobs has made the data whole: what a
// restore, an import or a data cleanup killed halfway left beside the data goes (the unpacked
// archive in zdbf, a half-made safety copy, lsbf), and the last whole safety copy of a restore
// stays where the next restore looks for it. Nothing of a job still marked is touched. False when
// something was left.
bool removeUnfinishedJobLeftovers();

enum class BackupKind : int { Startup = 1, Exit = 2 };

// Where backups read and write: the program folder (data root) and how the settings file opens.
struct BackupPlace {
    std::string dataRoot;          // program path, no trailing "\"
    std::string settingsPassword;  // of <dataRoot>\lykt.ini, obtained when the place is made
    std::string userDataName = "lykt";  // the settings base name: lykt.ini and the folder lykt

    std::string settingsPath() const { return dataRoot + "\\" + userDataName + ".ini"; }
    std::string autoBackupFolder() const { return dataRoot + "\\" + kAutoBackupFolder; }
};

// Told the share of the work done, 0 to 100 (files copied, then entries packed or unpacked).
using Progress = std::function<void(int percent)>;

// The start-up backup is due when [是否开机备份] 1 is "0" and the last start-up backup is dated
// before today (whole dates; an empty or unreadable time counts as never).
bool startupBackupDue(const std::string& backupOnStartSetting, const std::string& lastBackupTime,
                      const rt::DateTime& today);
bool startupBackupDueIn(const BackupPlace& place, const rt::DateTime& today);
// The exit backup runs when [是否关机备份] 1 reads "0"; a missing key is off.
bool exitBackupWanted(const BackupPlace& place);

// The start-up (main1.zb) or exit (main2.zb) archive of the data folders in zdbf. Its time is
// written only after the archive is complete.
common::RuleResult runAutoBackup(const BackupPlace& place, BackupKind kind, const Progress& progress = {});

// Whether a folder may take a manual backup: not empty, not inside a data folder, lykt or zdbf,
// and holding no bf of its own. A staging a killed backup left (its mark names it, in whichever
// folder) is removed first.
common::RuleResult checkBackupFolder(const BackupPlace& place, const std::string& folder);

// The manual backup into <folder>\main.zb: the data folders, the settings file and lykt.
// On success `time` is the backup's time text, written to [备份目录] 备份时间.
struct ManualBackup {
    common::RuleResult result;
    std::string time;
};
ManualBackup runManualBackup(const BackupPlace& place, const std::string& folder, const Progress& progress = {});

// The restore the ticked row of the backup window asks for (0 when none is ticked; 1 manual,
// 2 start-up, 3 exit), with the time the row shows. Fails with the message to show.
struct RestoreChoice {
    common::RuleResult result;
    std::string archive;
    std::string time;  // what the question names
    bool manualArchive = false;
};
RestoreChoice chooseRestore(const BackupPlace& place, int tickedRow, const std::string& shownTime);
// The question asked before a restore goes ahead.
std::string restoreQuestion(const std::string& time);

// Restores an archive over the program folder. The manual archive may also carry the settings
// file and lykt; the automatic ones only the data folders. Nothing reaches the data unless the
// whole archive is sound, and a copy that fails half-way puts the data back as it was.
common::RuleResult restoreArchive(const BackupPlace& place, const std::string& archive, bool manualArchive,
                                  const Progress& progress = {});

// An archive unpacked aside and checked, waiting to be put over the data. Whatever is still
// unpacked goes when it does.
struct StagedArchive {
    struct Item {
        std::string name;  // as spelled in the archive
        bool folder = true;
    };
    common::RuleResult result;
    std::string folder;        // where it is unpacked, "" once put in place or discarded
    std::vector<Item> items;   // what it holds at its top, in the order they go in

    StagedArchive() = default;
    StagedArchive(StagedArchive&& other) noexcept;
    StagedArchive& operator=(StagedArchive&& other) noexcept;
    StagedArchive(const StagedArchive&) = delete;
    StagedArchive& operator=(const StagedArchive&) = delete;
    ~StagedArchive();

    // Whether it holds the item (letters compared without regard to case).
    bool holds(const std::string& name) const;
    void discard();
};

// ---- Transfer to another installation ----------------------------------------------------

inline constexpr const char* kTransferArchive = "out.zb";
inline constexpr const char* kTransferStaging = "zc";
inline constexpr const char* kNoExportFolder = "尚未选择目录文件路径";
inline constexpr const char* kNoImportFolder = "尚未选择文件路径";
inline constexpr const char* kImportQuestion = "导入数据后，现有数据将全部被覆盖，确定吗？";
inline constexpr const char* kImportUserDataQuestion =
    "导入的数据包含操作员、分组和权限，是否同时替换本机的操作员和权限？";
inline constexpr const char* kImportDone = "导入成功";
inline constexpr const char* kImportFailed = "导入失败";

// The twelve folders a transfer archive holds, in the order they are staged: the user data
// (lykt), rsk, gzk, hsk, tck, spk, jgk, khk, gyk, xsk, cgk, cwk. Not the settings file, not dzk.
std::vector<std::string> transferFolders(const BackupPlace& place);

// Whether a folder may take an export: chosen, not inside a data folder, lykt or zdbf, and
// holding no zc of its own (kWrongFolder). A staging a killed export left is removed first.
common::RuleResult checkExportFolder(const BackupPlace& place, const std::string& folder);
// The export into <folder>\out.zb; its notice is "数据导出到" + folder + "成功" (or "失败").
common::RuleResult exportData(const BackupPlace& place, const std::string& folder, const Progress& progress = {});

// Whether an import may read from a folder: chosen, not inside a data folder, and holding out.zb.
common::RuleResult checkImportFolder(const BackupPlace& place, const std::string& folder);
// Unpacks <folder>\out.zb aside and checks that it holds only transfer folders ("导入失败" when
// not: nothing of the data has changed then). Its share of the bar is the first 30 percent.
StagedArchive stageImport(const BackupPlace& place, const std::string& folder, const Progress& progress = {});
// Puts a staged import over the data, with a safety copy of what it replaces as a restore keeps
// one; without the user data when withUserData is false. A copy that fails half-way puts the
// data back as it was ("导入失败"); success is "导入成功".
common::RuleResult applyImport(const BackupPlace& place, StagedArchive& staged, bool withUserData,
                               const Progress& progress = {});

// The backup settings as the backup window shows them.
struct BackupSettings {
    std::string manualFolder;        // [备份目录] 路径
    std::string manualTime;          // [备份目录] 备份时间
    std::string startupTime;         // [自动备份] 备份时间1
    std::string exitTime;            // [自动备份] 备份时间2
    int startupChoice = 1;           // [是否开机备份] 1: 0 on, 1 off
    int exitChoice = 1;              // [是否关机备份] 1
};
BackupSettings readBackupSettings(const BackupPlace& place);
// Writes the combo box choice (0 on, 1 off) of the start-up or the exit backup.
bool writeAutoBackupChoice(const BackupPlace& place, BackupKind kind, int choice);

}  // namespace maintenance
