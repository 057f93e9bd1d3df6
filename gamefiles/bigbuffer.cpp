#include "gamefiles/bigbuffer.h"

#include <cstdlib>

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
} // namespace

void* allocateBigBuffer(std::size_t bytes)
{
    if (!isBig(bytes))
        return ::operator new(bytes);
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
#ifdef _WIN32
    _aligned_free(p);
#else
    std::free(p);
#endif
}
