#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// The one way the programs write a file: the new content goes to a temporary
// file beside the target (a random name, created exclusively, no link
// followed), is flushed to disk and renamed over the target, and the folder
// is synced (on Windows, which cannot flush a folder, the rename is written
// through instead); on every error the temporary file is removed and the target keeps
// its old content. The target's write permission is checked first, and an
// existing target that is not a regular file is refused.

class StagedFile;

// Whether a write may overwrite the target in place when its folder takes no
// temporary file. Only the editor allows it, for files whose changes it can
// still replay after a crash; everything else refuses and changes nothing.
enum class InPlaceFallback { Refuse, Allow };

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
    // "<path>". <reason>" when the target is a file the user may not write or
    // is not a regular file; answers false (errno set) when the folder takes
    // no new file.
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
    // Reads back bytes.size() bytes of the new content from `position`.
    // Throws "Read beyond end of file" past size().
    void readAt(std::uint64_t position, std::span<std::uint8_t> bytes);
    // Appends the whole content of the open regular file `source` (read from
    // its start). Throws as write(), or "Cannot open file ..." for `shown`.
    void appendFileContent(int sourceDescriptor, const std::filesystem::path& shown);
    // Flushes the content to disk and renames it over the target. Throws
    // "Unable to write to <target>. <reason>"; the target is untouched then.
    void commit();

private:
    friend void commitTogether(std::span<StagedFile* const> files);
    // The steps of a commit that each system takes its own way
    // (stagedfile_posix.cpp, stagedfile_windows.cpp); commit() and
    // commitTogether() put them in order.
    // Flushes and closes the temporary file: all that can fail before the rename.
    void prepareCommit();
    // Renames the flushed temporary file over replaced_. Throws "Unable to
    // write to <target>. <reason>"; the target is untouched then.
    void replaceTarget();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::filesystem::path requested_;
    // The file the rename replaces: the target, a link resolved.
    std::filesystem::path replaced_;
    bool existed_ = false;
    std::uint64_t size_ = 0;
};

// Puts several staged files in place as one change: every content is flushed
// first, and when a later rename fails the targets renamed before it get their
// old content back (or are removed when they did not exist), so the targets
// hold all new or all old contents. Throws as StagedFile::commit().
void commitTogether(std::span<StagedFile* const> files);

// Writes the bytes through a StagedFile. When the folder takes no temporary
// file and `fallback` allows it, an existing writable file is overwritten in
// place instead (room for a longer content is claimed first, so a full disk or
// a size limit leaves the old bytes); otherwise that gives "Cannot create file
// "<path>". <reason>". A failed write, flush or rename throws "Unable to write
// to <path>. <reason>"; the target is untouched then and no temporary file is
// left.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         InPlaceFallback fallback = InPlaceFallback::Refuse);

// Receives the next bytes of a content that is being written.
using ChunkSink = std::function<void(std::span<const std::uint8_t> bytes)>;
// Produces a content by handing its bytes, in order, to the sink.
using ContentProducer = std::function<void(const ChunkSink& sink)>;

// The streaming form of writeFileAtomically, for contents too large to hold
// whole: `produce` writes into a temporary file beside the target, which is
// flushed and renamed over the target when `produce` returns. A new file thus
// appears whole or not at all. When `produce` or a write fails, the temporary
// file is removed, an existing target keeps its content, and the error goes on
// to the caller.
void writeFileAtomically(const std::filesystem::path& path, const ContentProducer& produce);

// The steps that make a staged content durable, in the order they must run.
enum class StagedStep { Flush, Rename, SyncFolder };

// For tests: sees every durable step of every staged write, with the file or
// folder it acts on, before the step runs; an answer other than 0 makes the
// step fail with that errno. An empty function (the default) removes it.
void setStagedStepObserver(std::function<int(StagedStep, const std::filesystem::path&)> observer);

// Makes a write past the system's file-size limit fail with "File too large"
// through the normal error path, which removes the temporary file, instead of
// the system's signal killing the program mid-write. Called once at the start
// of each program.
void reportFileSizeLimitAsError();
