#include "engine/loop/SaveSystem.h"

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace lh {

std::string SaveSystem::Open(const std::string& saveDir) {
    // The lock file lives in the folder, so the folder comes first; if it cannot be made the
    // store says why below and keeps values in memory, with nothing on disk to protect.
    if (DurableFile::CreatePrivateDirectories(saveDir).IsOk()) {
        if (FileResult locked = lock_.Acquire(saveDir); !locked.IsOk()) return locked.Error();
    }
    StoreOpenResult store = KeyValueStore::Main().Open(saveDir);
    if (!store.IsOk())
        Log::Error("The save folder cannot be used; progress is kept in memory only: " + store.Error());
    (void)AnalyticsClient::Main().OpenOutbox(saveDir);  // failures are logged by the client
    open_ = true;
    return {};
}

void SaveSystem::FlushNow() {
    if (!open_) return;
    // Both only write when something changed, so a quiet frame costs two flag checks.
    const bool storeChanged = KeyValueStore::Main().IsDirty();
    const bool eventsChanged = AnalyticsClient::Main().PendingEvents() != pendingEvents_;
    KeyValueStore::Main().Flush();
    AnalyticsClient::Main().Flush();
    pendingEvents_ = AnalyticsClient::Main().PendingEvents();
    if (storeChanged || eventsChanged) ++writes_;
}

void SaveSystem::Close() {
    if (!open_) return;
    FlushNow();
    KeyValueStore::Main().Close();
    AnalyticsClient::Main().CloseOutbox();
    lock_.Release();
    open_ = false;
}

}  // namespace lh
