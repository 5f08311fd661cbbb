#pragma once
// The detail of a goods, or of one parameter combination, kept in the goods record's 图片 field.
// (Being built: the fields and their text form follow.)

#include <string>

namespace stock {

struct StockDetailText {
    std::string text;
};

}  // namespace stock
