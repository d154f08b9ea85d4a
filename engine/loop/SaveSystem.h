#pragma once
// Durable state of the process: binds the key-value store and the analytics outbox to the
// save folder when the engine starts, and flushes both at the end of every frame, when the
// application loses focus or pauses, and at shutdown; closes them when the engine ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/loop/EngineSystem.h"
#include "engine/store/FolderLock.h"

namespace lh {

class SaveSystem : public EngineSystem {
public:
    /// Takes the save folder's lock, then opens the main store and the analytics outbox in
    /// `saveDir`. Returns an error only when another process holds the folder (two games on one
    /// folder would overwrite each other's saves); other problems are logged and the game runs
    /// on with in-memory values.
    std::string Open(const std::string& saveDir);
    /// Flushes, closes the store and the outbox and releases the folder (after the world's
    /// objects are gone, so that their last writes are kept).
    void Close();
    void FlushNow();
    /// Counts the flushes that had something to write (store values or analytics events): a
    /// platform that mirrors the save folder elsewhere (the browser's storage) copies it only
    /// when this changed.
    uint64_t Writes() const { return writes_; }

    void EndFrame() override { FlushNow(); }
    void FocusChanged(bool focused) override {
        if (!focused) FlushNow();
    }
    void PauseChanged(bool paused) override {
        if (paused) FlushNow();
    }
    /// Flushes; the store stays open until Close.
    void Shutdown() override { FlushNow(); }

private:
    bool open_ = false;
    uint64_t writes_ = 0;
    size_t pendingEvents_ = 0;
    FolderLock lock_;
};

}  // namespace lh
