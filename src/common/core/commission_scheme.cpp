/*
 * Reads and writes the scheme through one path, section and key, so both sides address the same
 * entry. The value passes through unchecked: one outside "1" to "4" makes every test of
 * CommissionScheme false.
 */
#include "common/core/commission_scheme.h"

#include "runtime/data/ini_file.h"

namespace common {

namespace {
constexpr const char* kSchemeSection = "tcfa";
constexpr const char* kSchemeKey = "xzfa";
}  // namespace

std::string commissionSchemePath(const std::string& commissionFolder) { return commissionFolder + "\\tc.ini"; }

CommissionScheme readCommissionScheme(const std::string& commissionFolder, const std::string& defaultValue) {
    return {rt::IniFile::read(commissionSchemePath(commissionFolder), kSchemeSection, kSchemeKey, defaultValue)};
}

bool writeCommissionScheme(const std::string& commissionFolder, const std::string& value) {
    return rt::IniFile::write(commissionSchemePath(commissionFolder), kSchemeSection, kSchemeKey, value);
}

}  // namespace common
