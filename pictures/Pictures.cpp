#include "Pictures.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>

namespace pictures {

namespace {

constexpr std::array<std::string_view, 17> kNames{
    "BandDiagram0",   "BandDiagram1",   "BandDiagram2",    "BandDiagram3",
    "JunctionDetail", "JunctionDetailArrow",
    "Characteristic0", "Characteristic1", "Characteristic2", "Characteristic3",
    "CircuitPicture", "DashStripH",     "DashStripV",      "PlusSign",
    "MinusSign",      "ElectronSprite", "HoleSprite",
};

Picture build(std::string_view name)
{
    constexpr std::string_view band = "BandDiagram";
    constexpr std::string_view characteristic = "Characteristic";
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
    static const std::map<std::string_view, Picture> all = [] {
        std::map<std::string_view, Picture> built;
        for (std::string_view n : kNames)
            built.emplace(n, build(n));
        return built;
    }();
    const auto it = all.find(name);
    if (it == all.end())
        throw std::out_of_range("no picture named " + std::string(name));
    return it->second;
}

const Icon &mainIcon()
{
    static const Icon icon = makeMainIcon();
    return icon;
}

} // namespace pictures
