#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the name of a land map file says. Four forms name map N (0 to 5), in
// any case: the plain file "mapN.mul", the container "mapNLegacyMUL.uop"
// that current clients ship, and the x layer of either ("mapNx.mul",
// "mapNxLegacyMUL.uop"), which some clients read in place of map N. Every
// form holds the same map bytes; the x layer has statics of its own.
struct MapFileName {
    int number = 0;
    bool xLayer = false;
    bool container = false;
    friend bool operator==(const MapFileName&, const MapFileName&) = default;
};

// The map a file name names; empty for any other name.
std::optional<MapFileName> parseMapFileName(std::string_view fileName);

// The name as the clients spell it: "map1.mul", "map1x.mul",
// "map1LegacyMUL.uop", "map1xLegacyMUL.uop".
std::string mapFileName(const MapFileName& map);

// The plain name of map `number`, as the variant table knows it ("map1.mul").
std::string plainMapFileName(int number);
