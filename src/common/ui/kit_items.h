#pragma once
// What the skinned module windows do alike with their drawn items: the white captions their
// buttons and labels wear, and finding which of a window's buttons a click reported.

#include <vector>

#include "common/ui/kit_facade.h"

namespace common {

// White at alpha 200, in the given size: the captions of the roster's and the payroll's items.
KitText whiteKitText(int size);

// The 1-based position of id among the ids (a window's buttons in their order), 0 for none.
int kitItemPosition(const std::vector<int>& ids, int id);

}  // namespace common
