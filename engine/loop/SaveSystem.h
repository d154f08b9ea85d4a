#pragma once
// Durable state of the process: binds the key-value store and the analytics outbox to the
// save folder when the engine starts, and flushes both at the end of every frame, when the
// application loses focus or pauses, and at shutdown.
#include <string>

#include "engine/loop/EngineSystem.h"

namespace lh {

class SaveSystem : public EngineSystem {
public:
    /// Opens the main store and the analytics outbox in `saveDir`; problems are logged and
    /// the game runs on with in-memory values.
    void Open(const std::string& saveDir);
    void FlushNow();

    void EndFrame() override { FlushNow(); }
    void FocusChanged(bool focused) override {
        if (!focused) FlushNow();
    }
    void PauseChanged(bool paused) override {
        if (paused) FlushNow();
    }
    void Shutdown() override;

private:
    bool open_ = false;
};

}  // namespace lh
