#pragma once
// Whole numbers read from our JSON content files (grid content, sheet templates). A file may be
// damaged or written by hand, so every number it gives is checked against the range the reader
// can use before anything is sized or summed by it.

#include <QJsonValue>

#include <cmath>
#include <climits>

namespace rt {

class BoundedNumbers {
public:
    // The whole number at v when it lies in [low, high]; `absent` when v is missing or null.
    // Anything else (a fraction, a number out of range, a text where a number belongs) marks the
    // whole read as failed and gives `absent`, so the caller can finish its pass and check ok().
    int operator()(const QJsonValue& v, int low, int high, int absent) {
        if (v.isUndefined() || v.isNull())
            return absent;
        if (!v.isDouble()) {
            ok_ = false;
            return absent;
        }
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || d < double(low) || d > double(high)) {
            ok_ = false;
            return absent;
        }
        return int(d);
    }
    // Any int: for values every int is fine for (colours, codes mapped to a default).
    int anyInt(const QJsonValue& v, int absent) { return (*this)(v, INT_MIN, INT_MAX, absent); }

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

private:
    bool ok_ = true;
};

}  // namespace rt
