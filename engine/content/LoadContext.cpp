#include "engine/content/LoadContext.h"

namespace lh {

void LoadContext::Fail(std::string_view jsonPath, std::string_view message) {
    if (!error_.empty()) return;
    error_ = file_ + ": at " + std::string(jsonPath.empty() ? "/" : jsonPath) + ": " + std::string(message);
}

Entity* LoadContext::FindEntity(std::string_view path) const {
    auto it = entities_.find(std::string(path));
    return it == entities_.end() ? nullptr : it->second;
}

void LoadContext::ResolveDeferred() {
    for (auto& f : fixups_) {
        if (Failed()) break;
        f(*this);
    }
    fixups_.clear();
}

}  // namespace lh
