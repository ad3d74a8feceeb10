#include "Pictures.h"

// The red dashes that march round the circuit when current flows: 8 red, 8 white, from the
// strip's start, 97 dashes in all.
namespace pictures {

namespace {

constexpr int kDashLength = 8;
constexpr int kDashPeriod = 16;
constexpr int kDashCount = 97;
constexpr int kStripBreadth = 15;

} // namespace

Picture makeDashStripH()
{
    Picture strip(3000, kStripBreadth);
    for (int k = 0; k < kDashCount; ++k) {
        const int x = k * kDashPeriod;
        strip.fillRect(x, 0, x + kDashLength - 1, kStripBreadth - 1, kRed);
    }
    // The bottom-left pixel sets the key colour of a transparent element: white, so the gaps
    // let the circuit show and the dashes are drawn.
    strip.setPixel(0, strip.height() - 1, kWhite);
    return strip;
}

Picture makeDashStripV()
{
    Picture strip(kStripBreadth, 1552);
    for (int k = 0; k < kDashCount; ++k) {
        const int y = k * kDashPeriod;
        strip.fillRect(0, y, kStripBreadth - 1, y + kDashLength - 1, kRed);
    }
    // The bottom-left pixel lies in the white tail below the last dash already; set it anyway so
    // the key colour never depends on the strip's length.
    strip.setPixel(0, strip.height() - 1, kWhite);
    return strip;
}

} // namespace pictures
