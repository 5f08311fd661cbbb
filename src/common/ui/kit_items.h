#pragma once
// What the skinned module windows do alike with their drawn items: the white captions their
// buttons and labels wear, the bytes of their pictures, and finding which of a window's buttons a
// click reported.

#include <string>
#include <vector>

#include "common/ui/kit_facade.h"

namespace common {

// White at alpha 200, in the given size: the captions of the roster's and the payroll's items.
KitText whiteKitText(int size);

// The bytes of a picture file for a drawn item; "" when it cannot be read (the item is drawn
// without it).
std::string kitPictureBytes(const std::string& path);

// The 1-based position of id among the ids (a window's buttons in their order), 0 for none.
int kitItemPosition(const std::vector<int>& ids, int id);

}  // namespace common
