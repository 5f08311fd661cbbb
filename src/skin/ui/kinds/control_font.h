#pragma once
// The caption font of a control kind: the kit's default font when the control names no face, size
// or style, else a font of its own, which it holds until its record leaves the form.

#include <QFont>
#include <optional>
#include <string>

namespace skin {

struct FontRequest {
    std::optional<std::string> face;  // not given: the system's caption face
    std::optional<float> size;        // pixels; 12 when not given
    std::optional<int> style;         // 1 bold, 2 italic, 4 underline, 8 strikeout
    bool given() const { return face || size || style; }
};

class ControlFont {
public:
    // Chooses the font; a request the system cannot meet falls back to the default font.
    void choose(const FontRequest& request);
    // The font to draw with: the own one, else the kit's default, else the application's.
    QFont font() const;
    bool ownsFont() const { return own_.has_value(); }
    // The own font goes; the default font is never released.
    void release() { own_.reset(); }

private:
    std::optional<QFont> own_;
};

}  // namespace skin
