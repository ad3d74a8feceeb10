#pragma once

#include "Geometry.h"

#include <QImage>

#include <optional>

namespace pictures {
class Picture;
}

// The Qt image of a picture, made once per picture (by its identity, not its address) and key
// colour, and shared by every element that shows it. With a key, every pixel of that colour is
// left out; every other pixel is fully opaque.
const QImage &imageForPicture(const pictures::Picture &picture, std::optional<Colour> key);
