#pragma once
// An advisory lock on a save folder: one game per folder at a time. Two processes saving into
// one folder would overwrite each other's files; the second one is told so at start-up
// instead. The lock is a ".lock" file in the folder held with flock(2), so the system drops
// it when the process ends however it ends (a killed game never leaves a stale lock). POSIX.
#include <string>

#include "engine/store/DurableFile.h"

namespace lh {

class FolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Locks the existing `directory` without waiting. Fails, naming the folder, when another
    /// holder has it (another process, or another lock in this one); releases a previous lock.
    FileResult Acquire(const std::string& directory);
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace lh
