#include "gamefiles/namehash.h"

#include "gamefiles/littleendian.h"

#include <array>
#include <cstring>

namespace
{

constexpr std::uint32_t rot(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    a -= c;
    a ^= rot(c, 4);
    c += b;
    b -= a;
    b ^= rot(a, 6);
    a += c;
    c -= b;
    c ^= rot(b, 8);
    b += a;
    a -= c;
    a ^= rot(c, 16);
    c += b;
    b -= a;
    b ^= rot(a, 19);
    a += c;
    c -= b;
    c ^= rot(b, 4);
    b += a;
}

void finalMix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    c ^= b;
    c -= rot(b, 14);
    a ^= c;
    a -= rot(c, 11);
    b ^= a;
    b -= rot(a, 25);
    c ^= b;
    c -= rot(b, 16);
    a ^= c;
    a -= rot(c, 4);
    b ^= a;
    b -= rot(a, 14);
    c ^= b;
    c -= rot(b, 24);
}

} // namespace

Lookup3Pair hashLittle2(std::span<const std::uint8_t> key, std::uint32_t primarySeed,
                        std::uint32_t secondarySeed)
{
    // The length enters modulo 2^32, as the original's uint32_t arithmetic has it.
    std::uint32_t a = 0xdeadbeefU + static_cast<std::uint32_t>(key.size()) + primarySeed;
    std::uint32_t b = a;
    std::uint32_t c = a + secondarySeed;
    while (key.size() > 12) {
        a += readLe32(key.data());
        b += readLe32(key.data() + 4);
        c += readLe32(key.data() + 8);
        mix(a, b, c);
        key = key.subspan(12);
    }
    // The last 1 to 12 bytes, zero-padded; no bytes at all end without the final mix.
    if (key.empty())
        return {c, b};
    std::array<std::uint8_t, 12> tail{};
    std::memcpy(tail.data(), key.data(), key.size());
    a += readLe32(tail.data());
    b += readLe32(tail.data() + 4);
    c += readLe32(tail.data() + 8);
    finalMix(a, b, c);
    return {c, b};
}

std::uint64_t containerNameHash(std::string_view name)
{
    const Lookup3Pair h =
        hashLittle2(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    return static_cast<std::uint64_t>(h.primary) | (static_cast<std::uint64_t>(h.secondary) << 32);
}
