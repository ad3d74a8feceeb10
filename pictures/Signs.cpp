#include "Pictures.h"

// The polarity signs of the applied voltage, black bars 6 pixels thick on white.
namespace pictures {

namespace {

constexpr int kSignSize = 39;
constexpr int kBarFrom = 6; // the bars' long extent, 27 pixels
constexpr int kBarTo = 32;
constexpr int kBarNear = 17; // the bars' thickness, 6 pixels about the centre
constexpr int kBarFar = 22;

Picture makeSign(bool withUpright)
{
    Picture sign(kSignSize, kSignSize);
    sign.fillRect(kBarFrom, kBarNear, kBarTo, kBarFar, kBlack);
    if (withUpright)
        sign.fillRect(kBarNear, kBarFrom, kBarFar, kBarTo, kBlack);
    return sign;
}

} // namespace

Picture makePlusSign()
{
    return makeSign(true);
}

Picture makeMinusSign()
{
    return makeSign(false);
}

} // namespace pictures
