/*
 * Converts text to column pixels, rounding halves down: 3 bytes give 22, not 22.5.
 */
#include "partners/core/list_widths.h"

#include "runtime/data/text_helpers.h"

namespace partners {

int byteWidthPixels(int gbkBytes) { return gbkBytes * 15 / 2; }

int textWidthPixels(const std::string& text) { return byteWidthPixels(rt::gbkLength(text)); }

}  // namespace partners
