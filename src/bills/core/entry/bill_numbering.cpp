#include "bills/core/entry/bill_numbering.h"

namespace bills {

int billSequenceOf(const std::string&) { return 0; }

int nextBillSequence(const std::vector<std::string>&, const std::string&) { return 1; }

}  // namespace bills
