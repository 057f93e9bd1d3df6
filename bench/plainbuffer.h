#pragma once

// The memory a plain program would read a whole game file into, for the
// baselines of the load benchmarks: uninitialised (the file's bytes overwrite
// it), and from 1 MiB up 2 MiB-aligned and asked to be backed by huge pages,
// the page kind the program's own buffers for such files ask for
// (gamefiles/bigbuffer.h). A baseline on 4 KiB pages, or one that zero-fills
// first, would be slower than any program that thought about it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifdef __linux__
#include <sys/mman.h>
#endif

class PlainBuffer
{
public:
    explicit PlainBuffer(std::size_t bytes) : size_(bytes)
    {
        constexpr std::size_t kHugePage = std::size_t{2} << 20;
        if (bytes >= kHugePage / 2) {
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            data_ = static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, rounded));
#ifdef MADV_HUGEPAGE
            if (data_)
                ::madvise(data_, rounded, MADV_HUGEPAGE);
#endif
        } else {
            data_ = static_cast<std::uint8_t*>(std::malloc(bytes == 0 ? 1 : bytes));
        }
        if (!data_)
            std::abort();
    }
    ~PlainBuffer()
    {
        std::free(data_);
    }
    PlainBuffer(const PlainBuffer&) = delete;
    PlainBuffer& operator=(const PlainBuffer&) = delete;

    std::uint8_t* data() const
    {
        return data_;
    }
    std::size_t size() const
    {
        return size_;
    }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Reads the whole file with one fread into `buffer`, which holds its size;
// aborts when it cannot.
inline void readPlainly(const std::filesystem::path& path, const PlainBuffer& buffer)
{
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f || std::fread(buffer.data(), 1, buffer.size(), f) != buffer.size())
        std::abort();
    std::fclose(f);
}
