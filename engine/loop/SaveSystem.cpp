#include "engine/loop/SaveSystem.h"

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace lh {

void SaveSystem::Open(const std::string& saveDir) {
    StoreOpenResult store = KeyValueStore::Main().Open(saveDir);
    if (!store.ok())
        Log::Error("The save folder cannot be used; progress is kept in memory only: " + store.error);
    (void)AnalyticsClient::Main().OpenOutbox(saveDir);  // failures are logged by the client
    open_ = true;
}

void SaveSystem::FlushNow() {
    if (!open_) return;
    // Both only write when something changed, so a quiet frame costs two flag checks.
    KeyValueStore::Main().Flush();
    AnalyticsClient::Main().Flush();
}

void SaveSystem::Shutdown() {
    if (!open_) return;
    FlushNow();
    KeyValueStore::Main().Close();
    AnalyticsClient::Main().CloseOutbox();
    open_ = false;
}

}  // namespace lh
