#pragma once
// Preparing the sample books a first run copies: their dates moved to the current year and the
// chart of accounts filled from the presets of cspz.ini. Paths are under the data root.

#include <string>

#include "common/core/rule_result.h"

namespace accounting {

// Gives freshly copied sample data dates of the current year: balances December of last year,
// voucher lines today, the sample salary file this month. Missing sample tables and files are
// skipped; false when one that exists cannot be changed.
bool redateSampleData(const std::string& tablePassword);

// Fills the first-level and detail charts from the preset accounts of cspz.ini ([配置] 一级 and
// 明细), each table emptied first. Entries with fewer than three items are skipped. A missing table is
// skipped; false when one that exists cannot be rewritten.
bool initChartOfAccounts(const std::string& tablePassword);

// The first-level chart of the template books (<templateFolder>\hsk) copied over the one in
// booksFolder, for the blank database. A template without one leaves the chart as it is; false
// when the copy fails.
bool restoreTemplateChart(const std::string& templateFolder, const std::string& booksFolder);

// The data a first run and the template database start from: the template folder copied over
// root (the data root), its sales bill tables into the purchase bill folder as well, the sample
// data redated and the chart of accounts filled. Fails with the message of the step that failed.
common::RuleResult installTemplateData(const std::string& templateFolder, const std::string& root,
                                       const std::string& tablePassword);

}  // namespace accounting
