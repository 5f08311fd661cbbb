/*
 * Stateless helpers for drawn items: a failure comes back as a plain value, and with duplicate ids
 * the first position wins.
 */
#include "common/ui/kit_items.h"

#include "runtime/data/file_ops.h"

namespace common {

KitText whiteKitText(int size) {
    KitText t;
    t.colour = {0xFFFFFF, 200};
    t.fontSize = size;
    return t;
}

std::string kitPictureBytes(const std::string& path) { return rt::readAll(path).value_or(std::string()); }

int kitItemPosition(const std::vector<int>& ids, int id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace common
