#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reading and safe writing, shared by every reader and writer.

// A C stream closed when it goes away.
struct CFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using CFile = std::unique_ptr<std::FILE, CFileCloser>;

// std::fopen for any path the platform can name (wide names on Windows).
// Null on failure, with errno set.
CFile openCFile(const std::filesystem::path& path, const char* mode);

// The system's reason text for an errno value ("No such file or directory").
std::string systemReason(int errorNumber);

// Path as the user sees it in messages.
std::string displayPath(const std::filesystem::path& path);

// A file name as UTF-8 text and back. Names travel through the program as
// UTF-8; the narrow form of a path (path.string()) is the ANSI code page on
// Windows and throws for names it cannot hold.
std::string utf8Name(const std::filesystem::path& path);
std::filesystem::path pathFromUtf8(std::string_view text);

// Reads the whole file in one go. Throws GlebeError "Cannot open file ..."
// when it cannot be opened and "Read beyond end of file" when it shrinks.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path);

// A new content for a file, written to a temporary file beside it and put in
// its place by commit(), so the target holds either its old or its whole new
// content. Until commit() the target is untouched; an uncommitted StagedFile
// removes its temporary file when it goes away (also on the way out of a
// failing operation). A link is followed; the owner, group and access rights
// of an existing target are kept where the system allows.
class StagedFile
{
public:
    StagedFile();
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Makes the temporary file for `target`. Throws "Cannot create file
    // "<path>". <reason>" when the target is a file the user may not write;
    // answers false (errno set) when the folder takes no new file.
    bool begin(const std::filesystem::path& target);
    // begin(), or "Cannot create file ..." when the folder takes no new file.
    void create(const std::filesystem::path& target);

    // The file the content is meant for, as the caller named it.
    const std::filesystem::path& target() const { return requested_; }
    // True when the target existed as a regular file when begin() ran.
    bool targetExisted() const { return existed_; }
    // Bytes written so far (the end of the new content).
    std::uint64_t size() const { return size_; }

    // Appends the bytes at the end. Throws "Unable to write to <target>. <reason>".
    void write(std::span<const std::uint8_t> bytes);
    // Writes the bytes at `position` (at most size()). Throws as write().
    void writeAt(std::uint64_t position, std::span<const std::uint8_t> bytes);
    // Flushes the content to disk and renames it over the target. Throws
    // "Unable to write to <target>. <reason>"; the target is untouched then.
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::filesystem::path requested_;
    bool existed_ = false;
    std::uint64_t size_ = 0;
};

// Writes the bytes to a temporary file beside the target, flushes it to disk
// and renames it over the target, so the target is either the old or the new
// content. A link is followed; the owner, group and access rights of an
// existing file are kept where the system allows (other hard links to it keep
// the old content). A file the user may not write is refused with "Cannot
// create file "<path>". <reason>", as an in-place write would be. When the
// folder takes no temporary file, an existing writable file is overwritten in
// place instead. A failed write, flush or rename throws "Unable to write to
// <path>. <reason>"; the target is untouched then (in place: untouched when the
// disk or a size limit refuses the room, as the room is claimed first) and no
// temporary file is left.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Receives the next bytes of a content that is being written.
using ChunkSink = std::function<void(std::span<const std::uint8_t> bytes)>;
// Produces a content by handing its bytes, in order, to the sink.
using ContentProducer = std::function<void(const ChunkSink& sink)>;

// The streaming form of writeFileAtomically, for contents too large to hold
// whole: `produce` writes into a temporary file beside the target, which is
// flushed and renamed over the target when `produce` returns. A new file thus
// appears whole or not at all. There is no in-place fallback: a folder that
// takes no temporary file gives "Cannot create file ...". When `produce` or a
// write fails, the temporary file is removed, an existing target keeps its
// content, and the error goes on to the caller.
void writeFileAtomically(const std::filesystem::path& path, const ContentProducer& produce);

// Finds the entry `name` in `dir` without regard to case (an exact match wins),
// as names are found on the original platform. Empty when there is none.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& dir,
                                                std::string_view name);

// `dir`/`name` matched without regard to case when such an entry exists,
// otherwise `dir`/`name` as given (so error messages name the expected file).
std::filesystem::path resolveNoCase(const std::filesystem::path& dir, std::string_view name);

// Lower-case copy of an ASCII text.
std::string asciiLower(std::string_view text);
