#pragma once
// What the kit's rules ask of a picture, so they can run on a fake: its size, single pixels and its
// animation frames. The kit's ImageClass (skin/ui) is the one real picture.

#include <cstdint>
#include <vector>

namespace skin {

class KitImage {
public:
    virtual ~KitImage() = default;
    // 0 for an empty picture.
    virtual unsigned width() const = 0;
    virtual unsigned height() const = 0;
    // ARGB of a pixel; 0 outside the picture or for an empty one.
    virtual std::uint32_t pixel(int x, int y) const = 0;
    // Frames of an animation; 0 for a still picture or an empty one.
    virtual unsigned frameCount() const = 0;
    // Fills delays with one delay per frame in hundredths of a second and answers true; answers
    // false and leaves delays as they were when the picture has no delays.
    virtual bool frameDelays(std::vector<int>& delays) const = 0;
    // Makes frame index (from 0) the one drawn; false for an index outside the picture's frames.
    virtual bool selectFrame(int index) = 0;
};

}  // namespace skin
