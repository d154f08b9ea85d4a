// Feeds arbitrary bytes to the key-value store's file reader. Any crash, leak or undefined
// behaviour is a bug; refusals are expected. Text that is accepted must survive a save: written
// back and read again, it gives the same text (so a save never turns a good file bad).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tools/fuzz/QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lh::fuzz::SilenceLogOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    lh::KeyValueStore store;
    std::string why;
    if (!store.FromText(text, why)) {
        if (why.empty()) std::abort();  // a refusal always says why
        if (store.Size() != 0) std::abort();  // and keeps nothing of the bad file
        return 0;
    }
    const std::string saved = store.ToText();
    lh::KeyValueStore again;
    if (!again.FromText(saved, why)) std::abort();
    if (again.ToText() != saved || again.Size() != store.Size()) std::abort();
    // Typed reads of whatever came in, under the sanitizers.
    for (const char* key : {"level", "coins", "u.l", "sound", ""}) {
        (void)store.GetInt(key, -1);
        (void)store.GetFloat(key, -1.0f);
        (void)store.GetStringView(key, "none");
    }
    return 0;
}
