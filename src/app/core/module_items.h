#pragma once
// Named codes of what the main window opens: its modules and tiles, and the windows, groups and
// kinds each module's entry takes. The numbers are the tiles' and entries' positions (1-based),
// which the navigation tables and the modules' own windows count by.

namespace app {

// Module tiles 1..7 and the commission items, which take the function tiles as module 8.
inline constexpr int kBusinessModule = 1;     // 营业
inline constexpr int kGoodsModule = 2;        // 商品管理
inline constexpr int kStatisticsModule = 3;   // 统计查询
inline constexpr int kPartnersModule = 4;     // 往来管理
inline constexpr int kHrPayrollModule = 5;    // 人事工资
inline constexpr int kFinanceModule = 6;      // 财务管理
inline constexpr int kMaintenanceModule = 7;  // 数据管理
inline constexpr int kCommissionModule = 8;   // 提成设置

// The business module's tiles: the three bill groups and settlement.
enum class DocumentGroup : int { Sales = 1, Purchases = 2, Warehouse = 3, Settlement = 4 };
// The bill window's document groups.
enum class BillGroup : int { Sales = 1, Purchases = 2, Warehouse = 3 };

// The panel tiles under the function tiles.
enum class PanelTile : int {
    GeneralSettings = 1,  // 基本设置
    Rights = 2,           // 权限设置
    Commission = 3,       // 提成设置
    Reconciliation = 4,   // 对账提示汇总
    CashHistory = 5,      // 历史收银查询
    SettlementDocs = 6,   // 结算单据查询
    ShiftHandover = 7,    // 收银交班
};

// The service buttons along the bottom.
enum class ServiceButton : int { Website = 1, Telephone = 2, Messenger = 3, Help = 4, Lock = 5 };

// Accounting windows by type.
enum class AccountingWindow : int {
    Voucher = 1,              // 立店软件电子凭证
    VoucherSummary = 2,       // 科目汇总表
    FirstLevelLedger = 3,     // 一级科目明细账
    Settings = 4,             // 会计设置
    SecondLevelLedger = 5,    // 二级科目明细账
    MultiColumnLedger = 6,    // 多栏科目明细账
    Statements = 7,           // 各类会计报表
    AuxiliaryStatements = 8,  // 辅助报表
    StatementDesign = 9,      // 会计报表项目设置
    YearEndCarryForward = 10, // 年末余额结转
};
// 0: every function of the accounting windows is allowed.
enum class AccountingRights : int { All = 0 };

// The statistics module: a statistics window by type, or (type Queries) one of the panel queries.
enum class StatisticsType : int { Queries = 0, Sales = 1, Purchases = 2, Commission = 3, AddOn = 4 };
enum class StatisticsQuery : int { None = 0, Reconciliation = 1, CashHistory = 2, SettlementDocs = 3, ShiftHandover = 4 };

enum class PartnerType : int { Customers = 1, Suppliers = 2, Others = 3 };
// The customer window's sub-rights.
struct CustomerSubRights {
    bool points = false;        // 积分设置
    bool storedValue = false;   // 储值卡充值
    bool levels = false;        // 级别设置
};

enum class CommissionItem : int { Schemes = 1, Earners = 2, AddOns = 3, Rates = 4 };

// The archive data maintenance writes at start-up or at exit.
enum class BackupKind : int { Startup = 1, Exit = 2 };

}  // namespace app
