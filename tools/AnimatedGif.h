#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// One picture of an animation: width x height pixels, row by row from the top-left corner,
// each 0xRRGGBB.
struct GifFrame
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// What goes wrong while an animation is written: a frame the format cannot hold exactly, a
// frame of the wrong size, or the file itself.
class GifError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An animated GIF that loops for ever, written frame by frame with giflib. Every pixel is
// exact: each frame's colours go into a colour table of the frame's own, never dithered, so a
// frame may hold at most 256 colours. Only the rectangle that changed since the frame before
// is stored, its unchanged pixels transparent over what stays shown. With a scale of N each
// pixel becomes an N x N block. The file appears under its name only when finish() has
// written all of it; until then, and after a failure, it is a file of its own beside it.
class AnimatedGif
{
public:
    AnimatedGif(std::string path, int width, int height, int scale, std::string comment);
    ~AnimatedGif();
    AnimatedGif(const AnimatedGif &) = delete;
    AnimatedGif &operator=(const AnimatedGif &) = delete;

    // Appends a frame shown for `delayCs` hundredths of a second.
    void add(const GifFrame &frame, int delayCs);
    // Writes the end of the file and gives it its name.
    void finish();

    int frameCount() const { return m_frames; }

private:
    struct Writer;

    std::string m_path;
    std::string m_partPath;
    int m_width;
    int m_height;
    int m_scale;
    std::unique_ptr<Writer> m_writer;
    GifFrame m_previous;
    int m_frames = 0;
};
