#pragma once
// A bundle kit's composition, kept in its 合计数量 field and read again by goods detail entry
// and bill posting. (Being built.)

#include <string>

namespace stock {

struct BundleComposition {
    std::string text;
};

}  // namespace stock
