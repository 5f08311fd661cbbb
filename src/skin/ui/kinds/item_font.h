#pragma once
// The font of a control's caption: the kit's default font, shared by every control that names no
// face, size or style and never released by one, or a font of the control's own, made when the
// control is created and released when it leaves its form.

#include <QFont>
#include <memory>
#include <optional>
#include <string>

namespace skin {

class ItemFont {
public:
    // The kit's default font.
    ItemFont() = default;
    ItemFont(ItemFont&&) = default;
    ItemFont& operator=(ItemFont&&) = default;

    // The default font when none of face, size and style is given; else a font of its own in the
    // face given (the system face when not), the size in pixels (12) and the style (0). A face no
    // font can be made of falls back as the kit's font making does.
    static ItemFont forControl(const std::optional<std::string>& face, std::optional<float> size,
                               std::optional<int> style);

    // The font to draw with: its own, else the kit's default font (Qt's own before the kit started).
    const QFont& font() const;
    bool ownsFont() const { return own_ != nullptr; }
    // Drops its own font and draws with the default one from then on; the default font stays.
    void release() { own_.reset(); }
    // A second hold that owns a font of its own, so releasing either leaves the other drawing.
    ItemFont duplicate() const;

private:
    std::unique_ptr<QFont> own_;
};

}  // namespace skin
