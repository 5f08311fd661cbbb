#pragma once
// The twelve document types of a merchandise bill, what choosing one sets in the bill window, and
// the bill date's year, month and day texts.

#include <optional>
#include <string>
#include <vector>

namespace bills {

// Type numbers as stored in bills and kept-bill lines.
enum DocumentType : int {
    kRetail = 1,            // 商品零售 LS
    kWholesale = 2,         // 商品批发 PF
    kCustomerOrder = 3,     // 客户订货 XD
    kCustomerReturn = 4,    // 客户退货 XT
    kPurchase = 5,          // 商品采购 CG
    kPurchaseOrder = 6,     // 采购订货 CD
    kRestock = 7,           // 智能补货 CT
    kStockIn = 8,           // 商品入库 RK
    kStockInReturn = 9,     // 入库退货 RT
    kTransfer = 10,         // 商品调拨 DB
    kLoss = 11,             // 商品报损 BS
    kOverflow = 12,         // 商品报溢 BY
};

// Entries joined by "/", name, code and number of an entry by "、".
inline constexpr const char* kDocumentTypeText =
    "商品零售、LS、1/商品批发、PF、2/客户订货、XD、3/客户退货、XT、4/商品采购、CG、5/采购订货、CD、6/"
    "智能补货、CT、7/商品入库、RK、8/入库退货、RT、9/商品调拨、DB、10/商品报损、BS、11/商品报溢、BY、12";

struct DocumentTypeCode {
    std::string name, code, number;
};

// Row i (from 0) holds type i + 1.
std::vector<DocumentTypeCode> buildDocumentTypeTable(const std::string& typeText = kDocumentTypeText);

// The first type whose name (column 1) or code (column 2) equals text exactly; 0 when none does.
int billTypeNumber(const std::vector<DocumentTypeCode>& table, int column, const std::string& text);

// The type a bill number names: its first two letters are the type's code. 0 when they are none.
int billTypeOfNumber(const std::vector<DocumentTypeCode>& table, const std::string& number);

// The type numbers of a "/"-joined list ("1/2/3/4"); items that are no number are skipped.
std::vector<int> allowedTypeNumbers(const std::string& allowedTypes);

inline bool isOrderType(int type) { return type == kCustomerOrder || type == kPurchaseOrder; }
inline bool isSalesType(int type) { return type >= kRetail && type <= kCustomerReturn; }

// What applying a type sets in the bill window.
struct BillTypeLayout {
    std::string partyLabel;      // 基本表 (1, 0)
    std::string warehouseLabel;  // 基本表 (2, 0)
    std::string staffLabel;      // 基本表 (1, 2)
    std::string button0;         // the held-bill action's caption
    std::string button1;         // the main action's caption
    bool depositEnabled = false;     // 定金金额框
    bool partyButtonEnabled = true;  // 单位按钮
    std::string depositLabel;    // 窗底表 (1, 0)
};
inline constexpr const char* kButtonUnused = "不可用";
BillTypeLayout billTypeLayout(int type, bool directStockInAllowed);

// The year, month and day boxes of a bill date: "2024", "03", "05".
struct BillDateParts {
    std::string year, month, day;
};
// nullopt when the text is no date.
std::optional<BillDateParts> billDateParts(const std::string& dateText);

}  // namespace bills
