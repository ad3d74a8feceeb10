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
    Picture(const Picture &other);
    Picture(Picture &&other) noexcept;
    Picture &operator=(const Picture &other);
    Picture &operator=(Picture &&other) noexcept;
    ~Picture() = default;

    // Tells this picture, as it is now, from every other picture and from every earlier or
    // later state of it: a new picture, a copy and every change get a new identity, so that an
    // image made from the picture can be kept under it.
    std::uint64_t identity() const { return m_identity; }

    int width() const { return m_width; }
    int height() const { return m_height; }

    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);
    // Fills columns x0..x1 and rows y0..y1, both ends included; parts outside the picture are
    // left out.
    void fillRect(int x0, int y0, int x1, int y1, Rgb colour);

    // Rows top to bottom, each row left to right, four bytes a pixel: r, g, b and 255 (an
    // opaque RGBA raster, as a browser's image data and Qt's RGBX8888 take it).
    const std::uint8_t *data() const
    {
        return reinterpret_cast<const std::uint8_t *>(m_pixels.data());
    }

    // The same size and pixels.
    friend bool operator==(const Picture &a, const Picture &b)
    {
        return a.m_width == b.m_width && a.m_height == b.m_height && a.m_pixels == b.m_pixels;
    }

private:
    static std::uint64_t newIdentity();
    // A pixel of the colour as it lies in memory.
    static std::uint32_t word(Rgb colour);

    std::uint64_t m_identity = newIdentity();
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels; // a pixel each, its bytes r, g, b, 255
};

} // namespace pictures
