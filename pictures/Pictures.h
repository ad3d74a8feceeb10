#pragma once

#include "Icon.h"
#include "Picture.h"

#include <span>
#include <string_view>

namespace pictures {

// Every picture the program shows, one builder each. Each call draws the picture anew; the
// program takes the shared copies from picture() below.
Picture makeBandDiagram(int step); // BandDiagram0 .. BandDiagram3, step 0..3
Picture makeJunctionDetail();
Picture makeJunctionDetailArrow();
Picture makeCharacteristic(int step); // Characteristic0 .. Characteristic3, step 0..3
Picture makeCircuitPicture();
Picture makeDashStripH();
Picture makeDashStripV();
Picture makePlusSign();
Picture makeMinusSign();
Picture makeElectronSprite();
Picture makeHoleSprite();
Icon makeMainIcon();

// The names of all pictures, in a fixed order (the icon MAINICON is not among them).
std::span<const std::string_view> pictureNames();

// The one shared copy of the named picture, built on first use; throws std::out_of_range for
// a name that is not a picture.
const Picture &picture(std::string_view name);

// The one shared copy of the application icon.
const Icon &mainIcon();

} // namespace pictures
