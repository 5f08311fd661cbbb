#pragma once
// The kept sales bills of a period as the commission and add-on statistics read them: each year
// table the period spans is read once, in year order, and every view groups the selected lines
// in memory. A customer return (bill number beginning "XT") reduces sales and commission, so its
// amount and commission enter negated; a zero stays 0.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace commission {

// The document code of customer returns.
inline constexpr const char* kCustomerReturnCode = "XT";
// A sum whose size is not above this counts as zero.
inline constexpr double kZeroSum = 1e-7;

// One kept sales bill line of the period.
struct PeriodLine {
    rt::DateTime date;       // 日期
    std::string number;      // 单据号
    std::string party;       // 单位名
    std::string goodsName;   // 名称
    std::string person;      // 提成人
    std::string link;        // 提成关联, the line's business add-on object
    double amount = 0;       // 金额, negated for a return
    double ratio = 0;        // 提成比例 as applied
    double commission = 0;   // 提成金额, negated for a return
};

// One kept sales bill header of the period.
struct PeriodBill {
    rt::DateTime date;        // 日期
    std::string number;       // 单据号
    std::string party;        // 单位名
    std::string person;       // 提成人
    std::string settlement;   // 结算, six "$"-joined items
    double amount = 0;        // 金额, negated for a return
    double commission = 0;    // 提成额, negated for a return
};

struct PeriodSelection {
    // Not ok when a year table exists but could not be read; the message is the table's error.
    common::RuleResult result;
    std::vector<PeriodLine> lines;
    std::vector<PeriodBill> bills;
};

// The years whose tables a period reads, start's to end's; empty when start's day is after end's.
std::vector<int> commissionPeriodYears(const rt::DateTime& start, const rt::DateTime& end);

// Every kept line of the sales folder whose calendar day lies in [start, end], in year order and
// table order; a year without a table adds nothing.
PeriodSelection selectPeriodLines(rt::TableSession& session, const std::string& salesFolder,
                                  const std::string& password, const rt::DateTime& start, const rt::DateTime& end);
// The same for the kept bill headers.
PeriodSelection selectPeriodBills(rt::TableSession& session, const std::string& salesFolder,
                                  const std::string& password, const rt::DateTime& start, const rt::DateTime& end);

// ---- Grouping in one pass ----------------------------------------------------------------------
struct SalesGroup {
    std::string key;
    double amount = 0;
    double commission = 0;  // the stored commission of the group's lines
};
// The lines of one block value (a commission person, an add-on object), grouped by a key.
struct SalesBlock {
    std::string name;
    std::vector<SalesGroup> groups;  // in the order their key first occurs
    double amount = 0, commission = 0;
};

using LineText = std::string PeriodLine::*;

// One block per distinct value of `block` and one group per distinct value of `key` inside it,
// both in order of first occurrence; the empty text is a value like any other. Names are compared
// exactly, byte for byte.
std::vector<SalesBlock> groupPeriodLines(const std::vector<PeriodLine>& lines, LineText block, LineText key);
// The block of the named value among the blocks, or an empty block of that name.
SalesBlock blockNamed(const std::vector<SalesBlock>& blocks, const std::string& name);

// The cell text of a sum: the plain decimal text of the number, "0" when it counts as zero, never
// "-0".
std::string sumText(double x);
// A statistics run's period text: the two days, without their times, joined by "--".
std::string periodText(const rt::DateTime& start, const rt::DateTime& end);

}  // namespace commission
