#pragma once
// Automatic partner codes and the shortcut built from a name.

#include <string>

#include "partners/core/partners_module_state.h"

namespace partners {

inline constexpr int kFirstCustomerCode = 800001;
inline constexpr int kFirstSupplierCode = 900001;
inline constexpr int kFirstOtherReceivableCode = 700001;

// The code proposed for a new partner of a table whose 单位编号 holds decimal codes: base for an
// empty table, else base + record count + 1, stepping on while a partner holds the candidate.
// base as text when the table cannot be opened.
std::string nextPartnerCode(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                            int base);

// The customer table's next code (from 800001).
std::string nextCustomerCode(PartnersModule& module);
// Suppliers (base 900001 on gysz.edb) and other receivables (700001 on yssz.edb).
std::string nextSupplierCode(PartnersModule& module, const std::string& tablePath, int base);

// One lower-case letter per Chinese character of the name, the first letter of its first reading
// (安心 gives "ax"); other characters give none.
std::string shortcutFromName(const std::string& name);

}  // namespace partners
