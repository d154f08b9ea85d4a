#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace lh {

FileResult FolderLock::Acquire(const std::string& directory) {
    Release();
#ifdef __EMSCRIPTEN__
    // The browser's storage has no file locks to take; one page owns its save folder.
    (void)directory;
    return {};
#endif
    const std::string path = directory + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {DurableFile::SystemError("cannot open the save folder's lock " + path, errno)};
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EINTR) continue;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return {"the save folder " + directory +
                    " is in use by another running game; give each game its own --save-dir"};
        return {DurableFile::SystemError("cannot lock the save folder " + directory, err)};
    }
    fd_ = fd;
    return {};
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

}  // namespace lh
