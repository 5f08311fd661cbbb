#pragma once
// The composition of a kit with parameters: one composition per parameter cell. (Being built.)

#include <string>

namespace stock {

struct BundleMatrix {
    std::string text;
};

}  // namespace stock
