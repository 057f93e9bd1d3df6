#pragma once

#include "gamefiles/mapvariant.h"

#include <stdexcept>
#include <string>
#include <string_view>

// The row of the variant table with this name as shown in MapInfo; a name
// that is not in the table is a fault of the test and throws.
inline const MapVariant& variantNamed(std::string_view name)
{
    for (const MapVariant& v : kMapVariants)
        if (v.name == name)
            return v;
    throw std::logic_error("no map variant named " + std::string(name));
}
