/*
 * Makes saved files survive a crash or a full disk by never writing over the real file in place. A
 * replacement goes write, flush, close, rename, flush the folder, and an error before the rename
 * removes the temporary file and leaves the old content. Failures come back as messages built from
 * errno. Reading, moving a bad file aside and tightening modes are the steps a store needs around
 * that when it opens.
 */
#include "engine/store/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace lh::DurableFile {

namespace {

// Closes on every path out, keeping the first error seen.
class Fd {
public:
    // Takes ownership of the descriptor; a negative one from a failed open is accepted and not
    // closed.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    /// Closes now so that a failing close (a delayed write error) can be reported.
    int Close() {
        int r = ::close(fd_);
        // Forgotten even when close fails: the number may already belong to another file, which a
        // second close in the destructor would shut.
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// write may take fewer bytes than asked: of 10000 it may take 8192, and the next turn sends the
// remaining 1808 from there. A signal before anything was written just repeats the call.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link still counts as a taken name.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string SystemError(std::string_view what, int errnum) {
    std::string s(what);
    s += ": ";
    s += std::strerror(errnum);
    return s;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

FileResult CreatePrivateDirectories(const std::string& directory) {
    if (directory.empty()) return {"cannot create a folder with an empty name"};
    // Walk the components from the root so that every folder made along the way is 0700 too.
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash: "/a/b" gives "/a", then "/a/b" once find
        // returns npos, which also ends the loop.
        pos = directory.find('/', pos + 1);
        std::string part = directory.substr(0, pos);
        // A doubled or trailing slash yields a part ending in '/', whose folder an earlier turn
        // has handled.
        if (part.empty() || part.back() == '/') continue;
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        // Kept because the stat below may overwrite errno.
        int err = errno;
        struct stat st {};
        // stat follows links, so a link to a folder is accepted as a folder.
        if (err == EEXIST && ::stat(part.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            return {part + ": exists and is not a folder"};
        }
        return {SystemError("cannot create folder " + part, err)};
    }
    return {};
}

FileResult SyncDirectory(const std::string& directory) {
    Fd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return {SystemError("cannot open folder " + directory + " to flush it", errno)};
    if (::fsync(dir.Get()) != 0) return {SystemError("cannot flush folder " + directory, errno)};
    return {};
}

namespace {

void AppendDecimal(std::string& out, unsigned long value) {
    char digits[32];
    // to_chars writes no terminator, hence the append by end pointer; 32 characters are ample for
    // the 20 digits of a 64-bit value.
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Into `out`, reusing its buffer.
void BuildTemporaryName(const std::string& path, std::string& out) {
    // Unique per process and per write: two writers of one file (two processes on one folder,
    // or a save racing a save) never share a temporary file, so neither can tear the other's.
    static unsigned long counter = 0;
    out.assign(path);
    out += ".tmp-";
    AppendDecimal(out, static_cast<unsigned long>(::getpid()));
    out += '-';
    AppendDecimal(out, ++counter);
}

// The same three cases as DirectoryOf, but written into the caller's buffer: "a/s" gives "a", "/s"
// gives "/", "s" gives ".".
void BuildDirectoryOf(const std::string& path, std::string& out) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        out.assign(".");
    else if (slash == 0)
        out.assign("/");
    else
        out.assign(path, 0, slash);
}

}  // namespace

std::string TemporaryNameFor(const std::string& path) {
    std::string name;
    // Advances the same counter a save does, so a second call for one path gives a different name.
    BuildTemporaryName(path, name);
    return name;
}

void RemoveLeftoverTemporaries(const std::string& path) {
    // Left by saves killed between creating and renaming; the real file still holds the previous
    // save, so they are only clutter. Both the old single name and the unique ones go.
    const std::string dir = DirectoryOf(path);
    // For a bare name find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* entry = ::readdir(d)) {
        std::string_view name = entry->d_name;
        // For "s.json" this takes "s.json.tmp" and "s.json.tmp-12-3", but not "s.json.tmpl" or a
        // bare "s.json.tmp-".
        if (name == prefix || (name.size() > prefix.size() + 1 && name.substr(0, prefix.size() + 1) == prefix + "-"))
            ::unlink((dir + "/" + std::string(name)).c_str());
    }
    ::closedir(d);
}

FileResult ReplaceAtomically(const std::string& path, std::string_view bytes) {
    ReplaceScratch scratch;
    return ReplaceAtomically(path, bytes, scratch);
}

FileResult ReplaceAtomically(const std::string& path, std::string_view bytes, ReplaceScratch& scratch) {
    BuildTemporaryName(path, scratch.temporary);
    const std::string& temp = scratch.temporary;
    // errno is passed as an argument, so it is read before unlink can change it.
    auto fail = [&](const std::string& what, int err) {
        ::unlink(temp.c_str());
        return FileResult{SystemError(what, err)};
    };
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.Get() < 0) return fail("cannot create " + temp, errno);
    // A leftover temporary file keeps its old mode through O_CREAT; the umask can only narrow it.
    if (::fchmod(fd.Get(), 0600) != 0) return fail("cannot restrict " + temp + " to its owner", errno);
    if (!WriteAll(fd.Get(), bytes)) return fail("cannot write " + temp, errno);
    // The data must be on disk before the rename, or a power cut could leave the real name
    // pointing at an incomplete file.
    if (::fsync(fd.Get()) != 0) return fail("cannot flush " + temp + " to disk", errno);
    // Closed by hand before the rename so that a late write error still stops the replacement.
    if (fd.Close() != 0) return fail("cannot close " + temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot rename " + temp + " to " + path, errno);
    // The rename is a change to the folder's entries, so it is durable once the folder itself is
    // flushed.
    BuildDirectoryOf(path, scratch.directory);
    return SyncDirectory(scratch.directory);
}

FileReadResult ReadWholeFile(const std::string& path, size_t maxBytes) {
    FileReadResult r;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // Just ENOENT means missing; for other failures exists is true, so a caller does not
        // mistake an unreadable save for a first run.
        if (errno == ENOENT) return r;
        r.exists = true;
        r.error = SystemError("cannot open " + path, errno);
        return r;
    }
    r.exists = true;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        r.error = SystemError("cannot inspect " + path, errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = path + ": not a regular file";
        return r;
    }
    const auto tooLarge = [&] {
        r.error = path + ": larger than the " + std::to_string(maxBytes) + " bytes such a file may hold";
        // Partial content is dropped, so a failed read hands back no bytes.
        r.bytes.clear();
        return r;
    };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
    r.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[8192];
    // The total is checked before each append, so the subtraction below cannot wrap: with maxBytes
    // 10000 and 8192 held, a chunk over 1808 is refused.
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = SystemError("cannot read " + path, errno);
            r.bytes.clear();
            return r;
        }
        // It may still be growing.
        if (static_cast<size_t>(n) > maxBytes - r.bytes.size()) return tooLarge();
        r.bytes.append(buffer, static_cast<size_t>(n));
    }
    return r;
}

FileResult MoveAside(const std::string& path, std::string& movedTo) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string base = path + ".corrupt-" + stamp;
    std::string target = base;
    // rename would silently replace an existing target, so a free name is sought first: base, then
    // base-2, base-3.
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0)
        return {SystemError("cannot move " + path + " aside to " + target, errno)};
    // Set once the rename has worked and before the flush, so a caller can tell a file that did
    // not move from one whose move was not flushed.
    movedTo = target;
    return SyncDirectory(DirectoryOf(path));
}

FileResult MakeOwnerOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {SystemError("cannot inspect " + path, errno)};
    if ((st.st_mode & 0077) == 0) return {};
    // Keeps the owner's bits and clears the rest: 0644 becomes 0600, 0755 becomes 0700.
    if (::chmod(path.c_str(), st.st_mode & 0700) != 0)
        return {SystemError("cannot restrict " + path + " to its owner", errno)};
    return {};
}

}  // namespace lh::DurableFile
