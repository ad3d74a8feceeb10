/*
 * Turns a picture's name into one shared copy that is drawn on demand. picture() looks the name up
 * in kNames, takes its position there as the slot in the cache, and calls build() only while that
 * slot is empty. A picture therefore needs both an entry in kNames and a branch in build().
 */
#include "Pictures.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace pictures {

namespace {

constexpr std::array<std::string_view, 17> kNames{
    "BandDiagram0",    "BandDiagram1",    "BandDiagram2",
    "BandDiagram3",    "JunctionDetail",  "JunctionDetailArrow",
    "Characteristic0", "Characteristic1", "Characteristic2",
    "Characteristic3", "CircuitPicture",  "DashStripH",
    "DashStripV",      "PlusSign",        "MinusSign",
    "ElectronSprite",  "HoleSprite",
};

// Relies on picture() having checked the name: the last return takes whatever is left, so a listed
// name without its own branch would come out as the hole sprite.
Picture build(std::string_view name)
{
    constexpr std::string_view band = "BandDiagram";
    constexpr std::string_view characteristic = "Characteristic";
    // The last character is the step: "BandDiagram2" gives '2' - '0' = 2.
    if (name.starts_with(band))
        return makeBandDiagram(name.back() - '0');
    if (name.starts_with(characteristic))
        return makeCharacteristic(name.back() - '0');
    if (name == "JunctionDetail")
        return makeJunctionDetail();
    if (name == "JunctionDetailArrow")
        return makeJunctionDetailArrow();
    if (name == "CircuitPicture")
        return makeCircuitPicture();
    if (name == "DashStripH")
        return makeDashStripH();
    if (name == "DashStripV")
        return makeDashStripV();
    if (name == "PlusSign")
        return makePlusSign();
    if (name == "MinusSign")
        return makeMinusSign();
    if (name == "ElectronSprite")
        return makeElectronSprite();
    return makeHoleSprite();
}

} // namespace

std::span<const std::string_view> pictureNames()
{
    return kNames;
}

const Picture &picture(std::string_view name)
{
    // Each picture is built the first time it is asked for, and kept.
    static std::array<std::optional<Picture>, kNames.size()> built;
    const auto it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end())
        throw std::out_of_range("no picture named " + std::string(name));
    // The array never grows, so a returned reference stays valid as other pictures are built.
    std::optional<Picture> &slot = built[static_cast<std::size_t>(it - kNames.begin())];
    if (!slot)
        slot.emplace(build(name));
    return *slot;
}

const Icon &mainIcon()
{
    static const Icon icon = makeMainIcon();
    return icon;
}

} // namespace pictures
