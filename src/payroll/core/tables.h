#pragma once
// The tables of the payroll folder gzk: the account sets gzzt.edb and the saved salary sheets
// gzjl.edb, with their records and stores. Every field is a text; the lists of an account set are
// "!"-joined lists (BangList) and a sheet keeps its grid and its header as long texts.

#include <optional>
#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "runtime/data/table_database.h"

namespace payroll {

inline constexpr const char* kPayrollFolder = "gzk";
// The payroll folder's settings file: [工资表] holds the page settings of the sheet's print.
inline constexpr const char* kPayrollSettingsFile = "dycc.ini";
inline constexpr const char* kSheetPrintSection = "工资表";
// The empty month file every fresh payroll folder comes with; first-run setup renames it to the
// current month.
inline constexpr const char* kSampleMonthFile = "gzk\\管理人员2008年8月";

// ---- BangList: items joined by "!" ------------------------------------------------------------
inline constexpr const char* kBangSeparator = "!";
// The items of a list text; the empty text gives no item, a trailing "!" no empty last item.
std::vector<std::string> splitBangList(const std::string& text);
// The items joined by "!"; a text that would end with "!" gets a space.
std::string joinBangList(const std::vector<std::string>& items);

// ---- Account sets gzk\gzzt.edb ---------------------------------------------------------------
inline constexpr const char* kSetName = "帐套";
inline constexpr const char* kSetMembers = "姓名";
inline constexpr const char* kSetEarnings = "加方";
inline constexpr const char* kSetDeductions = "减方";
inline constexpr const char* kSetCodes = "编号";
inline constexpr const char* kSetFirstLevel = "总账科目";
inline constexpr const char* kSetDetail = "明细科目";
inline constexpr int kSetNameWidth = 40;
inline constexpr int kAccountWidth = 40;
// The accounts a set posts to when none was chosen.
inline constexpr const char* kDefaultFirstLevel = "管理费用";
inline constexpr const char* kDefaultDetail = "工资";
const common::TableDef& payrollSetTable();

struct PayrollSetRecord {
    std::string name;
    std::vector<std::string> members;     // employees' 姓名
    std::vector<std::string> earnings;    // 应发栏目
    std::vector<std::string> deductions;  // 应扣栏目
    std::vector<std::string> codes;       // 档案编号, parallel to members
    std::string firstLevel = kDefaultFirstLevel;
    std::string detail = kDefaultDetail;
    bool operator==(const PayrollSetRecord&) const = default;
};

// ---- Saved salary sheets gzk\gzjl.edb ----------------------------------------------------------
inline constexpr const char* kSheetSet = "帐套";
inline constexpr const char* kSheetYear = "年";
inline constexpr const char* kSheetMonth = "月";
inline constexpr const char* kSheetBody = "数据";
inline constexpr const char* kSheetHeader = "表头";
inline constexpr const char* kSheetSplit = "分割号";
inline constexpr const char* kSheetEarnings = "应发";
inline constexpr const char* kSheetDeductions = "应扣";
const common::TableDef& salarySheetTable();

// One saved sheet as stored: every field a text.
struct SalarySheetRecord {
    std::string setName;
    std::string year;   // as typed
    std::string month;  // "1" … "12"
    std::string body;   // the grid below its headings, without the name column
    std::string header;  // names "!"-joined, "&", the titles "!"-joined
    std::string split;   // the number of earning columns
    std::string earnings, deductions;  // the totals as decimal texts
    bool operator==(const SalarySheetRecord&) const = default;
};

// Adds the payroll folder's tables and its sample month file to the template registry.
void addTemplateTables();

// ---- Stores ------------------------------------------------------------------------------------
// The account sets of one gzzt.edb, found by name (the first record of a name is the set).
class PayrollSetStore {
public:
    PayrollSetStore(rt::TableSession& session, std::string path, std::string password = {});
    std::string lastError() const { return error_; }

    // Every set in record order; nullopt when the table cannot be read.
    std::optional<std::vector<PayrollSetRecord>> list();
    // The first set of that name; nullopt when there is none or the table cannot be read
    // (lastError() tells the two apart).
    std::optional<PayrollSetRecord> find(const std::string& name);
    // Overwrites the first set of the record's name, or appends it.
    bool save(const PayrollSetRecord& record);
    // Deletes every set of that name; the number removed, -1 on error.
    int remove(const std::string& name);

private:
    rt::TableSession& session_;
    std::string path_, password_, error_;
};

// The saved sheets of one gzjl.edb, found by set, year and month, compared as texts.
class SalarySheetStore {
public:
    SalarySheetStore(rt::TableSession& session, std::string path, std::string password = {});
    std::string lastError() const { return error_; }

    std::optional<SalarySheetRecord> find(const std::string& setName, const std::string& year,
                                          const std::string& month);
    // Every sheet of a set in record order.
    std::optional<std::vector<SalarySheetRecord>> listOfSet(const std::string& setName);
    // Every sheet of every set in record order (the statistics).
    std::optional<std::vector<SalarySheetRecord>> listAll();
    // Overwrites the first sheet of the record's set, year and month, or appends it.
    bool save(const SalarySheetRecord& record);
    // Deletes every sheet of a set; the number removed, -1 on error.
    int removeSet(const std::string& setName);

private:
    rt::TableSession& session_;
    std::string path_, password_, error_;
};

}  // namespace payroll

template <>
struct common::RecordCodec<payroll::PayrollSetRecord> {
    static const TableDef& table() { return payroll::payrollSetTable(); }
    static payroll::PayrollSetRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const payroll::PayrollSetRecord& r);
};

template <>
struct common::RecordCodec<payroll::SalarySheetRecord> {
    static const TableDef& table() { return payroll::salarySheetTable(); }
    static payroll::SalarySheetRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const payroll::SalarySheetRecord& r);
};
