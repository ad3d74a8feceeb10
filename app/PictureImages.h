#pragma once

#include <QImage>

namespace pictures {
class Picture;
}

// The Qt image of a picture, made once and shared by every element that shows it. A
// transparent image leaves out every pixel of the picture's key colour, the colour of its
// bottom-left pixel; every other pixel is fully opaque.
QImage imageForPicture(const pictures::Picture &picture, bool transparent);
