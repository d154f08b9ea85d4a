#pragma once
// File operations for saved data (the key-value store, the analytics outbox). Everything made
// here is private to the owner: folders 0700, files 0600. POSIX only.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace lh {

/// The outcome of a file operation: empty on success, else a message naming the path and the
/// system's reason.
struct [[nodiscard]] FileResult {
    std::string error;
    bool ok() const { return error.empty(); }
};

/// What ReadWholeFile found. A missing file is not an error: `exists` is false and `error` empty.
struct [[nodiscard]] FileReadResult {
    bool exists = false;
    std::string bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};

namespace DurableFile {

/// Creates `directory` and its missing parents, each with mode 0700. Folders that exist keep
/// their mode. Fails when a component exists and is not a folder.
FileResult CreatePrivateDirectories(const std::string& directory);

/// Replaces `path` with `bytes` so that a reader (or a restart after the process is killed at
/// any moment) sees either the old content or the new, never a mix: writes a temporary file
/// unique to this process and write, `path` + ".tmp-<pid>-<n>" (mode 0600), flushes it to disk, renames it over `path` and flushes the folder. On failure
/// the old file is untouched and the temporary file is removed.
FileResult ReplaceAtomically(const std::string& path, std::string_view bytes);

/// The names ReplaceAtomically builds, kept by a caller that saves often (the key-value store
/// saves every frame that changed a value) so that a successful save allocates nothing once the
/// strings have grown to fit.
struct ReplaceScratch {
    std::string temporary;
    std::string directory;
};
/// As above, building the names in `scratch`.
FileResult ReplaceAtomically(const std::string& path, std::string_view bytes, ReplaceScratch& scratch);

/// The temporary name ReplaceAtomically uses next for `path`.
std::string TemporaryNameFor(const std::string& path);
/// Removes temporary files of `path` left by killed saves ("<path>.tmp" and "<path>.tmp-*").
/// Only safe while no other process writes `path` (the save folder's lock).
void RemoveLeftoverTemporaries(const std::string& path);

/// Reads the whole file at `path`. A file larger than `maxBytes` is an error, found before
/// reading it: a damaged or planted huge file must not fill memory.
FileReadResult ReadWholeFile(const std::string& path, size_t maxBytes = std::numeric_limits<size_t>::max());

/// Moves a file that could not be used out of the way, keeping it for inspection, to
/// `path` + ".corrupt-YYYYMMDD-HHMMSS" (UTC; "-2", "-3"... appended if taken). Returns the new
/// path in `movedTo`.
FileResult MoveAside(const std::string& path, std::string& movedTo);

/// Flushes a folder's entries (names made, renamed or removed) to disk.
FileResult SyncDirectory(const std::string& directory);

/// Tightens an existing file to owner-only access (0600) if it is looser.
FileResult MakeOwnerOnly(const std::string& path);

/// The folder part of `path` ("." for a bare name).
std::string DirectoryOf(const std::string& path);

/// "<what>: <strerror(errnum)>", the form every message here takes.
std::string SystemError(std::string_view what, int errnum);

}  // namespace DurableFile
}  // namespace lh
