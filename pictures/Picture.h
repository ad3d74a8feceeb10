#pragma once

#include <cstdint>
#include <vector>

namespace pictures {

// One 24-bit colour.
struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};

// A fixed raster of 24-bit RGB pixels, addressed by column and row from the top-left corner.
class Picture
{
public:
    Picture() = default;
    Picture(int width, int height, Rgb fill = kWhite);

    int width() const { return m_width; }
    int height() const { return m_height; }

    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);
    // Fills columns x0..x1 and rows y0..y1, both ends included; parts outside the picture are
    // left out.
    void fillRect(int x0, int y0, int x1, int y1, Rgb colour);

    // Rows top to bottom, each row left to right, three bytes (r, g, b) a pixel.
    const std::uint8_t *data() const { return m_pixels.data(); }

    friend bool operator==(const Picture &, const Picture &) = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace pictures
