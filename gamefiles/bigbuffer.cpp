#include "gamefiles/bigbuffer.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace
{
constexpr std::size_t kHugePage = std::size_t{2} << 20;

bool isBig(std::size_t bytes)
{
    return bytes >= kHugePage;
}

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// The last blocks given back, kept for the next file of the same rounded
// size: loading a map again (or the next of the same variant) then touches
// no fresh memory at all. Two, because a load runs while the previous map is
// still held, so the two take turns.
struct SpareBlock {
    void* p = nullptr;
    std::size_t size = 0;
};
std::mutex spareLock;
std::array<SpareBlock, 2> spares;

void* takeSpare(std::size_t size)
{
    const std::lock_guard lock(spareLock);
    for (auto& spare : spares)
        if (spare.p && spare.size == size)
            return std::exchange(spare.p, nullptr);
    return nullptr;
}

void releaseBlock(void* p)
{
#ifdef _WIN32
    _aligned_free(p);
#else
    std::free(p);
#endif
}

// Keeps `p` as a spare, giving back the oldest spare in its place.
void keepSpare(void* p, std::size_t size)
{
    void* dropped = nullptr;
    {
        const std::lock_guard lock(spareLock);
        dropped = spares[1].p;
        spares[1] = spares[0];
        spares[0] = {p, size};
    }
    if (dropped)
        releaseBlock(dropped);
}
} // namespace

void* allocateBigBuffer(std::size_t bytes)
{
    if (!isBig(bytes))
        return ::operator new(bytes);
    if (void* spare = takeSpare(roundedUp(bytes)))
        return spare;
#ifdef _WIN32
    void* p = _aligned_malloc(roundedUp(bytes), kHugePage);
#else
    void* p = std::aligned_alloc(kHugePage, roundedUp(bytes));
#endif
    if (!p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only a hint: without huge pages the block works as plain memory.
    ::madvise(p, roundedUp(bytes), MADV_HUGEPAGE);
#endif
    return p;
}

void freeBigBuffer(void* p, std::size_t bytes) noexcept
{
    if (!isBig(bytes)) {
        ::operator delete(p);
        return;
    }
    keepSpare(p, roundedUp(bytes));
}
