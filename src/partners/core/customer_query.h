#pragma once
// The classifications of the customer quick query (region, level, a level permission) that narrow
// the customer list. The level and permission queries leave their customers in the query work
// table for the list to load; the search by shortcut is the partners' shared quick search.

#include <string>
#include <vector>

#include "partners/core/partners_module_state.h"

namespace partners {

// The classifications of the query, by their index in its list.
enum class CustomerClass : int {
    Region = 0,
    Level = 1,
    Credit = 2,    // 可否挂账
    FreeBill = 3,  // 可否免单
    AddOn = 4,     // 可否附加
    Discount = 5,  // 可否折扣
    Points = 6,    // 可否积分
};
// "区域", "级别", "可否挂账", …, in index order.
const std::vector<std::string>& customerClassNames();

// The values offered for a classification: the region or level names in table order, or 可 and 否.
// None when the region or level table cannot be read, with *error (when given) saying so.
std::vector<std::string> classValues(PartnersModule& module, CustomerClass cls, std::string* error = nullptr);

// The customers of a region, in the order of the region index: the texts of every field in field
// order, with empty dates and the card password empty. A customer table that cannot be opened or
// read gives none, with *error set to what the user is told.
std::vector<std::vector<std::string>> customerRowsOfRegion(PartnersModule& module, const std::string& region,
                                                           std::string* error);

// Fills the work table with the customers of the level. False when the table could not be written.
bool copyCustomersOfLevel(PartnersModule& module, const std::string& levelName);
// Fills the work table with the customers of the levels whose permission (Credit … Points) is 可
// (allowed), or 否 or empty (!allowed): level by level in level-table order.
bool copyCustomersByPermission(PartnersModule& module, CustomerClass permission, bool allowed);

}  // namespace partners
