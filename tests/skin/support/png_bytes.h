#pragma once
// The bytes of a PNG file of one colour, for tests that load pictures from memory.

#include <QByteArray>
#include <QColor>

namespace skin::testing {

QByteArray pngOf(int width, int height, QColor fill);

}  // namespace skin::testing
