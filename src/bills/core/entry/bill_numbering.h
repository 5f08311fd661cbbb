#pragma once
// Bill numbers: the document type's code, the bill date's two-digit year, month and day, "t" and a
// sequence counted per day, such as LS260315t3.

#include <string>
#include <vector>

#include "bills/core/bill_module_state.h"

namespace bills {

// The sequence that follows "t" in a number ("XT260315t4" gives 4); 0 when there is none.
int billSequenceOf(const std::string& number);

// The next sequence of a day ("260315") over the numbers given.
int nextBillSequence(const std::vector<std::string>& numbers, const std::string& datePart);

}  // namespace bills
