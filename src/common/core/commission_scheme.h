#pragma once
// The commission scheme of the shop: key xzfa of section tcfa in tc.ini of the commission folder.
// The stored value follows the position of the scheme window's radios, not the numbers in their
// captions: "1" sales-total tiers, "2" region-and-goods ratios, "3" closed, "4" both. Every reader
// reads it here and keeps its own default for a missing key.

#include <string>

namespace common {

inline constexpr const char* kSchemeBySalesTotal = "1";
inline constexpr const char* kSchemeByRegion = "2";
inline constexpr const char* kSchemeClosed = "3";
inline constexpr const char* kSchemeBoth = "4";

struct CommissionScheme {
    std::string value;  // as stored, or the reader's default

    bool usesTiers() const { return value == kSchemeBySalesTotal || value == kSchemeBoth; }
    bool usesRegionRatios() const { return value == kSchemeByRegion || value == kSchemeBoth; }
    bool closed() const { return value == kSchemeClosed; }
    bool both() const { return value == kSchemeBoth; }
};

// <commission folder>\tc.ini
std::string commissionSchemePath(const std::string& commissionFolder);
// The stored value, or defaultValue when the file or the key is missing.
CommissionScheme readCommissionScheme(const std::string& commissionFolder, const std::string& defaultValue = "");
// False when the file could not be written.
bool writeCommissionScheme(const std::string& commissionFolder, const std::string& value);

}  // namespace common
