#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Bob Jenkins' lookup3 hash ("hashlittle2", public domain, 2006), which map
// containers use to find their entries by name.

// The two 32-bit results of hashlittle2: `primary` is the better mixed one.
struct Lookup3Pair {
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;
    friend bool operator==(const Lookup3Pair&, const Lookup3Pair&) = default;
};

// hashlittle2 of `key`, started from the two seeds as the original's *pc
// and *pb; equal to the original on every machine (bytes are read as
// little-endian words whatever the machine's order).
Lookup3Pair hashLittle2(std::span<const std::uint8_t> key, std::uint32_t primarySeed = 0,
                        std::uint32_t secondarySeed = 0);

// The 64-bit name hash of a container entry: hashlittle2 of the name's bytes
// from seeds 0, the primary result in the low half and the secondary in the
// high half, as lookup3's author suggests for a 64-bit value. The name is
// hashed as given: containers hash lower-case names.
std::uint64_t containerNameHash(std::string_view name);
